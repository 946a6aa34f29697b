#include "platform/media/SoundTimeline.h"

#include <algorithm>
#include <cmath>

namespace touchline::platform {

namespace {

constexpr auto MaxGapFrames =
    static_cast<std::int64_t>(SoundTimeline::MaxGapSeconds * AudioSampleRate);
// Far beyond any clip, and small enough that frame counts stay exact in 64 bits.
constexpr double LatestSeconds = 1e12;

std::int64_t FrameAt(double seconds) {
  if (!(seconds > 0)) return 0;
  return std::llround(std::min(seconds, LatestSeconds) * AudioSampleRate);
}

}  // namespace

void SoundTimeline::Add(std::span<const float> samples, double seconds) {
  const auto count = static_cast<std::int64_t>(samples.size() / AudioChannels);
  if (count == 0) return;
  const auto end = static_cast<std::int64_t>(start + sound.size() / AudioChannels);
  const auto from = static_cast<std::int64_t>(cursor);
  // Where the sound goes on from. Sound that comes late to an empty timeline is skipped up to
  // the cursor, to stay in time with the pictures; that is lateness, not a jump.
  const std::int64_t next = sound.empty() ? std::max(end, from) : end;
  std::int64_t at = FrameAt(seconds) - shift;
  if (at - next > MaxGapFrames || (!sound.empty() && next - at > MaxGapFrames)) {
    shift += at - next;
    at = next;
  }
  // Nothing before the cursor is heard, and nothing twice.
  const std::int64_t first = std::max(at, sound.empty() ? from : end);
  const std::int64_t skip = first - at;
  if (skip >= count) return;
  if (sound.empty()) {
    start = static_cast<std::uint64_t>(first);
  } else if (at > end) {
    sound.insert(sound.end(), static_cast<std::size_t>(at - end) * AudioChannels, 0.0f);
  }
  sound.insert(sound.end(), samples.begin() + static_cast<std::ptrdiff_t>(skip * AudioChannels),
               samples.begin() + static_cast<std::ptrdiff_t>(count * AudioChannels));
}

void SoundTimeline::MixInto(std::span<float> out, float volume) {
  const std::uint64_t count = out.size() / AudioChannels;
  const std::uint64_t end = start + sound.size() / AudioChannels;
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::uint64_t at = cursor + i;
    if (at < start || at >= end) continue;
    const std::size_t index = static_cast<std::size_t>(at - start) * AudioChannels;
    out[i * AudioChannels] += sound[index] * volume;
    out[i * AudioChannels + 1] += sound[index + 1] * volume;
  }
  cursor += count;
  if (cursor >= end) {
    sound.clear();
    start = cursor;
  } else if (cursor > start) {
    const auto drop = static_cast<std::size_t>(cursor - start) * AudioChannels;
    sound.erase(sound.begin(), sound.begin() + static_cast<std::ptrdiff_t>(drop));
    start = cursor;
  }
}

std::uint64_t SoundTimeline::Ahead() const {
  const std::uint64_t end = start + sound.size() / AudioChannels;
  return end > cursor ? end - cursor : 0;
}

}  // namespace touchline::platform
