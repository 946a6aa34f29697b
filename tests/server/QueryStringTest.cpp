/*
 * Checks through a table that a plus sign stays a plus, that the first of two equal keys wins, and
 * that a missing key or value gives an empty string.
 */
#include <gtest/gtest.h>

#include "server/QueryString.h"

namespace touchline::server {
namespace {

TEST(QueryStringTest, ValuesComeOutAsTheModuleWroteThem) {
  struct Case {
    const char* target;
    const char* key;
    const char* value;
  };
  // Incomplete or invalid escapes, such as "%2" at the end, stay unchanged.
  const Case cases[] = {
      {"/p?email=a+b@x.invalid&ts=1", "email", "a+b@x.invalid"},
      {"/p?email=a%2Bb%40x.invalid", "email", "a+b@x.invalid"},
      {"/p?email=a%zzb", "email", "a%zzb"},
      {"/p?email=trailing%2", "email", "trailing%2"},
      {"/p?state=true&state=false", "state", "true"},
      {"/p?flag&x=1", "flag", ""},
      {"/p?x=1#fragment", "x", "1"},
      {"/p?a=1&&b=2", "b", "2"},
      {"/p", "email", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(QueryString(c.target).Get(c.key), c.value) << c.target;
}

}  // namespace
}  // namespace touchline::server
