#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace touchline::platform {

static_assert(std::endian::native == std::endian::little, "the tape's words are read as stored");

// A parsed document as the parser leaves it: one 64-bit word per value with its type in the
// top byte; numbers take a second word; a string's payload is its offset in the string buffer
// (a 32-bit length, the bytes, a NUL); an object's or array's opening word holds the index
// after its closing word and the element count (capped at 2^24 - 1). The string buffer can be
// read PaddedRead bytes from any string's start. Valid until its parser parses again.
class JsonTape {
 public:
  static constexpr std::size_t Root = 1;  // word 0 marks the root
  static constexpr std::size_t PaddedRead = 64;
  static constexpr std::size_t CountLimit = 0xFFFFFF;  // a count this high may be more

  JsonTape(const std::uint64_t* words, const std::uint8_t* strings)
      : words(words), strings(strings) {}

  [[gnu::always_inline]] char Type(std::size_t at) const {
    return static_cast<char>(words[at] >> 56);
  }
  // A string value's length and bytes.
  [[gnu::always_inline]] const std::uint8_t* StringEntry(std::size_t at) const {
    return strings + (words[at] & PayloadMask);
  }
  [[gnu::always_inline]] std::string_view String(std::size_t at) const {
    const std::uint8_t* entry = StringEntry(at);
    std::uint32_t length;
    std::memcpy(&length, entry, sizeof length);
    return {reinterpret_cast<const char*>(entry + sizeof length), length};
  }
  // The value's number word.
  template <class T>
  [[gnu::always_inline]] T Number(std::size_t at) const {
    T number;
    std::memcpy(&number, &words[at + 1], sizeof number);
    return number;
  }
  // For an object or array: the index after its closing word, and its element count.
  [[gnu::always_inline]] std::size_t End(std::size_t at) const {
    return static_cast<std::uint32_t>(words[at]);
  }
  [[gnu::always_inline]] std::size_t Count(std::size_t at) const {
    return (words[at] >> 32) & CountLimit;
  }
  // The index after the value at `at`.
  [[gnu::always_inline]] std::size_t Next(std::size_t at) const {
    switch (Type(at)) {
      case '{':
      case '[':
        return End(at);
      case 'l':
      case 'u':
      case 'd':
        return at + 2;
      default:
        return at + 1;
    }
  }

 private:
  static constexpr std::uint64_t PayloadMask = (std::uint64_t{1} << 56) - 1;

  const std::uint64_t* words;
  const std::uint8_t* strings;
};

// A record's key, made at compile time, told apart from a document's key by its size and
// its first 16 bytes as two masked words (the string buffer's padding makes the reads safe);
// only longer keys compare the bytes after them.
class JsonKey {
 public:
  constexpr explicit JsonKey(std::string_view key) : key(key) {
    for (std::size_t byte = 0; byte < key.size() && byte < 16; ++byte) {
      const unsigned shift = 8 * (byte % 8);
      words[byte / 8] |= std::uint64_t{static_cast<unsigned char>(key[byte])} << shift;
      masks[byte / 8] |= std::uint64_t{0xFF} << shift;
    }
  }

  [[gnu::always_inline]] bool Matches(const std::uint8_t* entry) const {
    std::uint32_t length;
    std::memcpy(&length, entry, sizeof length);
    if (length != key.size()) return false;
    std::uint64_t read[2];
    std::memcpy(&read[0], entry + 4, sizeof read[0]);
    if ((read[0] & masks[0]) != words[0]) return false;
    if (key.size() <= 8) return true;
    std::memcpy(&read[1], entry + 12, sizeof read[1]);
    if ((read[1] & masks[1]) != words[1]) return false;
    return key.size() <= 16 || std::memcmp(key.data() + 16, entry + 20, key.size() - 16) == 0;
  }

 private:
  std::string_view key;
  std::uint64_t words[2] = {0, 0};
  std::uint64_t masks[2] = {0, 0};
};

}  // namespace touchline::platform
