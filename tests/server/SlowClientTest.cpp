#include <chrono>
#include <memory>
#include <string_view>
#include <vector>

#include "tests/server/RawClient.h"
#include "tests/server/ServerTestSupport.h"
#include "tests/support/TestCertificate.h"

namespace touchline::server::testing {
namespace {

using Clock = RawClient::Clock;
constexpr auto Bound = RawClient::Bound;
constexpr std::string_view PartialHead = "GET /files/config.json HTTP/1.1\r\nHost: 127.0.0.1\r\nX-";

class SlowClientTest : public ServerTest {
 public:
  void WithDeadline(std::chrono::milliseconds deadline) {
    ServerOptions options = BaseOptions();
    options.requestDeadline = deadline;
    Restart(options);
  }
};

TEST_F(SlowClientTest, RequestDrippedPastTheDeadlineIsClosedWithoutAnAnswer) {
  constexpr auto Deadline = std::chrono::milliseconds(400);
  WithDeadline(Deadline);
  platform::LogCapture capture(log);
  // Taken before connecting: the server's deadline runs from its accept, which comes later.
  const auto start = Clock::now();
  RawClient client(server->Port());
  ASSERT_TRUE(client.Connected());
  // A byte every 50 ms: each read sees progress, only the whole request is late.
  std::size_t sent = 0;
  while (!client.closed && Clock::now() - start < Bound) {
    if (!client.Await(std::chrono::milliseconds(50))) {
      client.Send(std::string_view("abcdefghijklmnopqrstuvwxyz").substr(sent++ % 26, 1));
    }
  }
  ASSERT_TRUE(client.closed) << "still open after the bound";
  EXPECT_GE(Clock::now() - start, Deadline) << "closed before its deadline";
  EXPECT_EQ(client.answer, "");
  EXPECT_TRUE(capture.Contains(platform::Log::Level::Warning, "did not arrive within 0.4 s"));
}

TEST_F(SlowClientTest, RequestSentInPiecesBeforeTheDeadlineIsAnswered) {
  struct Case {
    const char* what;
    std::vector<std::string> pieces;
  };
  const std::string auth = "Authorization: Bearer " + server->AdminToken() + "\r\n";
  const std::string fault = R"({"path":"/files/x","kind":"drop"})";
  const Case cases[] = {
      {"head in pieces", {"GET /files/config.json HTTP/1.1\r\nHo", "st: a\r\n", "\r\n"}},
      {"body by length",
       {"POST /admin/faults HTTP/1.1\r\n" + auth +
            "Content-Length: " + std::to_string(fault.size()) + "\r\n\r\n" + fault.substr(0, 5),
        fault.substr(5)}},
      {"chunked body",
       {"POST /admin/faults HTTP/1.1\r\n" + auth + "Transfer-Encoding: chunked\r\n\r\n5\r\n" +
            fault.substr(0, 5),
        "\r\n1c\r\n" + fault.substr(5) + "\r", "\n0\r\n\r\n"}},
  };
  for (const Case& c : cases) {
    RawClient client(server->Port());
    ASSERT_TRUE(client.Connected());
    for (std::size_t i = 0; i < c.pieces.size(); ++i) {
      ASSERT_TRUE(client.Send(c.pieces[i])) << c.what;
      // The pause makes each piece arrive on its own; the request is not whole yet.
      if (i + 1 < c.pieces.size()) {
        EXPECT_FALSE(client.Await(std::chrono::milliseconds(30))) << c.what << ": answered early";
      }
    }
    EXPECT_TRUE(client.AwaitAnswers()) << c.what;
    EXPECT_TRUE(client.answer.starts_with("HTTP/1.1 200")) << c.what << ": " << client.answer;
  }
}

// Each connection that never completes its request keeps only a socket, not a worker: far more
// of them than the server has workers leave everyone else served at once.
TEST_F(SlowClientTest, FourHundredDrippingConnectionsLeaveANormalRequestAnswered) {
  std::vector<std::unique_ptr<RawClient>> drippers;
  for (int i = 0; i < 400; ++i) {
    drippers.push_back(std::make_unique<RawClient>(server->Port()));
    ASSERT_TRUE(drippers.back()->Connected()) << i;
    ASSERT_TRUE(drippers.back()->Send(PartialHead));
  }
  for (auto& dripper : drippers) ASSERT_TRUE(dripper->Send("a"));

  auto answered = GetWaitingAtMost("/files/config.json", std::chrono::seconds(1));
  ASSERT_TRUE(answered) << httplib::to_string(answered.error());
  EXPECT_EQ(answered->status, 200);
  for (auto& dripper : drippers) {
    EXPECT_FALSE(dripper->Await(std::chrono::milliseconds(0))) << "a dripper was answered";
  }
}

// Connections are taken by several threads at once; each is answered, and none is taken once
// the server has stopped (a listener left open would accept and never answer).
TEST_F(SlowClientTest, ConnectionsAtOnceAreAllAnsweredAndNoneIsTakenAfterTheStop) {
  constexpr std::string_view Request = "GET /files/img/loading.png HTTP/1.1\r\nHost: a\r\n\r\n";
  std::vector<std::unique_ptr<RawClient>> clients;
  for (int i = 0; i < 64; ++i) {
    clients.push_back(std::make_unique<RawClient>(server->Port()));
    ASSERT_TRUE(clients.back()->Connected()) << i;
  }
  for (auto& client : clients) ASSERT_TRUE(client->Send(Request));
  for (std::size_t i = 0; i < clients.size(); ++i) {
    ASSERT_TRUE(clients[i]->AwaitAnswers()) << i;
    EXPECT_TRUE(clients[i]->answer.starts_with("HTTP/1.1 200")) << i << ": " << clients[i]->answer;
  }

  const int port = server->Port();
  server->Stop();
  for (int i = 0; i < 16; ++i) EXPECT_FALSE(RawClient(port).Connected()) << i;
}

TEST_F(SlowClientTest, TlsClientStalledInItsHandshakeIsClosedWhileOthersAreServed) {
  const auto made = touchline::testing::MakeSelfSigned(dataDir->Path(), "server", "IP:127.0.0.1");
  ASSERT_FALSE(made.certPath.empty());
  ServerOptions options = BaseOptions();
  options.tlsCert = made.certPath;
  options.tlsKey = made.keyPath;
  options.requestDeadline = std::chrono::milliseconds(500);
  Restart(options);

  RawClient stalled(server->Port());
  ASSERT_TRUE(stalled.Connected());
  ASSERT_TRUE(stalled.Send(std::string_view("\x16\x03\x01", 3)));  // a record header, no more

  httplib::SSLClient client("127.0.0.1", server->Port());
  client.set_ca_cert_path(made.certPath.c_str());
  client.enable_server_certificate_verification(true);
  client.set_read_timeout(5);
  auto answered = client.Get("/files/config.json");
  ASSERT_TRUE(answered) << httplib::to_string(answered.error());
  EXPECT_EQ(answered->status, 200);

  EXPECT_TRUE(stalled.AwaitClose());
  EXPECT_EQ(stalled.answer, "");
}

}  // namespace
}  // namespace touchline::server::testing
