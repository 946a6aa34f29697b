#include "module/soccer/scene/SoccerField.h"

#include <memory>
#include <string>

#include "module/common/Look.h"
#include "module/soccer/CamLook.h"
#include "module/soccer/GoalKeeperMove.h"
#include "platform/physics/Mesh.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"
#include "platform/runtime/Runtime.h"

namespace touchline::scenes {

using platform::Object;
using platform::Runtime;
using platform::Vector3;

namespace {

// The pitch: the goal line runs along x at GoalDistance in front of the camera's spot.
constexpr float GoalDistance = 11;
constexpr float GoalWidth = 7.32f;
constexpr float GoalHeight = 2.44f;
// Far enough for the gloves to stay inside the posts as the camera sees them.
constexpr float KeeperReach = 2.6f;
// The penalty spot, at eye height.
constexpr Vector3 CameraSpot{0, 1.25f, 0};

// Solid shapes in one colour each. Shapes of a colour share its material, so a later change to
// one (the keeper's kit, say) goes through its renderer's GetMaterial() and stays with it.
std::shared_ptr<platform::Material> Lit(platform::Color colour) {
  auto material = std::make_shared<platform::Material>();
  material->SetColor(colour);
  return material;
}

// The goal's net: faint, seen from both sides, hiding nothing behind it.
std::shared_ptr<platform::Material> Net() {
  auto material = std::make_shared<platform::Material>(std::string(platform::ShaderName::Unlit));
  material->SetColor({1, 1, 1, 0.16f});
  material->SetRenderQueue(platform::RenderQueue::Transparent);
  material->SetInt(platform::MaterialProperty::CullMode, 0);
  material->SetInt(platform::MaterialProperty::ZWrite, 0);
  return material;
}

std::shared_ptr<const platform::Mesh> Shape(platform::Mesh mesh) {
  return std::make_shared<const platform::Mesh>(std::move(mesh));
}

Object& Solid(Object& parent, std::string name, std::shared_ptr<const platform::Mesh> mesh,
              std::shared_ptr<platform::Material> material, Vector3 position, Vector3 turn = {}) {
  Object& object = parent.GetRuntime().CreateObject(std::move(name), &parent);
  object.GetTransform().SetLocalPosition(position);
  object.GetTransform().SetLocalEulerAngles(turn);
  auto& renderer = object.AddComponent<platform::MeshRenderer>();
  renderer.SetMesh(std::move(mesh));
  renderer.SetSharedMaterial(std::move(material));
  return object;
}

void BuildPitch(Runtime& runtime) {
  namespace shapes = platform::MeshShapes;
  Object& pitch = runtime.CreateObject("Pitch");
  // Mown stripes across the pitch, then the markings just above the grass.
  const auto stripe = Shape(shapes::Plane(60, 4));
  const auto light = Lit(Look::Hex(0x2F8F3A));
  const auto dark = Lit(Look::Hex(0x287A32));
  // Grass to the horizon wherever the camera looks, just under the mown part.
  Solid(pitch, "Grass", Shape(shapes::Plane(400, 400)), dark, {0, -0.01f, 0});
  for (int i = 0; i < 12; ++i) {
    const float z = GoalDistance + 6 - 4.0f * static_cast<float>(i) - 2;
    Solid(pitch, "Stripe", stripe, i % 2 == 0 ? light : dark, {0, 0, z});
  }
  const auto chalk = Lit(Look::White);
  constexpr float Line = 0.12f;
  constexpr float SixYards = 5.5f;
  constexpr float SixYardHalfWidth = GoalWidth / 2 + 5.5f;
  const auto across = Shape(shapes::Box({2 * SixYardHalfWidth + 12, 0.02f, Line}));
  const auto box = Shape(shapes::Box({2 * SixYardHalfWidth, 0.02f, Line}));
  const auto side = Shape(shapes::Box({Line, 0.02f, SixYards}));
  Solid(pitch, "GoalLineMark", across, chalk, {0, 0.01f, GoalDistance});
  Solid(pitch, "SixYardLine", box, chalk, {0, 0.01f, GoalDistance - SixYards});
  for (float x : {-SixYardHalfWidth, SixYardHalfWidth}) {
    Solid(pitch, "SixYardSide", side, chalk, {x, 0.01f, GoalDistance - SixYards / 2});
  }
}

Object& BuildGoal(Runtime& runtime) {
  namespace shapes = platform::MeshShapes;
  constexpr float Radius = 0.06f;
  constexpr float Depth = 1.6f;
  Object& goal = runtime.CreateObject("Goal");
  goal.GetTransform().SetLocalPosition({0, 0, GoalDistance});
  const auto white = Lit(Look::Hex(0xF4F6F8));
  const auto post = Shape(shapes::Cylinder(Radius, GoalHeight + Radius, 16));
  const float postX = GoalWidth / 2 + Radius;
  Solid(goal, "LeftPost", post, white, {-postX, (GoalHeight + Radius) / 2, 0});
  Solid(goal, "RightPost", post, white, {postX, (GoalHeight + Radius) / 2, 0});
  Solid(goal, "Crossbar", Shape(shapes::Cylinder(Radius, 2 * postX + 2 * Radius, 16)), white,
        {0, GoalHeight + Radius, 0}, {0, 0, 90});
  // The net: a faint back, roof and sides.
  const auto net = Net();
  Solid(goal, "NetBack", Shape(shapes::Plane(GoalWidth, GoalHeight)), net,
        {0, GoalHeight / 2, Depth}, {-90, 0, 0});
  Solid(goal, "NetRoof", Shape(shapes::Plane(GoalWidth, Depth)), net, {0, GoalHeight, Depth / 2});
  const auto netSide = Shape(shapes::Plane(GoalHeight, Depth));
  for (float x : {-GoalWidth / 2, GoalWidth / 2}) {
    Solid(goal, "NetSide", netSide, net, {x, GoalHeight / 2, Depth / 2}, {0, 0, 90});
  }
  return goal;
}

// A keeper of simple shapes, feet at the origin, facing the camera, arms up and out.
void BuildKeeperFigure(Object& figure) {
  namespace shapes = platform::MeshShapes;
  const auto kit = Lit(Look::Gold);
  const auto shorts = Lit(Look::Navy);
  const auto skin = Lit(Look::Hex(0xD9A77E));
  const auto gloves = Lit(Look::White);
  const auto leg = Shape(shapes::Box({0.17f, 0.86f, 0.2f}));
  for (float x : {-0.13f, 0.13f}) Solid(figure, "Leg", leg, shorts, {x, 0.43f, 0});
  Solid(figure, "Body", Shape(shapes::Box({0.58f, 0.72f, 0.28f})), kit, {0, 1.2f, 0});
  Solid(figure, "Head",
        Shape(platform::Mesh::UvSphere(0.14f, 24, 16, platform::Mesh::Facing::Outward)), skin,
        {0, 1.72f, 0});
  const auto arm = Shape(shapes::Box({0.14f, 0.62f, 0.14f}));
  const auto glove = Shape(shapes::Box({0.18f, 0.18f, 0.12f}));
  for (float side : {-1.0f, 1.0f}) {
    Solid(figure, "Arm", arm, kit, {side * 0.45f, 1.55f, 0}, {0, 0, -side * 35});
    Solid(figure, "Glove", glove, gloves, {side * 0.66f, 1.86f, 0}, {0, 0, -side * 35});
  }
}

GoalKeeperMove& BuildKeeper(Runtime& runtime, Object& goal) {
  // The keeper moves along its local z; the goal line turns that onto the goal's width.
  Object& line = runtime.CreateObject("GoalLine", &goal);
  line.GetTransform().SetLocalPosition({0, 0, -0.6f});
  line.GetTransform().SetLocalEulerAngles({0, 90, 0});
  Object& keeper = runtime.CreateObject("GoalKeeper", &line);
  auto& move = keeper.AddComponent<GoalKeeperMove>();
  move.minLeft = -KeeperReach;
  move.maxRight = KeeperReach;
  // The figure turns back to face the camera.
  Object& figure = runtime.CreateObject("Figure", &keeper);
  figure.GetTransform().SetLocalEulerAngles({0, -90, 0});
  BuildKeeperFigure(figure);
  return move;
}

platform::Camera& BuildCamera(Runtime& runtime) {
  Object& object = runtime.CreateObject("Main Camera");
  object.SetTag(std::string(platform::Camera::MainCameraTag));
  object.GetTransform().SetLocalPosition(CameraSpot);
  auto& camera = object.AddComponent<platform::Camera>();
  camera.fieldOfView = 32;
  camera.nearClipPlane = 0.1f;
  camera.farClipPlane = 400;
  camera.backgroundColor = Look::Navy;
  auto& look = object.AddComponent<CamLook>();
  look.sensitivity = 0.05f;
  look.Smoothing = 3;

  Object& sun = runtime.CreateObject("Sun");
  sun.GetTransform().SetLocalEulerAngles({55, -35, 0});
  sun.AddComponent<platform::Light>();
  return camera;
}

}  // namespace

SoccerField BuildSoccerField(Runtime& runtime) {
  BuildPitch(runtime);
  Object& goal = BuildGoal(runtime);
  GoalKeeperMove& keeper = BuildKeeper(runtime, goal);
  return {BuildCamera(runtime), keeper};
}

}  // namespace touchline::scenes
