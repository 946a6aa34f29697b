#pragma once

#include <string_view>

namespace touchline::platform {

// Whether `text` is JSON with an object at its root, the shape every document record is read
// from. For callers that keep a body only when it is a document, without a parser of their own.
bool IsJsonDocument(std::string_view text);

}  // namespace touchline::platform
