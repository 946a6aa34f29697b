#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/WeakRef.h"

namespace touchline::platform {

class Runtime;

// A scene object: name, tag, layer, active flag, transform with ordered children, and an
// ordered list of components. Objects are made by the runtime and destroyed at the end of the
// frame, children with them.
class Object : public SubscriptionOwner {
 public:
  Object(Runtime& runtime, std::string name);
  ~Object() override;

  const std::string& Name() const { return name; }
  void SetName(std::string value) { name = std::move(value); }
  const std::string& Tag() const { return tag; }
  void SetTag(std::string value) { tag = std::move(value); }
  int Layer() const { return layer; }
  void SetLayer(int value);

  bool ActiveSelf() const { return activeSelf; }
  bool ActiveInHierarchy() const { return activeInHierarchy; }
  void SetActive(bool active);
  bool IsDestroyed() const { return destroyRequested; }

  Transform& GetTransform() { return transform; }
  const Transform& GetTransform() const { return transform; }
  Runtime& GetRuntime() const { return runtime; }
  // Build index of the scene the object belongs to; KeptAcrossLoads once marked so.
  int SceneIndex() const;

  Object* Parent() const { return parent; }
  // Moves the object under `newParent` (nullptr: a root), as its last child. With
  // `keepWorldPosition` the world position, rotation and scale stay as they were.
  void SetParent(Object* newParent, bool keepWorldPosition = false);
  const std::vector<Object*>& Children() const { return children; }
  std::size_t ChildCount() const { return children.size(); }
  Object& Child(std::size_t index) const { return *children.at(index); }
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // A descendant by path of names ("Panel/Title"), active or not.
  Object* Find(std::string_view path) const;
  bool IsChildOf(const Object& ancestor) const;

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& added = *component;
    Attach(std::move(component));
    return added;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& component : components) {
      if (auto* match = dynamic_cast<T*>(component.get()); match && !component->IsDestroyed()) {
        return match;
      }
    }
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (Object* child : children) {
      if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const Object* o = this; o; o = o->parent) {
      if (T* found = o->GetComponent<T>()) return found;
    }
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy) return;
    for (const auto& component : components) {
      if (auto* match = dynamic_cast<T*>(component.get()); match && !component->IsDestroyed()) {
        out.push_back(match);
      }
    }
    for (Object* child : children) child->GetComponentsInChildren(out, includeInactive);
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

  std::weak_ptr<const void> Life() const { return life.Watch(); }

 private:
  friend class Runtime;

  void Attach(std::unique_ptr<Component> component);
  void RefreshActiveInHierarchy();

  Runtime& runtime;
  std::string name;
  std::string tag = "Untagged";
  int layer = 0;
  bool activeSelf = true;
  bool activeInHierarchy = true;
  bool destroyRequested = false;
  int sceneIndex = -1;
  Transform transform{*this};
  Object* parent = nullptr;
  std::vector<Object*> children;
  std::vector<std::unique_ptr<Component>> components;
  LifeToken life;
};

template <class T>
T* Component::GetComponent() const {
  return object->GetComponent<T>();
}

}  // namespace touchline::platform
