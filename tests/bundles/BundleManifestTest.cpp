/*
 * Checks how a bundle hash is computed and read from hex, and how a JSON manifest maps bundle
 * names to hashes. The manifest tests build short JSON texts, mostly around one fixed hash, and
 * either look names up or expect a given reason for the refusal.
 */
#include <gtest/gtest.h>

#include "platform/bundles/BundleHash.h"
#include "platform/bundles/BundleManifest.h"

namespace touchline::platform {
namespace {

constexpr const char* Hex = "00112233445566778899aabbccddeeff";

TEST(BundleHash, IsTheFirstHalfOfTheSha256) {
  // SHA-256("abc") = ba7816bf8f01cfea414140de5dae2223 b00361a396177a9cb410ff61f20015ad
  EXPECT_EQ(BundleHash::Of("abc")->ToHex(), "ba7816bf8f01cfea414140de5dae2223");
  EXPECT_EQ(BundleHash::FromHex("BA7816BF8F01CFEA414140DE5DAE2223"), BundleHash::Of("abc"));
  // One digit too few, one too many, a letter outside the hex range and a blank in place of a
  // digit: exactly 32 hex digits are required.
  for (const char* bad :
       {"", "ba7816bf8f01cfea414140de5dae222", "ba7816bf8f01cfea414140de5dae22230",
        "ga7816bf8f01cfea414140de5dae2223", " a7816bf8f01cfea414140de5dae2223"}) {
    EXPECT_EQ(BundleHash::FromHex(bad), std::nullopt) << bad;
  }
}

TEST(BundleManifest, GivesEachBundlesHash) {
  std::string error;
  // The unknown keys "extra" and "v" are there to show that they are ignored and do not make the
  // manifest invalid.
  auto manifest = BundleManifest::Parse(
      std::string(R"({"bundles":[{"name":"facepaintbundle","hash":")") + Hex +
          R"("},{"name":"other","hash":"ffeeddccbbaa99887766554433221100","extra":1}],"v":2})",
      &error);
  ASSERT_TRUE(manifest) << error;
  EXPECT_EQ(manifest->GetAssetBundleHash("facepaintbundle"), BundleHash::FromHex(Hex));
  EXPECT_EQ(manifest->GetAssetBundleHash("other")->ToHex(), "ffeeddccbbaa99887766554433221100");
  // Bundle names are matched with regard to case, unlike the file paths inside a bundle.
  EXPECT_EQ(manifest->GetAssetBundleHash("FacePaintBundle"), std::nullopt);
  EXPECT_EQ(manifest->GetAssetBundleHash("missing"), std::nullopt);
}

TEST(BundleManifest, RefusesWhatItCannotTrust) {
  // The last case lists this entry twice, so a repeated name is refused even when both hashes
  // agree.
  const std::string good = std::string(R"({"name":"a","hash":")") + Hex + "\"}";
  const struct {
    std::string json;
    const char* reason;
  } cases[] = {
      {"{\"bundles\":[", "not JSON"},
      {"[]", "not a JSON object"},
      {R"({"bundles":[{"name":"a","hash":"00112233"}]})", "not 32 hex digits"},
      {R"({"bundles":[{"name":"a"}]})", "not 32 hex digits"},
      {std::string(R"({"bundles":[{"hash":")") + Hex + "\"}]}", "without a name"},
      {"{\"bundles\":[" + good + "," + good + "]}", "twice"},
  };
  for (const auto& each : cases) {
    std::string error;
    EXPECT_FALSE(BundleManifest::Parse(each.json, &error)) << each.json;
    EXPECT_NE(error.find(each.reason), std::string::npos) << each.json << ": " << error;
  }
}

}  // namespace
}  // namespace touchline::platform
