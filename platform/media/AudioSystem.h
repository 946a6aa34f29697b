#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/runtime/RuntimeSystem.h"

namespace touchline::platform {

class Runtime;

// Where mixed sound goes: the window's audio device, or nowhere.
class AudioSink {
 public:
  virtual ~AudioSink() = default;
  // Interleaved stereo at AudioSampleRate; called on the main loop.
  virtual void Write(std::span<const float> stereo) = 0;
};

// Something that sounds: adds its next samples into the mix.
class AudioVoice {
 public:
  virtual ~AudioVoice() = default;
  // Adds the next out.size() / 2 stereo frames, already scaled by the voice's volume.
  virtual void MixInto(std::span<float> out) = 0;
};

// Mixes every playing voice once per frame, as much sound as the frame's time step lasts (so
// playback follows the run's clock, virtual in tests), and hands it to the sink. Without a sink
// (headless) the sound is mixed and dropped: positions still advance as they would be heard.
class AudioSystem final : public RuntimeSystem {
 public:
  explicit AudioSystem(Runtime& runtime);

  // The caller keeps the sink alive until it is replaced or the run ends; null: silent.
  void SetSink(AudioSink* value) { sink = value; }
  AudioSink* Sink() const { return sink; }

  void Add(AudioVoice& voice);
  void Remove(AudioVoice& voice);
  std::size_t VoiceCount() const { return voices.size(); }

  void LateStep(float deltaTime) override;

  // The loudest sample of the last frame's mix.
  float LastPeak() const { return lastPeak; }

 private:
  AudioSink* sink = nullptr;
  std::vector<AudioVoice*> voices;
  std::vector<AudioVoice*> snapshot;
  std::vector<float> mix;
  double owedFrames = 0;
  float lastPeak = 0;
};

}  // namespace touchline::platform
