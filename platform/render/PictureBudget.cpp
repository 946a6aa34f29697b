/*
 * Decodes pictures against a shared count of bytes. Decode() reads the size from the header,
 * applies the size checks, then reserves the full cost before decoding, so concurrent calls cannot
 * together overshoot the limit. A failed decode gives its reservation back, and a successful one
 * passes it to the returned texture's deleter.
 */
#include "platform/render/PictureBudget.h"

#include <algorithm>
#include <atomic>

#include "platform/render/ImageDecoder.h"

namespace touchline::platform {

struct PictureBudget::State {
  std::atomic<std::size_t> limit{DefaultBytes};
  std::atomic<std::size_t> held{0};

  bool Reserve(std::size_t bytes) {
    std::size_t now = held.load();
    do {
      const std::size_t most = limit.load();
      // The limit can be lowered below what is held, so that is tested first; otherwise the
      // subtraction would wrap. With a limit of 100 and 90 held, 20 is refused and 10 fits.
      if (now > most || bytes > most - now) return false;
    } while (!held.compare_exchange_weak(now, now + bytes));
    return true;
  }
  void Release(std::size_t bytes) {
    std::size_t now = held.load();
    // Subtracts at most what is held, so the count stops at zero instead of wrapping.
    while (!held.compare_exchange_weak(now, now - std::min(now, bytes))) {
    }
  }
};

namespace {

std::string Mebibytes(std::size_t bytes) {
  // Adding half a MiB before the shift rounds to the nearest: 1.5 MiB reads as 2.
  return std::to_string((bytes + (std::size_t{1} << 19)) >> 20) + " MiB";
}

}  // namespace

PictureBudget::PictureBudget() : state(std::make_shared<State>()) {}

void PictureBudget::SetLimit(std::size_t bytes) {
  state->limit = bytes;
}

std::size_t PictureBudget::Limit() const {
  return state->limit;
}

std::size_t PictureBudget::Held() const {
  return state->held;
}

std::shared_ptr<Texture2D> PictureBudget::Decode(std::span<const std::uint8_t> bytes, int shownSide,
                                                 std::string* refusal, const ImageLimits& limits) {
  refusal->clear();
  const std::optional<ImageSize> size = ReadImageSize(bytes);
  if (!size) return nullptr;
  const std::string dimensions = std::to_string(size->width) + "x" + std::to_string(size->height);
  if (!limits.Allows(size->width, size->height)) {
    *refusal = "the picture is " + dimensions + ", beyond what any picture is decoded at";
    return nullptr;
  }
  const long long longer = std::max(size->width, size->height);
  // Shown at 100 pixels, a longer side of 400 passes and 401 is refused; a side below 1 counts as
  // 1.
  if (longer > static_cast<long long>(FarBeyond) * std::max(1, shownSide)) {
    *refusal = "the picture is " + dimensions + ", far beyond the " + std::to_string(shownSide) +
               " pixels it is shown at";
    return nullptr;
  }
  // The pixels and the encoded bytes the texture keeps beside them.
  const std::size_t charge =
      static_cast<std::size_t>(size->width) * static_cast<std::size_t>(size->height) * 4 +
      bytes.size();
  if (!state->Reserve(charge)) {
    *refusal = "the picture (" + dimensions + ", " + Mebibytes(charge) +
               " decoded) would go over the " + Mebibytes(Limit()) +
               " that decoded pictures may hold, " + Mebibytes(Held()) + " of it held";
    return nullptr;
  }
  std::shared_ptr<Texture2D> texture = DecodeImage(bytes, limits);
  if (!texture) {
    state->Release(charge);
    return nullptr;
  }
  // The texture counts for as long as anything refers to it.
  Texture2D* picture = texture.get();
  // The deleter owns the decoded texture and drops it before releasing the charge. It also holds
  // the state, which therefore outlives the budget object if need be.
  return std::shared_ptr<Texture2D>(
      picture, [texture = std::move(texture), owner = state, charge](Texture2D*) mutable {
        texture.reset();
        owner->Release(charge);
      });
}

}  // namespace touchline::platform
