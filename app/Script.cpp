/*
 * Turns the text of a run script into a list of commands and plays them into a running Runtime as
 * pointer, key and mouse input, AR planes and camera poses. ParseScript reads the whole text
 * before anything plays, so one bad line means no commands at all. BeforeFrame first carries on
 * the command that current points at, and only when none is under way takes further ones through
 * Begin. A command that fails leaves its message in error, after which BeforeFrame keeps returning
 * false.
 */
#include "app/Script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "platform/ar/ARSession.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/RectTransform.h"

namespace touchline::app {

namespace {

std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> words;
  std::istringstream in{std::string(line)};
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// The whole word has to be a number: for "12px" from_chars stops at the p, so end is not the end
// of the text and the word is refused. A leading plus sign is refused too.
bool Number(const std::string& text, float& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

// Changes the command only when the name matches, and the match is case-sensitive. "shift+tab"
// gives the Tab key with shift set, which lets the hold and release lines turn it down.
bool KeyNamed(const std::string& name, ScriptCommand& command) {
  using platform::KeyCode;
  static constexpr std::pair<const char*, KeyCode> Keys[] = {{"escape", KeyCode::Escape},
                                                             {"tab", KeyCode::Tab},
                                                             {"shift+tab", KeyCode::Tab},
                                                             {"return", KeyCode::Return},
                                                             {"space", KeyCode::Space},
                                                             {"left", KeyCode::Left},
                                                             {"right", KeyCode::Right},
                                                             {"up", KeyCode::Up},
                                                             {"down", KeyCode::Down},
                                                             {"w", KeyCode::W},
                                                             {"a", KeyCode::A},
                                                             {"s", KeyCode::S},
                                                             {"d", KeyCode::D}};
  for (const auto& [keyName, code] : Keys) {
    if (name == keyName) {
      command.key = code;
      command.shift = name.starts_with("shift+");
      return true;
    }
  }
  return false;
}

// A stream drops trailing zeros, so 2.5 reads "2.5" where std::to_string would give "2.500000".
std::string SecondsText(double seconds) {
  std::ostringstream text;
  text << seconds;
  return text.str();
}

}  // namespace

std::optional<std::vector<ScriptCommand>> ParseScript(std::string_view text, std::string* error) {
  std::vector<ScriptCommand> commands;
  int lineNumber = 0;
  std::size_t start = 0;
  // With <= a text ending in a newline gets one more, empty line, which is skipped as blank; an
  // empty text gives an empty list, not a failure.
  while (start <= text.size()) {
    // Without a further newline find returns npos, which min cuts down to the text's size.
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    // Counted before blank lines and remarks are skipped, so that messages give the line's place
    // in the script.
    ++lineNumber;
    const std::vector<std::string> w = Words(line);
    if (w.empty() || w[0].starts_with('#')) continue;

    ScriptCommand command;
    command.line = lineNumber;
    // steps also serves as the fifth number of other lines: a plane's depth and the camera's
    // pitch. Its starting 1 is what a drag or mouse line without STEPS uses.
    float a = 0, b = 0, c = 0, d = 0, steps = 1;
    bool ok = false;
    if (w[0] == "wait" && w.size() == 2 && Number(w[1], a) && a >= 0) {
      command.seconds = a;
      ok = true;
    } else if (w[0] == "tap" && w.size() == 3 && Number(w[1], a) && Number(w[2], b)) {
      command.kind = ScriptCommand::Kind::TapAt;
      command.at = {a, b};
      ok = true;
    } else if (w[0] == "tap" && w.size() == 2) {
      // One word after tap is a name, even if it looks like a number. A name with a space in it
      // cannot be tapped, since the line then has three words.
      command.kind = ScriptCommand::Kind::TapObject;
      command.objectName = w[1];
      ok = true;
    } else if (w[0] == "drag" && (w.size() == 5 || w.size() == 6) && Number(w[1], a) &&
               Number(w[2], b) && Number(w[3], c) && Number(w[4], d) &&
               (w.size() == 5 || (Number(w[5], steps) && steps >= 1 && steps <= 10000))) {
      command.kind = ScriptCommand::Kind::Drag;
      command.at = {a, b};
      command.delta = {c, d};
      // Cuts off a fraction, so 2.9 becomes 2. The check for at least 1 above keeps the later
      // divisions by steps from dividing by zero.
      command.steps = static_cast<int>(steps);
      ok = true;
    } else if (w[0] == "key" && w.size() == 2 && KeyNamed(w[1], command)) {
      command.kind = ScriptCommand::Kind::Key;
      ok = true;
    } else if (w[0] == "mouse" && (w.size() == 3 || w.size() == 4) && Number(w[1], c) &&
               Number(w[2], d) &&
               (w.size() == 3 || (Number(w[3], steps) && steps >= 1 && steps <= 10000))) {
      command.kind = ScriptCommand::Kind::Mouse;
      command.delta = {c, d};
      command.steps = static_cast<int>(steps);
      ok = true;
    } else if ((w[0] == "hold" || w[0] == "release") && w.size() == 2 && KeyNamed(w[1], command) &&
               !command.shift) {
      command.kind =
          w[0] == "hold" ? ScriptCommand::Kind::HoldKey : ScriptCommand::Kind::ReleaseKey;
      ok = true;
    } else if (w[0] == "plane" && w.size() == 8 && w[1] == "add" && Number(w[3], a) &&
               Number(w[4], b) && Number(w[5], c) && Number(w[6], d) && Number(w[7], steps) &&
               d > 0 && steps > 0) {
      command.kind = ScriptCommand::Kind::PlaneAdd;
      command.planeName = w[2];
      command.position = {a, b, c};
      command.size = {d, steps};
      ok = true;
    } else if (w[0] == "plane" && w.size() == 3 && w[1] == "remove") {
      command.kind = ScriptCommand::Kind::PlaneRemove;
      command.planeName = w[2];
      ok = true;
    } else if (w[0] == "camera" && w.size() == 6 && Number(w[1], a) && Number(w[2], b) &&
               Number(w[3], c) && Number(w[4], d) && Number(w[5], steps)) {
      command.kind = ScriptCommand::Kind::Camera;
      command.position = {a, b, c};
      command.yaw = d;
      command.pitch = steps;
      ok = true;
    } else if (w[0] == "await" && w.size() >= 3 && Number(w[1], a) && a > 0) {
      command.kind = ScriptCommand::Kind::Await;
      command.seconds = a;
      command.logText = w[2];
      // The words are joined again with single spaces, so the text looked for never has a tab or a
      // double space, however the script is spaced.
      for (std::size_t i = 3; i < w.size(); ++i) command.logText += " " + w[i];
      ok = true;
    } else if (w[0] == "dump" && w.size() == 1) {
      command.kind = ScriptCommand::Kind::Dump;
      ok = true;
    } else if (w[0] == "screenshot" && w.size() == 2) {
      command.kind = ScriptCommand::Kind::Screenshot;
      command.objectName = w[1];
      ok = true;
    }
    if (!ok) {
      if (error) {
        *error = "script line " + std::to_string(lineNumber) + ": cannot read '" +
                 std::string(line) +
                 "' (expected wait S, tap X Y, tap NAME, drag X Y DX DY [STEPS], key "
                 "escape|tab|shift+tab|return|space|left|right|up|down|w|a|s|d, mouse DX DY "
                 "[STEPS], hold KEY, release KEY, dump, screenshot FILE, await S TEXT, plane add "
                 "NAME X Y Z WIDTH DEPTH, plane remove NAME or camera X Y Z YAW PITCH)";
      }
      return std::nullopt;
    }
    commands.push_back(std::move(command));
  }
  return commands;
}

ScriptPlayer::ScriptPlayer(std::vector<ScriptCommand> commandList, std::function<void()> dumper,
                           std::function<void(const std::string&)> pictureTaker)
    : commands(std::move(commandList)),
      dump(std::move(dumper)),
      screenshot(std::move(pictureTaker)) {}

ScriptPlayer::~ScriptPlayer() = default;
// current stays valid in the new player, because moving a vector hands over its elements in place.
// Defined here since the unique_ptr needs the full LogCapture type, which the header only
// declares.
ScriptPlayer::ScriptPlayer(ScriptPlayer&&) noexcept = default;

bool ScriptPlayer::BeforeFrame(platform::Runtime& runtime) {
  if (!error.empty()) return false;
  // Made on the first call, before any command begins, so that a line logged while earlier
  // commands play still counts for a later await.
  if (!logged && next == 0 && std::any_of(commands.begin(), commands.end(), [](const auto& c) {
        return c.kind == ScriptCommand::Kind::Await;
      })) {
    logged = std::make_unique<platform::LogCapture>(runtime.GetLog());
  }
  platform::Input& input = runtime.GetInput();
  if (current && current->kind == ScriptCommand::Kind::Wait) {
    // The small allowance is for rounding: if the time is a sum of frames, ten of 0.1 s come to
    // 0.9999999999999999, and "wait 1" would otherwise last one frame more. Once over, the next
    // command begins in this same call.
    if (runtime.Time() + 1e-9 < waitUntil) return true;
    current = nullptr;
  }
  if (current && current->kind == ScriptCommand::Kind::Await) {
    // A false answer means either still waiting, where the script goes on, or out of time, where
    // the error is set and the script ends.
    if (!AwaitOver(runtime)) return error.empty();
    current = nullptr;
  }
  if (current && current->kind == ScriptCommand::Kind::Drag) {
    ++dragStep;
    // Worked out from the start each time, so rounding does not add up. "drag 100 200 0 50 5"
    // presses at y 200 in one frame, then moves to 210, 220 and so on to 250 in the next five,
    // lifting on the last.
    const platform::Vector2 to =
        current->at + current->delta * (static_cast<float>(dragStep) / current->steps);
    input.PointerMoveTo(to);
    if (dragStep == current->steps) {
      input.PointerUpAt(to);
      current = nullptr;
    }
    return true;
  }
  if (current && current->kind == ScriptCommand::Kind::Camera) {
    WalkCamera(runtime);
    return true;
  }
  if (current && current->kind == ScriptCommand::Kind::Mouse) {
    // Begin has already sent the first share and set dragStep to 1, so "mouse 30 0 3" moves by 10
    // in each of three frames.
    input.MoveMouse(current->delta / static_cast<float>(current->steps));
    if (++dragStep == current->steps) current = nullptr;
    return true;
  }
  // Dumps take no frame of their own: they run together with what follows, up to a line that
  // does. A screenshot's frame is the next one drawn, so nothing after it goes into that frame.
  while (next < commands.size()) {
    const ScriptCommand& command = commands[next++];
    if (!Begin(command, runtime)) return false;
    // A line other than a dump ends the call even when it is done at once, so two taps on
    // successive lines fall in different frames.
    if (current || command.kind != ScriptCommand::Kind::Dump) return true;
  }
  // The run may go on after its script: the log is watched no longer.
  logged.reset();
  return false;
}

std::vector<std::pair<std::string, int>> ScriptPlayer::ScreenshotsNotReached() const {
  std::vector<std::pair<std::string, int>> files;
  for (std::size_t i = next; i < commands.size(); ++i) {
    if (commands[i].kind == ScriptCommand::Kind::Screenshot) {
      files.emplace_back(commands[i].objectName, commands[i].line);
    }
  }
  return files;
}

// Returns false only with error set. A command that needs more frames leaves current pointing into
// commands, which must therefore not change while the script plays.
bool ScriptPlayer::Begin(const ScriptCommand& command, platform::Runtime& runtime) {
  platform::Input& input = runtime.GetInput();
  switch (command.kind) {
    case ScriptCommand::Kind::Wait:
      current = &command;
      waitUntil = runtime.Time() + command.seconds;
      return true;
    case ScriptCommand::Kind::TapAt:
      input.PointerDownAt(command.at);
      input.PointerUpAt(command.at);
      return true;
    case ScriptCommand::Kind::TapObject: {
      platform::Object* target = runtime.FindObject(command.objectName);
      auto* rect = target ? target->GetComponent<platform::RectTransform>() : nullptr;
      // An object without a RectTransform has no place on the screen to tap, so it counts as not
      // found.
      if (rect == nullptr) {
        error = "script line " + std::to_string(command.line) + ": no active UI object named '" +
                command.objectName + "'";
        return false;
      }
      const auto corners = rect->WorldCorners();
      // Halfway between two opposite corners is the centre even of a turned rectangle: (100, 200)
      // and (300, 260) give (200, 230).
      const platform::Vector2 centre{(corners[0].x + corners[2].x) / 2,
                                     (corners[0].y + corners[2].y) / 2};
      input.PointerDownAt(centre);
      input.PointerUpAt(centre);
      return true;
    }
    case ScriptCommand::Kind::Drag:
      input.PointerDownAt(command.at);
      current = &command;
      dragStep = 0;
      return true;
    case ScriptCommand::Kind::Key:
      // Shift goes down before the key and up after it, so that the key's press and release both
      // fall while it is held.
      if (command.shift) input.PressKey(platform::KeyCode::Shift);
      input.PressKey(command.key);
      input.ReleaseKey(command.key);
      if (command.shift) input.ReleaseKey(platform::KeyCode::Shift);
      return true;
    case ScriptCommand::Kind::Mouse:
      input.MoveMouse(command.delta / static_cast<float>(command.steps));
      dragStep = 1;
      // With a single step the whole motion has just been sent, and nothing is left for later
      // frames.
      if (command.steps > 1) current = &command;
      return true;
    case ScriptCommand::Kind::HoldKey:
      input.PressKey(command.key);
      return true;
    case ScriptCommand::Kind::ReleaseKey:
      input.ReleaseKey(command.key);
      return true;
    case ScriptCommand::Kind::Dump:
      if (dump) dump();
      return true;
    case ScriptCommand::Kind::Screenshot:
      // Taken as this frame is drawn, with the effects of every line before it and none after.
      if (screenshot) screenshot(command.objectName);
      return true;
    case ScriptCommand::Kind::PlaneAdd:
      runtime.GetSystem<platform::ARSession>().AddPlane(
          {command.planeName, {command.position, {}}, command.size});
      return true;
    case ScriptCommand::Kind::PlaneRemove:
      if (!runtime.GetSystem<platform::ARSession>().RemovePlane(command.planeName)) {
        error = "script line " + std::to_string(command.line) + ": no plane named '" +
                command.planeName + "'";
        return false;
      }
      return true;
    case ScriptCommand::Kind::Camera: {
      current = &command;
      walkFrom = runtime.GetSystem<platform::ARSession>().CameraPosition();
      const float distance = (command.position - walkFrom).Length();
      // Rounded up so that no step is longer than CameraStepMetres: 0.95 m takes 10 steps of 0.095
      // m. At least 1, so that a line that only turns the camera still gets its step and
      // WalkCamera never divides by zero.
      walkSteps = std::max(1, static_cast<int>(std::ceil(distance / CameraStepMetres)));
      dragStep = 0;
      WalkCamera(runtime);
      return true;
    }
    case ScriptCommand::Kind::Await:
      current = &command;
      waitUntil = runtime.Time() + command.seconds;
      // The text may have been logged already, during earlier commands. AwaitOver reads current
      // and waitUntil, so both are set first.
      if (AwaitOver(runtime)) current = nullptr;
      return error.empty();
  }
  return true;
}

// Trigger volumes look where the camera is at each physics step; a jump of metres would pass
// a doorway unseen, so the camera goes at most this far between frames.
void ScriptPlayer::WalkCamera(platform::Runtime& runtime) {
  ++dragStep;
  const float part = static_cast<float>(dragStep) / static_cast<float>(walkSteps);
  // The last step takes the target itself, as the sum could miss it by a rounding error.
  const platform::Vector3 at =
      dragStep == walkSteps ? current->position : walkFrom + (current->position - walkFrom) * part;
  runtime.GetSystem<platform::ARSession>().SetCameraPose(at, current->yaw, current->pitch);
  if (dragStep == walkSteps) current = nullptr;
}

bool ScriptPlayer::AwaitOver(platform::Runtime& runtime) {
  // Looked for before the time is checked, so a line that arrives just as the time runs out still
  // counts. Clearing makes a second await for the same text need a new log line.
  if (logged->Contains(current->logText)) {
    logged->Clear();
    return true;
  }
  if (runtime.Time() + 1e-9 >= waitUntil) {
    error = "script line " + std::to_string(current->line) + ": no log line with '" +
            current->logText + "' within " + SecondsText(current->seconds) + " s";
  }
  return false;
}

}  // namespace touchline::app
