/*
 * Checks the registry that gathers named state sections and summary phrases from callbacks. The
 * callbacks are stored at registration and run only when the sections or the summary are asked
 * for, so they report the values of that moment.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/json/ProcessStateRegistry.h"
#include "platform/json/StateWriter.h"

namespace touchline::platform {
namespace {

// The registry writes only the named members, so the enclosing braces are added here to make a
// complete object.
std::string Sections(const ProcessStateRegistry& registry) {
  std::string out = "{";
  StateWriter writer(out, false);
  registry.WriteSections(writer);
  return out + "}";
}

// A scene opened twice registers its state twice; the dump and the summary report it once.
TEST(ProcessStateRegistry, NamesRegisteredAgainReplaceTheirEntryInPlace) {
  ProcessStateRegistry registry;
  int count = 1;
  registry.AddSection("lookup", [&](StateWriter& w) { w.Field("count", count); });
  registry.AddSection("queue", [](StateWriter& w) {
    w.BeginArray("urls");
    w.Element("a");
    w.End();
  });
  // Takes over the first entry's slot: "lookup" still comes before "queue", now with 3 * 10 = 30.
  registry.AddSection("lookup", [&](StateWriter& w) { w.Field("count", count * 10); });
  registry.AddSummaryPhrase("lookup", [&] { return std::to_string(count) + " images"; });
  // An empty phrase is left out entirely, so no stray " and " appears in the summary.
  registry.AddSummaryPhrase("quiet", [] { return std::string(); });
  registry.AddSummaryPhrase("queue", [] { return std::string("1 waiting"); });

  count = 3;  // written when asked, not when registered
  EXPECT_EQ(Sections(registry), R"({"lookup":{"count":30},"queue":{"urls":["a"]}})");
  EXPECT_EQ(registry.Summary(), "3 images and 1 waiting");
  EXPECT_EQ(Sections(ProcessStateRegistry()), "{}");
  EXPECT_EQ(ProcessStateRegistry().Summary(), "");
}

}  // namespace
}  // namespace touchline::platform
