#pragma once

#include <vector>

#include "platform/media/MediaDecoder.h"
#include "platform/runtime/Asset.h"

namespace touchline::platform {

// A sound held whole in memory: interleaved stereo at AudioSampleRate.
class AudioClip : public Asset {
 public:
  std::vector<float> samples;

  std::size_t Frames() const { return samples.size() / AudioChannels; }
  double Length() const { return static_cast<double>(Frames()) / AudioSampleRate; }
};

}  // namespace touchline::platform
