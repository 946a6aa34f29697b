#pragma once

#include <string_view>
#include <vector>

namespace touchline::app {

// `touchline prefs [--data-dir DIR] list|get KEY|set KEY VALUE [--int]|delete KEY`: the host's
// view of the preference store it shares with the module.
int RunPrefs(const std::vector<std::string_view>& args);

}  // namespace touchline::app
