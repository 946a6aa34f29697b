/*
 * Turns each time step into a whole number of stereo frames, sums the registered voices into a
 * zeroed buffer, clamps it and passes it to the sink.
 */
#include "platform/media/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/media/MediaDecoder.h"

namespace touchline::platform {

AudioSystem::AudioSystem(Runtime&) {}

void AudioSystem::Add(AudioVoice& voice) {
  if (std::find(voices.begin(), voices.end(), &voice) == voices.end()) voices.push_back(&voice);
}

void AudioSystem::Remove(AudioVoice& voice) {
  std::erase(voices, &voice);
}

void AudioSystem::LateStep(float deltaTime) {
  // The fraction carries over: with steps worth 800.4 frames, two mix 800 and the third 801.
  owedFrames += static_cast<double>(deltaTime) * AudioSampleRate;
  const auto frames = static_cast<std::size_t>(owedFrames);
  owedFrames -= static_cast<double>(frames);
  if (frames == 0) return;
  mix.assign(frames * AudioChannels, 0.0f);
  // A voice may stop (and leave the list) while it mixes.
  snapshot.assign(voices.begin(), voices.end());
  for (AudioVoice* voice : snapshot) {
    if (std::find(voices.begin(), voices.end(), voice) != voices.end()) voice->MixInto(mix);
  }
  float peak = 0;
  // Clamped only after summing, since voices within range can add up beyond it.
  for (float& sample : mix) {
    sample = std::clamp(sample, -1.0f, 1.0f);
    peak = std::max(peak, std::fabs(sample));
  }
  lastPeak = peak;
  if (sink) sink->Write(mix);
}

}  // namespace touchline::platform
