/*
 * Places renderers in front of a camera in a test runtime, collects the camera's draw list and
 * compares the object names in order. The list is gathered afresh for each check, so it reflects
 * the queues, layers and switches as they stand at that moment. A separate test needs no runtime
 * and checks that generated shapes wind their triangles outward.
 */
#include "platform/render/RenderWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/physics/Mesh.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"
#include "platform/runtime/Runtime.h"
#include "tests/support/RuntimeFixture.h"

namespace touchline::testing {
namespace {

using platform::DrawItem;
using platform::Material;
using platform::MeshRenderer;
using platform::Vector3;

class RenderWorldTest : public RuntimeFixture {
 protected:
  std::shared_ptr<const platform::Mesh> cube =
      std::make_shared<platform::Mesh>(platform::MeshShapes::Box({1, 1, 1}));
  // Members are initialised after the base fixture, so the runtime behind Make already exists
  // here. The component belongs to its object; the fixture just keeps a reference.
  platform::Camera& camera = Make("Camera").AddComponent<platform::Camera>();

  // No test moves the camera, so z serves as the distance from it. The cube is shared by all
  // renderers, but GetMaterial gives each renderer a material of its own, so setting one queue
  // leaves the others alone.
  MeshRenderer& Add(std::string name, float z, int queue, int sortingOrder = 0) {
    auto& object = Make(std::move(name));
    object.GetTransform().SetPosition({0, 0, z});
    auto& renderer = object.AddComponent<MeshRenderer>();
    renderer.SetMesh(cube);
    renderer.GetMaterial().SetRenderQueue(queue);
    renderer.SetSortingOrder(sortingOrder);
    return renderer;
  }

  std::vector<std::string> Order() {
    std::vector<DrawItem> draws;
    runtime.GetSystem<platform::RenderWorld>().CollectDraws(camera, draws);
    std::vector<std::string> names;
    // Draw items point at their renderers and do not hold names, so the names are copied out while
    // the objects are still alive.
    for (const DrawItem& item : draws) names.push_back(item.renderer->GetObject().Name());
    return names;
  }
};

TEST_F(RenderWorldTest, QueuesFirstThenOpaqueNearToFarAndTransparentFarToNear) {
  using namespace platform::RenderQueue;
  // The adding order differs from the expected one, so an unsorted list fails. The queue outranks
  // distance: the sky at 500 still comes first. Within a queue, geometry ascends (3, 9) and
  // transparent descends (8, 2).
  Add("glass near", 2, Transparent);
  Add("wall far", 9, Geometry);
  Add("sky", 500, Background);
  Add("glass far", 8, Transparent);
  Add("wall near", 3, Geometry);
  Add("door", 20, Geometry, -1);  // its sorting order puts it first among the geometry
  Add("hud", 1, Overlay);
  EXPECT_EQ(Order(), (std::vector<std::string>{"sky", "door", "wall near", "wall far", "glass far",
                                               "glass near", "hud"}));
}

TEST_F(RenderWorldTest, OnlyActiveRenderersWithAMeshOnACulledInLayerAreDrawn) {
  MeshRenderer& shown = Add("shown", 5, platform::RenderQueue::Geometry);
  Add("hidden", 5, platform::RenderQueue::Geometry).GetObject().SetActive(false);
  Add("no mesh", 5, platform::RenderQueue::Geometry).SetMesh(nullptr);
  Add("switched off", 5, platform::RenderQueue::Geometry).SetEnabled(false);
  MeshRenderer& other = Add("layer 8", 5, platform::RenderQueue::Geometry);
  other.GetObject().SetLayer(8);
  // Bit n of the mask stands for layer n, so clearing bit 8 hides only objects on layer 8.
  camera.cullingMask = ~(1u << 8);
  EXPECT_EQ(Order(), (std::vector<std::string>{"shown"}));

  runtime.Destroy(shown.GetObject());
  // The tick lets the destruction take effect before the list is collected again. With every layer
  // visible, the renderer culled above returns alone, so the other three are still left out for
  // their own reasons.
  Tick();
  camera.cullingMask = platform::AllLayers;
  EXPECT_EQ(Order(), (std::vector<std::string>{"layer 8"}));
}

TEST(MeshShapes, EveryFaceOfTheSolidsPointsOutward) {
  namespace shapes = platform::MeshShapes;
  for (const auto& [name, mesh] : {std::pair{"box", shapes::Box({2, 1, 3})},
                                   std::pair{"cylinder", shapes::Cylinder(0.5f, 2, 12)},
                                   std::pair{"plane", shapes::Plane(4, 2)}}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(mesh.IsValid());
    ASSERT_EQ(mesh.Uv.size(), mesh.Vertices.size());
    ASSERT_FALSE(mesh.Triangles.empty());
    for (std::size_t t = 0; t < mesh.Triangles.size(); t += 3) {
      const Vector3 a = mesh.Vertices[mesh.Triangles[t]];
      const Vector3 b = mesh.Vertices[mesh.Triangles[t + 1]];
      const Vector3 c = mesh.Vertices[mesh.Triangles[t + 2]];
      // The normal follows from the order of the corners: swapping b and c would turn it round,
      // which is how a wrongly wound face is found.
      const Vector3 normal = Vector3::Cross(b - a, c - a);
      // A triangle without area has no usable direction, so it is ruled out before the direction
      // is tested.
      ASSERT_GT(normal.Length(), 1e-6f);
      // Centred solids: the outside is away from the origin; the plane faces up.
      const Vector3 out = std::string(name) == "plane" ? Vector3{0, 1, 0} : (a + b + c) / 3;
      ASSERT_GT(Vector3::Dot(normal, out), 0) << "triangle " << t / 3;
    }
  }
}

}  // namespace
}  // namespace touchline::testing
