/*
 * Checks how a match's start and end in milliseconds give its status at a time in seconds, how
 * clock time is cut to whole seconds, and how a team's logo address is built. The functions are
 * called directly with fixed values, so no scene and no real time is involved.
 */
#include "module/match/data/TargetStatus.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "module/common/UnixSeconds.h"
#include "module/match/data/TargetsDataModel.h"
#include "module/match/data/TeamLogoUrl.h"
#include "platform/runtime/Clock.h"

namespace touchline::testing {
namespace {

TEST(TargetStatus, NowStrictlyBetweenStartAndEndIsInProgressAndTheStartItselfFinished) {
  constexpr std::int64_t Now = 1'750'000'000;
  // Past 2038 the signature's 32-bit seconds saturate; the status must not.
  constexpr std::int64_t Later = 4'102'444'800;
  struct Case {
    double startMs, endMs;
    std::int64_t now;
    TargetStatus status;
  };
  // The .999 case shows that the start keeps its fraction: Now * 1000 + 999 is still ahead of Now,
  // so the match is Upcoming. Cut to whole seconds it would equal Now and give Finished, as the
  // case starting exactly now does.
  const Case cases[] = {
      {(Now + 1) * 1000.0, (Now + 7200) * 1000.0, Now, TargetStatus::Upcoming},
      {(Now - 1) * 1000.0, (Now + 7200) * 1000.0, Now, TargetStatus::InProgress},
      {Now * 1000.0, (Now + 7200) * 1000.0, Now, TargetStatus::Finished},  // starts exactly now
      {(Now - 7200) * 1000.0, Now * 1000.0, Now, TargetStatus::Finished},  // ends exactly now
      {(Now - 7200) * 1000.0, (Now - 1) * 1000.0, Now, TargetStatus::Finished},
      {Now * 1000.0 + 999, (Now + 7200) * 1000.0, Now, TargetStatus::Upcoming},  // .999 s ahead
      {(Later - 60) * 1000.0, (Later + 60) * 1000.0, Later, TargetStatus::InProgress},
      {(Later + 60) * 1000.0, (Later + 120) * 1000.0, Later, TargetStatus::Upcoming},
  };
  for (const Case& c : cases) {
    targets target;
    target.startTime = c.startMs;
    target.endTime = c.endMs;
    EXPECT_EQ(StatusOf(target, c.now), c.status) << c.startMs << " " << c.endMs << " " << c.now;
  }
}

TEST(TargetStatus, WholeSecondsAreTruncatedWithoutThe32BitLimit) {
  platform::WallClock clock;
  clock.SetFixed(4'102'444'800.75);
  EXPECT_EQ(WholeUnixSeconds(clock), 4'102'444'800);
  // Rounding to nearest would give 1'750'000'001 here.
  clock.SetFixed(1'750'000'000.999);
  EXPECT_EQ(WholeUnixSeconds(clock), 1'750'000'000);
}

TEST(TeamLogoUrl, PrefixLowerCaseCodeAndDarkPng) {
  EXPECT_EQ(TeamLogoUrl("https://files/logos/", "HRB"), "https://files/logos/hrb_dark.png");
  EXPECT_EQ(TeamLogoUrl("https://files/logos/", "kSt"), "https://files/logos/kst_dark.png");
  // An empty code is no error: the prefix and the suffix are still joined.
  EXPECT_EQ(TeamLogoUrl("https://files/logos/", ""), "https://files/logos/_dark.png");
  // The string starts out longer than the result, so the old text must be replaced, with nothing
  // appended to it or left at its end.
  std::string reused = "something long enough to keep its buffer";
  AssignTeamLogoUrl(reused, "p/", "AB");
  EXPECT_EQ(reused, "p/ab_dark.png");
}

}  // namespace
}  // namespace touchline::testing
