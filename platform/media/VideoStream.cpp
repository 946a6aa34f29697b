/*
 * Decodes one file on its own thread into a queue of pictures and a queue of sound, which the
 * caller empties by playback time. Run sleeps until Wanted asks for more, decodes one piece
 * without the lock, then files it under the lock; TakeFrameDue and MixSound take data out and wake
 * it again. One mutex guards the queues, status and positions, while the decoder stays with the
 * thread alone. When looping, later passes are shifted in time, so the queues follow one growing
 * timeline.
 */
#include "platform/media/VideoStream.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace touchline::platform {

namespace {

// How far the thread decodes ahead: a few pictures, and sound for a while.
constexpr std::size_t AheadFrames = 4;
// A ceiling that holds even when sound is short: the decoder yields either kind, so pictures can
// pile up while sound is awaited.
constexpr std::size_t MostFrames = 16;
// Counted in stereo frames, not single samples: half a second here, and four seconds for the
// ceiling below.
constexpr std::uint64_t AheadSound = AudioSampleRate / 2;
constexpr std::uint64_t MostSound = AudioSampleRate * 4;

std::uint64_t SoundFrameAt(double seconds) {
  // Times before the start count as 0. Rounding to the nearest frame keeps a tiny error in a time
  // from shifting a chunk by one frame.
  return static_cast<std::uint64_t>(std::llround(std::max(0.0, seconds) * AudioSampleRate));
}

}  // namespace

VideoStream::VideoStream(std::filesystem::path path, bool loop)
    : file(std::move(path)), looping(loop) {
  // Started in the body, when all members exist, because Run uses them at once.
  thread = std::thread([this] { Run(); });
}

VideoStream::~VideoStream() {
  {
    // Set under the lock, so the thread cannot miss it between testing its condition and falling
    // asleep.
    std::lock_guard lock(mutex);
    stopping = true;
  }
  wake.notify_all();
  thread.join();
}

VideoStream::Status VideoStream::GetStatus(std::string* why) const {
  std::lock_guard lock(mutex);
  if (status == Status::Failed && why) *why = error;
  return status;
}

MediaInfo VideoStream::Info() const {
  std::lock_guard lock(mutex);
  return info;
}

void VideoStream::SetLooping(bool value) {
  {
    std::lock_guard lock(mutex);
    looping = value;
  }
  wake.notify_all();
}

double VideoStream::Length() const {
  std::lock_guard lock(mutex);
  return length;
}

double VideoStream::DecodedUntil() const {
  std::lock_guard lock(mutex);
  return decoderEnded ? std::numeric_limits<double>::infinity() : decodedUntil;
}

double VideoStream::Ahead() const {
  std::lock_guard lock(mutex);
  if (!info.hasAudio) {
    // Four pictures at 25 per second make 0.16 seconds.
    return info.frameRate > 0 ? static_cast<double>(frames.size()) / info.frameRate : 0;
  }
  const std::uint64_t soundEnd = soundStart + sound.size() / AudioChannels;
  return soundEnd > soundCursor ? static_cast<double>(soundEnd - soundCursor) / AudioSampleRate : 0;
}

bool VideoStream::Wanted() const {
  if (stopping || decoderEnded || status == Status::Failed) return false;
  const std::uint64_t soundEnd = soundStart + sound.size() / AudioChannels;
  const std::uint64_t soundAhead = soundEnd > soundCursor ? soundEnd - soundCursor : 0;
  const bool soundLow = info.hasAudio && soundAhead < AheadSound;
  if (frames.size() >= MostFrames || soundAhead >= MostSound) return false;
  // Five waiting pictures are enough unless sound is low, and at sixteen decoding pauses either
  // way. With sound alone the picture queue stays empty, so decoding runs on to the sound ceiling.
  return frames.size() < AheadFrames || soundLow;
}

void VideoStream::Run() {
  std::string why;
  std::unique_ptr<MediaDecoder> decoder = MediaDecoder::OpenFile(file, &why);
  if (!decoder) {
    std::lock_guard lock(mutex);
    status = Status::Failed;
    error = why;
    return;
  }
  {
    std::lock_guard lock(mutex);
    info = decoder->Info();
    length = info.duration;
  }
  double offset = 0;   // playback seconds at the start of this pass
  double passEnd = 0;  // the end of the last picture decoded in this pass
  VideoFrame picture;
  AudioChunk chunk;
  for (;;) {
    {
      std::unique_lock lock(mutex);
      wake.wait(lock, [this] { return stopping || Wanted(); });
      if (stopping) return;
    }
    // Decoded without the lock, so the main loop can take pictures and sound meanwhile.
    const MediaDecoder::Piece piece = decoder->Next(picture, chunk, &why);
    std::unique_lock lock(mutex);
    switch (piece) {
      case MediaDecoder::Piece::Video:
        picture.time += offset;
        passEnd = std::max(passEnd, picture.time - offset + picture.duration);
        decodedUntil = std::max(decodedUntil, picture.time + picture.duration);
        frames.push_back(std::move(picture));
        // Gives the moved-from picture a fresh value before the decoder fills it again.
        picture = {};
        status = Status::Ready;
        break;
      case MediaDecoder::Piece::Audio: {
        // Placed by its time, so a gap is silence and an overlap is not heard twice.
        std::uint64_t at = SoundFrameAt(chunk.time + offset);
        const std::uint64_t end = soundStart + sound.size() / AudioChannels;
        std::size_t skip = 0;
        // Playback has already passed the start of this chunk, so that part is dropped. With the
        // cursor at 1000, a chunk of 600 frames from 800 loses 200 and keeps 400.
        if (sound.empty() && at < soundCursor) {
          skip = static_cast<std::size_t>(soundCursor - at);
          at = soundCursor;
        }
        // With sound held up to frame 1000, a chunk at 1100 first gets 100 silent frames, and one
        // at 900 loses its first 100.
        if (sound.empty()) {
          soundStart = std::max(at, soundCursor);
        } else if (at > end) {
          sound.insert(sound.end(), static_cast<std::size_t>(at - end) * AudioChannels, 0.0f);
        } else {
          skip = std::max(skip, static_cast<std::size_t>(end - at));
        }
        const std::size_t count = chunk.samples.size() / AudioChannels;
        if (skip < count) {
          sound.insert(sound.end(),
                       chunk.samples.begin() + static_cast<std::ptrdiff_t>(skip * AudioChannels),
                       chunk.samples.end());
        }
        passEnd = std::max(passEnd, chunk.time + static_cast<double>(count) / AudioSampleRate);
        // Where there are pictures, sound alone is not enough: Ready then promises that a picture
        // has been decoded.
        if (!info.hasVideo) status = Status::Ready;
        break;
      }
      case MediaDecoder::Piece::End: {
        // The stated duration comes first; without one, the furthest end of a decoded picture or
        // sound is used.
        const double pass = info.duration > 0 ? info.duration : passEnd;
        if (length <= 0) length = pass;
        if (status == Status::Opening) {
          status = Status::Failed;
          error = "the file holds no picture or sound that decodes";
          return;
        }
        // A pass of no length would rewind forever without moving the timeline.
        if (!looping || pass <= 0) {
          decoderEnded = true;
          return;
        }
        lock.unlock();
        // Rewinding is done unlocked like decoding. If it fails, the stream ends as if it did not
        // loop, and what is queued still plays.
        if (!decoder->Rewind(&why)) {
          lock.lock();
          decoderEnded = true;
          return;
        }
        lock.lock();
        // After a pass of 10 seconds, a picture at 0.04 is filed at 10.04.
        offset += pass;
        passEnd = 0;
        break;
      }
      case MediaDecoder::Piece::Error:
        status = Status::Failed;
        error = why;
        return;
    }
  }
}

bool VideoStream::TakeFrameDue(double time, VideoFrame& out) {
  bool taken = false;
  {
    std::lock_guard lock(mutex);
    while (!frames.empty() && frames.front().time <= time) {
      // Each due picture replaces the one before: with pictures at 0.00, 0.04 and 0.08 and a time
      // of 0.05, the caller gets 0.04 and 0.08 stays queued.
      out = std::move(frames.front());
      frames.pop_front();
      taken = true;
    }
  }
  if (taken) wake.notify_all();
  return taken;
}

void VideoStream::MixSound(std::span<float> out, float volume) {
  const std::uint64_t count = out.size() / AudioChannels;
  {
    std::lock_guard lock(mutex);
    const std::uint64_t from = soundCursor;
    const std::uint64_t end = soundStart + sound.size() / AudioChannels;
    for (std::uint64_t i = 0; i < count; ++i) {
      const std::uint64_t at = from + i;
      if (at < soundStart || at >= end) continue;
      const std::size_t index = static_cast<std::size_t>(at - soundStart) * AudioChannels;
      // Added to what the buffer holds, so several voices can share it.
      out[i * AudioChannels] += sound[index] * volume;
      out[i * AudioChannels + 1] += sound[index + 1] * volume;
    }
    // Moves on by the full request even where nothing was decoded, so late sound is dropped and
    // does not lag behind the pictures.
    soundCursor = from + count;
    if (soundCursor >= end) {
      sound.clear();
      soundStart = soundCursor;
    } else if (soundCursor > soundStart) {
      const auto drop = static_cast<std::size_t>(soundCursor - soundStart) * AudioChannels;
      sound.erase(sound.begin(), sound.begin() + static_cast<std::ptrdiff_t>(drop));
      soundStart = soundCursor;
    }
  }
  wake.notify_all();
}

}  // namespace touchline::platform
