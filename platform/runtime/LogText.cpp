/*
 * Turns a log message into text that is bounded in length and printable. LogText decides what to
 * keep, the whole message or a head and a tail, and AppendEscaped copies it, asking SequenceLength
 * at each non-ASCII byte whether a well-formed character starts there. The limits count bytes
 * before escaping, so the result can be up to about four times as long.
 */
#include "platform/runtime/LogText.h"

namespace touchline::platform {

namespace {

constexpr std::size_t KeptTailBytes = 2048;
constexpr std::size_t KeptHeadBytes = MaxLogMessageBytes - KeptTailBytes;

bool IsContinuation(unsigned char byte) {
  return (byte & 0xc0) == 0x80;
}

// The length of the well-formed UTF-8 sequence at the start of `text`, 0 when there is none.
std::size_t SequenceLength(std::string_view text) {
  // `text` must not be empty.
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xbf;  // the bounds of the second byte
  // 0x80 to 0xbf cannot start a sequence, and 0xc0 and 0xc1 could only begin overlong forms.
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    if (lead == 0xe0) low = 0xa0;   // no overlong forms
    if (lead == 0xed) high = 0x9f;  // no surrogates
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    if (lead == 0xf0) low = 0x90;
    if (lead == 0xf4) high = 0x8f;  // nothing beyond U+10FFFF
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  const auto second = static_cast<unsigned char>(text[1]);
  if (second < low || second > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (!IsContinuation(static_cast<unsigned char>(text[i]))) return 0;
  }
  // C1 controls (U+0080 to U+009F) steer some terminals as their one-byte forms do.
  if (lead == 0xc2 && second < 0xa0) return 0;
  return length;
}

void AppendEscaped(std::string& out, std::string_view text) {
  static constexpr char Hex[] = "0123456789abcdef";
  std::size_t i = 0;
  while (i < text.size()) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x20 && byte < 0x7f) {
      out += static_cast<char>(byte);
      ++i;
      continue;
    }
    if (byte == '\n' || byte == '\t') {
      out += static_cast<char>(byte);
      ++i;
      continue;
    }
    // A byte that starts no accepted character is escaped alone and the scan goes on at the next
    // one, so U+0085 (c2 85) comes out as \xc2\x85.
    if (const std::size_t length = byte >= 0x80 ? SequenceLength(text.substr(i)) : 0) {
      out.append(text.substr(i, length));
      i += length;
      continue;
    }
    out += "\\x";
    out += Hex[byte >> 4];
    out += Hex[byte & 0xf];
    ++i;
  }
}

}  // namespace

std::string LogText(std::string_view message) {
  std::string out;
  if (message.size() <= MaxLogMessageBytes) {
    out.reserve(message.size());
    AppendEscaped(out, message);
    return out;
  }
  // Cut between characters, not inside one.
  std::size_t headEnd = KeptHeadBytes;
  // A character has at most three continuation bytes, so three steps reach its first byte; in
  // input that is not UTF-8 the limit keeps the cut near its place.
  for (int step = 0; step < 3 && IsContinuation(static_cast<unsigned char>(message[headEnd]));
       ++step) {
    --headEnd;
  }
  // For 10000 ASCII bytes the head ends at 6144 and the tail starts at 7952, so the note reports
  // 1808 bytes.
  std::size_t tailStart = message.size() - KeptTailBytes;
  for (int step = 0; step < 3 && IsContinuation(static_cast<unsigned char>(message[tailStart]));
       ++step) {
    ++tailStart;
  }
  out.reserve(MaxLogMessageBytes + 64);
  AppendEscaped(out, message.substr(0, headEnd));
  out += " ... (" + std::to_string(tailStart - headEnd) + " bytes left out) ... ";
  AppendEscaped(out, message.substr(tailStart));
  return out;
}

}  // namespace touchline::platform
