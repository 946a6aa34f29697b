/*
 * Exercises HttpClient over real sockets against servers on the local machine, including replies
 * that are malformed, late, too large or served over TLS. A request is usually started as a task
 * on a runner component, and its reply is moved into an optional that the test watches while
 * RunUntil advances the frames. The server's handlers run on other threads, so they share state
 * with the test through Gates and atomics. Gates let a test hold a reply at a known point, act on
 * the client meanwhile and then release it.
 */
#include "platform/net/HttpClient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/ConditionalGet.h"
#include "tests/net/CannedReplyServer.h"
#include "tests/net/Gate.h"
#include "tests/net/LoopbackServer.h"
#include "tests/support/RuntimeFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestCertificate.h"

namespace touchline::testing {
namespace {

using platform::Component;
using platform::HttpClient;
using platform::HttpHeaders;
using platform::HttpResponse;
using platform::HttpResult;
using platform::Task;

// Awaits one GET and stores the reply in out, which stays empty until then; an empty out is how
// the tests see that nothing was delivered. The URL and headers are taken by value because the
// coroutine outlives the caller's temporaries, while out is a reference and must live until the
// task ends or is stopped.
Task Fetch(HttpClient& http, std::string url, HttpHeaders headers,
           std::optional<HttpResponse>& out) {
  out = co_await http.Get(std::move(url), std::move(headers));
}

// The same for GetImage, whose body is held to maxImageBytes in place of maxBodyBytes.
Task FetchImage(HttpClient& http, std::string url, std::optional<HttpResponse>& out) {
  out = co_await http.GetImage(std::move(url));
}

// The server side of HttpClientTest. A base of the fixture so that it outlives the runtime:
// the client's pooled connections close first and the server stops without waiting them out.
class ServedRoutes {
 protected:
  // Shared by the handler of /together and the test that calls it: both must count to the same
  // number, or the handlers would wait for requests that are not coming.
  static constexpr int ParallelCount = 20;

  // Registers the routes before the server starts, so that no request can meet a half-filled
  // table. Handlers that use gates or counters capture this and run until the server stops.
  ServedRoutes() {
    auto& routes = server.Server();
    routes.Get("/text", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("hello", "text/plain");
    });
    routes.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      res.status = std::stoi(req.matches[1]);
      res.set_content("detail " + std::string(req.matches[1]), "text/plain");
    });
    routes.Get("/together", [this](const httplib::Request& req, httplib::Response& res) {
      together.Arrive();
      // Answers only once every request is in, so a client that sends them one by one fails.
      const bool allIn = together.WaitArrivals(ParallelCount, std::chrono::seconds(8));
      // A 503 after eight seconds turns a client that serialises its requests into a visible
      // failure instead of a hang.
      res.status = allIn ? 200 : 503;
      res.set_content(req.get_param_value("n"), "text/plain");
    });
    routes.Get(R"(/held/(\d))", [this](const httplib::Request& req, httplib::Response& res) {
      // The pattern admits one digit, but only 0 and 1 are valid indices here and in /half below.
      Gate& gate = held[std::stoul(req.matches[1])];
      gate.Arrive();
      gate.WaitOpen();
      res.set_content("late", "text/plain");
      // Counted after the gate has opened, so a test can tell that the handler is past its wait
      // and the late reply is on its way.
      ++heldAnswered;
    });
    routes.Get("/echo-headers", [](const httplib::Request& req, httplib::Response& res) {
      res.set_header("X-Reply", "answered");
      res.set_content(req.get_header_value("Accept") + "|" + req.get_header_value("X-Empty") + "|" +
                          (req.has_header("X-Empty") ? "present" : "absent"),
                      "text/plain");
    });
    routes.Get("/port", [](const httplib::Request& req, httplib::Response& res) {
      // The client's port identifies its connection: two requests that report the same port came
      // over the same socket.
      res.set_content(std::to_string(req.remote_port), "text/plain");
    });
    // Takes as many redirects as the number in the path: /hop/3 goes by way of 2 and 1 to 0, which
    // answers.
    routes.Get(R"(/hop/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      const int left = std::stoi(req.matches[1]);
      if (left == 0) {
        res.set_content("landed", "text/plain");
      } else {
        res.set_redirect("/hop/" + std::to_string(left - 1));
      }
    });
    routes.Get(R"(/bytes/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(std::string(std::stoul(req.matches[1]), 'x'), "application/octet-stream");
    });
    routes.Get(R"(/chunked/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      const std::size_t total = std::stoul(req.matches[1]);
      // Sends a body with no length declared, so the client can notice an excess only while
      // reading. For 4096 bytes it writes four pieces of 1000 and one of 96, then ends the body.
      res.set_chunked_content_provider(
          "application/octet-stream", [total](std::size_t offset, httplib::DataSink& sink) {
            if (offset >= total) {
              sink.done();
              return true;
            }
            const std::string chunk(std::min<std::size_t>(1000, total - offset), 'y');
            return sink.write(chunk.data(), chunk.size());
          });
    });
    // Announces HalfLength * 2 bytes, sends half, and the rest only once its gate opens.
    routes.Get(R"(/half/(\d))", [this](const httplib::Request& req, httplib::Response& res) {
      Gate& gate = halves[std::stoul(req.matches[1])];
      res.set_content_provider(2 * HalfLength, "application/octet-stream",
                               [&gate](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                 // The first call comes with offset 0 and sends 40,000 bytes at
                                 // once; the second comes with offset 40,000 and waits at the gate
                                 // before it sends the rest.
                                 if (offset == HalfLength) {
                                   gate.Arrive();
                                   gate.WaitOpen();
                                 }
                                 const std::string half(HalfLength, 'h');
                                 return sink.write(half.data(), half.size());
                               });
    });
    // Version 0 carries no tag; any other answers 304 to a request that names its tag.
    routes.Get("/tagged", [this](const httplib::Request& req, httplib::Response& res) {
      // Read once, so that tag and body agree even if the test changes the version while the
      // request is being answered.
      const int version = taggedVersion;
      if (req.has_header("If-None-Match")) {
        // Echoes the tag the client sent, before the 304 branch, so that both kinds of answer show
        // whether the request was conditional.
        res.set_header("X-Asked-With", req.get_header_value("If-None-Match"));
      }
      const std::string tag = "\"v" + std::to_string(version) + "\"";
      if (version != 0) res.set_header("ETag", tag);
      if (version != 0 && req.get_header_value("If-None-Match") == tag) {
        res.status = 304;
        return;
      }
      res.set_content("version " + std::to_string(version), "text/plain");
    });
    routes.Get("/injected",
               [this](const httplib::Request&, httplib::Response&) { injected = true; });
    EXPECT_TRUE(server.Start());
  }
  // Releases handlers that are still waiting, which would otherwise hold up the server's stop
  // until their bounded waits run out.
  ~ServedRoutes() {
    for (Gate& gate : halves) gate.Open();
    for (Gate& gate : held) gate.Open();
    together.Open();
  }

  Gate together;
  std::array<Gate, 2> held;
  static constexpr std::size_t HalfLength = 40'000;
  std::array<Gate, 2> halves;
  std::atomic<int> heldAnswered{0};
  std::atomic<int> taggedVersion{1};
  std::atomic<bool> injected{false};
  // Declared last, hence destroyed first: the gates and counters its handlers use are still there
  // while it stops.
  LoopbackServer server;
};

class HttpClientTest : public ServedRoutes, public RuntimeFixture {
 protected:
  // The body runs after the members below have been initialised, so the runner already exists when
  // this frame starts it.
  HttpClientTest() { Tick(); }  // the runner starts

  // Runs one GET to its end by advancing frames. If no reply comes in time the result is empty, so
  // callers assert on it before they dereference it.
  std::optional<HttpResponse> GetNow(const std::string& url, HttpHeaders headers = {}) {
    std::optional<HttpResponse> response;
    runner.StartTask(Fetch(http, url, std::move(headers), response));
    EXPECT_TRUE(RunUntil([&] { return response.has_value(); })) << url;
    return response;
  }

  HttpClient& http = runtime.GetSystem<HttpClient>();
  Component& runner = Make("runner").AddComponent<Component>();
};

TEST_F(HttpClientTest, GetDeliversBodyAsTextAndBytes) {
  const auto response = GetNow(server.Url("/text"));
  ASSERT_TRUE(response);
  EXPECT_EQ(response->result, HttpResult::Success) << response->error;
  EXPECT_EQ(response->status, 200);
  EXPECT_EQ(response->body, "hello");
  EXPECT_EQ(std::string(response->Bytes().begin(), response->Bytes().end()), "hello");
  EXPECT_TRUE(response->error.empty());
}

TEST_F(HttpClientTest, ConcurrentGetsAreNotSerialised) {
  // Given its full size up front, because each task keeps a reference to its element.
  std::vector<std::optional<HttpResponse>> responses(ParallelCount);
  for (int i = 0; i < ParallelCount; ++i) {
    runner.StartTask(Fetch(http, server.Url("/together?n=" + std::to_string(i)), {}, responses[i]));
  }
  // No frame has run since the tasks were started: a request counts as active as soon as it is
  // made and does not queue behind others.
  EXPECT_EQ(http.ActiveTransfers(), static_cast<std::size_t>(ParallelCount));
  ASSERT_TRUE(RunUntil(
      [&] {
        return std::all_of(responses.begin(), responses.end(), [](const auto& r) { return r; });
      },
      std::chrono::seconds(15)));
  for (int i = 0; i < ParallelCount; ++i) {
    EXPECT_EQ(responses[i]->result, HttpResult::Success) << i << ": " << responses[i]->error;
    // Each reply repeats its own number, so answers handed to the wrong request would show.
    EXPECT_EQ(responses[i]->body, std::to_string(i));
  }
  EXPECT_EQ(http.ActiveTransfers(), 0u);
}

TEST_F(HttpClientTest, ErrorStatusIsProtocolErrorKeepingStatusAndBody) {
  // A status of 400 or above is still a complete answer: it is an error by its result, yet the
  // body stays readable for the server's explanation.
  for (const int status : {400, 404, 500, 503}) {
    const auto response = GetNow(server.Url("/status/" + std::to_string(status)));
    ASSERT_TRUE(response);
    EXPECT_EQ(response->result, HttpResult::ProtocolError) << status;
    EXPECT_EQ(response->status, status);
    EXPECT_EQ(response->body, "detail " + std::to_string(status));
    EXPECT_NE(response->error.find(std::to_string(status)), std::string::npos) << response->error;
  }
}

TEST_F(HttpClientTest, ClosedPortIsConnectionError) {
  const auto response = GetNow("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/");
  ASSERT_TRUE(response);
  // Nothing answered, so this must differ from ProtocolError, which implies a status from a
  // server.
  EXPECT_EQ(response->result, HttpResult::ConnectionError);
  EXPECT_FALSE(response->error.empty());
}

TEST_F(HttpClientTest, MalformedOrCutOffBodyIsNeverASuccess) {
  struct Case {
    const char* fault;
    const char* reply;
  };
  // The first reply promises 100 bytes and sends 9. The second has ten bytes of body but a length
  // that cannot be parsed. The third announces a chunk of hexadecimal 10, which is 16 bytes, and
  // closes after 3.
  const Case cases[] = {
      {"content-length beyond the body",
       "HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\nonly this"},
      {"content-length not a number",
       "HTTP/1.1 200 OK\r\nContent-Length: ten\r\nConnection: close\r\n\r\n0123456789"},
      {"chunked body cut off", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n10\r\nabc"},
  };
  for (const Case& c : cases) {
    CannedReplyServer canned(c.reply);
    const auto response = GetNow(canned.Url());
    ASSERT_TRUE(response) << c.fault;
    EXPECT_EQ(response->result, HttpResult::DataProcessingError)
        << c.fault << ": " << response->error;
    // The part that did arrive is withheld, so a caller that looks at the body alone cannot take
    // it for the whole.
    EXPECT_TRUE(response->body.empty()) << c.fault;
    EXPECT_FALSE(response->error.empty()) << c.fault;
  }
}

TEST_F(HttpClientTest, AbandonedRequestIsRemovedAtOnceAndNeverDelivered) {
  enum class Ending { DestroyRunner, StopAllTasks };
  for (const Ending ending : {Ending::DestroyRunner, Ending::StopAllTasks}) {
    // The enum's value, 0 or 1, picks a gate of its own for each ending, since a gate stays open
    // once opened.
    const auto index = static_cast<std::size_t>(ending);
    auto& owner = Make("owner").AddComponent<Component>();
    Tick();
    std::optional<HttpResponse> response;
    owner.StartTask(Fetch(http, server.Url("/held/" + std::to_string(index)), {}, response));
    // Waits until the handler has the request, so that it is abandoned in flight and not before it
    // was sent.
    ASSERT_TRUE(RunUntil([&] { return held[index].Arrived() == 1; }));
    if (ending == Ending::DestroyRunner) {
      runtime.Destroy(owner.GetObject());
      Tick();  // destruction happens at the end of the frame
    } else {
      owner.StopAllTasks();
    }
    // Checked while the server still holds the reply: the transfer must be gone through the
    // abandonment itself, not because it finished.
    EXPECT_EQ(http.ActiveTransfers(), 0u);
    held[index].Open();
    // The counter runs on across both endings, so 1 is expected for the first and 2 for the
    // second.
    ASSERT_TRUE(RunUntil([&] { return heldAnswered == static_cast<int>(index) + 1; }));
    // Gives the late reply some frames in which a wrong delivery would show.
    RunFor(0.1);
    EXPECT_FALSE(response.has_value());
  }
}

TEST_F(HttpClientTest, RequestHeadersAreSentAndResponseHeadersRead) {
  // The spaces around the value must be trimmed, and the lookup below uses another letter case
  // because header names ignore case.
  CannedReplyServer canned("HTTP/1.1 200 OK\r\nX-Reply:  answered \r\nContent-Length: 2\r\n\r\nok");
  const auto response = GetNow(canned.Url(), {{"Accept", "application/json"}, {"X-Empty", ""}});
  ASSERT_TRUE(response);
  // The raw text as it arrived, which shows the exact form of each header line, line breaks
  // included.
  const std::string request = canned.LastRequest();
  EXPECT_NE(request.find("\r\nAccept: application/json\r\n"), std::string::npos) << request;
  EXPECT_NE(request.find("\r\nX-Empty:\r\n"), std::string::npos) << "empty header dropped";
  ASSERT_NE(response->Header("x-reply"), nullptr);
  EXPECT_EQ(*response->Header("x-reply"), "answered");
}

TEST_F(HttpClientTest, ConditionalGetIsAnsweredNotModifiedUntilTheResourceChanges) {
  platform::ConditionalGet feed;
  EXPECT_TRUE(feed.Headers().empty()) << "the first request asks unconditionally";
  auto response = GetNow(server.Url("/tagged"), feed.Headers());
  ASSERT_TRUE(response && response->Succeeded());
  EXPECT_FALSE(platform::ConditionalGet::NotModified(*response));
  // Keeps the reply's tag, "v1", which the next Headers() call turns into If-None-Match.
  feed.Remember(*response);

  response = GetNow(server.Url("/tagged"), feed.Headers());
  ASSERT_TRUE(response);
  EXPECT_TRUE(platform::ConditionalGet::NotModified(*response));
  EXPECT_TRUE(response->body.empty());
  ASSERT_NE(response->Header("X-Asked-With"), nullptr);
  EXPECT_EQ(*response->Header("X-Asked-With"), "\"v1\"");

  // The client still asks with "v1", which no longer matches, so it gets the full body and a new
  // tag to remember.
  taggedVersion = 2;
  response = GetNow(server.Url("/tagged"), feed.Headers());
  ASSERT_TRUE(response);
  EXPECT_FALSE(platform::ConditionalGet::NotModified(*response));
  EXPECT_EQ(response->body, "version 2");
  feed.Remember(*response);
  EXPECT_EQ(feed.Headers().at(0).value, "\"v2\"");

  // An answer without a tag: the next request cannot be conditional.
  taggedVersion = 0;
  // This request still names "v2"; its reply has no tag, and remembering it must clear the old
  // one.
  feed.Remember(*GetNow(server.Url("/tagged"), feed.Headers()));
  response = GetNow(server.Url("/tagged"), feed.Headers());
  ASSERT_TRUE(response);
  EXPECT_EQ(response->Header("X-Asked-With"), nullptr);
  EXPECT_EQ(response->body, "version 0");
}

TEST_F(HttpClientTest, HeaderWithLineBreakIsRefusedUnsent) {
  const auto response =
      GetNow(server.Url("/injected"), {{"Accept", "text/plain\r\nX-Injected: 1"}});
  ASSERT_TRUE(response);
  EXPECT_EQ(response->result, HttpResult::ConnectionError);
  EXPECT_FALSE(injected);
}

TEST_F(HttpClientTest, RedirectsAreFollowedWithinTheLimit) {
  auto settings = http.Settings();
  // Three redirects are allowed: /hop/3 uses exactly three and lands, while /hop/4 would need a
  // fourth.
  settings.maxRedirects = 3;
  http.SetSettings(settings);
  const auto followed = GetNow(server.Url("/hop/3"));
  ASSERT_TRUE(followed);
  EXPECT_EQ(followed->result, HttpResult::Success) << followed->error;
  EXPECT_EQ(followed->body, "landed");

  const auto endless = GetNow(server.Url("/hop/4"));
  ASSERT_TRUE(endless);
  EXPECT_NE(endless->result, HttpResult::Success);
  EXPECT_TRUE(endless->body.empty());
}

TEST_F(HttpClientTest, SequentialRequestsReuseTheConnection) {
  const auto first = GetNow(server.Url("/port"));
  const auto second = GetNow(server.Url("/port"));
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->body, second->body) << "a second connection was opened";
}

// Documents and pictures each have their cap; pictures the lower one.
TEST_F(HttpClientTest, BodyOverTheCapIsAnErrorNotATruncatedSuccess) {
  auto settings = http.Settings();
  settings.maxBodyBytes = 4096;
  settings.maxImageBytes = 2048;
  http.SetSettings(settings);
  struct Case {
    const char* path;
    bool picture;
    HttpResult expected;
    std::size_t cap;
  };
  // Each cap is tried at its exact size, which passes, and one byte above, which fails. The
  // chunked 4096 bytes pass as a document and fail as a picture, which shows that the two caps are
  // applied separately.
  const Case cases[] = {
      {"/bytes/4096", false, HttpResult::Success, 4096},
      {"/bytes/4097", false, HttpResult::DataProcessingError, 4096},  // declared length over
      {"/chunked/4096", false, HttpResult::Success, 4096},
      {"/chunked/9000", false, HttpResult::DataProcessingError, 4096},  // no declared length
      {"/bytes/2048", true, HttpResult::Success, 2048},
      {"/bytes/2049", true, HttpResult::DataProcessingError, 2048},
      {"/chunked/4096", true, HttpResult::DataProcessingError, 2048},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + (c.picture ? " as a picture" : " as a document"));
    std::optional<HttpResponse> response;
    if (c.picture) {
      runner.StartTask(FetchImage(http, server.Url(c.path), response));
      ASSERT_TRUE(RunUntil([&] { return response.has_value(); }));
    } else {
      response = GetNow(server.Url(c.path));
    }
    ASSERT_TRUE(response);
    EXPECT_EQ(response->result, c.expected) << response->error;
    if (c.expected == HttpResult::Success) {
      EXPECT_EQ(response->body.size(), c.cap);
    } else {
      EXPECT_TRUE(response->body.empty());
      // The message must name the cap that applied to this kind of request, 4096 or 2048.
      EXPECT_NE(response->error.find("limit of " + std::to_string(c.cap) + " bytes"),
                std::string::npos)
          << response->error;
    }
  }
  // Failed transfers have to return their share of the shared budget as finished ones do.
  EXPECT_EQ(http.InFlightBytes(), 0u);
}

// Two bodies that do not fit the budget together: the one that comes second fails at once and
// gives its bytes back, the first completes, and the budget is whole again afterwards.
TEST_F(HttpClientTest, TransfersOverTheSharedBudgetFailAndFreeTheirBytes) {
  auto settings = http.Settings();
  // Each body declares 80,000 bytes and sends 40,000 before its gate. The halves would fit
  // together in 100,000 bytes but the declared lengths do not, so one transfer fails while both
  // gates are closed.
  settings.inFlightBudgetBytes = 100'000;
  http.SetSettings(settings);
  std::array<std::optional<HttpResponse>, 2> responses;
  for (std::size_t i = 0; i < responses.size(); ++i) {
    http.Send(server.Url("/half/" + std::to_string(i)), {},
              [&responses, i](HttpResponse r) { responses[i] = std::move(r); });
  }
  const auto delivered = [&] { return (responses[0] ? 1 : 0) + (responses[1] ? 1 : 0); };
  ASSERT_TRUE(RunUntil([&] { return delivered() == 1; }));
  // Either request may reach the client's budget first, so the loser is found by looking and not
  // assumed.
  const std::size_t failed = responses[0] ? 0 : 1;
  ASSERT_TRUE(responses[failed]);
  EXPECT_EQ(responses[failed]->result, HttpResult::DataProcessingError);
  EXPECT_NE(responses[failed]->error.find("100000 bytes that all transfers in flight may hold"),
            std::string::npos)
      << responses[failed]->error;
  // The survivor is charged its declared 80,000 bytes although half of them are still to come, so
  // the rest cannot run out of room later.
  EXPECT_GE(http.InFlightBytes(), 2 * HalfLength) << "the survivor holds its body";
  EXPECT_LE(http.InFlightBytes(), settings.inFlightBudgetBytes) << "the failed body was kept";

  // Opens both gates, because the handler of the failed transfer may be waiting as well.
  for (Gate& gate : halves) gate.Open();
  ASSERT_TRUE(RunUntil([&] { return delivered() == 2; }));
  const HttpResponse& survivor = *responses[1 - failed];
  EXPECT_EQ(survivor.result, HttpResult::Success) << survivor.error;
  EXPECT_EQ(survivor.body.size(), 2 * HalfLength);
  EXPECT_EQ(http.InFlightBytes(), 0u);
  // Another 80,000 bytes fit only if the earlier transfers gave theirs back.
  const auto after = GetNow(server.Url("/bytes/80000"));
  ASSERT_TRUE(after);
  EXPECT_EQ(after->result, HttpResult::Success) << after->error;
}

TEST_F(HttpClientTest, CallbackRequestCancelledBeforeCompletionNeverCalls) {
  bool kept = false;
  bool cancelled = false;
  http.Send(server.Url("/text"), {}, [&](HttpResponse) { kept = true; });
  const auto dropped = http.Send(server.Url("/text"), {}, [&](HttpResponse) { cancelled = true; });
  http.Cancel(dropped);
  // The kept request went to the same route at the same time, so its arrival shows that the
  // cancelled one had its chance to complete as well.
  ASSERT_TRUE(RunUntil([&] { return kept; }));
  RunFor(0.1);
  EXPECT_FALSE(cancelled);
}

// Runs the client against a TLS server with certificates written to a temporary folder. Unlike
// HttpClientTest it does not tick in its constructor, so a test has to run a frame itself to start
// the runner.
class HttpsTest : public RuntimeFixture {
 protected:
  TempFolder folder;
  HttpClient& http = runtime.GetSystem<HttpClient>();
  Component& runner = Make("runner").AddComponent<Component>();

  // Starts a server with the given certificate for one request, which then stops as the function
  // returns. The CA path is set before the request is sent, so the handshake already uses it.
  std::optional<HttpResponse> GetFrom(const TestCertificate& served, const std::string& trusted) {
    LoopbackServer server(
        std::make_unique<httplib::SSLServer>(served.certPath.c_str(), served.keyPath.c_str()),
        "https");
    // Closes after each reply, so that stopping never waits for the client's idle connection.
    server.Server().set_keep_alive_max_count(1);
    server.Server().Get("/", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("secure", "text/plain");
    });
    EXPECT_TRUE(server.Start());
    auto settings = http.Settings();
    settings.caBundlePath = trusted;
    http.SetSettings(settings);
    std::optional<HttpResponse> response;
    runner.StartTask(Fetch(http, server.Url("/"), {}, response));
    EXPECT_TRUE(RunUntil([&] { return response.has_value(); }));
    return response;
  }
};

TEST_F(HttpsTest, SelfSignedServerIsTrustedOnlyWithItsCaAndMatchingName) {
  // The first certificate names the address the client connects to, the second a host that does
  // not match it.
  const auto good = MakeSelfSigned(folder.Path(), "good", "IP:127.0.0.1");
  const auto otherName = MakeSelfSigned(folder.Path(), "other", "DNS:elsewhere.invalid");
  ASSERT_FALSE(good.certPath.empty());
  ASSERT_FALSE(otherName.certPath.empty());
  Tick();
  struct Case {
    const char* what;
    const TestCertificate& served;
    std::string trusted;
    HttpResult expected;
  };
  // A self-signed certificate is its own issuer, so its file can serve as the CA bundle. The last
  // case trusts the issuer and still fails, which shows that the name is checked as well as the
  // signature.
  const Case cases[] = {
      {"unknown issuer", good, "", HttpResult::ConnectionError},
      {"issuer trusted", good, good.certPath, HttpResult::Success},
      {"issuer trusted, name wrong", otherName, otherName.certPath, HttpResult::ConnectionError},
  };
  for (const Case& c : cases) {
    const auto response = GetFrom(c.served, c.trusted);
    ASSERT_TRUE(response) << c.what;
    EXPECT_EQ(response->result, c.expected) << c.what << ": " << response->error;
    // After a refused handshake no body may come through, since the server was not proven to be
    // the one asked for.
    EXPECT_EQ(response->body, c.expected == HttpResult::Success ? "secure" : "") << c.what;
  }
}

}  // namespace
}  // namespace touchline::testing
