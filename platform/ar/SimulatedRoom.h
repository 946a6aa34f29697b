#pragma once

#include <optional>
#include <vector>

#include "platform/physics/RaycastHit.h"
#include "platform/runtime/Color.h"
#include "platform/runtime/Math.h"

namespace touchline::platform {

class Object;
class Runtime;

// The room the desktop's AR tracking pretends to see: a floor at y = 0 around the origin and a
// few boxes standing on it. Its level surfaces (the floor and the box tops) are what plane
// detection can find; everything in it is what feature points lie on.
struct SimulatedRoom {
  struct Box {
    Vector3 center;  // y is half the height: the box stands on the floor
    Vector3 size;
    Color color;
  };
  // A level rectangle: the floor (index 0) or the top of box index - 1.
  struct Surface {
    Vector3 center;
    Vector2 size;  // along x and z
  };
  struct Hit {
    int surface = -1;  // -1: a box's side
    Vector3 point;
    float distance = 0;
  };

  Vector2 floorSize{14, 14};
  // Walls round the floor's edge, this high, and a ceiling on them (0: neither); they hide what
  // lies behind them.
  float wallHeight = 3;
  std::vector<Box> boxes;

  // The floor and three boxes of different heights away from the middle of the room.
  static SimulatedRoom Default();

  std::vector<Surface> Surfaces() const;
  // The walls as thin boxes standing just outside the floor's edge, and the ceiling.
  std::vector<Box> Walls() const;
  // The nearest part of the room along the ray (a box's side hides what lies behind it).
  std::optional<Hit> Raycast(const Ray& ray, float maxDistance) const;
};

// The room's look, under `parent`: the floor with a grid, the boxes lit, all on layer 0.
Object& BuildRoomVisuals(Runtime& runtime, const SimulatedRoom& room, Object* parent = nullptr);

}  // namespace touchline::platform
