#include <openssl/ssl.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tests/server/RawClient.h"
#include "tests/server/ServerTestSupport.h"
#include "tests/support/TestCertificate.h"

namespace touchline::server::testing {
namespace {

using Clock = RawClient::Clock;
constexpr auto Bound = RawClient::Bound;
const std::string ConfigRequest = "GET /files/config.json HTTP/1.1\r\nHost: a\r\n\r\n";
const std::string MissingRequest = "GET /files/nothing-here HTTP/1.1\r\nHost: a\r\n\r\n";

// The status of each answer in `bytes`, in order.
std::vector<int> Statuses(std::string_view bytes) {
  std::vector<int> statuses;
  for (std::size_t at = bytes.find("HTTP/1.1 "); at != std::string_view::npos;
       at = bytes.find("HTTP/1.1 ", at + 1)) {
    statuses.push_back(std::atoi(std::string(bytes.substr(at + 9, 3)).c_str()));
  }
  return statuses;
}

bool SaysClose(std::string_view answer) {
  return answer.find("\r\nConnection: close\r\n") != std::string_view::npos;
}

class KeptConnectionsTest : public ServerTest {
 public:
  template <typename Change>
  void With(Change change) {
    ServerOptions options = BaseOptions();
    change(options);
    Restart(options);
  }

  std::string FaultPost(bool chunked) const {
    const std::string auth = "Authorization: Bearer " + server->AdminToken() + "\r\n";
    const std::string fault = R"({"path":"/files/x","kind":"drop"})";
    if (!chunked) {
      return "POST /admin/faults HTTP/1.1\r\n" + auth +
             "Content-Length: " + std::to_string(fault.size()) + "\r\n\r\n" + fault;
    }
    return "POST /admin/faults HTTP/1.1\r\n" + auth + "Transfer-Encoding: chunked\r\n\r\n5\r\n" +
           fault.substr(0, 5) + "\r\n1c\r\n" + fault.substr(5) + "\r\n0\r\n\r\n";
  }
};

// Requests follow one another on one connection, also when a client sends the next ones before
// the answer to the first: each is framed where the one before ended.
TEST_F(KeptConnectionsTest, RequestsInTurnAndSentTogetherAreAnsweredInOrderOnOneConnection) {
  RawClient client(server->Port());
  ASSERT_TRUE(client.Connected());
  ASSERT_TRUE(client.Send(ConfigRequest));
  ASSERT_TRUE(client.AwaitAnswers(1));
  ASSERT_TRUE(client.Send(MissingRequest));
  ASSERT_TRUE(client.AwaitAnswers(2));
  ASSERT_TRUE(client.Send(FaultPost(false) + MissingRequest + FaultPost(true) + ConfigRequest));
  ASSERT_TRUE(client.AwaitAnswers(6)) << client.answer;
  EXPECT_EQ(Statuses(client.answer), (std::vector<int>{200, 404, 200, 404, 200, 200}));
  EXPECT_FALSE(SaysClose(client.answer)) << client.answer;
  EXPECT_FALSE(client.closed);
}

TEST_F(KeptConnectionsTest, AConnectionRestingPastItsIdleTimeIsClosedWithoutAWarning) {
  constexpr auto Idle = std::chrono::milliseconds(300);
  With([&](ServerOptions& options) { options.idleTimeout = Idle; });
  platform::LogCapture capture(log);
  RawClient client(server->Port());
  ASSERT_TRUE(client.Connected());
  // Taken before the request: the rest begins once it is answered, which comes later.
  const auto start = Clock::now();
  ASSERT_TRUE(client.Send(ConfigRequest));
  ASSERT_TRUE(client.AwaitAnswers(1));
  ASSERT_TRUE(client.AwaitClose());
  EXPECT_GE(Clock::now() - start, Idle) << "closed before its idle time was up";
  EXPECT_EQ(RawClient::AnswersIn(client.answer), 1u);
  EXPECT_FALSE(capture.Contains(platform::Log::Level::Warning, "did not arrive"));
}

// A connection kept open gives its next request no more time than a new one: the deadline runs
// from that request's first byte.
TEST_F(KeptConnectionsTest, ANextRequestDrippedPastTheDeadlineIsClosedWithoutItsAnswer) {
  constexpr auto Deadline = std::chrono::milliseconds(400);
  With([&](ServerOptions& options) {
    options.requestDeadline = Deadline;
    options.idleTimeout = std::chrono::seconds(30);
  });
  platform::LogCapture capture(log);
  RawClient client(server->Port());
  ASSERT_TRUE(client.Connected());
  ASSERT_TRUE(client.Send(ConfigRequest));
  ASSERT_TRUE(client.AwaitAnswers(1));
  const auto start = Clock::now();
  std::size_t sent = 0;
  while (!client.closed && Clock::now() - start < Bound) {
    if (!client.Await(std::chrono::milliseconds(50))) {
      client.Send(std::string_view(ConfigRequest).substr(sent++ % 20, 1));
    }
  }
  ASSERT_TRUE(client.closed) << "still open after the bound";
  EXPECT_GE(Clock::now() - start, Deadline) << "closed before its deadline";
  EXPECT_EQ(RawClient::AnswersIn(client.answer), 1u);
  EXPECT_TRUE(capture.Contains(platform::Log::Level::Warning, "did not arrive within 0.4 s"));
}

// Far more connections rest than the server has workers, and everyone is still served: a
// resting connection holds a socket, not a worker (were it otherwise, the request below would
// wait for the resting ones' idle time, far beyond its bound).
TEST_F(KeptConnectionsTest, RestingConnectionsHoldNoWorker) {
  With([](ServerOptions& options) { options.idleTimeout = std::chrono::minutes(2); });
  std::vector<std::unique_ptr<RawClient>> resting;
  for (int i = 0; i < 300; ++i) {
    resting.push_back(std::make_unique<RawClient>(server->Port()));
    ASSERT_TRUE(resting.back()->Connected()) << i;
    ASSERT_TRUE(resting.back()->Send(ConfigRequest));
  }
  for (auto& client : resting) ASSERT_TRUE(client->AwaitAnswers(1));

  auto answered = GetWaitingAtMost("/files/config.json", Bound);
  ASSERT_TRUE(answered) << httplib::to_string(answered.error());
  EXPECT_EQ(answered->status, 200);

  for (auto& resting_client : resting) ASSERT_TRUE(resting_client->Send(MissingRequest));
  for (std::size_t i = 0; i < resting.size(); ++i) {
    ASSERT_TRUE(resting[i]->AwaitAnswers(2)) << i;
    EXPECT_EQ(Statuses(resting[i]->answer), (std::vector<int>{200, 404})) << i;
  }
}

TEST_F(KeptConnectionsTest, AConnectionIsClosedAfterItsAnswerWhenItCannotGoOn) {
  struct Case {
    const char* what;
    std::string request;
    int status;
  };
  const Case cases[] = {
      {"the client asks to close",
       "GET /files/config.json HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n", 200},
      {"an HTTP/1.0 client", "GET /files/config.json HTTP/1.0\r\nHost: a\r\n\r\n", 200},
      // The library answers before it has read the body: nothing tells where the next begins.
      {"a body over the limit",
       "POST /game/argame2/score HTTP/1.1\r\nHost: a\r\nContent-Length: 70000\r\n\r\n{", 413},
  };
  for (const Case& c : cases) {
    RawClient client(server->Port());
    ASSERT_TRUE(client.Connected()) << c.what;
    ASSERT_TRUE(client.Send(c.request)) << c.what;
    EXPECT_TRUE(client.AwaitClose()) << c.what;
    EXPECT_EQ(Statuses(client.answer), std::vector<int>{c.status})
        << c.what << ": " << client.answer;
  }
}

// Past the limit of open connections answers close theirs, so that a crowd cannot keep every
// descriptor; those already resting go on.
TEST_F(KeptConnectionsTest, PastTheLimitOfOpenConnectionsAnswersCloseTheirs) {
  With([](ServerOptions& options) { options.keptConnections = 3; });
  std::vector<std::unique_ptr<RawClient>> resting;
  for (int i = 0; i < 3; ++i) {
    resting.push_back(std::make_unique<RawClient>(server->Port()));
    ASSERT_TRUE(resting.back()->Send(ConfigRequest));
    ASSERT_TRUE(resting.back()->AwaitAnswers(1)) << i;
    EXPECT_FALSE(SaysClose(resting.back()->answer)) << i;
  }
  RawClient fourth(server->Port());
  ASSERT_TRUE(fourth.Send(ConfigRequest));
  ASSERT_TRUE(fourth.AwaitClose());
  EXPECT_EQ(Statuses(fourth.answer), std::vector<int>{200});
  EXPECT_TRUE(SaysClose(fourth.answer)) << fourth.answer;

  ASSERT_TRUE(resting.front()->Send(ConfigRequest));
  ASSERT_TRUE(resting.front()->AwaitAnswers(2));
  EXPECT_FALSE(SaysClose(resting.front()->answer)) << resting.front()->answer;
  EXPECT_FALSE(resting.front()->closed);
}

// Over TLS the next request's records may come with the last of the one before; each request
// is answered in turn on the one session.
TEST_F(KeptConnectionsTest, ATlsSessionServesOneRequestAfterAnother) {
  const auto made = touchline::testing::MakeSelfSigned(dataDir->Path(), "server", "IP:127.0.0.1");
  ASSERT_FALSE(made.certPath.empty());
  With([&](ServerOptions& options) {
    options.tlsCert = made.certPath;
    options.tlsKey = made.keyPath;
  });
  RawClient raw(server->Port());
  ASSERT_TRUE(raw.Connected());
  std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> context(SSL_CTX_new(TLS_client_method()),
                                                            SSL_CTX_free);
  ASSERT_EQ(SSL_CTX_load_verify_locations(context.get(), made.certPath.c_str(), nullptr), 1);
  SSL_CTX_set_verify(context.get(), SSL_VERIFY_PEER, nullptr);
  std::unique_ptr<SSL, decltype(&SSL_free)> tls(SSL_new(context.get()), SSL_free);
  SSL_set_fd(tls.get(), raw.Socket());
  ASSERT_EQ(SSL_connect(tls.get()), 1);
  std::string answer;
  auto exchange = [&](const std::string& requests, std::size_t answers) {
    if (SSL_write(tls.get(), requests.data(), static_cast<int>(requests.size())) <= 0) return false;
    char buffer[4096];
    while (RawClient::AnswersIn(answer) < answers) {
      const int count = SSL_read(tls.get(), buffer, sizeof buffer);
      if (count <= 0) return false;
      answer.append(buffer, static_cast<std::size_t>(count));
    }
    return true;
  };
  ASSERT_TRUE(exchange(ConfigRequest, 1));
  ASSERT_TRUE(exchange(MissingRequest, 2));
  ASSERT_TRUE(exchange(FaultPost(false) + ConfigRequest, 4)) << answer;
  EXPECT_EQ(Statuses(answer), (std::vector<int>{200, 404, 200, 200}));
  EXPECT_FALSE(SaysClose(answer)) << answer;
}

}  // namespace
}  // namespace touchline::server::testing
