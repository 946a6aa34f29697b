/*
 * Manages the reference-counted blocks behind long texts, each a single allocation of a counter
 * followed by bytes. A text built on its own gets a block with one reference, while the arena
 * packs many texts into one block and hands each a reference it already holds. Whoever drops the
 * last reference, string or arena, frees the block.
 */
#include "platform/json/SharedString.h"

#include <limits>
#include <new>
#include <ostream>
#include <stdexcept>

namespace touchline::platform {

namespace {

using StringBlock = detail::SharedStringBlock;

// A block with room for `bytes` after its header.
StringBlock* NewBlock(std::size_t bytes, std::uint64_t references) {
  void* memory = ::operator new(sizeof(StringBlock) + bytes);
  return new (memory) StringBlock{references};
}

char* BytesOf(StringBlock* block) {
  return reinterpret_cast<char*>(block + 1);
}

void DeleteBlock(StringBlock* block) noexcept {
  block->~StringBlock();
  ::operator delete(block);
}

}  // namespace

SharedString::SharedString(std::string_view value) {
  // SetInline and Adopt first release what the string held, so a stray tag bit here would drop a
  // reference through a garbage pointer.
  std::memset(raw, 0, sizeof raw);
  // The size is kept in 32 bits; a document's texts are far below that (parsers cap them).
  if (value.size() > std::numeric_limits<std::uint32_t>::max()) {
    throw std::length_error("SharedString holds texts under 4 GiB");
  }
  if (value.size() <= InlineCapacity) {
    SetInline(value);
    return;
  }
  StringBlock* block = NewBlock(value.size() + 1, 1);
  char* bytes = BytesOf(block);
  std::memcpy(bytes, value.data(), value.size());
  bytes[value.size()] = '\0';
  Adopt(block, bytes, value.size());  // with the reference the block was made with
}

// Relaxed is enough because the caller's string already holds a reference, so the block cannot
// vanish meanwhile.
void SharedString::AddReference(StringBlock* block) noexcept {
  block->references.fetch_add(1, std::memory_order_relaxed);
}

// Acquire-release makes every other thread's use of the block happen before its deletion.
void SharedString::DropReference(StringBlock* block) noexcept {
  if (block->references.fetch_sub(1, std::memory_order_acq_rel) == 1) DeleteBlock(block);
}

std::string operator+(const SharedString& a, std::string_view b) {
  std::string joined;
  joined.reserve(a.size() + b.size());
  return joined.append(a.view()).append(b);
}
std::string operator+(std::string_view a, const SharedString& b) {
  std::string joined;
  joined.reserve(a.size() + b.size());
  return joined.append(a).append(b.view());
}
std::string operator+(const SharedString& a, const SharedString& b) {
  return a + b.view();
}
std::string operator+(const SharedString& a, const char* b) {
  return a + std::string_view(b);
}
std::string operator+(const char* a, const SharedString& b) {
  return std::string_view(a) + b;
}
std::string operator+(const SharedString& a, const std::string& b) {
  return a + std::string_view(b);
}
std::string operator+(const std::string& a, const SharedString& b) {
  return std::string_view(a) + b;
}
std::string operator+(std::string&& a, const SharedString& b) {
  return std::move(a.append(b.view()));
}

std::ostream& operator<<(std::ostream& out, const SharedString& text) {
  return out << text.view();
}

SharedStringArena::~SharedStringArena() {
  Retire();
}

void SharedStringArena::AssignLong(SharedString& target, std::string_view value) {
  const std::size_t needed = value.size() + 1;
  // A text too big to share a block gets a block of its own.
  if (needed > BlockBytes / 4) {
    target = SharedString(value);
    return;
  }
  // Before the first block both pointers are null, so the room is 0 and one is allocated.
  if (static_cast<std::size_t>(end - next) < needed) {
    Retire();
    block = NewBlock(BlockBytes, HeldReferences);
    next = BytesOf(block);
    end = next + BlockBytes;
  }
  char* bytes = next;
  std::memcpy(bytes, value.data(), value.size());
  bytes[value.size()] = '\0';
  next += needed;
  // A plain count replaces an atomic increment per string; Retire settles it.
  ++handedOut;
  target.Adopt(block, bytes, value.size());
}

void SharedStringArena::Retire() noexcept {
  if (block == nullptr) return;
  // With 3 strings handed out and one already gone, the counter is HeldReferences - 1; subtracting
  // HeldReferences - 3 leaves 2 for the survivors. Had all three gone, it would equal `unused` and
  // the block is freed here.
  const std::uint64_t unused = HeldReferences - handedOut;
  if (block->references.fetch_sub(unused, std::memory_order_acq_rel) == unused) {
    DeleteBlock(block);
  }
  block = nullptr;
  next = end = nullptr;
  handedOut = 0;
}

}  // namespace touchline::platform
