/*
 * Turns the session's plane reports into scene objects. Each Update asks the session to track for
 * the frame's time, makes or moves planes from what was reported, raises the event, and only then
 * drops the removed ones. Whether detection runs is held by the session, not here, so starting and
 * stopping just switch its flag. Track hands out a change once, so a second caller on the same
 * session would miss it.
 */
#include "platform/ar/ARPlaneManager.h"

#include <algorithm>
#include <memory>

#include "platform/ar/ARPlane.h"
#include "platform/ar/ARSession.h"
#include "platform/json/StateWriter.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"

namespace touchline::platform {

namespace {
// A found plane's visual floats this far above it, so the floor does not hide it.
constexpr float VisualLift = 0.005f;
}  // namespace

Object& MakePlaneVisual(Runtime& runtime, Object& parent) {
  // One unit mesh serves every visual, since Follow sizes a plane by scaling; the material is made
  // anew each time, so recolouring one plane leaves the others alone.
  static const auto mesh = std::make_shared<const Mesh>(MeshShapes::Plane(1, 1));
  Object& visual = runtime.CreateObject("PlaneVisual", &parent);
  visual.GetTransform().SetLocalPosition({0, VisualLift, 0});
  auto& renderer = visual.AddComponent<MeshRenderer>();
  renderer.SetMesh(mesh);
  auto material = std::make_shared<Material>(std::string(ShaderName::Unlit));
  material->name = "PlaneVisual";
  material->SetColor({1, 1, 1, 0.35f});
  material->SetRenderQueue(RenderQueue::Transparent);
  // Without depth writes, the see-through sheet does not hide what is drawn behind it later.
  material->SetInt(MaterialProperty::ZWrite, 0);
  material->SetInt(MaterialProperty::CullMode, 0);
  renderer.SetSharedMaterial(std::move(material));
  return visual;
}

void ARPlaneManager::StartSubsystem() {
  GetRuntime().GetSystem<ARSession>().SetDetecting(true);
}

void ARPlaneManager::StopSubsystem() {
  if (auto* session = GetRuntime().FindSystem<ARSession>()) session->SetDetecting(false);
}

bool ARPlaneManager::SubsystemRunning() const {
  const auto* session = GetRuntime().FindSystem<ARSession>();
  return session && session->Detecting();
}

// Detection stops, but the planes already found keep their objects and stay in the list.
void ARPlaneManager::OnDisable() {
  StopSubsystem();
}

ARPlane* ARPlaneManager::GetPlane(std::string_view trackableId) const {
  for (ARPlane* plane : planes) {
    if (plane->TrackableId() == trackableId) return plane;
  }
  return nullptr;
}

ARPlane& ARPlaneManager::Make(const std::string& trackableId) {
  Runtime& runtime = GetRuntime();
  Object& object = runtime.CreateObject("ARPlane " + trackableId, &GetObject());
  auto& plane = object.AddComponent<ARPlane>();
  if (planePrefab) {
    planePrefab(runtime, object);
  } else {
    MakePlaneVisual(runtime, object);
  }
  planes.push_back(&plane);
  return plane;
}

void ARPlaneManager::Update() {
  auto* session = GetRuntime().FindSystem<ARSession>();
  if (session == nullptr || !session->Detecting()) return;
  const ARSession::Changes changes = session->Track(GetRuntime().DeltaTime());
  if (changes.Empty()) return;
  changed.added.clear();
  changed.updated.clear();
  changed.removed.clear();
  for (const std::string& id : changes.added) {
    ARPlane& plane = Make(id);
    // Track has just entered each added or updated id among the reported planes, so the lookup
    // cannot give null here.
    plane.Follow(*session->FindReported(id));
    changed.added.push_back(&plane);
  }
  for (const std::string& id : changes.updated) {
    if (ARPlane* plane = GetPlane(id)) {
      plane->Follow(*session->FindReported(id));
      changed.updated.push_back(plane);
    }
  }
  // Only collected here: handlers of the event can still read these planes, and GetPlane still
  // finds them.
  for (const std::string& id : changes.removed) {
    if (ARPlane* plane = GetPlane(id)) changed.removed.push_back(plane);
  }
  planesChanged.Raise(changed);
  for (ARPlane* plane : changed.removed) {
    std::erase(planes, plane);
    GetRuntime().Destroy(plane->GetObject());
  }
}

void ARPlaneManager::WriteState(StateWriter& writer) const {
  writer.Field("subsystemRunning", SubsystemRunning());
  writer.BeginArray("planes");
  for (const ARPlane* plane : planes) writer.Element(plane->TrackableId());
  writer.End();
}

}  // namespace touchline::platform
