/*
 * Decodes a media file on a worker thread that sleeps until Wanted() allows more, then decodes one
 * piece outside the lock. Run() files each piece under the mutex: pictures go to a queue charged
 * to the shared budget, sound goes to a timeline. The main loop drains both through TakeFrameDue()
 * and MixSound(), which wake the thread so that it can refill them. When looping, the length of
 * the finished passes is added to each time stamp, so playback time keeps growing.
 */
#include "platform/media/VideoStream.h"

#include <algorithm>
#include <limits>

namespace touchline::platform {

namespace {

// How far the thread decodes ahead: a few pictures, and sound for a while, as the budget allows.
constexpr std::size_t AheadFrames = 4;
constexpr std::size_t PausedFrames = 2;
// Half a second, counted in sample frames rather than single samples.
constexpr std::uint64_t AheadSound = AudioSampleRate / 2;
constexpr std::size_t MostSoundBytes = AudioSampleRate * 4 * AudioChannels * sizeof(float);

}  // namespace

VideoStream::VideoStream(std::filesystem::path path, bool loop, VideoFrameBudget frameBudget,
                         MediaLimits mediaLimits)
    : file(std::move(path)), limits(mediaLimits), budget(std::move(frameBudget)), looping(loop) {
  budget.Watch(*this);
  // Started last, once the members that Run() uses are initialised.
  thread = std::thread([this] { Run(); });
}

VideoStream::~VideoStream() {
  {
    std::lock_guard lock(mutex);
    stopping = true;
  }
  wake.notify_all();
  thread.join();
  budget.Unwatch(*this);
  // The thread is joined by now, so framesBytes needs no lock; it covers the pictures never taken.
  budget.Give(framesBytes);
}

void VideoStream::RoomMade() {
  // Under the lock, so a thread that just found no room is waiting by now, not about to.
  { std::lock_guard lock(mutex); }
  wake.notify_all();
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

// Run() reads the flag at the end of a pass; once decoderEnded is set the thread has returned, and
// turning looping on no longer restarts it.
void VideoStream::SetLooping(bool value) {
  {
    std::lock_guard lock(mutex);
    looping = value;
  }
  wake.notify_all();
}

void VideoStream::SetPlaying(bool value) {
  {
    std::lock_guard lock(mutex);
    playing = value;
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

std::size_t VideoStream::PicturesAhead() const {
  std::lock_guard lock(mutex);
  return frames.size();
}

bool VideoStream::Settled() const {
  std::lock_guard lock(mutex);
  return waiting || decoderEnded || status == Status::Failed;
}

double VideoStream::Ahead() const {
  std::lock_guard lock(mutex);
  if (!info.hasAudio) {
    return info.frameRate > 0 ? static_cast<double>(frames.size()) / info.frameRate : 0;
  }
  return static_cast<double>(sound.Ahead()) / AudioSampleRate;
}

bool VideoStream::Wanted() const {
  if (stopping || decoderEnded || status == Status::Failed) return false;
  if (sound.Bytes() >= MostSoundBytes) return false;
  if (!playing && frames.size() >= PausedFrames) return false;
  // An empty queue skips the budget test, so a stream can still get one picture when others have
  // used the budget up.
  if (!frames.empty() && !budget.Fits(lastFrameBytes)) return false;
  const bool soundLow = info.hasAudio && sound.Ahead() < AheadSound;
  // Low sound carries decoding past the picture target: playing with 4 pictures but only 0.2 s of
  // sound still gives true.
  return frames.size() < (playing ? AheadFrames : PausedFrames) || soundLow;
}

void VideoStream::Run() {
  std::string why;
  std::unique_ptr<MediaDecoder> decoder = MediaDecoder::OpenFile(file, &why, limits);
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
      waiting = true;
      wake.wait(lock, [this] { return stopping || Wanted(); });
      waiting = false;
      if (stopping) return;
    }
    // Decoded without the lock, so the main loop's calls don't wait for a slow picture.
    const MediaDecoder::Piece piece = decoder->Next(picture, chunk, &why);
    std::unique_lock lock(mutex);
    switch (piece) {
      case MediaDecoder::Piece::Video:
        // From time in the file to playback time: in the second pass of a 10 s clip, a picture at
        // 0.5 becomes 10.5.
        picture.time += offset;
        passEnd = std::max(passEnd, picture.time - offset + picture.duration);
        decodedUntil = std::max(decodedUntil, picture.time + picture.duration);
        lastFrameBytes = picture.rgba.size();
        framesBytes += lastFrameBytes;
        budget.Take(lastFrameBytes);
        frames.push_back(std::move(picture));
        picture = {};
        status = Status::Ready;
        break;
      case MediaDecoder::Piece::Audio: {
        sound.Add(chunk.samples, chunk.time + offset);
        const double count = static_cast<double>(chunk.samples.size() / AudioChannels);
        passEnd = std::max(passEnd, chunk.time + count / AudioSampleRate);
        if (!info.hasVideo) status = Status::Ready;
        break;
      }
      case MediaDecoder::Piece::End: {
        const double pass = info.duration > 0 ? info.duration : passEnd;
        if (length <= 0) length = pass;
        if (status == Status::Opening) {
          status = Status::Failed;
          error = "the file holds no picture or sound that decodes";
          return;
        }
        // A pass without length would never advance offset, so it ends the stream even when
        // looping.
        if (!looping || pass <= 0) {
          decoderEnded = true;
          return;
        }
        lock.unlock();
        if (!decoder->Rewind(&why)) {
          // A failed rewind counts as the end of the video, not as an error; pictures already
          // queued can still be taken.
          lock.lock();
          decoderEnded = true;
          return;
        }
        lock.lock();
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

// With pictures at 0.00, 0.04 and 0.08, a time of 0.05 drops the first, returns the second and
// keeps the third.
bool VideoStream::TakeFrameDue(double time, VideoFrame& out) {
  bool taken = false;
  // Summed under the lock but given back after it, because RoomMade() locks the same non-recursive
  // mutex.
  std::size_t given = 0;
  {
    std::lock_guard lock(mutex);
    while (!frames.empty() && frames.front().time <= time) {
      given += frames.front().rgba.size();
      out = std::move(frames.front());
      frames.pop_front();
      taken = true;
    }
    framesBytes -= given;
  }
  // Wakes this stream's thread too.
  if (taken) budget.Give(given);
  return taken;
}

void VideoStream::MixSound(std::span<float> out, float volume) {
  {
    std::lock_guard lock(mutex);
    sound.MixInto(out, volume);
  }
  wake.notify_all();
}

}  // namespace touchline::platform
