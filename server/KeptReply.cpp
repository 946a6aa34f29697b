/*
 * Picks the form in which a kept body answers a request and settles whether the body has to be
 * sent at all. TakeAcceptEncoding must run before ReplyKept, which looks for the client's codings
 * under OfferedCodingsHeader. ReplyKept chooses the coding first, because the tag that NamesTag
 * then searches for depends on it.
 */
#include "server/KeptReply.h"

#include <httplib.h>

#include <algorithm>
#include <optional>
#include <string>

namespace touchline::server {

bool NamesTag(std::string_view list, std::string_view tag) {
  std::size_t at = 0;
  auto skipSeparators = [&] {
    while (at < list.size() && (list[at] == ' ' || list[at] == '\t' || list[at] == ',')) ++at;
  };
  skipSeparators();
  if (at < list.size() && list[at] == '*') return !tag.empty();
  while (at < list.size()) {
    // Skipping the prefix makes the comparison weak. In W/"a", "b" the first tag is read from its
    // quote at 2 to the one at 4, and the scan goes on from 5 to the next tag at 7.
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

void TakeAcceptEncoding(httplib::Request& request) {
  std::string offered;
  auto [first, last] = request.headers.equal_range("Accept-Encoding");
  for (auto header = first; header != last; ++header) {
    offered += (offered.empty() ? "" : ", ") + header->second;
  }
  // Erased after the loop, because erasing invalidates the iterators it walks. A client's own
  // OfferedCodingsHeader goes too, so that the value stored below comes from Accept-Encoding
  // alone.
  request.headers.erase("Accept-Encoding");
  request.headers.erase(OfferedCodingsHeader);
  if (!offered.empty()) request.headers.emplace(OfferedCodingsHeader, std::move(offered));
}

void ReplyKept(const httplib::Request& request, httplib::Response& response,
               const std::shared_ptr<const KeptBody>& body) {
  const std::string offered = request.get_header_value(OfferedCodingsHeader);
  std::optional<ContentCoding> coding;
  const std::string* sent = &body->Bytes();
  for (ContentCoding candidate : CodingsByCost) {
    if (!Accepts(offered, candidate)) continue;
    // The cheapest accepted one or none: where it does not pay, no other would.
    if (const std::string* encoded = body->Encoded(candidate)) {
      coding = candidate;
      sent = encoded;
    }
    break;
  }
  // Set ahead of the 304 return, so that caches learn from either answer that it depends on the
  // request header.
  response.set_header("Vary", "Accept-Encoding");
  const std::string& tag = coding ? body->Tag(*coding) : body->Tag();
  if (!tag.empty()) {
    response.set_header("ETag", tag);
    if (NamesTag(request.get_header_value("If-None-Match"), tag)) {
      response.status = 304;
      return;
    }
  }
  response.status = 200;
  if (!coding) {
    response.set_content(body->Bytes(), body->ContentType());
    return;
  }
  response.set_header("Content-Encoding", std::string(CodingName(*coding)));
  // Sent from the kept bytes, which the answer holds on to: no copy per request.
  response.set_content_provider(
      sent->size(), body->ContentType(),
      [body, sent](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
        return sink.write(sent->data() + offset, std::min(length, sent->size() - offset));
      });
}

}  // namespace touchline::server
