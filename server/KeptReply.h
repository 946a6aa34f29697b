#pragma once

#include <memory>
#include <string_view>

#include "server/KeptBody.h"

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace touchline::server {

// Where a request's Accept-Encoding is kept once TakeAcceptEncoding has moved it.
inline constexpr const char* OfferedCodingsHeader = "X-Touchline-Accept-Encoding";

// The library compresses every answer it sends, again for each request, whenever the request
// has an Accept-Encoding (brotli first, at its slowest quality). Moving the header out of its
// sight before routing leaves the answers as the routes made them; ReplyKept reads it from
// OfferedCodingsHeader.
void TakeAcceptEncoding(httplib::Request& request);

// Answers with a kept body in the cheapest coding the client accepts (its own bytes where none
// pays), tagged for that coding, or with 304 Not Modified and no body when the client's
// If-None-Match names the tag already.
void ReplyKept(const httplib::Request& request, httplib::Response& response,
               const std::shared_ptr<const KeptBody>& body);

// Whether an If-None-Match value ("*", or a list of entity tags, weak ones included) names
// `tag`. Tags compare weakly, as the header asks; a malformed list names nothing.
bool NamesTag(std::string_view ifNoneMatch, std::string_view tag);

}  // namespace touchline::server
