#pragma once

#include <atomic>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>

namespace touchline::platform {

namespace detail {
// Immutable bytes shared by the strings that point into them; freed with the last of them.
struct SharedStringBlock {
  std::atomic<std::uint64_t> references;
};
}  // namespace detail

// The text of a record field read from a large document (a feed of thousands of names and
// URLs). It reads like a const std::string; short texts live inline and longer ones share
// the parsed document's storage, so mapping a feed allocates nothing per string and copies
// are cheap. Safe to copy and destroy on any thread. A long text keeps the block it lies in
// (up to 64 KiB) alive: what outlives its document is better kept as a std::string.
class SharedString {
 public:
  using size_type = std::size_t;
  using const_iterator = const char*;
  static constexpr size_type npos = std::string_view::npos;
  static constexpr size_type InlineCapacity = 22;

  SharedString() noexcept { std::memset(raw, 0, sizeof raw); }
  SharedString(const char* value) : SharedString(std::string_view(value)) {}
  SharedString(std::string_view value);
  SharedString(const std::string& value) : SharedString(std::string_view(value)) {}
  SharedString(const SharedString& other) noexcept { CopyFrom(other); }
  SharedString(SharedString&& other) noexcept { StealFrom(other); }
  ~SharedString() { Release(); }

  SharedString& operator=(const SharedString& other) noexcept {
    if (this != &other) {
      Release();
      CopyFrom(other);
    }
    return *this;
  }
  SharedString& operator=(SharedString&& other) noexcept {
    if (this != &other) {
      Release();
      StealFrom(other);
    }
    return *this;
  }
  SharedString& operator=(std::string_view value) { return *this = SharedString(value); }
  SharedString& operator=(const char* value) { return *this = SharedString(value); }
  SharedString& operator=(const std::string& value) { return *this = SharedString(value); }

  const char* data() const noexcept {
    return IsShared() ? Load<const char*>(DataAt) : reinterpret_cast<const char*>(raw);
  }
  const char* c_str() const noexcept { return data(); }
  size_type size() const noexcept { return IsShared() ? Load<std::uint32_t>(SizeAt) : raw[TagAt]; }
  size_type length() const noexcept { return size(); }
  bool empty() const noexcept { return size() == 0; }
  const_iterator begin() const noexcept { return data(); }
  const_iterator end() const noexcept { return data() + size(); }
  char operator[](size_type i) const noexcept { return data()[i]; }
  char front() const noexcept { return data()[0]; }
  char back() const noexcept { return data()[size() - 1]; }
  void clear() noexcept { *this = SharedString(); }

  std::string_view view() const noexcept { return {data(), size()}; }
  std::string str() const { return std::string(view()); }
  operator std::string_view() const noexcept { return view(); }
  operator std::string() const { return str(); }

  size_type find(std::string_view part, size_type from = 0) const noexcept {
    return view().find(part, from);
  }
  size_type find(char c, size_type from = 0) const noexcept { return view().find(c, from); }
  size_type rfind(std::string_view part, size_type from = npos) const noexcept {
    return view().rfind(part, from);
  }
  size_type rfind(char c, size_type from = npos) const noexcept { return view().rfind(c, from); }
  bool starts_with(std::string_view part) const noexcept { return view().starts_with(part); }
  bool ends_with(std::string_view part) const noexcept { return view().ends_with(part); }
  bool contains(std::string_view part) const noexcept { return find(part) != npos; }
  std::string substr(size_type from = 0, size_type count = npos) const {
    return std::string(view().substr(from, count));
  }
  int compare(std::string_view other) const noexcept { return view().compare(other); }

  // One overload per kind of text, so that none needs a conversion the others also offer.
  friend bool operator==(const SharedString& a, const SharedString& b) noexcept {
    return a.view() == b.view();
  }
  friend bool operator==(const SharedString& a, std::string_view b) noexcept {
    return a.view() == b;
  }
  friend bool operator==(const SharedString& a, const std::string& b) noexcept {
    return a.view() == std::string_view(b);
  }
  friend bool operator==(const SharedString& a, const char* b) noexcept {
    return a.view() == std::string_view(b);
  }
  friend std::strong_ordering operator<=>(const SharedString& a, const SharedString& b) noexcept {
    return a.view() <=> b.view();
  }
  friend std::strong_ordering operator<=>(const SharedString& a, std::string_view b) noexcept {
    return a.view() <=> b;
  }
  friend std::strong_ordering operator<=>(const SharedString& a, const std::string& b) noexcept {
    return a.view() <=> std::string_view(b);
  }
  friend std::strong_ordering operator<=>(const SharedString& a, const char* b) noexcept {
    return a.view() <=> std::string_view(b);
  }

 private:
  friend class SharedStringArena;

  // 24 bytes, as small as a record field can be. Inline: the text and a NUL from byte 0, its
  // size in the last byte. Shared: the text's address, its block and its size, and the tag
  // bit in the last byte.
  static constexpr std::size_t DataAt = 0, BlockAt = 8, SizeAt = 16, TagAt = 23;
  static constexpr unsigned char SharedTag = 0x80;

  template <class T>
  T Load(std::size_t at) const noexcept {
    T value;
    std::memcpy(&value, raw + at, sizeof value);
    return value;
  }
  template <class T>
  void Put(std::size_t at, T value) noexcept {
    std::memcpy(raw + at, &value, sizeof value);
  }
  bool IsShared() const noexcept { return (raw[TagAt] & SharedTag) != 0; }
  detail::SharedStringBlock* Block() const noexcept {
    return Load<detail::SharedStringBlock*>(BlockAt);
  }

  void CopyFrom(const SharedString& other) noexcept {
    std::memcpy(raw, other.raw, sizeof raw);
    if (IsShared()) AddReference(Block());
  }
  void StealFrom(SharedString& other) noexcept {
    std::memcpy(raw, other.raw, sizeof raw);
    std::memset(other.raw, 0, sizeof other.raw);
  }
  [[gnu::always_inline]] void Release() noexcept {
    if (IsShared()) DropReference(Block());
  }
  void SetInline(std::string_view value) noexcept {
    Release();
    CopyShort(reinterpret_cast<char*>(raw), value.data(), value.size());
    raw[value.size()] = '\0';
    raw[TagAt] = static_cast<unsigned char>(value.size());
  }
  [[gnu::always_inline]] void Adopt(detail::SharedStringBlock* block, const char* bytes,
                                    size_type size) noexcept {
    Release();
    Put(DataAt, bytes);
    Put(BlockAt, block);
    Put(SizeAt, static_cast<std::uint32_t>(size));
    raw[TagAt] = SharedTag;
  }
  // Up to InlineCapacity bytes. A call to memcpy per field costs more than the copy itself:
  // overlapping fixed-size moves cover every size without reading past the end.
  static void CopyShort(char* to, const char* from, std::size_t size) noexcept {
    if (size >= 16) {
      std::memcpy(to, from, 16);
      std::memcpy(to + size - 16, from + size - 16, 16);
    } else if (size >= 8) {
      std::memcpy(to, from, 8);
      std::memcpy(to + size - 8, from + size - 8, 8);
    } else if (size >= 4) {
      std::memcpy(to, from, 4);
      std::memcpy(to + size - 4, from + size - 4, 4);
    } else {
      for (std::size_t i = 0; i < size; ++i) to[i] = from[i];
    }
  }
  static void AddReference(detail::SharedStringBlock* block) noexcept;
  static void DropReference(detail::SharedStringBlock* block) noexcept;

  alignas(8) unsigned char raw[24];
};
static_assert(sizeof(SharedString) == 24);

std::string operator+(const SharedString& a, std::string_view b);
std::string operator+(std::string_view a, const SharedString& b);
std::string operator+(const SharedString& a, const SharedString& b);
std::string operator+(const SharedString& a, const char* b);
std::string operator+(const char* a, const SharedString& b);
std::string operator+(const SharedString& a, const std::string& b);
std::string operator+(const std::string& a, const SharedString& b);
std::string operator+(std::string&& a, const SharedString& b);
std::ostream& operator<<(std::ostream& out, const SharedString& text);

// Hands out SharedStrings whose bytes go into large shared blocks, so that strings made
// together (one document's) cost one allocation per block instead of one each. One per thread.
class SharedStringArena {
 public:
  SharedStringArena() = default;
  ~SharedStringArena();
  SharedStringArena(const SharedStringArena&) = delete;
  SharedStringArena& operator=(const SharedStringArena&) = delete;

  SharedString Make(std::string_view value) {
    SharedString made;
    Assign(made, value);
    return made;
  }
  // The number of bytes AssignPadded may read from the start of its text.
  static constexpr std::size_t PaddedRead = 64;

  // As Assign, for a text whose buffer can be read PaddedRead bytes from the text's start (a
  // parser's padded buffer). Fixed-size copies then serve every size without a branch on it,
  // which a feed's mix of sizes would mispredict half the time.
  [[gnu::always_inline]] void AssignPadded(SharedString& target, std::string_view value) {
    const std::size_t size = value.size();
    if (size <= SharedString::InlineCapacity) {
      target.Release();
      std::memcpy(target.raw, value.data(), sizeof target.raw);
      target.raw[size] = '\0';
      target.raw[SharedString::TagAt] = static_cast<unsigned char>(size);
    } else if (size < PaddedRead && PaddedRead <= static_cast<std::size_t>(end - next)) {
      char* bytes = next;
      CopyPadded(bytes, value.data());
      bytes[size] = '\0';
      next += size + 1;
      ++handedOut;
      target.Adopt(block, bytes, size);
    } else {
      AssignLong(target, value);
    }
  }
  // The same into an existing string, without a temporary.
  void Assign(SharedString& target, std::string_view value) {
    if (value.size() <= SharedString::InlineCapacity) {
      target.SetInline(value);
    } else {
      AssignLong(target, value);
    }
  }

 private:
  static constexpr std::size_t BlockBytes = 64 * 1024;
  // While the arena fills a block it holds this many references, so no string can free the
  // block early; it gives back what its strings did not take when it moves on.
  static constexpr std::uint64_t HeldReferences = std::uint64_t{1} << 62;

  // PaddedRead bytes as four 16-byte moves: g++ makes one memcpy of them a `rep movs`, whose
  // start-up costs more than the copy.
  [[gnu::always_inline]] static void CopyPadded(char* to, const char* from) noexcept {
    static_assert(PaddedRead == 64);
    std::memcpy(to, from, 16);
    std::memcpy(to + 16, from + 16, 16);
    std::memcpy(to + 32, from + 32, 16);
    std::memcpy(to + 48, from + 48, 16);
  }
  void AssignLong(SharedString& target, std::string_view value);
  void Retire() noexcept;

  detail::SharedStringBlock* block = nullptr;
  char* next = nullptr;
  char* end = nullptr;
  std::uint64_t handedOut = 0;
};

}  // namespace touchline::platform

template <>
struct std::hash<touchline::platform::SharedString> {
  std::size_t operator()(const touchline::platform::SharedString& text) const noexcept {
    return std::hash<std::string_view>()(text.view());
  }
};
