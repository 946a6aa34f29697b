#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace touchline::platform {

// Limits and trust for HTTP transfers. TLS peer and host verification are always on; the
// CA bundle only chooses which roots are trusted.
struct HttpSettings {
  // PEM file of trusted roots; empty uses the system's store.
  std::string caBundlePath;
  // A body larger than this fails as a data-processing error.
  std::size_t maxBodyBytes = 64 * 1024 * 1024;
  // The same for pictures (HttpClient::GetImage), which are far smaller than documents and
  // come dozens at a time.
  std::size_t maxImageBytes = 16 * 1024 * 1024;
  // What the GETs in flight may buffer together; a transfer whose body would go over it fails
  // as a data-processing error, so a server sending huge bodies cannot exhaust memory.
  std::size_t inFlightBudgetBytes = 96 * 1024 * 1024;
  std::chrono::milliseconds connectTimeout{10'000};
  // Whole transfer, redirects included.
  std::chrono::milliseconds totalTimeout{60'000};
  int maxRedirects = 8;
};

}  // namespace touchline::platform
