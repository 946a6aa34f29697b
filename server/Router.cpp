/*
 * Registers handlers on the HTTP server, wrapped so that a fault set for the request's path can
 * act before and after them, and builds the JSON replies they send. The fault is looked up anew
 * for each request, so setting or clearing one affects routes already registered.
 */
#include "server/Router.h"

#include <httplib.h>

#include <nlohmann/json.hpp>

#include "server/KeptReply.h"

namespace touchline::server {

namespace {

bool CutsOrPadsBody(FaultKind kind) {
  return kind == FaultKind::Truncate || kind == FaultKind::Malformed || kind == FaultKind::Huge;
}

}  // namespace

Handler Router::Wrap(Handler handler) const {
  if (faults == nullptr) return handler;
  // Captures the injector pointer rather than the Router, so the Router may go away after
  // registration while the injector must live as long as the routes.
  return [injector = faults, handler = std::move(handler)](const httplib::Request& request,
                                                           httplib::Response& response) {
    std::optional<Fault> fault = injector->Find(request.path);
    // When Before returns true, neither the handler nor After runs.
    if (fault && injector->Before(*fault, response)) return;
    if (fault && CutsOrPadsBody(fault->kind)) {
      // Such a fault works on the document's own bytes, whole: the handler is not told which
      // version the client holds already, nor which codings it reads.
      httplib::Request whole = request;
      whole.headers.erase("If-None-Match");
      whole.headers.erase(OfferedCodingsHeader);
      handler(whole, response);
    } else {
      handler(request, response);
    }
    if (fault) injector->After(*fault, response);
  };
}

void Router::Get(const std::string& pattern, Handler handler) {
  server.Get(pattern, Wrap(std::move(handler)));
}

void Router::Post(const std::string& pattern, Handler handler) {
  server.Post(pattern, Wrap(std::move(handler)));
}

void Router::Delete(const std::string& pattern, Handler handler) {
  server.Delete(pattern, Wrap(std::move(handler)));
}

void ReplyJson(httplib::Response& response, std::string body, int status) {
  response.status = status;
  response.set_content(std::move(body), "application/json");
}

void ReplyError(httplib::Response& response, int status, std::string_view message) {
  // Building the object through the JSON library escapes quotes in the message.
  ReplyJson(response, nlohmann::json{{"error", message}}.dump(), status);
}

bool CheckSignature(httplib::Response& response, SignatureVerdict verdict) {
  if (verdict == SignatureVerdict::Accepted) return true;
  ReplyError(response, 401, SignatureCheck::Describe(verdict));
  return false;
}

}  // namespace touchline::server
