/*
 * Reads fault descriptions from text, keeps them by request path and applies them to HTTP
 * responses. A request meets its fault in three steps: HoldFor gives the wait, Before may produce
 * the whole answer in place of the handler, and After changes what the handler wrote. Each kind
 * acts in just one of these steps and the others let it pass. The map is guarded by the mutex;
 * Before and After work on the Fault they are handed and take no lock.
 */
#include "server/FaultInjector.h"

#include <httplib.h>

#include <algorithm>
#include <charconv>
#include <memory>

namespace touchline::server {
namespace {

constexpr std::size_t HugeChunk = 64 * 1024;

// Accepts the whole text or nothing: "250" gives 250, while "", "12x", "+5", "-5" and a number too
// large for long long all give nullopt.
std::optional<long long> ParseNumber(std::string_view text) {
  long long value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

// Moves the handler's body out so that a content provider can send it piecewise.
std::shared_ptr<const std::string> TakeBody(httplib::Response& response, std::string& type) {
  type = response.get_header_value("Content-Type");
  if (type.empty()) type = "application/octet-stream";
  // set_content_provider sets the type itself, so a header left here could be sent twice.
  response.headers.erase("Content-Type");
  auto body = std::make_shared<const std::string>(std::move(response.body));
  response.body.clear();
  return body;
}

}  // namespace

// ParseFault compares its input with these names, so changing one changes what the command line
// accepts.
std::string_view FaultKindName(FaultKind kind) {
  switch (kind) {
    case FaultKind::Status:
      return "status";
    case FaultKind::Delay:
      return "delay";
    case FaultKind::Truncate:
      return "truncate";
    case FaultKind::Malformed:
      return "malformed";
    case FaultKind::Drop:
      return "drop";
    case FaultKind::Huge:
      return "huge";
  }
  return "unknown";
}

std::optional<Fault> ParseFault(std::string_view kind, std::string_view value) {
  // A new kind has to be listed here too, or its name will not be found.
  static constexpr FaultKind kinds[] = {FaultKind::Status,    FaultKind::Delay, FaultKind::Truncate,
                                        FaultKind::Malformed, FaultKind::Drop,  FaultKind::Huge};
  const FaultKind* found = std::find_if(std::begin(kinds), std::end(kinds),
                                        [&](FaultKind k) { return FaultKindName(k) == kind; });
  if (found == std::end(kinds)) return std::nullopt;
  Fault fault;
  fault.kind = *found;
  // Without a value the defaults of Fault stand: status 503, a delay of 1000 ms, 32 MiB of blanks.
  if (value.empty()) return fault;
  std::optional<long long> number = ParseNumber(value);
  if (!number) return std::nullopt;
  switch (fault.kind) {
    case FaultKind::Status:
      if (*number < 100 || *number > 599) return std::nullopt;
      fault.status = static_cast<int>(*number);
      break;
    case FaultKind::Delay:
      fault.delay = std::chrono::milliseconds(*number);
      break;
    case FaultKind::Huge:
      fault.bytes = static_cast<std::size_t>(*number);
      break;
    // These kinds have no setting, so even a well-formed number after them is refused.
    case FaultKind::Truncate:
    case FaultKind::Malformed:
    case FaultKind::Drop:
      return std::nullopt;
  }
  return fault;
}

std::optional<std::pair<std::string, Fault>> ParseFaultOption(std::string_view option) {
  // The last '=' splits the option, so the path may hold others. "/files/targets.json=delay:250"
  // gives that path, the kind "delay" and the value "250".
  std::size_t equals = option.rfind('=');
  if (equals == std::string_view::npos || equals == 0 || option.front() != '/') return std::nullopt;
  std::string_view kind = option.substr(equals + 1);
  std::string_view value;
  if (std::size_t colon = kind.find(':'); colon != std::string_view::npos) {
    value = kind.substr(colon + 1);
    kind = kind.substr(0, colon);
    // ParseFault takes an empty value to mean the defaults, so "delay:" has to be refused here.
    if (value.empty()) return std::nullopt;
  }
  std::optional<Fault> fault = ParseFault(kind, value);
  if (!fault) return std::nullopt;
  return std::make_pair(std::string(option.substr(0, equals)), *fault);
}

void FaultInjector::Set(const std::string& path, const Fault& fault) {
  std::lock_guard lock(mutex);
  faults[path] = fault;
}

void FaultInjector::Clear() {
  std::lock_guard lock(mutex);
  faults.clear();
}

// Returns a copy, so the caller can go on using the fault after another thread has replaced or
// cleared it.
std::optional<Fault> FaultInjector::Find(const std::string& path) const {
  std::lock_guard lock(mutex);
  auto found = faults.find(path);
  if (found == faults.end()) return std::nullopt;
  return found->second;
}

std::chrono::milliseconds FaultInjector::HoldFor(const std::string& path) const {
  std::optional<Fault> fault = Find(path);
  return fault && fault->kind == FaultKind::Delay ? fault->delay : std::chrono::milliseconds(0);
}

bool FaultInjector::Before(const Fault& fault, httplib::Response& response) const {
  switch (fault.kind) {
    case FaultKind::Status:
      response.status = fault.status;
      response.set_content(R"({"error":"injected fault"})", "application/json");
      return true;
    case FaultKind::Drop:
      // One byte is announced, then the provider fails at its first call, so the connection ends
      // with the headers sent and the body missing.
      response.set_content_provider(
          1, "application/json",
          [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
      return true;
    case FaultKind::Delay:  // held before it came here
    case FaultKind::Truncate:
    case FaultKind::Malformed:
    case FaultKind::Huge:
      return false;
  }
  return false;
}

void FaultInjector::After(const Fault& fault, httplib::Response& response) const {
  std::string type;
  switch (fault.kind) {
    case FaultKind::Truncate: {
      std::shared_ptr<const std::string> body = TakeBody(response, type);
      std::size_t half = body->size() / 2;
      // The provider runs after this method has returned, so the lambda shares ownership of the
      // body. For 101 bytes it announces 101, writes 50 at offset 0 and fails when called again at
      // offset 50.
      response.set_content_provider(
          body->size(), type,
          [body, half](std::size_t offset, std::size_t, httplib::DataSink& sink) {
            if (offset >= half) return false;
            return sink.write(body->data() + offset, half - offset);
          });
      break;
    }
    case FaultKind::Malformed:
      response.body.resize(response.body.size() / 2);
      response.body += "<<malformed";
      break;
    case FaultKind::Huge: {
      std::shared_ptr<const std::string> body = TakeBody(response, type);
      auto blanks = std::make_shared<const std::string>(HugeChunk, ' ');
      // The blanks come from one shared 64 KiB block, so the full size is never built in memory.
      // With a 100-byte body and 200000 extra bytes, the calls write 100, three times 65536, then
      // the last 3392.
      response.set_content_provider(
          body->size() + fault.bytes, type,
          [body, blanks](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            if (offset < body->size()) {
              return sink.write(body->data() + offset, body->size() - offset);
            }
            return sink.write(blanks->data(), std::min(length, blanks->size()));
          });
      break;
    }
    case FaultKind::Status:
    case FaultKind::Delay:
    case FaultKind::Drop:
      break;
  }
}

}  // namespace touchline::server
