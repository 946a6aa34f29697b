#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/runtime/Asset.h"
#include "platform/runtime/CallScheduler.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Input.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/MainThreadQueue.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/ProcessContext.h"
#include "platform/runtime/RuntimeSystem.h"
#include "platform/runtime/TaskScheduler.h"
#include "platform/runtime/WorkerThreads.h"

namespace touchline::platform {

// Scene index of objects that live across scene loads.
constexpr int KeptAcrossLoads = -2;

// The frame loop and everything it owns: objects and their components, scenes, frame tasks,
// scheduled calls, the main-thread queue, input, screen, clocks, log and platform systems.
class Runtime {
 public:
  using SceneBuilder = std::function<void(Runtime&)>;
  static constexpr double FixedStep = 0.02;
  static constexpr double MaxFrameStep = 1.0 / 3.0;
  static constexpr int MaxFixedStepsPerFrame = 16;

  explicit Runtime(FrameClock& clock);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // Objects. Made under `parent` (or as a root of the active scene).
  Object& CreateObject(std::string name, Object* parent = nullptr);
  // Makes a subtree with `builder`; its components are created together, as a scene's are:
  // Awake runs for all of them after the builder returns.
  Object& Instantiate(const std::function<Object&(Runtime&)>& builder, Object* parent = nullptr);
  // Destruction happens at the end of the frame and takes the children along.
  void Destroy(Object& object);
  void Destroy(Component& component);
  void DontDestroyOnLoad(Object& object);
  // An active object by name.
  Object* FindObject(std::string_view name) const;
  // The first active object with the tag.
  Object* FindObjectWithTag(std::string_view tag) const;
  std::vector<Object*> RootObjects() const;
  std::size_t ObjectCount() const { return objects.size(); }

  // Scenes.
  void RegisterScene(int buildIndex, std::string name, SceneBuilder builder);
  bool HasScene(int buildIndex) const { return scenes.contains(buildIndex); }
  // Replaces the open scene at the end of this frame.
  void LoadScene(int buildIndex);
  // Builds the scene now: for the first scene, before the first frame. Inside a frame it
  // waits for the frame's end, as LoadScene does.
  void LoadSceneNow(int buildIndex);
  int ActiveSceneIndex() const { return activeScene; }
  std::string ActiveSceneName() const;
  std::string SceneName(int buildIndex) const;
  Event<int> SceneLoaded;

  // The frame.
  void RunFrame();
  double Time() const { return time; }
  float DeltaTime() const { return deltaTime; }
  std::uint64_t FrameCount() const { return frameCount; }
  void RequestQuit() { quitRequested = true; }
  bool QuitRequested() const { return quitRequested; }
  // The host's app went to the background (true) or came back to the front. Frames go on;
  // what polls servers holds off while paused. Only the host says so: headless runs never pause.
  void SetPaused(bool value);
  bool Paused() const { return paused; }
  Event<bool> PauseChanged;
  // Raised by every setter of what a frame shows (a transform, what is active or enabled, a
  // colour, a text, a sprite, ...) when the value really changes, so the renderer can tell a
  // frame that changes nothing without looking at every object.
  void MarkVisualChange() { ++visualChanges; }
  std::uint64_t VisualChanges() const { return visualChanges; }
  // Drops assets that only the registry still holds.
  std::size_t ReleaseUnreferencedAssets() { return assets.ReleaseUnreferenced(); }
  // Memory goes back when its last owner lets go; with no collector there is nothing to run.
  void CollectGarbage() {}
  // Destroys every object now, with OnDisable and OnDestroy, as at the end of a run. Only
  // between frames.
  void Shutdown();

  // Services: what the runtime owns and lends out is Get...(); values of the frame above are
  // plain nouns.
  Log& GetLog() { return log; }
  WallClock& GetWallClock() { return wallClock; }
  Input& GetInput() { return input; }
  Screen& GetScreen() { return screen; }
  ProcessContext& GetContext() { return context; }
  AssetRegistry& GetAssets() { return assets; }
  std::shared_ptr<MainThreadQueue> GetMainThread() const { return mainThread; }
  WorkerThreads& GetWorkerThreads() { return workers; }
  TaskScheduler& GetTasks() { return tasks; }
  CallScheduler& GetCalls() { return calls; }

  // A platform system, made on first use with (Runtime&) and kept for the run.
  template <class T>
  T& GetSystem() {
    auto found = systemIndex.find(std::type_index(typeid(T)));
    if (found != systemIndex.end()) return static_cast<T&>(*found->second);
    auto made = std::make_unique<T>(*this);
    T& system = *made;
    systemIndex.emplace(std::type_index(typeid(T)), &system);
    systems.push_back(std::move(made));
    return system;
  }
  // The system if something made it already, else null.
  template <class T>
  T* FindSystem() const {
    auto found = systemIndex.find(std::type_index(typeid(T)));
    return found == systemIndex.end() ? nullptr : static_cast<T*>(found->second);
  }

 private:
  friend class Object;
  friend class Component;

  struct SceneEntry {
    std::string name;
    SceneBuilder builder;
  };
  // While one is open, new components wait with Awake until the outermost scope closes.
  class BuildScope;

  void Frame(double step);
  void StartPending();
  template <class Step>
  void ForEachLiveComponent(Step step);
  template <class Hook>
  void ForEachSystem(Hook hook);
  void FlushDestroyed();
  void SwitchScene(int buildIndex);

  void Attached(Component& component);
  void Activate(Component& component);
  void Deactivate(Component& component);
  void Awaken(Component& component);
  void MarkDestroyed(Object& object);
  void Release(Component& component);

  FrameClock& clock;
  double lastClockReading;
  Log log;
  WallClock wallClock;
  Input input;
  Screen screen;
  ProcessContext context;
  AssetRegistry assets;
  std::shared_ptr<MainThreadQueue> mainThread = std::make_shared<MainThreadQueue>();
  WorkerThreads workers;
  TaskScheduler tasks{log};
  CallScheduler calls;
  std::vector<std::unique_ptr<RuntimeSystem>> systems;
  std::map<std::type_index, RuntimeSystem*> systemIndex;

  std::vector<std::unique_ptr<Object>> objects;
  std::vector<Component*> components;  // creation order
  std::vector<Component*> notStarted;
  std::vector<Component*> awaitingAwake;
  std::vector<Object*> destroyQueue;
  std::vector<Component*> componentDestroyQueue;
  int buildDepth = 0;

  std::map<int, SceneEntry> scenes;
  int activeScene = -1;
  int pendingScene = -1;
  bool sceneLoadPending = false;

  double time = 0;
  float deltaTime = 0;
  double fixedAccumulator = 0;
  std::uint64_t frameCount = 0;
  std::uint64_t visualChanges = 0;
  bool quitRequested = false;
  bool paused = false;
  bool inFrame = false;
};

}  // namespace touchline::platform
