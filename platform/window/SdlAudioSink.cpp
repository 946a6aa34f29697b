#include "platform/window/SdlAudioSink.h"

#include <SDL.h>
#include <alsa/asoundlib.h>

#include <vector>

#include "platform/media/MediaDecoder.h"

namespace touchline::platform {

namespace {
constexpr std::size_t FrameBytes = sizeof(float) * AudioChannels;
// A frame's time step of slack before new sound is dropped, and what starts the queue.
constexpr std::size_t MostQueuedFrames = AudioSampleRate / 8;
constexpr std::size_t LeadFrames = AudioSampleRate / 20;

// ALSA writes its own lines to stderr while SDL looks for a device (on a machine without sound,
// eight of them); what matters of them reaches the log once, as SDL's reason.
void IgnoreAlsaMessage(const char* /*file*/, int /*line*/, const char* /*function*/, int /*error*/,
                       const char* /*format*/, ...) {}

}  // namespace

std::unique_ptr<SdlAudioSink> SdlAudioSink::Open(std::string* error) {
  snd_lib_error_set_handler(IgnoreAlsaMessage);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    *error = std::string("no sound: ") + SDL_GetError();
    return nullptr;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = AudioSampleRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = AudioChannels;
  wanted.samples = 1024;
  std::unique_ptr<SdlAudioSink> sink(new SdlAudioSink());
  sink->device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (sink->device == 0) {
    *error = std::string("no sound: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  // A little silence first, so the first frames' jitter is not heard as a gap.
  const std::vector<float> lead(LeadFrames * AudioChannels, 0.0f);
  SDL_QueueAudio(sink->device, lead.data(), static_cast<Uint32>(lead.size() * sizeof(float)));
  SDL_PauseAudioDevice(sink->device, 0);
  return sink;
}

SdlAudioSink::~SdlAudioSink() {
  if (device != 0) SDL_CloseAudioDevice(device);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioSink::Write(std::span<const float> stereo) {
  if (SDL_GetQueuedAudioSize(device) / FrameBytes > MostQueuedFrames) return;
  SDL_QueueAudio(device, stereo.data(), static_cast<Uint32>(stereo.size() * sizeof(float)));
}

}  // namespace touchline::platform
