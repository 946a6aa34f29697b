/*
 * Parses a configuration string with the shared helper and reports a failure under its key: for a
 * key "size" the line starts "[Config] size: " and ends with the parser's message.
 */
#include "module/portal/VectorString.h"

#include <string>

#include "module/common/VornUtility.h"
#include "platform/runtime/Log.h"

namespace touchline::ARPortalSubmodule {

std::optional<platform::Vector3> ReadVectorString(std::string_view text, std::string_view key,
                                                  platform::Log& log) {
  Vector3Parse parsed = VornUtility::GetVector3FromString(text);
  if (!parsed) {
    log.Error("[Config] " + std::string(key) + ": " + parsed.error);
  }
  return parsed.vector;
}

}  // namespace touchline::ARPortalSubmodule
