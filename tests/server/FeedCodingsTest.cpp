/*
 * Checks which content coding the server picks for an Accept-Encoding offer, and that the bytes
 * sent decode to the very document. The server tests ask with the client's decompression off and
 * undo the coding through Gunzip and Decoded, which call the compression libraries directly. They
 * also show that the other answers tried stay uncompressed and that faults work on the plain
 * bytes. The last two tests need no server: one covers the compressed copies a KeptBody keeps, the
 * other how an offer is read.
 */
#include <brotli/decode.h>
#include <zlib.h>
#include <zstd.h>

#include <random>
#include <set>
#include <thread>

#include "server/Compression.h"
#include "server/ContentCoding.h"
#include "server/KeptBody.h"
#include "tests/server/ServerTestSupport.h"

namespace touchline::server::testing {
namespace {

constexpr const char* FeedPath = "/files/targets.json";
// What the module's libcurl offers.
constexpr const char* ModuleOffer = "deflate, gzip, br, zstd";

// Gives an empty string for damaged or incomplete input, which then fails the comparison with the
// document.
std::string Gunzip(const std::string& bytes) {
  z_stream stream{};
  // 15 is zlib's largest window; adding 16 makes it expect a gzip header and trailer instead of a
  // zlib one.
  if (inflateInit2(&stream, 15 + 16) != Z_OK) return {};
  std::string out;
  char buffer[16384];
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  int result = Z_OK;
  // Each round empties one buffer's worth. The loop ends at the stream's end or at an error; input
  // that is cut short ends it too, as inflate reports a buffer error once it can make no progress.
  while (result == Z_OK) {
    stream.next_out = reinterpret_cast<Bytef*>(buffer);
    stream.avail_out = sizeof buffer;
    result = inflate(&stream, Z_NO_FLUSH);
    // Only the filled part counts: with 16000 of the 16384 bytes still free, 384 are appended.
    out.append(buffer, sizeof buffer - stream.avail_out);
  }
  inflateEnd(&stream);
  return result == Z_STREAM_END ? out : std::string();
}

// An empty coding stands for bytes sent as they are. A failed decoding or an unknown coding gives
// an empty string.
std::string Decoded(const std::string& coding, const std::string& bytes) {
  if (coding.empty()) return bytes;
  if (coding == "gzip") return Gunzip(bytes);
  if (coding == "zstd") {
    // The output is allocated from the size in the frame's header, so a frame that does not state
    // one is refused.
    const unsigned long long size = ZSTD_getFrameContentSize(bytes.data(), bytes.size());
    if (size == ZSTD_CONTENTSIZE_ERROR || size == ZSTD_CONTENTSIZE_UNKNOWN) return {};
    std::string out(size, '\0');
    const std::size_t made = ZSTD_decompress(out.data(), out.size(), bytes.data(), bytes.size());
    return ZSTD_isError(made) || made != size ? std::string() : out;
  }
  if (coding == "br") {
    // Brotli data does not give its decoded size up front, so room for a hundred times the input
    // is reserved. A document that shrinks further than that would come back empty. The decoder
    // takes size as the room available and sets it to the bytes written.
    std::string out(bytes.size() * 100, '\0');
    std::size_t size = out.size();
    if (BrotliDecoderDecompress(bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                &size, reinterpret_cast<std::uint8_t*>(out.data())) !=
        BROTLI_DECODER_RESULT_SUCCESS) {
      return {};
    }
    out.resize(size);
    return out;
  }
  return {};
}

class FeedCodingsTest : public ServerTest {
 public:
  // The answer's bytes as they came, not decoded.
  httplib::Result Get(const std::string& path, const httplib::Headers& headers) {
    httplib::Client client = Client();
    // Otherwise the client would decode the body itself, and neither its coded size nor its coding
    // could be checked.
    client.set_decompress(false);
    return client.Get(path, headers);
  }
};

TEST_F(FeedCodingsTest, AFeedGoesInTheCheapestCodingAcceptedEachWithItsOwnTag) {
  const std::string plain = Client().Get(FeedPath)->body;
  // A feed below this size would not be compressed, and the cases below could not hold.
  ASSERT_GT(plain.size(), KeptBody::SmallestCompressed);
  struct Case {
    const char* offer;
    const char* coding;
  };
  // The server's order decides, not the client's: zstd before gzip before br. The eight offers
  // lead to four outcomes, zstd twice, gzip twice, br once and plain three times, which is why
  // four tags are expected at the end.
  const Case cases[] = {
      {ModuleOffer, "zstd"}, {"gzip, br", "gzip"}, {"br", "br"},    {"zstd;q=0, gzip", "gzip"},
      {"*", "zstd"},         {"identity", ""},     {"deflate", ""}, {"*;q=0", ""},
  };
  std::set<std::string> tags;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offer);
    auto result = Get(FeedPath, {{"Accept-Encoding", c.offer}});
    ASSERT_TRUE(result);
    ASSERT_EQ(result->status, 200);
    EXPECT_EQ(result->get_header_value("Content-Encoding"), c.coding);
    // Expected on plain answers too, so that a cache does not hand one client's coding to another
    // that cannot read it.
    EXPECT_EQ(result->get_header_value("Vary"), "Accept-Encoding");
    EXPECT_EQ(Decoded(c.coding, result->body), plain);
    if (*c.coding != '\0') {
      EXPECT_LT(result->body.size(), plain.size() / 5);
    }
    const std::string tag = result->get_header_value("ETag");
    tags.insert(tag);

    // Repeats the same offer with the tag, since each coding has its own and another offer could
    // select a different one.
    auto again = Get(FeedPath, {{"Accept-Encoding", c.offer}, {"If-None-Match", tag}});
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 304);
    EXPECT_TRUE(again->body.empty());
  }
  EXPECT_EQ(tags.size(), 4u) << "one tag per coding and one for the bytes as they are";
}

TEST_F(FeedCodingsTest, OtherAnswersAreNotCompressedPerRequest) {
  for (const char* path : {"/files/config.json", "/files/pages/club.html",
                           "/game/argame2/scores/leaderboard/Overall?userEmail=a%40b.invalid"}) {
    SCOPED_TRACE(path);
    auto result = Get(path, {{"Accept-Encoding", ModuleOffer}});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_FALSE(result->has_header("Content-Encoding"));
    EXPECT_EQ(result->body, Client().Get(path)->body);
  }
}

TEST_F(FeedCodingsTest, FaultsThatCutOrPadABodyWorkOnTheDocumentsOwnBytes) {
  const std::string plain = Client().Get(FeedPath)->body;
  server->SetFault(FeedPath, Fault{FaultKind::Truncate});
  std::size_t received = 0;
  httplib::Client client = Client();
  client.set_decompress(false);
  auto truncated = client.Get(FeedPath, {{"Accept-Encoding", ModuleOffer}},
                              [&](const char*, std::size_t length) {
                                received += length;
                                return true;
                              });
  EXPECT_FALSE(truncated);
  EXPECT_EQ(received, plain.size() / 2);

  server->SetFault(FeedPath, Fault{FaultKind::Malformed});
  auto malformed = Get(FeedPath, {{"Accept-Encoding", ModuleOffer}});
  ASSERT_TRUE(malformed);
  EXPECT_FALSE(malformed->has_header("Content-Encoding"));
  // Only the first half is compared, as the fault breaks the document somewhere after it.
  EXPECT_EQ(malformed->body.substr(0, plain.size() / 2), plain.substr(0, plain.size() / 2));
}

TEST(KeptBodyTest, EachCodingIsMadeOnceAndOnlyWhereItPays) {
  std::string feed;
  // 400 entries with only 40 different numbers, repetitive enough for each coding to shrink it.
  for (int i = 0; i < 400; ++i) feed += R"({"response":"hrb-)" + std::to_string(i % 40) + R"("},)";
  const KeptBody body(feed, "application/json");
  for (ContentCoding coding : CodingsByCost) {
    SCOPED_TRACE(CodingName(coding));
    // Holds addresses, not contents: eight equal strings could come from eight compressions, while
    // eight equal pointers show one kept copy.
    std::vector<const std::string*> seen(8);
    std::vector<std::thread> askers;
    for (std::size_t i = 0; i < seen.size(); ++i) {
      // The index is captured by value because the loop goes on changing it. Each thread writes
      // only its own slot, so no lock is needed, and the slots are read after the joins.
      askers.emplace_back([&, i] { seen[i] = body.Encoded(coding); });
    }
    for (std::thread& asker : askers) asker.join();
    ASSERT_NE(seen.front(), nullptr);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), seen.front()), 8) << "one compression, kept";
    EXPECT_EQ(Decoded(std::string(CodingName(coding)), *seen.front()), feed);
  }

  // A run of one letter would shrink very well, so a null here can only come from the size, one
  // byte under the limit.
  const KeptBody small(std::string(KeptBody::SmallestCompressed - 1, 'a'), "application/json");
  // The fixed seed gives the same noise on each run.
  std::mt19937 dice(7);
  std::string noise(64 * 1024, '\0');
  for (char& c : noise) c = static_cast<char>(dice());
  const KeptBody random(noise, "application/octet-stream");
  for (ContentCoding coding : CodingsByCost) {
    EXPECT_EQ(small.Encoded(coding), nullptr) << "too small to pay";
    EXPECT_EQ(random.Encoded(coding), nullptr) << "does not shrink";
  }
}

TEST(AcceptEncodingTest, WhatAnOfferAccepts) {
  using C = ContentCoding;
  struct Case {
    const char* offer;
    bool zstd, gzip, brotli;
  };
  // Names match whole and in any case, and x-gzip counts as gzip. A coding's own entry outranks
  // the star: "gzip;q=0, *" accepts zstd and brotli but not gzip. Any weight above zero accepts,
  // so 0.001 does and 0.000 does not, and an empty offer accepts nothing.
  const Case cases[] = {
      {"deflate, gzip, br, zstd", true, true, true},
      {"", false, false, false},
      {"identity", false, false, false},
      {"GZip", false, true, false},
      {"x-gzip", false, true, false},
      {"gzip;q=0, *", true, false, true},
      {"*;q=0, br;q=0.3", false, false, true},
      {"zstd;q=0.000,gzip;q=0.001", false, true, false},
      {"zstd ; q=0 ; x=1, gzip ;q=1.0", false, true, false},
      {"zstdx, gzipped", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offer);
    EXPECT_EQ(Accepts(c.offer, C::Zstd), c.zstd);
    EXPECT_EQ(Accepts(c.offer, C::Gzip), c.gzip);
    EXPECT_EQ(Accepts(c.offer, C::Brotli), c.brotli);
  }
}

}  // namespace
}  // namespace touchline::server::testing
