#pragma once

#include <filesystem>

namespace touchline::app {

// Whether the program may write `file`: an existing regular file it can write, or a new one in
// a folder it can write into. Found out without creating or changing anything, so that a run
// that does not get as far as writing leaves no empty file behind.
bool CanWriteFile(const std::filesystem::path& file);

}  // namespace touchline::app
