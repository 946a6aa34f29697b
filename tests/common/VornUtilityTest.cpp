/*
 * Checks which comma-separated texts are read as a Vector3 and that refused ones give an error
 * quoting the text.
 */
#include "module/common/VornUtility.h"

#include <gtest/gtest.h>

#include <string>

namespace touchline {
namespace {

struct GoodCase {
  std::string text;
  platform::Vector3 expected;
};

TEST(VornUtility, ParsesThreeDecimalsAndIgnoresExtraPieces) {
  // Pieces after the third are not even checked, so "1,2,3,not a number" is accepted.
  const std::vector<GoodCase> cases = {
      {"1,1,1", {1, 1, 1}},
      {"0, 90.5, 0", {0, 90.5f, 0}},
      {"2,3,4,5", {2, 3, 4}},
      {"1 , 2 , 3", {1, 2, 3}},
      {"-1.25,+2,3e2", {-1.25f, 2, 300}},
      {"\t.5,0.,-0", {0.5f, 0, 0}},
      {"1,2,3,not a number", {1, 2, 3}},
  };
  for (const GoodCase& c : cases) {
    const Vector3Parse parsed = VornUtility::GetVector3FromString(c.text);
    ASSERT_TRUE(parsed) << '"' << c.text << "\": " << parsed.error;
    EXPECT_EQ(*parsed.vector, c.expected) << c.text;
  }
}

// A bad string must not quietly become (0, 0, 0): a zero scale would hide the sky dome.
TEST(VornUtility, BadStringsAreErrorsNamingTheText) {
  // Functions such as strtof accept "0x1", "nan" and "inf" and stop quietly before the "f" in
  // "3f", so relying on them alone would let these through. "1e999" is well formed but too large
  // for a float.
  for (const std::string text : {"1,2", "", "1", "1,,3", "1,2,x", "1;2;3", "1,2,3f", "0x1,2,3",
                                 "1,2,nan", "1,2,inf", "1,2,1e999", "1,2,++3", "1.5.5,2,3"}) {
    const Vector3Parse parsed = VornUtility::GetVector3FromString(text);
    EXPECT_FALSE(parsed) << '"' << text << '"';
    EXPECT_NE(parsed.error.find('"' + text + '"'), std::string::npos) << parsed.error;
  }
}

}  // namespace
}  // namespace touchline
