/*
 * Answers the check with a parser that each thread creates once and reuses.
 */
#include "platform/json/JsonDocumentCheck.h"

#include "platform/json/JsonParser.h"

namespace touchline::platform {

bool IsJsonDocument(std::string_view text) {
  thread_local JsonParser parser;
  return parser.IsDocument(text);
}

}  // namespace touchline::platform
