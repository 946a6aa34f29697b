#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/media/AudioClip.h"
#include "platform/media/AudioSystem.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Event.h"

namespace touchline::platform {

// Plays a clip through the run's mixer, at a volume from 0 to 1, once or looping. The clip is
// given directly or loaded by URL: fetched into the media cache and decoded off the main loop;
// Play() before it is in starts it on arrival.
class AudioSource : public Component, private AudioVoice {
 public:
  bool loop = false;
  bool playOnAwake = false;

  const std::shared_ptr<AudioClip>& Clip() const { return clip; }
  // Stops what was playing.
  void SetClip(std::shared_ptr<AudioClip> value);
  // Fetches and decodes the clip at `url`; a failure is logged and raised as LoadFailed.
  void LoadClip(const std::string& url);
  bool IsLoading() const { return loading; }

  float Volume() const { return volume; }
  void SetVolume(float value);

  void Play();
  void Stop();
  void Pause();
  // Playing, or waiting for its clip to play.
  bool IsPlaying() const { return playing || playWhenLoaded; }
  // Seconds into the clip.
  double Time() const;

  Event<const std::string&> LoadFailed;

  std::string_view TypeName() const override { return "AudioSource"; }
  void WriteState(StateWriter& writer) const override;

 protected:
  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void MixInto(std::span<float> out) override;
  void Loaded(std::uint64_t load, std::shared_ptr<AudioClip> decoded, const std::string& error);
  void Listen(bool on);

  std::shared_ptr<AudioClip> clip;
  std::string clipUrl;
  float volume = 1;
  bool playing = false;
  bool playWhenLoaded = false;
  bool loading = false;
  bool listening = false;
  std::size_t position = 0;  // in stereo frames
  std::uint64_t loads = 0;
  std::uint64_t fetch = 0;
};

}  // namespace touchline::platform
