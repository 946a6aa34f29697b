/*
 * Plays a decoded clip into the shared mix and loads clips in the background. A load goes from the
 * media cache's callback to a worker thread that decodes, then through the main thread's queue to
 * Loaded(). A counter tells the newest load from older ones, and a weak pointer tells whether the
 * component still exists. Play(), Stop() and Pause() join or leave the mixer through Listen().
 */
#include "platform/media/AudioSource.h"

#include <algorithm>
#include <chrono>

#include "platform/json/StateWriter.h"
#include "platform/media/MediaCache.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"

namespace touchline::platform {

namespace {
// A clip is short: decoding it takes well under this, even on a loaded machine.
constexpr std::chrono::seconds DecodeBound{30};
}  // namespace

void AudioSource::Awake() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  Stop();
}

// The mixer keeps a plain pointer to this voice, so it must be gone from the list before the
// object is.
void AudioSource::OnDestroy() {
  Listen(false);
  if (fetch != 0) GetRuntime().GetSystem<MediaCache>().Cancel(fetch);
}

void AudioSource::Listen(bool on) {
  if (on == listening) return;
  listening = on;
  AudioSystem& mixer = GetRuntime().GetSystem<AudioSystem>();
  if (on) {
    mixer.Add(*this);
  } else {
    mixer.Remove(*this);
  }
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> value) {
  Stop();
  ++loads;  // a load under way no longer counts
  loading = false;
  clip = std::move(value);
}

// Stop() also clears a pending Play(), so a Play() meant for the new clip has to come after this
// call.
void AudioSource::LoadClip(const std::string& url) {
  Stop();
  clip.reset();
  clipUrl = url;
  loading = true;
  const std::uint64_t load = ++loads;
  MediaCache& cache = GetRuntime().GetSystem<MediaCache>();
  if (fetch != 0) cache.Cancel(fetch);
  // The callbacks below capture a bare `this`, so they test this pointer before touching any
  // member.
  const std::weak_ptr<const void> life = Life();
  fetch = cache.Fetch(
      url, [this, life, load, url](const std::filesystem::path* file, const std::string& error) {
        if (life.expired()) return;
        fetch = 0;
        if (file == nullptr) {
          Loaded(load, nullptr, error);
          return;
        }
        auto queue = GetRuntime().GetMainThread();
        GetRuntime().GetWorkerThreads().Start(
            [this, life, load, path = *file, queue] {
              std::string why;
              auto decoded = std::make_shared<AudioClip>();
              decoded->samples = DecodeAllAudio(path, &why);
              decoded->name = path.filename().string();
              // No samples counts as a failure: the null clip sends Loaded() down its error path,
              // with `why` as the reason.
              if (decoded->samples.empty()) decoded.reset();
              queue->Post([this, life, load, decoded, why] {
                if (!life.expired()) Loaded(load, decoded, why);
              });
            },
            DecodeBound);
      });
}

void AudioSource::Loaded(std::uint64_t load, std::shared_ptr<AudioClip> decoded,
                         const std::string& error) {
  // After two LoadClip() calls numbered 1 and 2, a late result for 1 fails this test and changes
  // nothing.
  if (load != loads) return;
  loading = false;
  if (!decoded) {
    playWhenLoaded = false;
    if (!clipUrl.empty()) GetRuntime().GetSystem<MediaCache>().Forget(clipUrl);
    const std::string message = "cannot load " + clipUrl + ": " + error;
    GetLog().Warning("[AudioSource] " + message);
    LoadFailed.Raise(message);
    return;
  }
  // Replaces the file name set while decoding, so WriteState() reports the URL both before and
  // after loading.
  decoded->name = clipUrl;
  clip = std::move(decoded);
  if (playWhenLoaded) {
    playWhenLoaded = false;
    Play();
  }
}

void AudioSource::SetVolume(float value) {
  volume = std::clamp(value, 0.0f, 1.0f);
}

void AudioSource::Play() {
  if (!clip) {
    playWhenLoaded = loading;
    if (!loading) GetLog().Warning("[AudioSource] nothing to play on " + GetObject().Name());
    return;
  }
  position = 0;
  playing = true;
  Listen(true);
}

void AudioSource::Stop() {
  playing = false;
  playWhenLoaded = false;
  position = 0;
  if (listening) Listen(false);
}

void AudioSource::Pause() {
  playing = false;
  playWhenLoaded = false;
  if (listening) Listen(false);
}

double AudioSource::Time() const {
  return static_cast<double>(position) / AudioSampleRate;
}

// Adds to what other voices have already written. A looping clip of 100 frames at position 90,
// asked for 30, gives 10 frames, wraps to 0 and gives 20 more. Without looping it gives the 10 and
// stops, leaving the rest of the buffer as it was.
void AudioSource::MixInto(std::span<float> out) {
  // The empty-clip test matters for looping: with no frames each run would be 0 long and the loop
  // below would not end.
  if (!playing || !clip || clip->Frames() == 0) return;
  const std::vector<float>& samples = clip->samples;
  const std::size_t frames = clip->Frames();
  std::size_t written = 0;
  const std::size_t wanted = out.size() / AudioChannels;
  while (written < wanted) {
    if (position >= frames) {
      if (!loop) {
        Stop();
        return;
      }
      position = 0;
    }
    const std::size_t run = std::min(wanted - written, frames - position);
    const float* from = samples.data() + position * AudioChannels;
    float* to = out.data() + written * AudioChannels;
    for (std::size_t i = 0; i < run * AudioChannels; ++i) to[i] += from[i] * volume;
    written += run;
    position += run;
  }
  // A clip that ends exactly with the buffer stops now, not on the next call, so IsPlaying() is
  // already false after this mix.
  if (position >= frames && !loop) Stop();
}

void AudioSource::WriteState(StateWriter& writer) const {
  writer.Field("clip", clip ? clip->name : clipUrl);
  writer.Field("playing", IsPlaying());
  writer.Field("volume", static_cast<double>(volume));
  writer.Field("time", Time());
}

}  // namespace touchline::platform
