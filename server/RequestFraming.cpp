/*
 * Works out, from a buffer that keeps growing, whether one HTTP request is complete. Scan first
 * looks for the blank line, lets ScanHead read the framing headers once, and then either compares
 * the byte count with the declared length or steps through the chunks. The position reached and
 * the chunk state are kept in the object, so a call goes on where the last one stopped; the caller
 * must therefore pass the same bytes again with new ones appended. RequestPath is separate and
 * reads just the first line.
 */
#include "server/RequestFraming.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <string>

#include "server/QueryString.h"

namespace touchline::server {
namespace {

constexpr std::string_view LineEnd = "\r\n";
constexpr std::string_view HeadEnd = "\r\n\r\n";
// Bounds a chunk-size or trailer line whose end has not come yet.
constexpr std::size_t MaxChunkLine = 1024;

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool SameWord(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // tolower is undefined for negative values, which a plain char may hold, hence the
           // casts.
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

bool EndsWithWord(std::string_view text, std::string_view word) {
  return text.size() >= word.size() && SameWord(text.substr(text.size() - word.size()), word);
}

// Accepts digits alone, so "+5" and "-1" fail; at most 18 of them keep the result inside 64 bits.
bool ParseDecimal(std::string_view text, std::size_t& value) {
  if (text.empty() || text.size() > 18) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<std::size_t>(c - '0');
  }
  return true;
}

bool ParseHex(std::string_view text, std::size_t& value) {
  // Fifteen hex digits stay below 2^60. "1A" gives 1 * 16 + 10 = 26.
  if (text.empty() || text.size() > 15) return false;
  value = 0;
  for (char c : text) {
    int digit = std::isdigit(static_cast<unsigned char>(c))
                    ? c - '0'
                    : (std::isxdigit(static_cast<unsigned char>(c))
                           ? std::tolower(static_cast<unsigned char>(c)) - 'a' + 10
                           : -1);
    if (digit < 0) return false;
    value = value * 16 + static_cast<std::size_t>(digit);
  }
  return true;
}

}  // namespace

RequestFraming::State RequestFraming::Scan(std::string_view received) {
  // Every result but Incomplete is final; later bytes cannot change it.
  if (state != State::Incomplete) return state;
  if (headEnd == 0) {
    // The blank line may be split between two reads, so the search backs up three bytes: after 100
    // scanned bytes it resumes at 97.
    std::size_t from = position >= HeadEnd.size() ? position - (HeadEnd.size() - 1) : 0;
    std::size_t found = received.find(HeadEnd, from);
    if (found == std::string_view::npos) {
      position = received.size();
      if (received.size() > maxHead) state = State::Refused;
      return state;
    }
    headEnd = found + HeadEnd.size();
    if (headEnd > maxHead) return state = State::Refused;
    position = headEnd;
    state = ScanHead(received.substr(0, headEnd));
    if (state != State::Incomplete) return state;
  }
  if (body == Body::Length) {
    // Bytes beyond the declared length, such as the start of a next request, do not matter here.
    if (received.size() - headEnd >= contentLength) state = State::Complete;
    return state;
  }
  return state = ScanChunks(received);
}

RequestFraming::State RequestFraming::ScanHead(std::string_view head) {
  bool lengthSeen = false;
  bool chunked = false;
  bool expectsContinue = false;
  std::size_t lineStart = head.find(LineEnd) + LineEnd.size();  // past the request line
  while (lineStart < head.size()) {
    std::size_t lineStop = head.find(LineEnd, lineStart);
    std::string_view line = head.substr(lineStart, lineStop - lineStart);
    lineStart = lineStop + LineEnd.size();
    std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    std::string_view name = Trim(line.substr(0, colon));
    std::string_view value = Trim(line.substr(colon + 1));
    if (SameWord(name, "Content-Length")) {
      std::size_t length = 0;
      // A repeated Content-Length is tolerated when it gives the same number; two different ones
      // are refused.
      if (!ParseDecimal(value, length) || (lengthSeen && length != contentLength)) {
        return State::Refused;
      }
      lengthSeen = true;
      contentLength = length;
    } else if (SameWord(name, "Transfer-Encoding")) {
      // The library decodes chunked bodies only.
      if (!EndsWithWord(value, "chunked")) return State::Refused;
      chunked = true;
    } else if (SameWord(name, "Expect")) {
      expectsContinue = SameWord(value, "100-continue");
    }
  }
  // Both at once is the classic way to make two parsers disagree on where a request ends.
  if (lengthSeen && chunked) return State::Refused;
  if (lengthSeen && contentLength > maxBody) return State::Refused;
  body = chunked ? Body::Chunked : (lengthSeen && contentLength > 0 ? Body::Length : Body::None);
  // A request without a body, or with a length of 0, ends at its blank line, so an Expect header
  // makes no difference to it.
  if (body == Body::None) return State::Complete;
  if (expectsContinue) return State::AwaitsContinue;
  return State::Incomplete;
}

RequestFraming::State RequestFraming::ScanChunks(std::string_view received) {
  for (;;) {
    switch (chunk) {
      case Chunk::Size:
      case Chunk::Trailer: {
        std::size_t lineStop = received.find(LineEnd, position);
        if (lineStop == std::string_view::npos) {
          // position stays at the start of the unfinished line, so the next call reads that line
          // again in full.
          return received.size() - position > MaxChunkLine ? State::Refused : State::Incomplete;
        }
        std::string_view line = received.substr(position, lineStop - position);
        position = lineStop + LineEnd.size();
        if (chunk == Chunk::Trailer) {
          if (line.empty()) return State::Complete;
          if (position - headEnd > maxBody + maxHead) return State::Refused;
          break;
        }
        std::size_t size = 0;
        // Anything after a ';' is a chunk extension and is ignored.
        if (!ParseHex(Trim(line.substr(0, line.find(';'))), size)) return State::Refused;
        if (size == 0) {
          chunk = Chunk::Trailer;
          break;
        }
        bodyBytes += size;
        if (bodyBytes > maxBody) return State::Refused;
        chunkLeft = size;
        chunk = Chunk::Data;
        break;
      }
      case Chunk::Data: {
        // "5\r\nhello\r\n" may arrive as "5\r\nhe" first: 2 bytes are taken, chunkLeft stays at 3
        // and a later call takes the rest.
        std::size_t take = std::min(chunkLeft, received.size() - position);
        position += take;
        chunkLeft -= take;
        if (chunkLeft > 0) return State::Incomplete;
        chunk = Chunk::DataEnd;
        break;
      }
      case Chunk::DataEnd:
        if (received.size() - position < LineEnd.size()) return State::Incomplete;
        if (received.substr(position, LineEnd.size()) != LineEnd) return State::Refused;
        position += LineEnd.size();
        chunk = Chunk::Size;
        break;
    }
  }
}

std::string RequestPath(std::string_view head) {
  const std::string_view line = head.substr(0, head.find(LineEnd));
  const std::size_t methodEnd = line.find(' ');
  if (methodEnd == std::string_view::npos) return {};
  const std::string_view rest = line.substr(methodEnd + 1);
  const std::string_view target = rest.substr(0, rest.find(' '));
  if (!target.starts_with('/')) return {};
  // The query is cut off before decoding, so an encoded "?" stays part of the path.
  return PercentDecoded(target.substr(0, target.find('?')));
}

}  // namespace touchline::server
