#include "platform/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/Runtime.h"

namespace touchline::platform {

namespace {
// Frame times are sums of float-ish steps; half a second of 1/60 steps must end at 0.5 s.
constexpr double TimeEpsilon = 1e-6;
// Ended tweens kept for reuse at most; a burst beyond it is freed.
constexpr std::size_t MaxSpare = 256;
}  // namespace

TweenSystem::TweenSystem(Runtime& owner) : runtime(owner) {
  tweens.reserve(64);
  spare.reserve(64);
}

TweenSystem::~TweenSystem() {
  // Handles may outlive the runtime; they then read as stopped and never reach back here.
  for (auto& core : tweens) {
    if (core->state == TweenState::Running) core->state = TweenState::Stopped;
    core->ReleaseCallbacks();
  }
}

std::shared_ptr<detail::TweenCore> TweenSystem::NewCore(float duration, TweenOwner owner) {
  std::shared_ptr<detail::TweenCore> core;
  if (spare.empty()) {
    core = std::make_shared<detail::TweenCore>();
  } else {
    core = std::move(spare.back());
    spare.pop_back();
    core->ease = Ease::OutQuad;
    core->state = TweenState::Running;
  }
  core->owner = std::move(owner);
  core->system = this;
  core->startTime = runtime.Time();
  core->duration = std::isfinite(duration) && duration > 0 ? duration : 0;
  tweens.push_back(core);
  return core;
}

Tween TweenSystem::Start(std::function<void(float)> apply, float duration, TweenOwner owner) {
  return StartWith(std::move(apply), duration, std::move(owner));
}

Tween TweenSystem::Value(float from, float to, float duration, std::function<void(float)> onValue,
                         TweenOwner owner) {
  return To<float>(from, to, duration, std::move(onValue), std::move(owner));
}

Tween TweenSystem::Timer(float duration, TweenOwner owner) {
  return Start([](float) {}, duration, std::move(owner));
}

std::size_t TweenSystem::RunningCount() const {
  return static_cast<std::size_t>(std::count_if(tweens.begin(), tweens.end(), [](const auto& core) {
    return core->state == TweenState::Running;
  }));
}

void TweenSystem::LateStep(float /*deltaTime*/) {
  const double now = runtime.Time();
  ++passDepth;
  // Tweens started by callbacks during the pass wait for the next frame.
  const std::size_t count = tweens.size();
  for (std::size_t i = 0; i < count; ++i) {
    detail::TweenCore& core = *tweens[i];
    if (core.state != TweenState::Running) continue;
    if (!core.owner.Alive()) {
      core.state = TweenState::Stopped;
      continue;
    }
    Advance(core, now);
  }
  --passDepth;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < tweens.size(); ++i) {
    std::shared_ptr<detail::TweenCore>& core = tweens[i];
    if (core->state == TweenState::Running) {
      if (kept != i) tweens[kept] = std::move(core);
      ++kept;
      continue;
    }
    core->ReleaseCallbacks();
    // A core no handle holds any more can serve the next tween.
    if (core.use_count() == 1 && spare.size() < MaxSpare) {
      core->owner = {};
      spare.push_back(std::move(core));
    }
  }
  tweens.resize(kept);
}

void TweenSystem::Advance(detail::TweenCore& core, double now) {
  const double elapsed = now - core.startTime;
  const bool done = elapsed + TimeEpsilon >= core.duration;
  const float progress = done ? 1.0f : static_cast<float>(elapsed / core.duration);
  core.apply(done ? 1.0f : Evaluate(core.ease, progress));
  if (core.onUpdate) core.onUpdate();
  // The update callback may have stopped or completed this tween.
  if (done && core.state == TweenState::Running) Finish(core);
}

void TweenSystem::Finish(detail::TweenCore& core) {
  core.state = TweenState::Finished;
  auto complete = std::move(core.onComplete);
  core.onComplete = nullptr;
  if (complete) complete();
}

void TweenSystem::Stop(detail::TweenCore& core, bool complete) {
  if (complete && core.owner.Alive()) {
    core.apply(1.0f);
    Finish(core);
  } else {
    core.state = TweenState::Stopped;
  }
  // Inside the pass a callback of this very tween may be on the stack; release after it.
  if (passDepth == 0) core.ReleaseCallbacks();
}

}  // namespace touchline::platform
