#include "server/KeptReply.h"

#include <httplib.h>

namespace touchline::server {

bool NamesTag(std::string_view list, std::string_view tag) {
  std::size_t at = 0;
  auto skipSeparators = [&] {
    while (at < list.size() && (list[at] == ' ' || list[at] == '\t' || list[at] == ',')) ++at;
  };
  skipSeparators();
  if (at < list.size() && list[at] == '*') return !tag.empty();
  while (at < list.size()) {
    if (list.substr(at, 2) == "W/") at += 2;
    if (at >= list.size() || list[at] != '"') return false;
    const std::size_t close = list.find('"', at + 1);
    if (close == std::string_view::npos) return false;
    if (list.substr(at, close + 1 - at) == tag) return true;
    at = close + 1;
    skipSeparators();
  }
  return false;
}

void ReplyKept(const httplib::Request& request, httplib::Response& response,
               const std::shared_ptr<const KeptBody>& body) {
  if (!body->Tag().empty()) {
    response.set_header("ETag", body->Tag());
    if (NamesTag(request.get_header_value("If-None-Match"), body->Tag())) {
      response.status = 304;
      return;
    }
  }
  response.status = 200;
  response.set_content(body->Bytes(), body->ContentType());
}

}  // namespace touchline::server
