/*
 * Owns the scene objects and takes them through their lives, frame by frame. New objects and
 * components go into flat lists; on an active object Awake runs at once, or at the end of the
 * outermost build, and Start follows in a frame's StartPending. Frame walks those lists in a fixed
 * order of phases. Destroy only marks and queues, so pointers stay valid through the phases until
 * FlushDestroyed runs the last hooks and frees. Scene loads asked for inside a frame wait for its
 * end for the same reason.
 */
#include "platform/runtime/Runtime.h"

#include <algorithm>

namespace touchline::platform {

namespace {
constexpr double TimeEpsilon = 1e-9;
}

// Holds back Awake while a builder runs, so that components wake with the whole build in place.
// Scopes nest: only the one that brings buildDepth to 0 wakes them.
class Runtime::BuildScope {
 public:
  explicit BuildScope(Runtime& runtime) : runtime(runtime) { ++runtime.buildDepth; }
  ~BuildScope() {
    if (--runtime.buildDepth > 0) return;
    // Awake (and OnEnable) for everything the build made, in creation order.
    std::vector<Component*> made;
    // Taken out first, because an Awake may start a build of its own that fills and empties
    // awaitingAwake again.
    made.swap(runtime.awaitingAwake);
    for (Component* component : made) {
      // An earlier Awake in this loop may already have woken or destroyed a later component. One
      // on an inactive object is left to Activate, when the object first becomes active.
      if (!component->awoken && !component->destroyRequested &&
          component->object->ActiveInHierarchy()) {
        runtime.Awaken(*component);
      }
    }
  }
  BuildScope(const BuildScope&) = delete;
  BuildScope& operator=(const BuildScope&) = delete;

 private:
  Runtime& runtime;
};

Runtime::Runtime(FrameClock& frameClock) : clock(frameClock), lastClockReading(clock.Seconds()) {}

Runtime::~Runtime() {
  Shutdown();
  // Posts still under way are waited for: a vote must not be lost to the end of the run.
  workers.JoinAll(log);
  mainThread->Close();
}

void Runtime::Shutdown() {
  if (inFrame) {
    log.Error("Shutdown is for between frames; ignored inside a frame");
    return;
  }
  // Objects kept across loads go too; marking the roots is enough, as MarkDestroyed takes the
  // children along.
  for (auto& object : objects) {
    if (!object->destroyRequested && object->parent == nullptr) MarkDestroyed(*object);
  }
  FlushDestroyed();
}

Object& Runtime::CreateObject(std::string name, Object* parent) {
  objects.push_back(std::make_unique<Object>(*this, std::move(name)));
  Object& object = *objects.back();
  object.sceneIndex = activeScene;
  if (parent) object.SetParent(parent);
  return object;
}

Object& Runtime::Instantiate(const std::function<Object&(Runtime&)>& builder, Object* parent) {
  // The scope closes after SetParent, so Awake sees the object under its final parent, and an
  // inactive parent holds Awake back.
  BuildScope scope(*this);
  Object& root = builder(*this);
  if (parent) root.SetParent(parent);
  return root;
}

void Runtime::Destroy(Object& object) {
  if (object.destroyRequested) return;
  MarkDestroyed(object);
  MarkVisualChange();
}

// Marks the whole subtree at once; the mark also keeps an object from entering the queue twice.
void Runtime::MarkDestroyed(Object& object) {
  object.destroyRequested = true;
  destroyQueue.push_back(&object);
  for (Object* child : object.children) {
    if (!child->destroyRequested) MarkDestroyed(*child);
  }
}

void Runtime::Destroy(Component& component) {
  if (component.destroyRequested) return;
  component.destroyRequested = true;
  componentDestroyQueue.push_back(&component);
  MarkVisualChange();
}

void Runtime::DontDestroyOnLoad(Object& object) {
  Object* root = &object;
  while (root->parent) root = root->parent;
  // SwitchScene looks at roots only, so this mark keeps the whole tree.
  root->sceneIndex = KeptAcrossLoads;
}

Object* Runtime::FindObject(std::string_view name) const {
  for (const auto& object : objects) {
    if (object->activeInHierarchy && object->name == name) return object.get();
  }
  return nullptr;
}

Object* Runtime::FindObjectWithTag(std::string_view tag) const {
  for (const auto& object : objects) {
    if (object->activeInHierarchy && !object->destroyRequested && object->tag == tag) {
      return object.get();
    }
  }
  return nullptr;
}

std::vector<Object*> Runtime::RootObjects() const {
  std::vector<Object*> roots;
  for (const auto& object : objects) {
    if (object->parent == nullptr) roots.push_back(object.get());
  }
  return roots;
}

void Runtime::RegisterScene(int buildIndex, std::string name, SceneBuilder builder) {
  scenes[buildIndex] = SceneEntry{std::move(name), std::move(builder)};
}

void Runtime::SetPaused(bool value) {
  if (paused == value) return;
  paused = value;
  PauseChanged.Raise(value);
}

void Runtime::LoadScene(int buildIndex) {
  if (!HasScene(buildIndex)) {
    log.Error("no scene with build index " + std::to_string(buildIndex));
    return;
  }
  // A second call before the load happens replaces the first.
  pendingScene = buildIndex;
  sceneLoadPending = true;
}

void Runtime::LoadSceneNow(int buildIndex) {
  if (inFrame) {
    // The frame is walking the objects this would destroy; the load waits for its end.
    LoadScene(buildIndex);
    return;
  }
  if (!HasScene(buildIndex)) {
    log.Error("no scene with build index " + std::to_string(buildIndex));
    return;
  }
  SwitchScene(buildIndex);
}

std::string Runtime::SceneName(int buildIndex) const {
  auto found = scenes.find(buildIndex);
  return found == scenes.end() ? std::string() : found->second.name;
}

std::string Runtime::ActiveSceneName() const {
  return SceneName(activeScene);
}

void Runtime::SwitchScene(int buildIndex) {
  // Cleared before any hook runs, so that a LoadScene called from OnDestroy, the builder or
  // SceneLoaded stays pending for the end of a frame.
  sceneLoadPending = false;
  for (auto& object : objects) {
    if (object->parent == nullptr && object->sceneIndex != KeptAcrossLoads &&
        !object->destroyRequested) {
      MarkDestroyed(*object);
    }
  }
  FlushDestroyed();
  activeScene = buildIndex;
  {
    BuildScope scope(*this);
    scenes.at(buildIndex).builder(*this);
  }
  log.Info("scene '" + SceneName(buildIndex) + "' (" + std::to_string(buildIndex) + ") opened");
  SceneLoaded.Raise(buildIndex);
}

void Runtime::RunFrame() {
  const double now = clock.Seconds();
  // A clock that runs backwards gives a step of 0, and time beyond MaxFrameStep is dropped, not
  // made up later.
  const double step = std::clamp(now - lastClockReading, 0.0, MaxFrameStep);
  lastClockReading = now;
  Frame(step);
}

template <class Step>
void Runtime::ForEachLiveComponent(Step step) {
  // Components made during the pass are not started yet, so the count at the start suffices.
  const std::size_t count = components.size();
  // Components leave this list only in FlushDestroyed, after the passes, so the indexes stay
  // valid, and access by index also survives growth of the list.
  for (std::size_t i = 0; i < count; ++i) {
    Component* component = components[i];
    if (component->started && component->IsActiveAndEnabled()) step(*component);
  }
}

template <class Hook>
void Runtime::ForEachSystem(Hook hook) {
  // A hook may make the first instance of another system; that one joins next frame.
  const std::size_t count = systems.size();
  for (std::size_t i = 0; i < count; ++i) hook(*systems[i]);
}

void Runtime::Frame(double step) {
  inFrame = true;
  ++frameCount;
  time += step;
  deltaTime = static_cast<float>(step);
  tasks.BeginFrame(frameCount, time);

  // 1. Input.
  input.BeginFrame();

  // 2. Start for components that have not started.
  StartPending();

  // 3. Fixed steps, each followed by the physics of the systems.
  fixedAccumulator += step;
  int fixedSteps = 0;
  deltaTime = static_cast<float>(FixedStep);
  // TimeEpsilon lets a sum that rounding left just under FixedStep count as a full step, and the
  // max with 0 then keeps the remainder from going negative. With a FixedStep of 0.02, for
  // example, 0.05 gathered seconds make two steps and carry 0.01 over.
  while (fixedAccumulator + TimeEpsilon >= FixedStep && fixedSteps < MaxFixedStepsPerFrame) {
    fixedAccumulator = std::max(0.0, fixedAccumulator - FixedStep);
    ++fixedSteps;
    ForEachLiveComponent([](Component& c) { c.FixedUpdate(); });
    ForEachSystem([](RuntimeSystem& s) { s.FixedStep(static_cast<float>(FixedStep)); });
  }
  // At the cap the whole steps still owed are dropped and only the fraction of one is kept, so a
  // slow frame does not hand its backlog to the next.
  if (fixedSteps == MaxFixedStepsPerFrame)
    fixedAccumulator = std::fmod(fixedAccumulator, FixedStep);
  deltaTime = static_cast<float>(step);

  // 4. Pointer events.
  ForEachSystem([](RuntimeSystem& s) { s.RoutePointer(); });

  // 5. Update, finished I/O, waiting tasks, due calls, work from other threads.
  ForEachLiveComponent([](Component& c) { c.Update(); });
  ForEachSystem([](RuntimeSystem& s) { s.PollIo(); });
  tasks.ResumeUpdateWaits();
  calls.RunDue(time);
  mainThread->Drain();

  // 6. LateUpdate, then tweens and other late systems.
  ForEachLiveComponent([](Component& c) { c.LateUpdate(); });
  ForEachSystem([this](RuntimeSystem& s) { s.LateStep(deltaTime); });

  // 7. Render.
  ForEachSystem([](RuntimeSystem& s) { s.Render(); });

  // 8. End of frame.
  tasks.ResumeEndOfFrameWaits();

  // 9. Deferred destruction, then a pending scene load.
  FlushDestroyed();
  // inFrame is still true here, so a LoadSceneNow from the new scene's hooks is put off too, not
  // nested in this switch.
  if (sceneLoadPending) SwitchScene(pendingScene);
  inFrame = false;
}

void Runtime::StartPending() {
  if (notStarted.empty()) return;
  // Start may make components; they wait for the next frame.
  const std::size_t count = notStarted.size();
  // Slots are cleared before Start and erased together afterwards, so the indexes hold while Start
  // adds components. An inactive or disabled component keeps its slot until a frame finds it
  // active.
  for (std::size_t i = 0; i < count; ++i) {
    Component* component = notStarted[i];
    if (component == nullptr) continue;
    if (component->destroyRequested) {
      notStarted[i] = nullptr;
    } else if (component->awoken && component->IsActiveAndEnabled()) {
      notStarted[i] = nullptr;
      component->started = true;
      component->Start();
    }
  }
  std::erase(notStarted, nullptr);
}

void Runtime::Attached(Component& component) {
  components.push_back(&component);
  notStarted.push_back(&component);
  component.OnAttached();
  // OnAttached has run by now even in a build; only Awake and OnEnable wait.
  if (buildDepth > 0) {
    awaitingAwake.push_back(&component);
  } else if (component.object->ActiveInHierarchy()) {
    Awaken(component);
  }
}

void Runtime::Awaken(Component& component) {
  // Set before Awake, so that an activation from within it does not run Awake again.
  component.awoken = true;
  component.Awake();
  // Awake may have disabled or destroyed the component or deactivated its object, so this is
  // decided only now.
  if (component.enabled && component.object->ActiveInHierarchy() && !component.destroyRequested) {
    component.OnEnable();
  }
}

void Runtime::Activate(Component& component) {
  if (component.destroyRequested) return;
  if (!component.awoken) {
    if (buildDepth == 0) Awaken(component);
    return;
  }
  if (component.enabled) component.OnEnable();
}

void Runtime::Deactivate(Component& component) {
  if (!component.awoken) return;
  if (component.enabled) component.OnDisable();
  // Tasks stop even for a disabled component, and Activate does not start them again.
  tasks.StopAllOf(component);
}

void Runtime::Release(Component& component) {
  // A component that never woke gets neither OnDisable nor OnDestroy. Tasks, calls and
  // subscriptions are dropped after the hooks, so what OnDestroy itself starts goes too.
  if (component.awoken) {
    if (component.IsActiveAndEnabled()) component.OnDisable();
    component.OnDestroy();
  }
  tasks.StopAllOf(component);
  calls.CancelAll(component);
  component.DropSubscriptions();
  component.OnDetached();
}

void Runtime::FlushDestroyed() {
  // OnDestroy may destroy more; keep going until nothing is left.
  while (!destroyQueue.empty() || !componentDestroyQueue.empty()) {
    std::vector<Component*> goneComponents;
    // Hooks run below may queue more; that lands in the emptied queues, not in the lists being
    // walked.
    goneComponents.swap(componentDestroyQueue);
    std::vector<Object*> goneObjects;
    goneObjects.swap(destroyQueue);

    // Everything going in this round stops listening first, so that an event raised from one
    // OnDestroy reaches none of the others.
    for (Component* component : goneComponents) component->DropSubscriptions();
    for (Object* object : goneObjects) {
      for (const auto& component : object->components) component->DropSubscriptions();
      object->DropSubscriptions();
    }
    for (Component* component : goneComponents) {
      // When the object goes in the same round, its own pass below releases the component, so the
      // hooks run once.
      if (!component->object->destroyRequested) Release(*component);
    }
    for (Object* object : goneObjects) {
      for (std::size_t i = 0; i < object->components.size(); ++i) {
        Component& component = *object->components[i];
        // A component that goes only because of its object is marked here, so that the predicate
        // below takes it out of the lists.
        component.destroyRequested = true;
        Release(component);
      }
      object->DropSubscriptions();
    }

    // Unlink before freeing so that no list keeps a dangling pointer.
    auto released = [](Component* c) { return c->destroyRequested; };
    std::erase_if(components, released);
    std::erase_if(notStarted, [](Component* c) { return c == nullptr || c->destroyRequested; });
    std::erase_if(awaitingAwake, released);
    for (Component* component : goneComponents) {
      if (component->object->destroyRequested) continue;
      std::erase_if(component->object->components,
                    [component](const auto& owned) { return owned.get() == component; });
    }
    for (Object* object : goneObjects) {
      if (object->parent && !object->parent->destroyRequested) {
        std::erase(object->parent->children, object);
      }
    }
    std::erase_if(objects, [](const auto& object) { return object->destroyRequested; });
  }
}

}  // namespace touchline::platform
