#pragma once

#include <string_view>

// The keys a host writes into the preference store it shares with the module, before Start.
namespace touchline::PreferenceKeys {

// Which experience opens: the sceneId of one of the settings' routes (an integer).
inline constexpr std::string_view SceneId = "scene_id";
// The signed-in fan: display name, e-mail and user id (strings).
inline constexpr std::string_view UserName = "username";
inline constexpr std::string_view Email = "email";
inline constexpr std::string_view UserId = "vorn_id";
// A match configuration document in place of the settings' configUrl.
inline constexpr std::string_view ConfigUrl = "config_url";
// A portal configuration document in place of the settings' portalConfigUrl.
inline constexpr std::string_view PortalConfigUrl = "lumo_config";
// The base of the face-paint bundles, with its trailing "/".
inline constexpr std::string_view FacePaintUrl = "facepaint_url";

}  // namespace touchline::PreferenceKeys
