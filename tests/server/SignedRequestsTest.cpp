/*
 * Sends six kinds of signed request to the running server and checks that it accepts a correct
 * signature within the time window and answers 401, with no change of state, to the others. A
 * table holds one maker per endpoint; each parameterised test builds its request from it, signs it
 * with Sign and sends it with Send, or passes it to ExpectRejectedUnchanged, which compares a
 * snapshot of the server before and after. Two further tests stand apart from the table: one
 * computes a vote's signature with OpenSSL alone, the other moves the server's clock and narrows
 * the window.
 */
#include <openssl/evp.h>

#include <array>
#include <functional>

#include "module/common/RequestSignature.h"
#include "tests/server/ServerTestSupport.h"

namespace touchline::server::testing {
namespace {

// One signed request of the module, ready to send with any ts and signature.
struct SignedRequest {
  std::string method;
  // Called at send time, so one request can go out again with another ts or a wrong signature
  // while everything else stays equal.
  std::function<std::string(const std::string& ts, const std::string& sign)> target;
  std::string body;
  std::string signedFields;  // the fields concatenated in their signing order
  std::string secret;
};

// The maker takes the fixture because secrets and targets come from a running server, while the
// table of endpoints is built before one exists.
struct Endpoint {
  const char* name;
  std::function<SignedRequest(ServerTest&, const Fan&)> make;
};

// The returned function outlives this call, so it captures the path and the email by value.
SignedRequest WithEmail(const std::string& path, const Fan& fan, const Secrets& secrets) {
  return {"GET",
          [path, email = fan.email](const std::string& ts, const std::string& sign) {
            return path + "?email=" + email + "&ts=" + ts + "&sign=" + sign;
          },
          "", fan.email, secrets.gameServerSecret};
}

// The name, email, id, response and target are signed in this order with nothing between them. The
// secret is a parameter because match votes and season votes are signed with different ones.
SignedRequest Vote(const std::string& base, const Fan& fan, const nlohmann::json& target,
                   const std::string& secret) {
  std::string name = target["targetName"];
  std::string response = ServerTest::OfferedResponses(target).front();
  return {"POST",
          [base](const std::string& ts, const std::string& sign) {
            return base + "/argame2/score?ts=" + ts + "&sign=" + sign;
          },
          ServerTest::VoteBody(fan, response, name),
          fan.userName + fan.email + fan.userId + response + name, secret};
}

// With fewer than six entries the array would still compile and end in an Endpoint with no maker,
// so the size must follow the list.
const std::array<Endpoint, 6> Endpoints{{
    {"History",
     [](ServerTest& t, const Fan& fan) {
       return WithEmail("/game/argame2/marrowind/history", fan, t.server->GetSecrets());
     }},
    {"Score",
     [](ServerTest& t, const Fan& fan) {
       return WithEmail("/game/argame2/marrowind/score", fan, t.server->GetSecrets());
     }},
    {"Prizes",
     [](ServerTest& t, const Fan& fan) {
       return SignedRequest{"GET",
                            [id = fan.userId](const std::string& ts, const std::string& sign) {
                              return "/game/argame2/marrowind/prizes?vornId=" + id +
                                     "&target=match-01&ts=" + ts + "&sign=" + sign;
                            },
                            "", fan.userId + "match-01", t.server->GetSecrets().gameServerSecret};
     }},
    {"Visibility",
     [](ServerTest& t, const Fan& fan) {
       return SignedRequest{"POST",
                            [email = fan.email](const std::string& ts, const std::string& sign) {
                              return "/game/argame2/marrowind/visibility?state=true&ts=" + ts +
                                     "&sign=" + sign + "&email=" + email;
                            },
                            "", fan.email + "true", t.server->GetSecrets().gameServerSecret};
     }},
    {"MatchVote",
     [](ServerTest& t, const Fan& fan) {
       return Vote("/game", fan, t.LiveTarget(), t.server->GetSecrets().gameServerSecret);
     }},
    {"SeasonVote",
     [](ServerTest& t, const Fan& fan) {
       return Vote("/season", fan, t.SeasonFeed()["targets"][0],
                   t.server->GetSecrets().seasonServerSecret);
     }},
}};

class SignedRequestsTest : public ServerTest, public ::testing::WithParamInterface<Endpoint> {
 public:
  SignedRequest Make() { return GetParam().make(*this, fan); }

  httplib::Result Send(const SignedRequest& request, const std::string& ts,
                       const std::string& sign) {
    std::string target = request.target(ts, sign);
    if (request.method == "GET") return Client().Get(target);
    return Client().Post(target, request.body, "application/json");
  }

  // The fields are already joined, so they go in as a single field; the signature is the same as
  // for separate ones since no separator is put between them.
  static std::string Sign(const SignedRequest& request, const std::string& ts) {
    return RequestSignature({request.signedFields}, request.secret, ts);
  }

  // Everything a signed request could change.
  std::string Snapshot() {
    // Three states are kept apart, so a refused request that still stored a yes would show as a
    // change from unset to shared.
    std::optional<bool> shared = server->SharingChoice(fan.email);
    return Feed().dump() + SeasonFeed().dump() + History(fan).dump() +
           (shared ? (*shared ? "shared" : "private") : "unset");
  }

  void ExpectRejectedUnchanged(const SignedRequest& request, const std::string& ts,
                               const std::string& sign) {
    std::string before = Snapshot();
    auto result = Send(request, ts, sign);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 401);
    // With exceptions off, a body that is not JSON parses to a discarded value and fails the
    // is_object check instead of throwing.
    nlohmann::json body = nlohmann::json::parse(result->body, nullptr, false);
    ASSERT_TRUE(body.is_object()) << result->body;
    EXPECT_TRUE(body["error"].is_string());
    EXPECT_EQ(Snapshot(), before);
  }

  Fan fan;
};

TEST_P(SignedRequestsTest, CorrectlySignedRequestIsServed) {
  SignedRequest request = Make();
  // Oldest first: a vote signed before the one stored would be refused as a replay.
  for (std::int64_t offset : {-300, 0, 300}) {
    auto result = Send(request, Ts(offset), Sign(request, Ts(offset)));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200) << "ts offset " << offset << ": " << result->body;
    EXPECT_EQ(result->get_header_value("Content-Type"), "application/json");
  }
}

TEST_P(SignedRequestsTest, WrongSignatureIsRefusedAndChangesNothing) {
  SignedRequest request = Make();
  std::string ts = Ts();
  std::string good = Sign(request, ts);
  std::string flipped = good;
  // The replacement always differs from what was there: an 'a' becomes 'b' and anything else
  // becomes 'a'.
  flipped[5] = flipped[5] == 'a' ? 'b' : 'a';
  std::string upperCase = good;
  for (char& c : upperCase) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));

  ExpectRejectedUnchanged(request, ts, flipped);
  ExpectRejectedUnchanged(request, ts, upperCase);
  // Half of the 128 hex digits, a true prefix, must not pass as a shorter signature.
  ExpectRejectedUnchanged(request, ts, good.substr(0, 64));
  ExpectRejectedUnchanged(request, ts, "");
  // The other server's secret must not open this one.
  SignedRequest otherSecret = request;
  otherSecret.secret = request.secret == server->GetSecrets().gameServerSecret
                           ? server->GetSecrets().seasonServerSecret
                           : server->GetSecrets().gameServerSecret;
  ExpectRejectedUnchanged(request, ts, Sign(otherSecret, ts));
}

TEST_P(SignedRequestsTest, StaleTimestampIsRefusedEvenWhenSigned) {
  SignedRequest request = Make();
  for (std::int64_t offset : {-301, 301, -86400}) {
    std::string ts = Ts(offset);
    ExpectRejectedUnchanged(request, ts, Sign(request, ts));
  }
  // These signatures are right for the text sent, so the refusal has to come from the ts itself
  // being empty or not a plain number.
  ExpectRejectedUnchanged(request, "", Sign(request, ""));
  ExpectRejectedUnchanged(request, Ts() + "x", Sign(request, Ts() + "x"));
}

INSTANTIATE_TEST_SUITE_P(Endpoints, SignedRequestsTest, ::testing::ValuesIn(Endpoints),
                         [](const ::testing::TestParamInfo<Endpoint>& endpoint) {
                           return std::string(endpoint.param.name);
                         });

class SignatureTest : public ServerTest {};

// Computes the signature from the field order with OpenSSL alone, so that a fault shared by the
// module's helper and the server's check cannot hide.
TEST_F(SignatureTest, VoteSignedIndependentlyOfTheModuleHelperIsAccepted) {
  Fan fan;
  nlohmann::json live = LiveTarget();
  std::string target = live["targetName"];
  std::string response = OfferedResponses(live).front();
  std::string ts = Ts();
  std::string message = fan.userName + fan.email + fan.userId + response + target +
                        server->GetSecrets().gameServerSecret + ts;

  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned length = 0;
  ASSERT_EQ(EVP_Digest(message.data(), message.size(), digest, &length, EVP_sha512(), nullptr), 1);
  ASSERT_EQ(length, 64u);
  std::string sign;
  for (unsigned i = 0; i < length; ++i) {
    // Two hex digits and the terminating null; byte 0x0a gives "0a", so 64 bytes make 128 digits.
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", digest[i]);
    sign += hex;
  }

  int before = Votes(Feed(), target, response);
  auto result = Client().Post("/game/argame2/score?ts=" + ts + "&sign=" + sign,
                              VoteBody(fan, response, target), "application/json");
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 200) << result->body;
  EXPECT_EQ(Votes(Feed(), target, response), before + 1);
}

TEST_F(SignatureTest, WindowFollowsTheServerClockAndItsSetting) {
  ServerOptions narrow = BaseOptions();
  narrow.tsWindowSeconds = 10;
  Restart(narrow);
  Fan fan;
  auto history = [&](std::int64_t offset) {
    std::string ts = Ts(offset);
    std::string sign = RequestSignature({fan.email}, server->GetSecrets().gameServerSecret, ts);
    auto result = Client().Get("/game/argame2/marrowind/history?email=" + fan.email + "&ts=" + ts +
                               "&sign=" + sign);
    // -1 matches no expected status, so a failed connection fails the check.
    return result ? result->status : -1;
  };
  EXPECT_EQ(history(10), 200);
  EXPECT_EQ(history(11), 401);
  // Ts counts from the constant Now, not from the clock. After 20 seconds, offset 11 lies 9
  // seconds back and is accepted, while offset 0 lies 20 back and falls out of the window of 10.
  clock.AdvanceFixed(20);
  EXPECT_EQ(history(11), 200);
  EXPECT_EQ(history(0), 401);
}

}  // namespace
}  // namespace touchline::server::testing
