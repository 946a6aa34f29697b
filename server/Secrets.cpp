/*
 * Reads, checks and creates the server's signing secrets and admin token. Loading prefers what is
 * on disk and generates values only where a default file is missing or empty; a malformed file is
 * reported and left as it is. The check before a start follows the same rules through the same
 * parsers but writes nothing. Failures come back as a false or empty result with a message in the
 * caller's error string, which must not be null.
 */
#include "server/Secrets.h"

#include <openssl/rand.h>

#include <array>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "platform/storage/DurableFile.h"

namespace touchline::server {
namespace {

constexpr std::size_t SecretLength = 40;
constexpr std::size_t AdminTokenLength = 48;

// Length is tested first, so an empty string, the default of a secret that was not found, fails
// here.
bool IsValidSecret(const std::string& secret) {
  if (secret.size() != SecretLength) return false;
  for (char c : secret) {
    // Where char is signed, bytes from 0x80 up are negative and fail the first comparison; where
    // it is unsigned, they fail the second.
    if (c < 0x20 || c > 0x7e) return false;
  }
  return true;
}

// A generated file that exists but holds nothing: it was never written.
bool LeftEmpty(const std::filesystem::path& file) {
  std::error_code error;
  // A missing file gives false, and so does a size that cannot be read, so a doubtful file is not
  // taken for an empty one.
  return std::filesystem::is_regular_file(file, error) &&
         std::filesystem::file_size(file, error) == 0 && !error;
}

// Empty only when the file cannot be opened; an empty file gives an empty string, which the
// parsers then refuse.
std::optional<std::string> ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Whole or not at all, so a full disk leaves no empty file behind, and never over a file of the
// same name, so two servers starting on one folder never overwrite each other's secrets. The one
// file replaced is an empty one: what an earlier version left when the disk was full, which
// holds no secret and would stop every start.
bool WriteOwnerOnly(const std::filesystem::path& file, const std::string& content,
                    std::string* error) {
  return platform::WriteFileDurably(
      file, content, 0600,
      LeftEmpty(file) ? platform::WhenPresent::Replace : platform::WhenPresent::Keep, error);
}

constexpr std::size_t ShortestAdminToken = 16;

std::optional<std::string> ParseAdminToken(std::string text, const std::filesystem::path& file,
                                           std::string* error) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  // Measured after the line ends are dropped, so the newline that LoadOrCreateAdminToken writes is
  // not counted. Other white space stays part of the token.
  if (text.size() >= ShortestAdminToken) return text;
  *error = file.string() + ": token too short";
  return std::nullopt;
}

std::optional<Secrets> ParseSecrets(const std::string& text, const std::filesystem::path& file,
                                    std::string* error) {
  // With exceptions turned off, broken JSON gives a discarded value, which is not an object. Both
  // secrets then stay empty and the check below reports it like a missing field.
  nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
  Secrets secrets;
  if (document.is_object()) {
    auto game = document.find("gameServerSecret");
    auto season = document.find("seasonServerSecret");
    // The type is tested before the conversion, which would throw for a number or a null.
    if (game != document.end() && game->is_string()) secrets.gameServerSecret = *game;
    if (season != document.end() && season->is_string()) secrets.seasonServerSecret = *season;
  }
  if (!IsValidSecret(secrets.gameServerSecret) || !IsValidSecret(secrets.seasonServerSecret)) {
    *error = file.string() +
             ": expected {\"gameServerSecret\": ..., \"seasonServerSecret\": ...} with 40 "
             "printable ASCII characters each";
    return std::nullopt;
  }
  return secrets;
}

}  // namespace

bool ValidSecrets(const Secrets& secrets, std::string* error) {
  if (IsValidSecret(secrets.gameServerSecret) && IsValidSecret(secrets.seasonServerSecret)) {
    return true;
  }
  *error = "the signing secrets need 40 printable ASCII characters each";
  return false;
}

bool ValidAdminToken(const std::string& token, std::string* error) {
  if (token.size() >= ShortestAdminToken) return true;
  *error = "the admin token needs at least 16 characters";
  return false;
}

// Throws std::runtime_error when the random source fails, unlike the functions here that report
// through an error string.
std::string RandomToken(std::size_t length) {
  static constexpr char alphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  // One less than the array, whose last element is the terminating zero: 62 characters.
  constexpr unsigned alphabetSize = sizeof(alphabet) - 1;
  std::string token;
  while (token.size() < length) {
    std::array<unsigned char, 64> bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
      throw std::runtime_error("no random source");
    }
    // 256 % 62 is 8, so bytes 248 to 255 are skipped and the other 248 values give each character
    // exactly four chances. A batch that runs short is followed by another.
    for (unsigned char byte : bytes) {
      // Rejecting the top of the byte range keeps every character equally likely.
      if (byte >= 256 - 256 % alphabetSize || token.size() == length) continue;
      token.push_back(alphabet[byte % alphabetSize]);
    }
  }
  return token;
}

bool CheckSecrets(const std::optional<std::filesystem::path>& secretsFile,
                  const std::filesystem::path& dataDir, std::string* error) {
  const std::filesystem::path file = secretsFile.value_or(dataDir / "secrets.json");
  std::error_code missing;
  // A file named by the caller is read even when missing or empty, so that it fails here. The
  // default one may be missing or empty, since loading will create it.
  if (secretsFile || (std::filesystem::exists(file, missing) && !LeftEmpty(file))) {
    std::optional<std::string> text = ReadFile(file);
    if (!text) {
      *error = "cannot read " + file.string();
      return false;
    }
    if (!ParseSecrets(*text, file, error)) return false;
  }
  const std::filesystem::path tokenFile = dataDir / "admin-token";
  if (std::filesystem::exists(tokenFile, missing) && !LeftEmpty(tokenFile)) {
    std::optional<std::string> text = ReadFile(tokenFile);
    if (!text) {
      *error = "cannot read " + tokenFile.string();
      return false;
    }
    if (!ParseAdminToken(std::move(*text), tokenFile, error)) return false;
  }
  return true;
}

std::optional<Secrets> LoadOrCreateSecrets(const std::optional<std::filesystem::path>& secretsFile,
                                           const std::filesystem::path& dataDir,
                                           std::string* error) {
  std::filesystem::path file = secretsFile.value_or(dataDir / "secrets.json");
  // A default file that is missing or cannot be opened falls through to creation, while one that
  // was read is final: a parse error is returned rather than hidden behind new secrets.
  if (secretsFile || !LeftEmpty(file)) {
    if (std::optional<std::string> text = ReadFile(file)) return ParseSecrets(*text, file, error);
  }
  if (secretsFile) {
    *error = "cannot read " + file.string();
    return std::nullopt;
  }
  Secrets secrets{RandomToken(SecretLength), RandomToken(SecretLength)};
  nlohmann::ordered_json document{{"gameServerSecret", secrets.gameServerSecret},
                                  {"seasonServerSecret", secrets.seasonServerSecret}};
  // The secrets are handed out only after they were written; otherwise the next start would sign
  // with different ones.
  if (!WriteOwnerOnly(file, document.dump(2) + "\n", error)) return std::nullopt;
  return secrets;
}

std::optional<std::string> LoadOrCreateAdminToken(const std::filesystem::path& dataDir,
                                                  std::string* error) {
  std::filesystem::path file = dataDir / "admin-token";
  if (!LeftEmpty(file)) {
    if (std::optional<std::string> text = ReadFile(file)) {
      return ParseAdminToken(std::move(*text), file, error);
    }
  }
  // 48 characters, well over the 16 that ParseAdminToken asks for when the next start reads the
  // file back.
  std::string token = RandomToken(AdminTokenLength);
  if (!WriteOwnerOnly(file, token + "\n", error)) return std::nullopt;
  return token;
}

}  // namespace touchline::server
