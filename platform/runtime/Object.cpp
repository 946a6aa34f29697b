/*
 * Keeps a scene object's place in the tree, its active state and its components. Each object
 * caches whether it and its ancestors are all active; SetActive and SetParent refresh that cache
 * down the subtree, and the runtime runs the components' hooks where it changes. Parent and child
 * pointers do not own: the runtime holds the objects, while each object owns its components.
 * Changes of layer, activity, parent, order or components are reported through MarkVisualChange.
 */
#include "platform/runtime/Object.h"

#include <algorithm>

#include "platform/runtime/Runtime.h"

namespace touchline::platform {

Object::Object(Runtime& owner, std::string objectName)
    : runtime(owner), name(std::move(objectName)) {}

Object::~Object() = default;

// Only the root's index counts; a child's own value may be out of date.
int Object::SceneIndex() const {
  const Object* root = this;
  while (root->parent) root = root->parent;
  return root->sceneIndex;
}

void Object::SetLayer(int value) {
  if (layer == value) return;
  layer = value;
  runtime.MarkVisualChange();
}

void Object::SetActive(bool active) {
  if (activeSelf == active) return;
  activeSelf = active;
  runtime.MarkVisualChange();
  RefreshActiveInHierarchy();
}

void Object::RefreshActiveInHierarchy() {
  const bool now = activeSelf && (parent == nullptr || parent->activeInHierarchy);
  // An unchanged result ends the walk here, since the children take only this flag from above.
  if (now == activeInHierarchy) return;
  activeInHierarchy = now;
  // Callbacks may add components or children, so walk by index.
  for (std::size_t i = 0; i < components.size(); ++i) {
    Component& component = *components[i];
    if (now) {
      runtime.Activate(component);
    } else {
      runtime.Deactivate(component);
    }
  }
  for (std::size_t i = 0; i < children.size(); ++i) children[i]->RefreshActiveInHierarchy();
}

bool Object::IsChildOf(const Object& ancestor) const {
  for (const Object* o = parent; o; o = o->parent) {
    if (o == &ancestor) return true;
  }
  return false;
}

void Object::SetParent(Object* newParent, bool keepWorldPosition) {
  if (newParent == parent) return;
  // A cycle would leave the walks up to the root, as in SceneIndex, without an end.
  if (newParent == this || (newParent && newParent->IsChildOf(*this))) {
    runtime.GetLog().Error("cannot parent '" + name + "' under itself or its own child");
    return;
  }
  const Vector3 worldPosition = transform.Position();
  const Quaternion worldRotation = transform.Rotation();
  const Vector3 worldScale = transform.LossyScale();

  if (parent) std::erase(parent->children, this);
  parent = newParent;
  runtime.MarkVisualChange();
  if (parent) parent->children.push_back(this);
  if (parent == nullptr && sceneIndex == -1) sceneIndex = runtime.ActiveSceneIndex();

  if (keepWorldPosition) {
    transform.SetPosition(worldPosition);
    transform.SetRotation(worldRotation);
    // World scale 2 under a parent of scale 4 gives local scale 0.5; on an axis where the parent's
    // scale is 0 the world value is used undivided.
    const Vector3 parentScale = parent ? parent->transform.LossyScale() : Vector3::One();
    auto divide = [](float a, float b) { return b != 0 ? a / b : a; };
    transform.SetLocalScale({divide(worldScale.x, parentScale.x),
                             divide(worldScale.y, parentScale.y),
                             divide(worldScale.z, parentScale.z)});
  }
  // Comes last because it reads the new parent's flag and may run component hooks, which then find
  // the object in its final place.
  RefreshActiveInHierarchy();
}

int Object::SiblingIndex() const {
  if (!parent) return 0;
  auto found = std::find(parent->children.begin(), parent->children.end(), this);
  return static_cast<int>(found - parent->children.begin());
}

void Object::SetSiblingIndex(int index) {
  if (!parent) return;
  auto& siblings = parent->children;
  // The index is the final position, counted with the object itself taken out: in [A, B, C],
  // moving A to 2 leaves [B, C] and inserts at the end, giving [B, C, A].
  const auto clamped = std::clamp<std::ptrdiff_t>(index, 0, std::ssize(siblings) - 1);
  const auto now = std::find(siblings.begin(), siblings.end(), this);
  if (now - siblings.begin() == clamped) return;
  siblings.erase(now);
  siblings.insert(siblings.begin() + clamped, this);
  runtime.MarkVisualChange();
}

void Object::SetAsLastSibling() {
  if (parent) SetSiblingIndex(static_cast<int>(parent->children.size()));
}

Object* Object::Find(std::string_view path) const {
  const Object* current = this;
  while (!path.empty() && current) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Object* next = nullptr;
    // The first live child with the name is taken, without a way back: of two children named
    // Panel, only the first is searched for Title.
    for (Object* child : current->children) {
      if (child->name == part && !child->destroyRequested) {
        next = child;
        break;
      }
    }
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Object*>(current == this ? nullptr : current);
}

void Object::Attach(std::unique_ptr<Component> component) {
  Component& added = *component;
  // Set before Attached, which may run OnAttached, Awake and OnEnable at once.
  added.object = this;
  added.runtime = &runtime;
  components.push_back(std::move(component));
  runtime.MarkVisualChange();
  runtime.Attached(added);
}

}  // namespace touchline::platform
