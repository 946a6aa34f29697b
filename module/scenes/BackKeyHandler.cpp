/*
 * Polls the input each frame and calls the action, if one is set.
 */
#include "module/scenes/BackKeyHandler.h"

#include "platform/runtime/Runtime.h"

namespace touchline::scenes {

void BackKeyHandler::Update() {
  if (OnBack && GetRuntime().GetInput().GetKeyUp(platform::KeyCode::Escape)) OnBack();
}

}  // namespace touchline::scenes
