#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace touchline {

// The log line both analytics bridges write for each operation: "[NativeAnalytics] PageStart
// AR_LANDING ".
inline std::string AnalyticsLogLine(std::string_view operation,
                                    std::initializer_list<std::string_view> values) {
  std::string line = "[NativeAnalytics] ";
  line += operation;
  for (std::string_view value : values) {
    line += ' ';
    line += value;
  }
  return line;
}

}  // namespace touchline
