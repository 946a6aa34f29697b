#pragma once

#include <string>

// Private to platform/media: what its FFmpeg wrappers share.
namespace touchline::platform::ffmpeg {

// FFmpeg's text for an error code.
std::string ErrorText(int code);
// FFmpeg writes its own remarks to stderr; the wrappers report what matters themselves.
void SilenceLibraryLog();

}  // namespace touchline::platform::ffmpeg
