#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace touchline::platform {

// Audio leaves the decoder as interleaved stereo floats at one rate, whatever the file holds,
// so that the mixer never converts.
inline constexpr int AudioSampleRate = 48000;
inline constexpr int AudioChannels = 2;

// What a media file holds, as far as the decoder will show it.
struct MediaInfo {
  bool hasVideo = false;
  bool hasAudio = false;
  int width = 0;
  int height = 0;
  // Seconds; 0 when the container does not say.
  double duration = 0;
  double frameRate = 0;
  std::string container;
};

// One decoded picture: RGBA8 rows top first, and when it is due, in seconds from the start.
struct VideoFrame {
  std::vector<std::uint8_t> rgba;
  int width = 0;
  int height = 0;
  double time = 0;
  double duration = 0;
};

// Decoded sound: interleaved stereo at AudioSampleRate, starting at `time` seconds.
struct AudioChunk {
  std::vector<float> samples;
  double time = 0;
};

// Limits a file must keep to before anything is allocated for it.
struct MediaLimits {
  // A 1080 x 1920 screen shows no more than this of a picture; a bigger frame only costs memory
  // (16 MiB a frame here, 64 MiB at 4096 x 4096).
  int maxWidth = 2048;
  int maxHeight = 2048;
  // The most a whole clip's sound may decode to (AudioClip): about 87 s of stereo.
  std::size_t maxClipBytes = std::size_t{32} << 20;
  // The most sound one packet may decode to. Real codecs give a few thousand frames; a file
  // that claims a sample rate of a few hertz would be resampled to millions.
  double maxPieceSeconds = 2;
};

// Reads a video or audio file with FFmpeg's demuxers and decoders: the first video and the
// first audio stream, in stream order, pictures converted to RGBA and sound to stereo floats.
// It reads only through its own input, from a file or from memory: the demuxers may open no
// other resource (no network, no nested files), and only ordinary media containers are tried.
// One decoder is used by one thread at a time.
class MediaDecoder {
 public:
  enum class Piece { Video, Audio, End, Error };

  ~MediaDecoder();
  MediaDecoder(const MediaDecoder&) = delete;
  MediaDecoder& operator=(const MediaDecoder&) = delete;

  // Nothing and the reason when the file cannot be read, is no media the decoder takes, or
  // breaks the limits.
  static std::unique_ptr<MediaDecoder> OpenFile(const std::filesystem::path& file,
                                                std::string* error, MediaLimits limits = {});
  // Reads from `bytes`, which must outlive the decoder.
  static std::unique_ptr<MediaDecoder> OpenMemory(std::span<const std::uint8_t> bytes,
                                                  std::string* error, MediaLimits limits = {});

  const MediaInfo& Info() const { return info; }

  // Decodes up to the next picture or piece of sound. End once both streams are drained; Error
  // (with the reason) when the data is broken. A frame's buffers are reused when they fit.
  Piece Next(VideoFrame& video, AudioChunk& audio, std::string* error);
  // Back to the start, for looping. False (with the reason) when the input cannot seek.
  bool Rewind(std::string* error);

 private:
  struct State;
  explicit MediaDecoder(std::unique_ptr<State> state);
  static std::unique_ptr<MediaDecoder> Open(std::unique_ptr<State> state, std::string* error);

  std::unique_ptr<State> state;
  MediaInfo info;
};

// Decodes a whole file's sound (for short clips), stereo at AudioSampleRate. Empty with the
// reason when it has no audio, does not decode, or decodes to more than the limit.
std::vector<float> DecodeAllAudio(const std::filesystem::path& file, std::string* error,
                                  MediaLimits limits = {});

}  // namespace touchline::platform
