/*
 * Builds the server's starting data from a seed and the current time: a squad, ten matches around
 * now, two season-long votes and the simulated fans who voted on them. One Dice is passed by
 * reference through all the steps, so adding, removing or moving a single draw changes everything
 * generated after it. Matches come first because the season's span is taken from them, and winners
 * are decided before the fans vote because a fan's choice can depend on them.
 */
#include "server/ScenarioGenerator.h"

#include <algorithm>
#include <array>
#include <random>
#include <set>

namespace touchline::server {
namespace {

// In seconds; target times are multiplied by 1000 where they are stored.
constexpr std::int64_t Day = 86400;
constexpr int FinishedMatches = 6;
constexpr int UpcomingMatches = 3;
// Must equal the sum of the counts in MakeSquad (3 + 8 + 8 + 7), as the goal-of-the-season scorers
// are picked by an index below it.
constexpr int SquadSize = 26;
constexpr int FanCount = 12;

constexpr std::array FirstNames{"Alex",  "Ben",  "Callum", "Dario",  "Elias", "Finn",
                                "Gabe",  "Hugo", "Isak",   "Jonas",  "Kofi",  "Luca",
                                "Mateo", "Nils", "Oscar",  "Pavel",  "Quinn", "Rafa",
                                "Sami",  "Theo", "Umar",   "Viktor", "Wes",   "Yann"};
constexpr std::array LastNames{"Abbot",  "Brandt", "Costa",  "Dahl",   "Eriksen",  "Fischer",
                               "Garcia", "Holm",   "Ivanov", "Jansen", "Keller",   "Lindqvist",
                               "Moreau", "Novak",  "Okafor", "Petrov", "Quaresma", "Rossi",
                               "Silva",  "Tanaka", "Ueda",   "Varga",  "Weber",    "Zoric"};

struct Player {
  std::string name;
  std::string id;
  int number = 0;
  std::string position;
};

// Raw mt19937 output is the same on every standard library, unlike its distributions.
class Dice {
 public:
  explicit Dice(std::uint32_t seed) : engine(seed) {}
  // Gives 0 to bound - 1. The bound must be above zero, since the remainder by zero is undefined;
  // callers check for empty lists first.
  int Below(int bound) { return static_cast<int>(engine() % static_cast<std::uint32_t>(bound)); }
  bool Chance(int percent) { return Below(100) < percent; }

 private:
  std::mt19937 engine;
};

std::string TwoDigits(int value) {
  return (value < 10 ? "0" : "") + std::to_string(value);
}

std::string PlayerId(int number) {
  return "hrb-" + TwoDigits(number);
}

std::string HeadshotPath(const std::string& playerId) {
  return "img/headshots/" + playerId + ".png";
}

// Names and numbers are redrawn until unused. That ends because 24 * 24 name pairs and 40 numbers
// are more than the 26 players need; a larger squad must stay within both. Unique numbers also
// make the ids unique, as an id is built from the number.
std::vector<Player> MakeSquad(Dice& dice) {
  static constexpr std::array<std::pair<const char*, int>, 4> lines{
      {{"Goalkeeper", 3}, {"Defender", 8}, {"Midfielder", 8}, {"Forward", 7}}};
  std::set<std::string> names;
  std::set<int> numbers;
  std::vector<Player> squad;
  for (const auto& [position, count] : lines) {
    for (int i = 0; i < count; ++i) {
      Player player;
      do {
        player.name =
            std::string(FirstNames[static_cast<std::size_t>(dice.Below(FirstNames.size()))]) + " " +
            LastNames[static_cast<std::size_t>(dice.Below(LastNames.size()))];
      } while (!names.insert(player.name).second);
      do {
        player.number = 1 + dice.Below(40);
      } while (!numbers.insert(player.number).second);
      player.id = PlayerId(player.number);
      player.position = position;
      squad.push_back(std::move(player));
    }
  }
  std::sort(squad.begin(), squad.end(),
            [](const Player& a, const Player& b) { return a.number < b.number; });
  return squad;
}

ScenarioResponse ResponseFor(const Player& player, int seedVotes) {
  ScenarioResponse response;
  response.response = player.id;
  response.seedVotes = seedVotes;
  response.playerName = player.name;
  response.playerId = player.id;
  response.playerNumber = std::to_string(player.number);
  response.playerImage = HeadshotPath(player.id);
  response.playerPosition = player.position;
  return response;
}

// The answer nobody can pick on the wheel: its name is empty, so it is never shown or credited.
ScenarioResponse NoScorerResponse(int seedVotes) {
  ScenarioResponse response;
  response.response = "none";
  response.seedVotes = seedVotes;
  return response;
}

// Returns indices into target.responses, not copies, so they hold only while that list is not
// reordered or shortened. Disabled players and the nameless answer are left out.
std::vector<std::size_t> Offered(const ScenarioTarget& target) {
  std::vector<std::size_t> offered;
  for (std::size_t i = 0; i < target.responses.size(); ++i) {
    const ScenarioResponse& r = target.responses[i];
    if (!r.playerName.empty() && r.playerEnabled) offered.push_back(i);
  }
  return offered;
}

ScenarioTarget MakeMatch(Dice& dice, const std::vector<Player>& squad, int index,
                         std::int64_t startSeconds, std::int64_t endSeconds, bool upcoming) {
  const std::vector<Team>& teams = Teams();
  // Skips entry 0, the club itself. With nine teams, index 7 meets teams[8] and index 8 starts
  // again at teams[1].
  const Team& opponent = teams[1 + static_cast<std::size_t>(index) % (teams.size() - 1)];
  bool home = index % 2 == 0;

  ScenarioTarget target;
  target.targetName = "match-" + TwoDigits(index + 1);
  target.startTime = static_cast<double>(startSeconds) * 1000.0;
  target.endTime = static_cast<double>(endSeconds) * 1000.0;
  target.homeTeam = home ? ClubTeamCode : opponent.code;
  target.awayTeam = home ? opponent.code : ClubTeamCode;
  target.gameId = target.homeTeam + "-" + target.awayTeam + "-" + TwoDigits(index + 1);
  target.title = "Matchday " + std::to_string(index + 1);

  // Between 18 and 26 answers, the no-scorer one included, so 17 to 25 players are taken from the
  // squad.
  int responseCount = 18 + dice.Below(9);
  std::vector<Player> picked = squad;
  // A Fisher-Yates shuffle on Dice draws; the result of std::shuffle may differ between standard
  // libraries.
  for (std::size_t i = 0; i + 1 < picked.size(); ++i) {
    std::size_t j = i + static_cast<std::size_t>(dice.Below(static_cast<int>(picked.size() - i)));
    std::swap(picked[i], picked[j]);
  }
  picked.resize(static_cast<std::size_t>(responseCount - 1));
  // Cutting the shuffled list chose the players at random; sorting puts them back in shirt-number
  // order.
  std::sort(picked.begin(), picked.end(),
            [](const Player& a, const Player& b) { return a.number < b.number; });
  for (const Player& player : picked) {
    target.responses.push_back(ResponseFor(player, upcoming ? dice.Below(5) : dice.Below(40)));
  }
  // Both draws may hit the same player, so one or two end up disabled. This runs before the
  // no-scorer answer is added, and the bound covers players only.
  for (int injured = 0; injured < 2; ++injured) {
    ScenarioResponse& r = target.responses[static_cast<std::size_t>(dice.Below(responseCount - 1))];
    r.playerEnabled = false;
    r.seedVotes = dice.Below(3);
  }
  target.responses.push_back(NoScorerResponse(dice.Below(5)));
  return target;
}

// Each pick is removed from the candidates, so two winners are two different answers. Fewer are
// marked if the candidates run out, and 0 winners leaves the target without a correct answer.
void DecideWinners(Dice& dice, ScenarioTarget& target, int winners) {
  std::vector<std::size_t> offered = Offered(target);
  for (int i = 0; i < winners && !offered.empty(); ++i) {
    std::size_t pick = static_cast<std::size_t>(dice.Below(static_cast<int>(offered.size())));
    target.responses[offered[pick]].correct = true;
    offered.erase(offered.begin() + static_cast<std::ptrdiff_t>(pick));
  }
}

ScenarioTarget MakeSeasonTarget(Dice& dice, const std::vector<Player>& squad, double start,
                                double end) {
  ScenarioTarget target;
  target.targetName = "pots";
  target.kind = TargetKind::Season;
  target.startTime = start;
  target.endTime = end;
  target.gameId = SeasonGameId;
  target.title = SeasonGameId;
  for (const Player& player : squad)
    target.responses.push_back(ResponseFor(player, dice.Below(60)));
  target.responses.push_back(NoScorerResponse(0));
  return target;
}

ScenarioTarget MakeGoalOfSeasonTarget(Dice& dice, const std::vector<Player>& squad, double start,
                                      double end) {
  ScenarioTarget target;
  target.targetName = "gots";
  target.kind = TargetKind::GoalOfSeason;
  target.startTime = start;
  target.endTime = end;
  target.gameId = GoalOfSeasonGameId;
  target.title = GoalOfSeasonGameId;
  for (int goal = 1; goal <= 6; ++goal) {
    const Player& scorer = squad[static_cast<std::size_t>(dice.Below(SquadSize))];
    ScenarioResponse response = ResponseFor(scorer, dice.Below(80));
    // The same player may score several of the goals, so the answer's key is the goal and not the
    // player id. The position field carries the minute instead, from 1' to 90'.
    response.response = "goal-" + std::to_string(goal);
    response.playerPosition = std::to_string(1 + dice.Below(90)) + "'";
    target.responses.push_back(std::move(response));
  }
  return target;
}

void AddFans(Dice& dice, Scenario& scenario) {
  for (int fan = 1; fan <= FanCount; ++fan) {
    std::string id = "fan-" + TwoDigits(fan);
    std::string name =
        std::string(FirstNames[static_cast<std::size_t>(dice.Below(FirstNames.size()))]) + " " +
        LastNames[static_cast<std::size_t>(dice.Below(LastNames.size()))][0] + ".";
    std::string email = "fan" + TwoDigits(fan) + "@fans.invalid";
    for (const ScenarioTarget& target : scenario.targets) {
      // The kind is tested first, so a goal-of-the-season target uses up no draw. For the others a
      // fan votes with a chance of 80 in 100.
      if (target.kind == TargetKind::GoalOfSeason || !dice.Chance(80)) continue;
      std::vector<std::size_t> offered = Offered(target);
      std::vector<std::size_t> winners;
      for (std::size_t i : offered) {
        if (target.responses[i].correct) winners.push_back(i);
      }
      // When winners exist, 35 in 100 votes are drawn from them alone. The rest come from all
      // offered answers and may still hit a winner. Without winners, no draw is spent on the
      // chance.
      const std::vector<std::size_t>& pool =
          !winners.empty() && dice.Chance(35) ? winners : offered;
      if (pool.empty()) continue;
      const ScenarioResponse& choice =
          target
              .responses[pool[static_cast<std::size_t>(dice.Below(static_cast<int>(pool.size())))]];
      scenario.fanVotes.push_back({target.targetName, name, email, id, choice.response});
    }
    // Every fan gets a score from 100 to 4999, even one who voted on nothing.
    scenario.soccerScores.push_back({name, email, id, 100 + dice.Below(4900)});
  }
}

}  // namespace

std::string FanName(std::uint32_t number) {
  const std::uint32_t first = number % FirstNames.size();
  // Adding the quotient shifts the last name each time the first names start over: 1 gives "Ben
  // B." and 25 gives "Ben C.". Names repeat after 24 * 24 = 576 numbers.
  const std::uint32_t last = (number / FirstNames.size() + number) % LastNames.size();
  return std::string(FirstNames[first]) + " " + LastNames[last][0] + ".";
}

// The club must stay first and at least one opponent must follow, because MakeMatch skips entry 0
// and divides by the size less one.
const std::vector<Team>& Teams() {
  static const std::vector<Team> teams{{ClubTeamCode, "Harbury Albion"},
                                       {"KST", "Kestrel Town"},
                                       {"MWL", "Marwell Rovers"},
                                       {"DNB", "Dunbridge"},
                                       {"PLR", "Pellar Athletic"},
                                       {"CRW", "Carrow City"},
                                       {"BLK", "Blackmere"},
                                       {"FNT", "Fenton Vale"},
                                       {"GRV", "Grovesend"}};
  return teams;
}

Scenario GenerateScenario(std::uint32_t seed, std::int64_t nowSeconds) {
  Dice dice(seed);
  std::vector<Player> squad = MakeSquad(dice);
  Scenario scenario;
  scenario.seed = seed;

  int index = 0;
  for (; index < FinishedMatches; ++index) {
    // Weekly steps back from now: index 0 began 42 days ago and index 5 began 7 days ago, each
    // lasting two hours.
    std::int64_t start = nowSeconds - (FinishedMatches - index) * 7 * Day;
    scenario.targets.push_back(MakeMatch(dice, squad, index, start, start + 7200, false));
    // Match 1 has two correct answers, match 3 has none and the others have one, so all three
    // cases occur in every scenario.
    int winners = index == 1 ? 2 : index == 3 ? 0 : 1;
    DecideWinners(dice, scenario.targets.back(), winners);
  }
  // The match in play: 45 minutes gone, 75 to go. Like the upcoming ones it gets no winner. It
  // uses index 6, and the increment leaves 7 for the first upcoming match.
  scenario.targets.push_back(
      MakeMatch(dice, squad, index++, nowSeconds - 45 * 60, nowSeconds + 75 * 60, false));
  for (int week = 1; week <= UpcomingMatches; ++week, ++index) {
    std::int64_t start = nowSeconds + week * 7 * Day;
    scenario.targets.push_back(MakeMatch(dice, squad, index, start, start + 7200, true));
  }

  // Only matches are in the list here, oldest first, so front and back mark the season's ends.
  // Adding the season targets earlier would break that. The span runs from 49 days before now to
  // 28 days and two hours after.
  double seasonStart = scenario.targets.front().startTime - 7.0 * Day * 1000.0;
  double seasonEnd = scenario.targets.back().endTime + 7.0 * Day * 1000.0;
  scenario.targets.push_back(MakeSeasonTarget(dice, squad, seasonStart, seasonEnd));
  scenario.targets.push_back(MakeGoalOfSeasonTarget(dice, squad, seasonStart, seasonEnd));
  AddFans(dice, scenario);
  return scenario;
}

}  // namespace touchline::server
