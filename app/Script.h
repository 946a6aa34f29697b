#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Input.h"
#include "platform/runtime/Math.h"

namespace touchline::platform {
class LogCapture;
class Runtime;
}  // namespace touchline::platform

namespace touchline::app {

// One line of a run script. Screen positions are pixels with the origin at the bottom left.
struct ScriptCommand {
  enum class Kind {
    Wait,
    TapAt,
    TapObject,
    Drag,
    Key,
    Mouse,
    HoldKey,
    ReleaseKey,
    Dump,
    Screenshot,
    PlaneAdd,
    PlaneRemove,
    Camera,
    Await
  };
  Kind kind = Kind::Wait;
  int line = 0;
  double seconds = 0;
  platform::Vector2 at;
  platform::Vector2 delta;
  int steps = 1;
  std::string objectName;  // the object to tap, or the screenshot's file
  std::string logText;     // await: what a log line must contain
  platform::KeyCode key = platform::KeyCode::Escape;
  bool shift = false;
  // plane add: the plane's name, centre and size; camera: the position, yaw and pitch.
  std::string planeName;
  platform::Vector3 position;
  platform::Vector2 size;
  float yaw = 0;
  float pitch = 0;
};

// Reads a script: one command per line (wait S, tap X Y, tap NAME, drag X Y DX DY [STEPS],
// key KEY, mouse DX DY [STEPS], hold KEY, release KEY, dump, screenshot FILE, await S TEXT,
// and for the AR tracking plane add NAME X Y Z WIDTH DEPTH, plane remove NAME, camera X Y Z YAW
// PITCH); blank lines and lines starting with # are skipped. Keys: escape, tab, shift+tab, return,
// space, left, right, up, down, w, a, s, d. A camera's pitch is positive looking down; a camera
// line turns at once and walks to its position a short way each frame, so that the doorway's
// trigger sees it pass.
std::optional<std::vector<ScriptCommand>> ParseScript(std::string_view text, std::string* error);

// Plays a script against a running runtime, one step before each frame.
class ScriptPlayer {
 public:
  // The farthest a camera line moves the camera in one frame: well under the depth of the
  // portal's doorway.
  static constexpr float CameraStepMetres = 0.1f;

  ScriptPlayer(std::vector<ScriptCommand> commands, std::function<void()> dump,
               std::function<void(const std::string& file)> screenshot = {});
  ~ScriptPlayer();
  ScriptPlayer(ScriptPlayer&&) noexcept;

  // Feeds this frame's input; false once the script is over.
  bool BeforeFrame(platform::Runtime& runtime);
  // Set when a command could not be carried out (it names the line).
  const std::string& Error() const { return error; }
  // The screenshot lines the run ended before: their files, each with its line.
  std::vector<std::pair<std::string, int>> ScreenshotsNotReached() const;

 private:
  bool Begin(const ScriptCommand& command, platform::Runtime& runtime);
  // One frame's step of the camera line under way.
  void WalkCamera(platform::Runtime& runtime);
  // Whether the await under way is over; false with the error set once its time has run out.
  bool AwaitOver(platform::Runtime& runtime);

  std::vector<ScriptCommand> commands;
  std::function<void()> dump;
  std::function<void(const std::string&)> screenshot;
  std::size_t next = 0;
  // The command under way, when it spans frames (a wait, a drag, a mouse motion or a camera
  // walk).
  const ScriptCommand* current = nullptr;
  double waitUntil = 0;
  int dragStep = 0;
  // A camera line walks from here in this many frames.
  platform::Vector3 walkFrom;
  int walkSteps = 0;
  std::string error;
  // The run's log lines since the script began or the last await ended, for a script with an
  // await. Made at the first frame: the player must not outlive the runtime that played it.
  std::unique_ptr<platform::LogCapture> logged;
};

}  // namespace touchline::app
