#pragma once

#include <concepts>

#include "platform/runtime/Component.h"
#include "platform/runtime/Runtime.h"
#include "platform/tween/TweenSystem.h"

namespace touchline::platform {

// A component with a volume to fade: anything with Volume() and SetVolume(float).
template <class T>
concept VolumeSource = std::derived_from<T, Component> && requires(T& source, float value) {
  { source.Volume() } -> std::convertible_to<float>;
  source.SetVolume(value);
};

// Fades a source's volume from its current value; ends with the source.
template <VolumeSource T>
Tween VolumeTo(T& source, float to, float duration) {
  T* target = &source;
  return source.GetRuntime().template GetSystem<TweenSystem>().template To<float>(
      static_cast<float>(source.Volume()), to, duration,
      [target](float value) { target->SetVolume(value); }, TweenOwner(source));
}

}  // namespace touchline::platform
