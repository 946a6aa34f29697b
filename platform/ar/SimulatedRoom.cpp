/*
 * Models the simulated room twice from the same data: as shapes for rays and as objects to look
 * at. Raycast tests the floor, the boxes and the walls in turn and keeps the nearest hit, whose
 * surface number indexes the list from Surfaces. BuildRoomVisuals makes meshes from the same boxes
 * and walls, so what is seen matches what is hit. The visuals are built once from the room passed
 * in and do not follow later changes to it.
 */
#include "platform/ar/SimulatedRoom.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"
#include "platform/render/Texture2D.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"

namespace touchline::platform {

namespace {

constexpr float WallThickness = 0.2f;
constexpr Color FloorColor{0.78f, 0.74f, 0.68f, 1};
constexpr Color WallColor{0.86f, 0.85f, 0.82f, 1};
constexpr Color CeilingColor{0.93f, 0.93f, 0.92f, 1};

// Where the ray enters the box, and whether through its top.
std::optional<std::pair<float, bool>> EnterBox(const Ray& ray, Vector3 center, Vector3 size) {
  // Each axis limits the ray to a stretch between two faces, and the box is hit where all three
  // stretches overlap. For a unit box at (0, 0.5, 2) and a ray from (0, 1.5, 0) along (0, -0.6,
  // 0.8), y gives 0.83 to 2.5 and z gives 1.875 to 3.125. It enters at 1.875 along z, so through a
  // side.
  const Vector3 half = size / 2;
  const float origin[3] = {ray.Origin.x - center.x, ray.Origin.y - center.y,
                           ray.Origin.z - center.z};
  const float direction[3] = {ray.Direction.x, ray.Direction.y, ray.Direction.z};
  const float extent[3] = {half.x, half.y, half.z};
  float enter = -Unbounded, leave = Unbounded;
  int enterAxis = -1;
  for (int axis = 0; axis < 3; ++axis) {
    // A ray parallel to these faces never crosses them: it misses if it starts outside them,
    // otherwise this axis sets no limit. This also avoids dividing by almost zero.
    if (std::fabs(direction[axis]) < 1e-9f) {
      if (std::fabs(origin[axis]) > extent[axis]) return std::nullopt;
      continue;
    }
    float t0 = (-extent[axis] - origin[axis]) / direction[axis];
    float t1 = (extent[axis] - origin[axis]) / direction[axis];
    // Moving in the negative direction meets the far face first, so the two are put in order.
    if (t0 > t1) std::swap(t0, t1);
    // The last face pair to be entered decides the side. On an exact tie the earlier axis stays.
    if (t0 > enter) {
      enter = t0;
      enterAxis = axis;
    }
    leave = std::min(leave, t1);
  }
  // A negative entry means the box is behind the ray or the ray starts inside it; both count as a
  // miss.
  if (enter > leave || enter < 0) return std::nullopt;
  // Through the top: entering along y while moving down.
  return std::pair{enter, enterAxis == 1 && direction[1] < 0};
}

std::shared_ptr<Texture2D> GridTexture() {
  constexpr int Size = 64;
  auto texture = std::make_shared<Texture2D>(Size, Size);
  texture->name = "room-grid";
  texture->wrapMode = TextureWrapMode::Repeat;
  for (int y = 0; y < Size; ++y) {
    for (int x = 0; x < Size; ++x) {
      const bool line = x < 2 || y < 2;
      const std::uint8_t v = line ? 150 : 235;
      texture->SetPixel(x, y, {v, v, v, 255});
    }
  }
  return texture;
}

std::shared_ptr<Material> Solid(std::string name, Color color) {
  auto material = std::make_shared<Material>(std::string(ShaderName::Lit));
  material->name = std::move(name);
  material->SetColor(color);
  return material;
}

}  // namespace

SimulatedRoom SimulatedRoom::Default() {
  SimulatedRoom room;
  // Each centre's y is half the box's height, which stands it on the floor; a new box must keep to
  // that.
  room.boxes = {
      {{2.6f, 0.35f, 3.2f}, {0.9f, 0.7f, 0.9f}, {0.80f, 0.45f, 0.25f, 1}},
      {{-3.2f, 0.5f, 1.6f}, {1.2f, 1.0f, 0.8f}, {0.30f, 0.45f, 0.70f, 1}},
      {{1.4f, 0.25f, -3.6f}, {1.6f, 0.5f, 0.6f}, {0.35f, 0.60f, 0.40f, 1}},
  };
  return room;
}

std::vector<SimulatedRoom::Surface> SimulatedRoom::Surfaces() const {
  // The floor must come first and the boxes in their own order, because Raycast numbers its hits
  // as 0 and box index + 1.
  std::vector<Surface> surfaces{{{0, 0, 0}, floorSize}};
  for (const Box& box : boxes) {
    surfaces.push_back(
        {{box.center.x, box.center.y + box.size.y / 2, box.center.z}, {box.size.x, box.size.z}});
  }
  return surfaces;
}

std::vector<SimulatedRoom::Box> SimulatedRoom::Walls() const {
  if (wallHeight <= 0) return {};
  const Vector2 half = floorSize / 2;
  const float y = wallHeight / 2;
  // Each wall a little darker than the last, so the corners show without lighting.
  const auto shade = [](float k) {
    return Color{WallColor.r * k, WallColor.g * k, WallColor.b * k, 1};
  };
  // Half a thickness outward puts the inner faces exactly on the floor's edge: on a 14 metre floor
  // the wall's centre is at 7.1 and its face at 7. The ceiling's underside lies at wallHeight in
  // the same way.
  return {
      {{0, y, half.y + WallThickness / 2}, {floorSize.x, wallHeight, WallThickness}, shade(1)},
      {{0, y, -half.y - WallThickness / 2}, {floorSize.x, wallHeight, WallThickness}, shade(0.9f)},
      {{half.x + WallThickness / 2, y, 0}, {WallThickness, wallHeight, floorSize.y}, shade(0.95f)},
      {{-half.x - WallThickness / 2, y, 0}, {WallThickness, wallHeight, floorSize.y}, shade(0.85f)},
      {{0, wallHeight + WallThickness / 2, 0},
       {floorSize.x, WallThickness, floorSize.y},
       CeilingColor},
  };
}

std::optional<SimulatedRoom::Hit> SimulatedRoom::Raycast(const Ray& ray, float maxDistance) const {
  const float length = ray.Direction.Length();
  // A ray without direction hits nothing; this also guards the division below.
  if (length == 0) return std::nullopt;
  const Ray unit{ray.Origin, ray.Direction / length};
  std::optional<Hit> best;
  const auto consider = [&](Hit hit) {
    // A strict comparison keeps the earlier candidate on a tie, so the floor wins over a box met
    // at the same distance.
    if (hit.distance <= maxDistance && (!best || hit.distance < best->distance)) best = hit;
  };
  // The floor is hit only from above. From a height of 1.5 along (0, -0.6, 0.8), t is 2.5 and the
  // point is (0, 0, 2).
  if (unit.Direction.y < 0 && unit.Origin.y > 0) {
    const float t = -unit.Origin.y / unit.Direction.y;
    const Vector3 p = unit.Origin + unit.Direction * t;
    if (std::fabs(p.x) <= floorSize.x / 2 && std::fabs(p.z) <= floorSize.y / 2) {
      consider({0, p, t});
    }
  }
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    if (auto entered = EnterBox(unit, boxes[i].center, boxes[i].size)) {
      // Only the top is a surface that can be found; a side still competes on distance, so it
      // hides what is behind it.
      consider({entered->second ? static_cast<int>(i) + 1 : -1,
                unit.Origin + unit.Direction * entered->first, entered->first});
    }
  }
  for (const Box& wall : Walls()) {
    if (auto entered = EnterBox(unit, wall.center, wall.size)) {
      consider({-1, unit.Origin + unit.Direction * entered->first, entered->first});
    }
  }
  return best;
}

Object& BuildRoomVisuals(Runtime& runtime, const SimulatedRoom& room, Object* parent) {
  Object& root = runtime.CreateObject("SimulatedRoom", parent);
  Object& floor = runtime.CreateObject("Floor", &root);
  // This mesh belongs to this floor alone because its texture coordinates are rewritten: a
  // coordinate of 1 becomes 14 on a 14 metre floor, which relies on the grid texture's Repeat
  // wrapping.
  auto floorMesh = std::make_shared<Mesh>(MeshShapes::Plane(room.floorSize.x, room.floorSize.y));
  // One grid cell per metre.
  for (Vector2& uv : floorMesh->Uv) uv = {uv.x * room.floorSize.x, uv.y * room.floorSize.y};
  auto& floorRenderer = floor.AddComponent<MeshRenderer>();
  floorRenderer.SetMesh(std::move(floorMesh));
  auto floorMaterial = Solid("Floor", FloorColor);
  floorMaterial->SetShader(std::string(ShaderName::Unlit));
  floorMaterial->SetTexture(MaterialProperty::MainTex, GridTexture());
  floorRenderer.SetSharedMaterial(std::move(floorMaterial));

  int index = 0;
  for (const SimulatedRoom::Box& box : room.boxes) {
    // Numbering from 1 matches the surface index of the box's top.
    Object& object = runtime.CreateObject("Box" + std::to_string(++index), &root);
    object.GetTransform().SetLocalPosition(box.center);
    auto& renderer = object.AddComponent<MeshRenderer>();
    renderer.SetMesh(std::make_shared<Mesh>(MeshShapes::Box(box.size)));
    renderer.SetSharedMaterial(Solid(object.Name(), box.color));
  }
  int wallIndex = 0;
  for (const SimulatedRoom::Box& wall : room.Walls()) {
    Object& object = runtime.CreateObject("Wall" + std::to_string(++wallIndex), &root);
    object.GetTransform().SetLocalPosition(wall.center);
    auto& renderer = object.AddComponent<MeshRenderer>();
    renderer.SetMesh(std::make_shared<Mesh>(MeshShapes::Box(wall.size)));
    auto material = Solid(object.Name(), wall.color);
    // Unlit, so the slightly different shades set in Walls are what tells the walls apart.
    material->SetShader(std::string(ShaderName::Unlit));
    renderer.SetSharedMaterial(std::move(material));
  }
  return root;
}

}  // namespace touchline::platform
