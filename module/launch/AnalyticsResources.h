/*
 * Supplies the fixed strings that name analytics events, grouped by the place each takes: two
 * parts for the type and two for the resource. The groups are namespaces of their own because some
 * names, such as BLANK and LEADERBOARD, occur in more than one. The constants are inline, so the
 * files that include them share one definition.
 */
#pragma once

namespace touchline::AnalyticsResources {

// The analytics vocabulary: an event is a type pair and a resource pair of these strings.
namespace TypeMajor {
inline constexpr const char* V = "V";
inline constexpr const char* BUTTON_CLICK = "BUTTON_CLICK";
inline constexpr const char* GAME_IMP = "GAME_IMP";
inline constexpr const char* GAME_25 = "GAME_25";
inline constexpr const char* GAME_50 = "GAME_50";
inline constexpr const char* GAME_75 = "GAME_75";
inline constexpr const char* GAME_100 = "GAME_100";
// An empty part still fills its place in a four-part event, so the parts after it do not shift.
inline constexpr const char* BLANK = "";
}  // namespace TypeMajor

namespace TypeMinor {
inline constexpr const char* ENTER = "ENTER";
inline constexpr const char* LEADERBOARD = "LEADERBOARD";
inline constexpr const char* EXIT = "EXIT";
inline constexpr const char* WEEKLY_PRIZE = "WEEKLY_PRIZE";
inline constexpr const char* PLAY_AGAIN = "PLAY_AGAIN";
inline constexpr const char* BLANK = "";
inline constexpr const char* FACEPAINT_ID = "FACEPAINT_ID";
}  // namespace TypeMinor

namespace ResourceMajor {
inline constexpr const char* AR_LANDING = "AR_LANDING";
inline constexpr const char* AR_FACEPAINT = "AR_FACEPAINT";
inline constexpr const char* AR_GAME_ONBOARDING = "AR_GAME_ONBOARDING";
inline constexpr const char* AR_ONBOARDING = "AR_ONBOARDING";
inline constexpr const char* LUMO_AR_CAMERA = "LUMO_AR_CAMERA";
inline constexpr const char* LUMO_AR_GAME = "LUMO_AR_GAME";
inline constexpr const char* WEEKLY_PRIZES = "WEEKLY_PRIZES";
inline constexpr const char* LEADERBOARD = "LEADERBOARD";
inline constexpr const char* FACEPAINT_SHR = "FACEPAINT_SHR";
inline constexpr const char* BLANK = "";
}  // namespace ResourceMajor

namespace ResourceMinor {
// In a log line this empty part shows as a trailing space.
inline constexpr const char* BLANK = "";
}  // namespace ResourceMinor

}  // namespace touchline::AnalyticsResources
