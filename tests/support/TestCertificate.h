#pragma once

#include <filesystem>
#include <string>

namespace touchline::testing {

// A self-signed certificate and its key as PEM files, made fresh for a test.
struct TestCertificate {
  std::string certPath;
  std::string keyPath;
};

// `subjectAltName` in OpenSSL's notation, e.g. "IP:127.0.0.1". Empty paths on failure.
TestCertificate MakeSelfSigned(const std::filesystem::path& folder, const std::string& name,
                               const std::string& subjectAltName);

}  // namespace touchline::testing
