#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "server/FaultInjector.h"
#include "server/SignatureCheck.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace touchline::server {

using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

// Registers the routes of one base on the listener, passing every request through the fault
// injector first (admin routes are registered without one so that faults cannot lock them out).
class Router {
 public:
  Router(httplib::Server& server, FaultInjector* faults) : server(server), faults(faults) {}

  void Get(const std::string& pattern, Handler handler);
  void Post(const std::string& pattern, Handler handler);
  void Delete(const std::string& pattern, Handler handler);

 private:
  Handler Wrap(Handler handler) const;

  httplib::Server& server;
  FaultInjector* faults;
};

void ReplyJson(httplib::Response& response, std::string body, int status = 200);
// {"error": message}
void ReplyError(httplib::Response& response, int status, std::string_view message);
// 401 for anything but an accepted signature; true when the request may go on.
bool CheckSignature(httplib::Response& response, SignatureVerdict verdict);

}  // namespace touchline::server
