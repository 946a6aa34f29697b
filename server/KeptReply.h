#pragma once

#include <memory>
#include <string_view>

#include "server/KeptBody.h"

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace touchline::server {

// Answers with a kept body and its tag, or with 304 Not Modified and no body when the client's
// If-None-Match names the tag already.
void ReplyKept(const httplib::Request& request, httplib::Response& response,
               const std::shared_ptr<const KeptBody>& body);

// Whether an If-None-Match value ("*", or a list of entity tags, weak ones included) names
// `tag`. Tags compare weakly, as the header asks; a malformed list names nothing.
bool NamesTag(std::string_view ifNoneMatch, std::string_view tag);

}  // namespace touchline::server
