/*
 * Ties each index of SceneIndex to the function that builds that scene, under the name the runtime
 * gets for it. Registering only hands the builders over, and they do their work later, when they
 * are called with a runtime. An index must stay paired with its own builder, since callers know
 * scenes by number.
 */
#include "module/scenes/SceneCatalog.h"

#include "module/facepaint/scene/FacePaintContentScene.h"
#include "module/facepaint/scene/FacePaintLoaderScene.h"
#include "module/launch/scene/LaunchScene.h"
#include "module/match/scene/MatchGameScene.h"
#include "module/portal/scene/PortalScene.h"
#include "module/scenes/OpenedLinksState.h"
#include "module/scenes/PlaceholderScene.h"
#include "module/season/scene/SeasonVoteScene.h"
#include "module/soccer/scene/SoccerScene.h"
#include "platform/runtime/Runtime.h"

namespace touchline::scenes {

namespace {

void RegisterPlaceholder(platform::Runtime& runtime, int index, std::string name, std::string title,
                         std::string message) {
  // The closure owns both strings, because the builder runs after this call's arguments are gone.
  // It is not mutable, so BuildPlaceholderScene gets them as const and a repeated build finds the
  // same text.
  runtime.RegisterScene(index, std::move(name),
                        [title = std::move(title), message = std::move(message)](
                            platform::Runtime& rt) { BuildPlaceholderScene(rt, title, message); });
}
}  // namespace

void RegisterModuleScenes(platform::Runtime& runtime) {
  RegisterOpenedLinksState(runtime);
  runtime.RegisterScene(Launch, "Launch", BuildLaunchScene);
  runtime.RegisterScene(FacePaintLoader, "FacePaintLoader", BuildFacePaintLoaderScene);
  runtime.RegisterScene(FacePaintContent, "FacePaintContent", BuildFacePaintContentScene);
  runtime.RegisterScene(MatchGame, "MatchGame", BuildMatchGameScene);
  runtime.RegisterScene(SeasonVote, "SeasonVote", BuildSeasonVoteScene);
  RegisterPlaceholder(runtime, OutsideModule, "OutsideModule", "Elsewhere in the app",
                      "This scene lies outside this module.");
  runtime.RegisterScene(Portal, "Portal", BuildPortalScene);
  runtime.RegisterScene(Soccer, "Soccer", BuildSoccerScene);
}

}  // namespace touchline::scenes
