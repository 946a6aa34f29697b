/*
 * Checks the SHA-512 and SHA-256 helpers against known digests, then the request signatures built
 * on SHA-512. A signature is the hash of the fields joined without separators, followed by the
 * secret and the timestamp. The signature tests compute their expected values with Sha512Hex
 * itself, so they prove the order of the fields but would not notice a wrong hash; the known
 * digests cover that.
 */
#include "module/common/RequestSignature.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/crypto/Digest.h"

namespace touchline {
namespace {

// FIPS 180-4 example messages (NIST CSRC examples), SHA-512.
TEST(Sha512Hex, MatchesTheStandardsKnownAnswers) {
  // The lengths matter as well as the contents. The last message has 112 bytes, the shortest
  // length whose padding no longer fits into one 128-byte SHA-512 block: 112 + 1 marker byte + 16
  // length bytes = 129. It therefore exercises a second block, while the empty message consists of
  // padding alone.
  const std::pair<std::string, std::string> cases[] = {
      {"abc",
       "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
       "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f"},
      {"",
       "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce"
       "47d0d13c5d85f2b0ff8318d2877eec2f63b931bd47417a81a538327af927da3e"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "204a8fc6dda82f0a0ced7beb8e08a41657c16ef468b228a8279be331a703c335"
       "96fd15c13b1b07f9aa1d3bea57789ca031ad85c7a71dd70354ec631238ca3445"},
      {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqr"
       "lmnopqrsmnopqrstnopqrstu",
       "8e959b75dae313da8cf4f72814fc143f8f7779c6eb9f7fa17299aeadb6889018"
       "501d289e4900f7e4331b99dec4b5433ac7d329eeb6dd26545e96e55b874be909"},
  };
  for (const auto& [message, digest] : cases) {
    EXPECT_EQ(Sha512Hex(message), digest) << '"' << message << '"';
  }
}

TEST(Sha512Hex, HashesUtf8BytesNotCharacters) {
  // "é" is two UTF-8 bytes; hashing it must equal hashing those bytes.
  EXPECT_EQ(Sha512Hex("caf\xc3\xa9"), Sha512Hex(std::string("caf\xc3\xa9", 5)));
  EXPECT_NE(Sha512Hex("caf\xc3\xa9"), Sha512Hex("cafe"));
}

// FIPS 180-4 examples, SHA-256 (the bundle cache's content hash).
TEST(Sha256Hex, MatchesTheStandardsKnownAnswers) {
  EXPECT_EQ(platform::Sha256Hex("abc"),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(platform::Sha256Hex(""),
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(platform::Sha256Hex(std::string("a\0b", 3)),
            platform::Sha256Hex(std::string("a\0b", 3)));
  // The explicit length of 3 keeps the zero byte and the "b" after it. Hashing that stopped at the
  // zero would give the digest of "a".
  EXPECT_NE(platform::Sha256Hex(std::string("a\0b", 3)), platform::Sha256Hex("a"));
}

struct SignedCase {
  std::string name;
  // Runs inside the loop below, after the table is built. The lambdas capture the test's local
  // strings by reference, so a case must not outlive the test.
  std::function<std::string()> sign;
  std::string concatenation;  // fields in the servers' order, then secret, then ts
};

// Each signed request's fields, checked against the plain concatenation in the order the
// servers verify; a swapped pair of fields would sign a different string.
TEST(SignedRequest, EachRequestSignsItsFieldsInTheServersOrder) {
  const std::string secret = "0123456789abcdefghijABCDEFGHIJ0123456789";
  const std::string gameSecret = secret;
  const std::string seasonSecret = "ZYXWVUTSRQPONMLKJIHGFEDCBAzyxwvutsrqponm";
  const std::string ts = "1700000000";
  const std::string email = "ann.lee@example.com";
  // Neighbouring fields simply run together: "vorn-42" and "17" are signed as "vorn-4217". The
  // sharing flag is signed as the word "true" or "false", not as a digit.
  const std::vector<SignedCase> cases = {
      {"user history / score", [&] { return SignedRequest::UserData(email, gameSecret, ts); },
       email + gameSecret + ts},
      {"user prize", [&] { return SignedRequest::UserPrize("vorn-42", "Final", gameSecret, ts); },
       "vorn-42Final" + gameSecret + ts},
      {"data sharing on", [&] { return SignedRequest::DataSharing(email, true, gameSecret, ts); },
       email + "true" + gameSecret + ts},
      {"data sharing off", [&] { return SignedRequest::DataSharing(email, false, gameSecret, ts); },
       email + "false" + gameSecret + ts},
      {"vote",
       [&] { return SignedRequest::Vote("Ann", email, "vorn-42", "17", "Final", gameSecret, ts); },
       "Ann" + email + "vorn-4217Final" + gameSecret + ts},
      {"season vote",
       [&] {
         // Uses the same function as the vote above; only the fifth argument and the secret
         // differ.
         return SignedRequest::Vote("Ann", email, "vorn-42", "17", "Player of the Season",
                                    seasonSecret, ts);
       },
       "Ann" + email + "vorn-4217Player of the Season" + seasonSecret + ts},
  };
  for (const SignedCase& c : cases) {
    const std::string signature = c.sign();
    EXPECT_EQ(signature, Sha512Hex(c.concatenation)) << c.name;
    // SHA-512 gives 64 bytes, each written as two hex digits. The next check also rules out
    // capital digits, which would change the signature text.
    EXPECT_EQ(signature.size(), 128u) << c.name;
    EXPECT_EQ(signature.find_first_not_of("0123456789abcdef"), std::string::npos) << c.name;
  }
}

TEST(RequestSignature, FieldsWithoutSeparatorsMatchTheirConcatenation) {
  // An empty field adds nothing to the signed text, and with no fields at all the secret and the
  // timestamp are still signed.
  EXPECT_EQ(RequestSignature({"a", "", "bc"}, "S", "1"), Sha512Hex("abcS1"));
  EXPECT_EQ(RequestSignature({}, "S", "1"), Sha512Hex("S1"));
}

}  // namespace
}  // namespace touchline
