/*
 * Counts an entry's delay down by the frame time and opens its scene on a call that finds it below
 * zero.
 */
#include "module/launch/SceneConfiguration.h"

#include "platform/runtime/Runtime.h"

namespace touchline {

void SceneConfiguration::DispatchSceneTo(platform::Runtime& runtime) {
  if (time >= 0) {
    time -= runtime.DeltaTime();
  } else {
    runtime.LoadScene(scene_index);
  }
}

}  // namespace touchline
