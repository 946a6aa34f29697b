/*
 * Builds the portal's 3D world in a fixed order and hands back plain pointers to its parts. The
 * PortalController is created first because the later steps write what they make into it; tracking
 * follows, since the dome's hotspots need its camera. The door plane writes a stencil value, and
 * the dome and hotspot panels are set up with that same value. Render queues draw the door plane
 * first, then the dome, the stone frame and the fire. Both portals end up inactive, while the dome
 * stays active and merely transparent.
 */
#include "module/portal/scene/PortalWorld.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "module/portal/HotspotController.h"
#include "module/portal/PortalCameraController.h"
#include "module/portal/PortalController.h"
#include "module/portal/Skydome.h"
#include "module/portal/scene/HotspotPanel.h"
#include "platform/ar/ARCameraController.h"
#include "platform/ar/ARPlaneManager.h"
#include "platform/ar/ARRaycastManager.h"
#include "platform/ar/ARSession.h"
#include "platform/media/VideoPlayer.h"
#include "platform/physics/BoxTriggerVolume.h"
#include "platform/physics/Mesh.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"
#include "platform/render/Texture2D.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"

namespace touchline::scenes {

using platform::Material;
using platform::Mesh;
using platform::MeshRenderer;
using platform::Object;
using platform::Vector3;
namespace property = platform::MaterialProperty;

namespace {

using PortalShape::CentreHeight;
using PortalShape::HalfHeight;
using PortalShape::HalfWidth;
// HexCorner adds this to both half extents, so the frame is 0.22 wide at the top and bottom
// corners but about 0.19 (0.22 * cos 30) across at its upright sides.
constexpr float FrameWidth = 0.22f;
constexpr float FrameDepth = 0.25f;
// How far in front of the camera the portal opens: a phone's narrow view across sees it whole.
constexpr float PortalDistance = 3.5f;
// The door plane writes this value, and the dome and hotspot panels take it as their reference, so
// all of them must use the same one.
constexpr int DoorStencil = 1;

// Corner `i` of the opening's hexagon (standing on a corner), grown by `grow` all round.
Vector3 HexCorner(int i, float grow, float z) {
  // Corner 0 is at 90 degrees, the top, and the others follow every 60 degrees towards -x. The
  // modulo lets callers ask for corner i + 1 at i = 5 and get corner 0 again. Corner 1 lies at 150
  // degrees: x = 0.7 * -0.866 = -0.606 and y = 1.05 * 0.5 = 0.525, so the upright sides stand a
  // little inside HalfWidth.
  const float angle = std::numbers::pi_v<float> * (0.5f + static_cast<float>(i % 6) / 3);
  return {(HalfWidth + grow) * std::cos(angle), (HalfHeight + grow) * std::sin(angle), z};
}

// The opening itself, facing -z (towards the user).
Mesh HexOpening() {
  // Vertex 0 is the centre and vertices 1 to 6 are the corners, joined as a fan of six triangles.
  Mesh mesh;
  mesh.Vertices.push_back({0, 0, 0});
  mesh.Uv.push_back({0.5f, 0.5f});
  for (int i = 0; i < 6; ++i) {
    const Vector3 p = HexCorner(i, 0, 0);
    mesh.Vertices.push_back(p);
    // Maps the 1.4 by 2.1 extent to 0..1: the top corner gets (0.5, 1) and corner 1 gets about
    // (0.067, 0.75).
    mesh.Uv.push_back({0.5f + p.x / (2 * HalfWidth), 0.5f + p.y / (2 * HalfHeight)});
  }
  for (std::uint32_t i = 0; i < 6; ++i) {
    // Naming the next corner before the current one makes each triangle clockwise as seen from -z:
    // i = 0 gives 0, 2, 1 and i = 5 wraps to 0, 1, 6. Swapping them would turn the opening away
    // from the user.
    mesh.Triangles.insert(mesh.Triangles.end(), {0, 1 + (i + 1) % 6, 1 + i});
  }
  return mesh;
}

// A solid frame round the opening, `width` wide and `depth` deep, its faces outward.
Mesh HexFrame(float width, float depth) {
  Mesh mesh;
  const auto corner = [width](int i, bool outer, float z) {
    return HexCorner(i, outer ? width : 0, z);
  };
  // Adds one face from corners given clockwise as seen from outside. Each face has four vertices
  // of its own, so faces meeting at an edge share none and each shows the whole texture once. The
  // first index has to be read before the insert changes the size.
  const auto quad = [&mesh](Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
    const auto first = static_cast<std::uint32_t>(mesh.Vertices.size());
    mesh.Vertices.insert(mesh.Vertices.end(), {a, b, c, d});
    mesh.Uv.insert(mesh.Uv.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    mesh.Triangles.insert(mesh.Triangles.end(),
                          {first, first + 1, first + 2, first, first + 2, first + 3});
  };
  const float front = -depth / 2, back = depth / 2;
  for (int i = 0; i < 6; ++i) {
    // Front (towards -z), back, the outer rim and the inner rim of one side.
    quad(corner(i, false, front), corner(i + 1, false, front), corner(i + 1, true, front),
         corner(i, true, front));
    quad(corner(i, true, back), corner(i + 1, true, back), corner(i + 1, false, back),
         corner(i, false, back));
    quad(corner(i, true, front), corner(i + 1, true, front), corner(i + 1, true, back),
         corner(i, true, back));
    quad(corner(i, false, back), corner(i + 1, false, back), corner(i + 1, false, front),
         corner(i, false, front));
  }
  return mesh;
}

std::shared_ptr<Material> MakeMaterial(std::string name, std::string_view shader) {
  auto material = std::make_shared<Material>(std::string(shader));
  material->name = std::move(name);
  return material;
}

// Takes the mesh by value: a temporary is moved in, while a caller that passes an existing mesh,
// as the door plane does, keeps its own.
MeshRenderer& AddRenderer(Object& object, Mesh mesh, std::shared_ptr<Material> material) {
  auto& renderer = object.AddComponent<MeshRenderer>();
  renderer.SetMesh(std::make_shared<const Mesh>(std::move(mesh)));
  renderer.SetSharedMaterial(std::move(material));
  return renderer;
}

// Weathered stone blocks, light and dark greys.
std::shared_ptr<platform::Texture2D> StoneTexture() {
  auto texture = std::make_shared<platform::Texture2D>(64, 64);
  texture->name = "portal-stone";
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      // The factor 3 shifts the pattern from row to row, so blocks that touch side by side or one
      // above the other differ in shade. At (20, 35) the block is (1 + 2 * 3) % 5 = 2 and the grey
      // is 120 + 28 + 0 = 148.
      const int block = (x / 16 + (y / 16) * 3) % 5;
      const bool joint = x % 16 == 0 || y % 16 == 0;
      // Greys run from 70 in the joints to at most 120 + 56 + 6 = 182, so the lowest channel is 70
      // - 14 = 56 and no cast wraps.
      const auto grey = static_cast<std::uint8_t>(joint ? 70 : 120 + block * 14 + (x * y) % 7);
      texture->SetPixel(
          x, y,
          {grey, static_cast<std::uint8_t>(grey - 6), static_cast<std::uint8_t>(grey - 14), 255});
    }
  }
  return texture;
}

// The door's grain as normals: ridges running up the boards, and bevelled panel edges.
std::shared_ptr<platform::Texture2D> DoorNormals() {
  constexpr int Width = 128, Height = 256;
  auto texture = std::make_shared<platform::Texture2D>(Width, Height);
  texture->name = "portal-door-normals";
  for (int y = 0; y < Height; ++y) {
    for (int x = 0; x < Width; ++x) {
      // One ridge spans about 7 pixels (2 pi / 0.9) and tilts the normal sideways by at most 0.25.
      float nx = 0.25f * std::sin(static_cast<float>(x) * 0.9f);
      float ny = 0;
      // Panels are 64 by 85 pixels, two across and three up, with the single row y = 255 left
      // over. Normals in the four pixels along each panel edge lean away from the panel's middle.
      const int px = x % 64, py = y % 85;
      if (px < 4) nx -= 0.5f;
      if (px > 59) nx += 0.5f;
      if (py < 4) ny -= 0.5f;
      if (py > 80) ny += 0.5f;
      // Completes the vector to unit length. The steepest tilts here, 0.75 and 0.5, still leave
      // 0.1875 under the root; the 0.1 floor keeps it positive if the tilts are ever raised.
      const float nz = std::sqrt(std::max(0.1f, 1 - nx * nx - ny * ny));
      const auto channel = [](float n) {
        // Packs -1..1 into a byte: 0 becomes 128 and -0.75 becomes 32.
        return static_cast<std::uint8_t>(std::lround((n * 0.5f + 0.5f) * 255));
      };
      texture->SetPixel(x, y, {channel(nx), channel(ny), channel(nz), 255});
    }
  }
  return texture;
}

// Varnished wood (smooth, not metal), with the brass handle a smooth metal.
std::shared_ptr<platform::Texture2D> DoorMetalGloss() {
  constexpr int Width = 128, Height = 256;
  auto texture = std::make_shared<platform::Texture2D>(Width, Height);
  texture->name = "portal-door-metal-gloss";
  for (int y = 0; y < Height; ++y) {
    for (int x = 0; x < Width; ++x) {
      // The handle is a disc of radius 6 in the right-hand column and middle row of panels. This
      // texture has the same size as DoorNormals, so a pixel means the same spot on the door in
      // both.
      const bool handle = std::hypot(x - 105.0f, y - 135.0f) < 6;
      texture->SetPixel(
          x, y, handle ? platform::Color32{255, 0, 0, 230} : platform::Color32{0, 0, 0, 110});
    }
  }
  return texture;
}

// The tracked room, its camera and the plane search.
void BuildTracking(platform::Runtime& runtime, Object& origin, PortalWorld& world) {
  platform::ARSession& session = runtime.GetSystem<platform::ARSession>();
  // The room must be set before its visuals are built, because they are made from session.Room().
  session.SetRoom(platform::SimulatedRoom::Default());
  Object& room = platform::BuildRoomVisuals(runtime, *session.Room(), &origin);
  room.SetLayer(PortalLayers::Room);
  // The parts need the layer as well as their parent, since each camera's mask goes by the layer
  // of the object drawn.
  for (Object* part : room.Children()) part->SetLayer(PortalLayers::Room);

  auto& planes = origin.AddComponent<platform::ARPlaneManager>();
  auto& raycaster = origin.AddComponent<platform::ARRaycastManager>();

  Object& eye = runtime.CreateObject("ARCamera", &origin);
  eye.SetTag(std::string(platform::Camera::MainCameraTag));
  auto& camera = eye.AddComponent<platform::Camera>();
  camera.nearClipPlane = 0.05f;
  // Clearing depth alone keeps the picture RoomCamera has already drawn. The mask below leaves the
  // room out; otherwise it would be drawn again and could cover virtual objects that lie beyond
  // its walls.
  camera.clearFlags = platform::CameraClearFlags::Depth;
  camera.cullingMask = platform::AllLayers & ~(1u << PortalLayers::Room);
  eye.AddComponent<platform::ARCameraController>();
  // The camera counts as a small body for the doorway's trigger.
  eye.AddComponent<platform::SphereCollider>().SetRadius(0.05f);
  raycaster.arCamera = &camera;

  // What the camera's own picture would be: the room, behind everything virtual.
  Object& feed = runtime.CreateObject("RoomCamera", &eye);
  auto& background = feed.AddComponent<platform::Camera>();
  // The lower depth makes this camera draw before ARCamera. Being a child of the eye, it follows
  // the tracked pose without a controller of its own.
  background.depth = -1;
  background.nearClipPlane = camera.nearClipPlane;
  background.backgroundColor = {0.62f, 0.64f, 0.66f, 1};
  background.cullingMask = 1u << PortalLayers::Room;

  Object& sun = runtime.CreateObject("Light", &origin);
  sun.GetTransform().SetRotation(platform::Quaternion::Euler(50, 30, 0));
  sun.AddComponent<platform::Light>();

  world.arCamera = &eye;
  world.camera = &camera;
  world.controller->arPlaneManager = &planes;
  world.controller->arRaycaster = &raycaster;
  world.controller->ARCamera = &eye;
  // A child of the eye, so the spot 3.5 ahead moves and turns with the camera until the controller
  // reads it.
  Object& mark = runtime.CreateObject("PortalPosition", &eye);
  mark.GetTransform().SetLocalPosition({0, 0, PortalDistance});
  world.controller->portalPosition = &mark;
}

// The portal placed in front of the user: everything but the dome turns to face them.
void BuildPlanelessPortal(platform::Runtime& runtime, Object& root, PortalWorld& world) {
  Object& hex = runtime.CreateObject("HexParent", &root);
  // The root's origin is floor level. The opening's lowest corner is then 1.1 - 1.05 = 0.05 above
  // the floor, and the frame's lowest corner dips 0.17 below it.
  hex.GetTransform().SetLocalPosition({0, CentreHeight, 0});

  Object& fire = runtime.CreateObject("PortalFire", &hex);
  auto fireMaterial = MakeMaterial("PortalFire", platform::ShaderName::Unlit);
  fireMaterial->SetRenderQueue(platform::RenderQueue::Transparent + 10);
  // Flames brighten what is behind them (a screen blend); the video's black leaves it as it is.
  fireMaterial->SetInt(property::SrcBlend, 1);
  fireMaterial->SetInt(property::DstBlend, 6);
  fireMaterial->SetColor({0.9f, 0.9f, 0.9f, 1});
  fireMaterial->SetInt(property::ZWrite, 0);
  fireMaterial->SetInt(property::CullMode, 0);
  // The video's round ring of flames, drawn out to the opening's shape.
  fire.GetTransform().SetLocalScale({HalfWidth / HalfHeight, 1, 1});
  // The ring runs from 0.945 to 1.65 upwards; scaled by 0.667 across, it runs from 0.63 to 1.1.
  // Its inner edge so lies just outside the upright sides at 0.606.
  MeshRenderer& fireRenderer =
      AddRenderer(fire, platform::MeshShapes::Ring(HalfHeight * 0.9f, PortalShape::FireReach, 96),
                  std::move(fireMaterial));
  fireRenderer.SetEnabled(false);
  auto& video = fire.AddComponent<platform::VideoPlayer>();
  video.renderMode = platform::VideoRenderMode::MaterialOverride;

  Object& stone = runtime.CreateObject("PortalStone", &hex);
  auto stoneMaterial = MakeMaterial("PortalStone", platform::ShaderName::Lit);
  // Alpha 0 hides the frame at first, and the transparent queue lets it be faded in. The plane
  // portal's stone has neither setting.
  stoneMaterial->SetColor({1, 1, 1, 0});
  stoneMaterial->SetTexture(property::MainTex, StoneTexture());
  stoneMaterial->SetRenderQueue(platform::RenderQueue::Transparent);
  AddRenderer(stone, HexFrame(FrameWidth, FrameDepth), std::move(stoneMaterial)).GetMaterial();

  // The door plane: invisible, it marks where the opening covers the screen, and it is where a
  // touch from outside reaches the dome.
  Object& plane = runtime.CreateObject("PortalPlane", &hex);
  plane.SetTag(ARPortalSubmodule::PortalCameraController::PortalPlaneTag);
  plane.SetLayer(PortalLayers::Door);
  auto planeMaterial = MakeMaterial("PortalPlane", platform::ShaderName::Unlit);
  // Drawn ahead of ordinary geometry, so the stencil is marked before the dome and panels need it.
  // With colour and depth writes off, the plane hides nothing behind it.
  planeMaterial->SetRenderQueue(platform::RenderQueue::Geometry - 10);
  planeMaterial->SetInt(property::ColorMask, 0);
  planeMaterial->SetInt(property::ZWrite, 0);
  planeMaterial->SetInt(property::Stencil, DoorStencil);
  planeMaterial->SetInt(property::StencilComp, 8);  // always
  planeMaterial->SetInt(property::StencilOp, 2);    // replace
  planeMaterial->SetInt(property::CullMode, 2);
  auto opening = std::make_shared<const Mesh>(HexOpening());
  // The renderer gets a copy and the collider the shared mesh, so the touchable area is exactly
  // the area that marks the stencil.
  AddRenderer(plane, *opening, std::move(planeMaterial)).GetMaterial();
  plane.AddComponent<platform::MeshCollider>().SetMesh(opening);
  auto& trigger = plane.AddComponent<platform::BoxTriggerVolume>();
  // The box reaches 0.5 to either side of the door plane, and its corners extend past the hexagon.
  // The tag below has to be the one BuildTracking puts on the camera object, whose small sphere is
  // what passes through.
  trigger.SetSize({2 * HalfWidth, 2 * HalfHeight, 1.0f});
  trigger.SetColliderTag(ARPortalSubmodule::PortalCameraController::MainCameraTag);
  auto& doorway = plane.AddComponent<ARPortalSubmodule::PortalCameraController>();

  // The door itself stands open beside the frame.
  Object& door = runtime.CreateObject("PortalDoor", &hex);
  constexpr float DoorWidth = 0.8f, DoorHeight = 1.9f;
  // Positions are relative to the hexagon's centre: x is -(0.7 + 0.22 + 0.35) = -1.27, and y is
  // 0.95 - 1.1 = -0.15, which puts the door's lower edge exactly on the floor.
  door.GetTransform().SetLocalPosition(
      {-(HalfWidth + FrameWidth + 0.35f), DoorHeight / 2 - CentreHeight, -0.3f});
  door.GetTransform().SetLocalEulerAngles({0, 75, 0});
  auto doorMaterial = MakeMaterial("PortalDoor", platform::ShaderName::Lit);
  doorMaterial->SetColor({0.55f, 0.36f, 0.2f, 1});
  doorMaterial->SetTexture(property::BumpMap, DoorNormals());
  doorMaterial->SetTexture(property::MetallicGlossMap, DoorMetalGloss());
  MeshRenderer& doorRenderer = AddRenderer(
      door, platform::MeshShapes::Box({DoorWidth, DoorHeight, 0.06f}), std::move(doorMaterial));
  doorRenderer.GetMaterial();

  world.controller->hexParent = &hex.GetTransform();
  world.controller->portalFire = &fire.GetTransform();
  world.controller->portalStone = &stone.GetTransform();
  world.doorway = &doorway;
  world.doorRenderer = &doorRenderer;
  world.portalFire = &video;
  world.portalPlane = &plane;
}

// The sky dome around the place the user starts from, there from the scene's start so that its
// picture is among the start-up pictures; unseen until the portal fades in, and then only
// through the door from outside.
void BuildDome(platform::Runtime& runtime, PortalWorld& world) {
  // Created without a parent, so neither switching the planeless portal off nor turning it affects
  // the dome.
  Object& dome = runtime.CreateObject("SkyDome");
  dome.SetTag(ARPortalSubmodule::HotspotController::SkydomeTag);
  dome.SetLayer(PortalLayers::Dome);
  auto sphere = std::make_shared<const Mesh>(Mesh::UvSphere(1, 64, 32, Mesh::Facing::Inward));
  auto& renderer = dome.AddComponent<MeshRenderer>();
  renderer.SetMesh(sphere);
  auto material = MakeMaterial("Skydome", platform::ShaderName::Unlit);
  // Ten below the stone frame's queue, so the frame and the flames are blended over the dome's
  // picture.
  material->SetRenderQueue(platform::RenderQueue::Transparent - 10);
  material->SetFloat(property::Opacity, 0);
  material->SetInt(property::ZWrite, 0);
  material->SetInt(property::Stencil, DoorStencil);
  material->SetInt(property::StencilComp, 3);
  renderer.SetSharedMaterial(std::move(material));
  dome.AddComponent<platform::MeshCollider>().SetMesh(sphere);
  auto& video = dome.AddComponent<platform::VideoPlayer>();
  video.isLooping = true;
  auto& skydome = dome.AddComponent<ARPortalSubmodule::Skydome>();
  // Taken after SetSharedMaterial, so the component starts from the settings above.
  skydome.skydomeMat = &renderer.GetMaterial();

  Object& panels = runtime.CreateObject("HotspotPanels");
  auto& hotspots = runtime.CreateObject("HotspotController")
                       .AddComponent<ARPortalSubmodule::HotspotController>();
  // Needs BuildTracking to have run; before that world.camera is null.
  hotspots.cam = world.camera;
  hotspots.parent = &panels.GetTransform();
  hotspots.doorLayerMask = 1u << PortalLayers::Door;
  // Panels are made on demand and carry the door's stencil value, so they can be masked by the
  // opening as the dome is.
  hotspots.hotspotComponent = [](platform::Runtime& rt) -> Object& {
    return BuildHotspotPanel(rt, DoorStencil);
  };

  world.controller->skyDome = &dome.GetTransform();
  world.skydome = &skydome;
  world.hotspots = &hotspots;
  world.dome = &dome;
}

// A portal for a found plane, placed from the scene; plain stone, no world behind it.
void BuildPlanePortal(platform::Runtime& runtime, PortalWorld& world) {
  Object& portal = runtime.CreateObject("ARPortal");
  Object& frame = runtime.CreateObject("Frame", &portal);
  // Lifts the frame so that the portal's own origin is at floor level, where a found plane lies.
  frame.GetTransform().SetLocalPosition({0, CentreHeight, 0});
  auto material = MakeMaterial("ARPortalStone", platform::ShaderName::Lit);
  material->SetTexture(property::MainTex, StoneTexture());
  AddRenderer(frame, HexFrame(FrameWidth, FrameDepth), std::move(material));
  portal.SetActive(false);
  world.controller->arPortal = &portal;
}

}  // namespace

PortalWorld BuildPortalWorld(platform::Runtime& runtime) {
  PortalWorld world;
  Object& origin = runtime.CreateObject("XROrigin");
  world.controller =
      &runtime.CreateObject("PortalController").AddComponent<ARPortalSubmodule::PortalController>();
  BuildTracking(runtime, origin, world);

  Object& root = runtime.CreateObject("PlanelessPortal");
  BuildPlanelessPortal(runtime, root, world);
  BuildDome(runtime, world);
  // The doorway comes from BuildPlanelessPortal and the camera from BuildTracking, so this link
  // waits for both.
  world.doorway->MainCamera = world.arCamera;
  // Switches off the frame, fire, door plane and door together, as they all hang under this root.
  root.SetActive(false);
  world.controller->planelessProtal = &root.GetTransform();
  world.planelessPortal = &root;
  BuildPlanePortal(runtime, world);
  return world;
}

}  // namespace touchline::scenes
