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

// A fresh folder under the system's temporary folder, removed with the object.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& Path() const { return path; }

 private:
  std::filesystem::path path;
};

}  // namespace touchline::testing
