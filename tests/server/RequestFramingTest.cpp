/*
 * Checks how RequestFraming judges request text that arrives in pieces or at once, and which path
 * RequestPath takes from a request's head. Every framing case is scanned twice, as growing
 * prefixes through one object and whole through a fresh one, and both must reach the same state.
 */
#include "server/RequestFraming.h"

#include <gtest/gtest.h>

#include <string>

namespace touchline::server {
namespace {

using State = RequestFraming::State;

// The caps are small so that short texts can cross them: a path of 300 letters passes the head
// cap, and a length of 65 is one more than the body cap.
constexpr std::size_t MaxHead = 256;
constexpr std::size_t MaxBody = 64;

// Ends after a field line without the blank line, so each case can add further fields and then
// close the head itself.
const std::string Head = "POST /game/argame2/score HTTP/1.1\r\nHost: a\r\n";

// Fed a byte at a time, as the slowest client sends it: every split point must wait, and the
// last byte must end the request.
State ScanByteByByte(const std::string& request, std::size_t& decidedAt) {
  // One object sees all the prefixes, so whatever it keeps between scans is tested too. Each call
  // passes the request from its beginning, not just the new byte.
  RequestFraming framing(MaxHead, MaxBody);
  for (std::size_t size = 1; size <= request.size(); ++size) {
    State state = framing.Scan(std::string_view(request).substr(0, size));
    // The first state other than Incomplete is final here; `decidedAt` is then the number of bytes
    // it took.
    if (state != State::Incomplete) {
      decidedAt = size;
      return state;
    }
  }
  decidedAt = request.size();
  return State::Incomplete;
}

TEST(RequestFramingTest, TellsWhenARequestHasFullyArrived) {
  struct Case {
    const char* what;
    std::string request;
    State state;
  };
  // Chunk sizes are hexadecimal: "A" announces the ten digits that follow, and "40" announces 64
  // bytes, which fill the body cap exactly, so it is the next chunk of 1 that goes over. A
  // repeated length is accepted when both values agree and refused when they differ.
  const Case cases[] = {
      {"head only", "GET /files/config.json HTTP/1.1\r\nHost: a\r\n\r\n", State::Complete},
      {"request line only", "GET / HTTP/1.1\r\n\r\n", State::Complete},
      {"length", Head + "Content-Length: 5\r\n\r\nhello", State::Complete},
      {"length zero", Head + "content-length: 0\r\n\r\n", State::Complete},
      {"same length twice", Head + "Content-Length: 2\r\nContent-Length: 2\r\n\r\nab",
       State::Complete},
      {"chunked",
       Head + "Transfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n3;x=y\r\nabc\r\n0\r\n\r\n",
       State::Complete},
      {"chunked with a trailer",
       Head + "Transfer-Encoding: chunked\r\n\r\nA\r\n0123456789\r\n0\r\nX-Sum: 1\r\n\r\n",
       State::Complete},
      {"continue first", Head + "Content-Length: 5\r\nExpect: 100-continue\r\n\r\n",
       State::AwaitsContinue},
      {"length over the cap", Head + "Content-Length: 65\r\n\r\n", State::Refused},
      {"length not a number", Head + "Content-Length: 5x\r\n\r\nhello", State::Refused},
      {"two lengths", Head + "Content-Length: 5\r\nContent-Length: 6\r\n\r\nhello!",
       State::Refused},
      {"length and chunked", Head + "Content-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n",
       State::Refused},
      {"unknown coding", Head + "Transfer-Encoding: gzip\r\n\r\n", State::Refused},
      {"bad chunk size", Head + "Transfer-Encoding: chunked\r\n\r\nzz\r\n", State::Refused},
      {"chunk longer than said", Head + "Transfer-Encoding: chunked\r\n\r\n2\r\nabc\r\n",
       State::Refused},
      {"chunks over the cap",
       Head + "Transfer-Encoding: chunked\r\n\r\n40\r\n" + std::string(64, 'a') + "\r\n1\r\n",
       State::Refused},
      {"head over the cap", "GET /" + std::string(300, 'a'), State::Refused},
      {"body still coming", Head + "Content-Length: 6\r\n\r\nhello", State::Incomplete},
      {"last chunk still coming", Head + "Transfer-Encoding: chunked\r\n\r\n1\r\na\r\n0\r\n",
       State::Incomplete},
  };
  for (const Case& c : cases) {
    std::size_t decidedAt = 0;
    EXPECT_EQ(ScanByteByByte(c.request, decidedAt), c.state) << c.what;
    // A complete request must be recognized at its last byte, neither earlier nor later. Other
    // states may be settled before the text ends, so their position is not checked.
    if (c.state == State::Complete) {
      EXPECT_EQ(decidedAt, c.request.size()) << c.what;
    }

    RequestFraming whole(MaxHead, MaxBody);
    EXPECT_EQ(whole.Scan(c.request), c.state) << c.what << " (at once)";
  }
}

TEST(RequestPathTest, ThePathAFaultIsLookedUpBy) {
  struct Case {
    const char* head;
    const char* path;
  };
  // The query is cut off and percent escapes are decoded, so "%74argets" becomes "targets". A
  // target that is an absolute URL, or a line with no target, gives an empty path. The third case
  // shows that the line need not have ended.
  const Case cases[] = {
      {"GET /files/img/loading.png?image=3 HTTP/1.1\r\nHost: a\r\n\r\n", "/files/img/loading.png"},
      {"GET /files/%74argets.json HTTP/1.1\r\n", "/files/targets.json"},
      {"POST /game/argame2/score?ts=1&sign=x HTTP/1.1", "/game/argame2/score"},
      {"GET http://a/files/targets.json HTTP/1.1\r\n", ""},
      {"GET\r\n", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(RequestPath(c.head), c.path) << c.head;
}

}  // namespace
}  // namespace touchline::server
