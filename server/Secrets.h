#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace touchline::server {

// The two signing secrets, 40 printable ASCII characters each. Never logged.
struct Secrets {
  std::string gameServerSecret;
  std::string seasonServerSecret;
};

// Whether the secrets and the admin token can be had without a problem: a given secrets file
// must be readable, and files already in the data folder well formed. Creates nothing.
bool CheckSecrets(const std::optional<std::filesystem::path>& secretsFile,
                  const std::filesystem::path& dataDir, std::string* error);

// Reads `secretsFile` when given; otherwise reads "secrets.json" in the data folder, creating it
// with fresh random secrets and owner-only permissions on first use.
std::optional<Secrets> LoadOrCreateSecrets(const std::optional<std::filesystem::path>& secretsFile,
                                           const std::filesystem::path& dataDir,
                                           std::string* error);

// The admin token in "admin-token" of the data folder, created like the secrets.
std::optional<std::string> LoadOrCreateAdminToken(const std::filesystem::path& dataDir,
                                                  std::string* error);

// Whether secrets and a token given from elsewhere (the environment) are well formed: what
// the files must hold.
bool ValidSecrets(const Secrets& secrets, std::string* error);
bool ValidAdminToken(const std::string& token, std::string* error);

// Letters and digits from the system's cryptographic random source.
std::string RandomToken(std::size_t length);

}  // namespace touchline::server
