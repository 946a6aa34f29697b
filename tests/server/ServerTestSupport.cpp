/*
 * Gives each test a server in the test's own process, with a fixed clock and a temporary data
 * folder, and builds the signed requests and feed lookups that the tests share. SetUp fixes the
 * clock and makes the folder before it starts the server through Restart; TearDown undoes this in
 * reverse. The request helpers ask the current server for its port and secrets at each call, so
 * they keep working after a restart.
 */
#include "tests/server/ServerTestSupport.h"

#include <cstdlib>

#include "module/common/RequestSignature.h"

namespace touchline::server::testing {

ServerOptions ServerTest::BaseOptions() {
  ServerOptions options;
  // A folder below the temporary one, which leaves room beside it for files that a test writes
  // itself.
  options.dataDir = dataDir->Path() / "data";
  // The server gets pointers to members of the fixture, so it must be gone before they are.
  options.clock = &clock;
  options.log = &log;
  return options;
}

void ServerTest::SetUp() {
  clock.SetFixed(static_cast<double>(Now));
  dataDir = std::make_unique<TempFolder>();
  Restart(BaseOptions());
}

void ServerTest::Restart(ServerOptions changed) {
  // The old server is stopped and destroyed before the new one starts, as both may use the same
  // data folder. If the start fails, `server` stays null.
  if (server) server->Stop();
  server.reset();
  std::string error;
  server = ReferenceServer::Start(changed, &error);
  ASSERT_NE(server, nullptr) << error;
}

void ServerTest::TearDown() {
  if (server) server->Stop();
  server.reset();
  // Removed last, after the server that keeps its files there.
  dataDir.reset();
}

httplib::Client ServerTest::Client() const {
  httplib::Client client("127.0.0.1", server->Port());
  client.set_connection_timeout(5);
  client.set_read_timeout(5);
  return client;
}

httplib::Result ServerTest::GetWaitingAtMost(const std::string& path,
                                             std::chrono::seconds wait) const {
  httplib::Client client("127.0.0.1", server->Port());
  client.set_connection_timeout(wait);
  client.set_read_timeout(wait);
  return client.Get(path);
}

nlohmann::json ServerTest::GetJson(const std::string& pathFromRoot) {
  auto result = Client().Get(pathFromRoot);
  if (!result || result->status != 200) {
    // Records the failure without ending the test; the caller goes on with a null value.
    ADD_FAILURE() << "GET " << pathFromRoot << " failed";
    return {};
  }
  return nlohmann::json::parse(result->body);
}

nlohmann::json ServerTest::LiveTarget() {
  nlohmann::json feed = Feed();
  for (const nlohmann::json& target : feed["targets"]) {
    // The feed counts in milliseconds and Now in seconds, so 1750000000000 in the feed is Now.
    // Both bounds are strict: a target that starts or ends exactly at Now is not in progress.
    double start = target["startTime"].get<double>() / 1000.0;
    double end = target["endTime"].get<double>() / 1000.0;
    if (start < static_cast<double>(Now) && static_cast<double>(Now) < end) return target;
  }
  ADD_FAILURE() << "no target in progress";
  return {};
}

std::vector<std::string> ServerTest::OfferedResponses(const nlohmann::json& target) {
  std::vector<std::string> offered;
  for (const nlohmann::json& r : target["responses"]) {
    // A response counts as offered when it names a player and that player is enabled.
    if (r["metaData"]["playerName"] != "" && r["metaData"]["playerEnabled"] == true) {
      offered.push_back(r["response"]);
    }
  }
  return offered;
}

int ServerTest::Votes(const nlohmann::json& feed, const std::string& target,
                      const std::string& response) {
  for (const nlohmann::json& t : feed["targets"]) {
    if (t["targetName"] != target) continue;
    for (const nlohmann::json& r : t["responses"]) {
      if (r["response"] == response) return r["votes"];
    }
  }
  ADD_FAILURE() << "no response " << response << " in " << target;
  // No real count is negative, so -1 stands apart from a response without votes.
  return -1;
}

// The values are joined into the JSON text as they are, so they must not hold quotes or
// backslashes. The fan's userId travels as "sessionId".
std::string ServerTest::VoteBody(const Fan& fan, const std::string& response,
                                 const std::string& target, bool valid) {
  return R"({"user": {"userName":")" + fan.userName + R"(","userEmail":")" + fan.email +
         R"(","sessionId":")" + fan.userId + R"(","score":{"input":")" + response +
         R"(","targetName":")" + target + R"(","valid":)" + (valid ? "true" : "false") + "}}}";
}

httplib::Result ServerTest::PostVote(const Fan& fan, const std::string& response,
                                     const std::string& target, const std::string& base,
                                     std::int64_t tsOffset) {
  const Secrets& secrets = server->GetSecrets();
  // Only "/season" selects the season secret; any other base is signed with the game secret.
  const std::string& secret =
      base == "/season" ? secrets.seasonServerSecret : secrets.gameServerSecret;
  // The offset moves the time in the URL and in the signature together, so the signature stays
  // consistent and only the age differs: -600 gives "1749999400".
  std::string ts = Ts(tsOffset);
  // The order of the fields is part of what is signed, so it must not be changed on its own. The
  // body's "valid" is not among them.
  std::string sign =
      RequestSignature({fan.userName, fan.email, fan.userId, response, target}, secret, ts);
  return Client().Post(base + "/argame2/score?ts=" + ts + "&sign=" + sign,
                       VoteBody(fan, response, target), "application/json");
}

// `fields` are signed and `query` is sent; the caller must put the same values in both. The game
// secret is used whatever the path.
httplib::Result ServerTest::SignedGet(const std::string& path, const std::string& query,
                                      std::initializer_list<std::string_view> fields) {
  std::string ts = Ts();
  std::string sign = RequestSignature(fields, server->GetSecrets().gameServerSecret, ts);
  return Client().Get(path + "?" + query + "&ts=" + ts + "&sign=" + sign);
}

nlohmann::json ServerTest::History(const Fan& fan) {
  auto result = SignedGet("/game/argame2/marrowind/history", "email=" + fan.email, {fan.email});
  if (!result || result->status != 200) {
    ADD_FAILURE() << "history request failed";
    return {};
  }
  return nlohmann::json::parse(result->body);
}

httplib::Result ServerTest::Admin(const std::string& method, const std::string& path,
                                  const std::string& body) {
  httplib::Headers headers{{"Authorization", "Bearer " + server->AdminToken()}};
  httplib::Client client = Client();
  // Every method but "DELETE" is sent as a POST, and `body` is ignored for a DELETE.
  if (method == "DELETE") return client.Delete(path, headers);
  return client.Post(path, headers, body, "application/json");
}

}  // namespace touchline::server::testing
