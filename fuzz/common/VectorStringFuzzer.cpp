// Arbitrary text through the vector-string parser: it answers with a finite vector or an error
// text, never both and never neither.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "module/common/VornUtility.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const touchline::Vector3Parse parsed = touchline::VornUtility::GetVector3FromString(text);
  if (parsed.vector.has_value() == !parsed.error.empty()) std::abort();
  if (parsed.vector && !(std::isfinite(parsed.vector->x) && std::isfinite(parsed.vector->y) &&
                         std::isfinite(parsed.vector->z))) {
    std::abort();
  }
  return 0;
}
