#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/ar/SimulatedRoom.h"
#include "platform/ar/Trackable.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/RuntimeSystem.h"

namespace touchline::platform {

class Runtime;

// The run's AR tracking: where the device (the AR camera) is, and which level surfaces it has
// found. On the desktop it tracks a simulated room: a surface counts as found once the camera
// has looked at it for about a second while plane detection runs, and grows as more of it is
// looked at. Tests and scripts add, change and remove planes directly and move the camera.
// Detection only reports while it runs: what changes meanwhile is reported once it runs again.
class ARSession final : public RuntimeSystem {
 public:
  struct Changes {
    std::vector<std::string> added, updated, removed;
    bool Empty() const { return added.empty() && updated.empty() && removed.empty(); }
  };

  // Looking at a surface this long finds it; it is found only this far away.
  static constexpr double SecondsToDetect = 1.0;
  static constexpr float DetectionRange = 8;
  // The eye height the device starts at.
  static constexpr float StandingHeight = 1.5f;

  explicit ARSession(Runtime& runtime);

  // The device's pose: a position, a heading (yaw, degrees clockwise from +z seen from above)
  // and a tilt (pitch, degrees, positive looking down).
  Vector3 CameraPosition() const { return cameraPosition; }
  float CameraYaw() const { return yaw; }
  float CameraPitch() const { return pitch; }
  Quaternion CameraRotation() const;
  void SetCameraPose(Vector3 position, float yawDegrees, float pitchDegrees);
  // After every change of the camera's pose.
  Event<> CameraMoved;

  void SetRoom(SimulatedRoom value) { room = std::move(value); }
  const std::optional<SimulatedRoom>& Room() const { return room; }

  void SetDetecting(bool on) { detecting = on; }
  bool Detecting() const { return detecting; }

  // The planes as they are, whether reported yet or not.
  void AddPlane(TrackedPlane plane);
  // False when no plane has that id.
  bool UpdatePlane(const TrackedPlane& plane);
  bool RemovePlane(const std::string& trackableId);
  const std::map<std::string, TrackedPlane>& Planes() const { return planes; }

  // While detecting: looks for surfaces for `seconds` of gaze, then reports what changed since
  // the last report (none while detection is off).
  Changes Track(double seconds);
  // The planes as last reported, which is what raycasts hit.
  const std::map<std::string, TrackedPlane>& Reported() const { return reported; }
  const TrackedPlane* FindReported(const std::string& trackableId) const;

 private:
  void Gaze(double seconds);

  Vector3 cameraPosition{0, StandingHeight, 0};
  float yaw = 0;
  float pitch = 0;
  std::optional<SimulatedRoom> room;
  bool detecting = false;
  std::map<std::string, TrackedPlane> planes;
  std::map<std::string, TrackedPlane> reported;
  std::map<int, double> gazeSeconds;
};

}  // namespace touchline::platform
