#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/media/AudioSystem.h"

namespace touchline::platform {

// The window's sound: SDL's default output device, fed with the mixer's frames. It keeps only
// a short queue, so sound stays close to the pictures; what the device cannot take in time is
// dropped rather than heard late.
class SdlAudioSink final : public AudioSink {
 public:
  // Nothing and the reason ("no sound: ...") when SDL has no audio device to open; the sound
  // library's own messages are kept off stderr.
  static std::unique_ptr<SdlAudioSink> Open(std::string* error);
  ~SdlAudioSink() override;
  SdlAudioSink(const SdlAudioSink&) = delete;
  SdlAudioSink& operator=(const SdlAudioSink&) = delete;

  void Write(std::span<const float> stereo) override;

 private:
  SdlAudioSink() = default;
  std::uint32_t device = 0;
};

}  // namespace touchline::platform
