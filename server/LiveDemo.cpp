#include "server/LiveDemo.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>

#include "server/MatchControl.h"
#include "server/ScenarioGenerator.h"

namespace touchline::server {
namespace {

// Before kick-off it is shown as a match a minute away, of a match's usual length.
constexpr std::int64_t ScheduledLengthMs = 2 * 60 * 60 * 1000;
// The clock may be a test's, which moves without the thread's knowing: it is read again at
// least this often.
constexpr auto LongestWait = std::chrono::milliseconds(250);

std::string Numbered(std::int64_t number) {
  std::string digits = std::to_string(number);
  return std::string(digits.size() < 4 ? 4 - digits.size() : 0, '0') + digits;
}

std::vector<std::string> Offered(const ScenarioTarget& target) {
  std::vector<std::string> offered;
  for (const ScenarioResponse& r : target.responses) {
    if (!r.playerName.empty() && r.playerEnabled) offered.push_back(r.response);
  }
  return offered;
}

}  // namespace

LiveDemo::LiveDemo(Store& demoStore, const platform::WallClock& wallClock, platform::Log& demoLog)
    : store(demoStore), clock(wallClock), log(demoLog) {
  Schedule(NowMilliseconds());
  thread = std::thread([this] { Run(); });
}

LiveDemo::~LiveDemo() {
  {
    std::lock_guard lock(mutex);
    stopping = true;
  }
  wake.notify_all();
  thread.join();
}

void LiveDemo::Restart(const std::function<void()>& reload) {
  {
    std::lock_guard lock(mutex);
    reload();
    Schedule(NowMilliseconds());
  }
  wake.notify_all();
}

std::int64_t LiveDemo::NowMilliseconds() const {
  return static_cast<std::int64_t>(std::floor(clock.UnixSeconds() * 1000.0));
}

void LiveDemo::Schedule(std::int64_t nowMs) {
  std::optional<ScenarioTarget> picked;
  for (ScenarioTarget& target : store.Targets(TargetKind::Match)) {
    const double now = static_cast<double>(nowMs);
    const bool inProgress = target.startTime <= now && now < target.endTime;
    const bool upcoming = now < target.startTime;
    if (inProgress || (upcoming && !picked)) picked = std::move(target);
    if (inProgress) break;
  }
  kickedOff = false;
  votesCast = 0;
  if (!picked) {
    match.clear();
    over = true;
    log.Warning("[LiveDemo] the scenario has no match to play");
    return;
  }
  match = picked->targetName;
  offered = Offered(*picked);
  over = false;
  kickOffMs = nowMs + KickOffAfterMs;
  finalWhistleMs = kickOffMs + PlayedMs;
  // Each run its own favourites, so that shares move also where the fans voted before.
  dice.seed(static_cast<std::uint32_t>(nowMs));
  std::shuffle(offered.begin(), offered.end(), dice);
  store.SetTargetTimes(match, static_cast<double>(kickOffMs),
                       static_cast<double>(kickOffMs + ScheduledLengthMs));
  store.SetCorrect(match, {});
  log.Info("[LiveDemo] " + match + " kicks off in " + std::to_string(KickOffAfterMs / 1000) +
           " s and ends " + std::to_string(PlayedMs / 1000) + " s later");
}

void LiveDemo::Run() {
  std::unique_lock lock(mutex);
  while (!stopping) {
    const std::int64_t now = NowMilliseconds();
    if (!Advance(now)) {
      wake.wait(lock);
      continue;
    }
    const std::int64_t nextVote = kickOffMs + (votesCast + 1) * VoteEveryMs;
    const std::int64_t due = !kickedOff ? kickOffMs : std::min(nextVote, finalWhistleMs);
    wake.wait_for(
        lock, std::min<std::chrono::milliseconds>(
                  std::chrono::milliseconds(std::max<std::int64_t>(due - now, 1)), LongestWait));
  }
}

bool LiveDemo::Advance(std::int64_t nowMs) {
  if (over) return false;
  if (nowMs < kickOffMs) return true;
  if (!kickedOff) {
    KickOff(store, match, nowMs / 1000);
    kickedOff = true;
    log.Info("[LiveDemo] " + match + " has kicked off");
  }
  // Votes come in until the final whistle; the ones due while nobody looked arrive at once.
  for (;;) {
    const std::int64_t due = kickOffMs + (votesCast + 1) * VoteEveryMs;
    if (offered.empty() || due > nowMs || due >= finalWhistleMs) break;
    CastVote(++votesCast, nowMs);
  }
  if (nowMs < finalWhistleMs) return true;
  if (std::optional<ScenarioTarget> target = store.FindTarget(match)) {
    std::vector<std::string> winners = MostVoted();
    FinalWhistle(store, *target, winners, nowMs / 1000);
    log.Info("[LiveDemo] " + match + " is over; " + (winners.empty() ? "nobody" : winners.front()) +
             " scored");
  }
  over = true;
  return false;
}

void LiveDemo::CastVote(std::int64_t number, std::int64_t nowMs) {
  // The lower of two draws: the first players of this run's order are the fans' favourites.
  const auto draw = [&] { return dice() % offered.size(); };
  const std::string& response = offered[std::min(draw(), draw())];
  // The same fans every run, so that a data folder used again does not gather ever more.
  const std::string fan = "demo-fan-" + Numbered(number);
  store.SaveVote({match, FanName(static_cast<std::uint32_t>(number)), fan + "@fans.invalid", fan,
                  response, true, nowMs / 1000},
                 nowMs);
}

std::vector<std::string> LiveDemo::MostVoted() const {
  std::optional<ScenarioTarget> target = store.FindTarget(match);
  if (!target) return {};
  const VoteCounts counts = store.CountVotes();
  const auto stored = counts.find(match);
  std::string best;
  int bestVotes = -1;
  for (const ScenarioResponse& r : target->responses) {
    if (r.playerName.empty() || !r.playerEnabled) continue;
    int votes = r.seedVotes;
    if (stored != counts.end()) {
      if (auto found = stored->second.find(r.response); found != stored->second.end()) {
        votes += found->second;
      }
    }
    if (votes > bestVotes) {
      best = r.response;
      bestVotes = votes;
    }
  }
  if (best.empty()) return {};
  return {best};
}

}  // namespace touchline::server
