/*
 * Casts rays at sphere meshes and a ball, and checks which collider answers, how far away, and at
 * which texture coordinate. Dome() builds the usual target, a unit sphere mesh that is placed and
 * scaled through its transform, so the expected distances follow from the scale. Direction() turns
 * a texture coordinate into the ray that should read it back. The rays are cast right after the
 * scene is changed, without running a frame, so colliders have to answer for their current state.
 * The last test looks at the generated triangles directly, because the front-face tests rest on
 * their winding.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics3D.h"
#include "platform/physics/SphereCollider.h"
#include "tests/support/RuntimeFixture.h"

namespace touchline::testing {
namespace {

using platform::AllLayers;
using platform::DegToRad;
using platform::LayerMask;
using platform::Mesh;
using platform::MeshCollider;
using platform::Object;
using platform::Physics3D;
using platform::Ray;
using platform::SphereCollider;
using platform::Unbounded;
using platform::Vector2;
using platform::Vector3;

// The direction a sphere's texture coordinate (u, v) points to from its centre.
Vector3 Direction(float u, float v) {
  // v runs from straight down (0) to straight up (1), and u goes around the y axis starting at +x.
  // For (0.25, 0.5) both angles are 90 degrees, which gives (0, 0, 1), the +z direction.
  const float around = 2 * platform::Pi * u, up = platform::Pi * v;
  return {std::sin(up) * std::cos(around), -std::cos(up), std::sin(up) * std::sin(around)};
}

class RaycastTest : public RuntimeFixture {
 protected:
  Physics3D& physics = runtime.GetSystem<Physics3D>();

  Object& Dome(Mesh::Facing facing, Vector3 at = {}, float scale = 1, int layer = 9) {
    Object& dome = Make("dome");
    dome.SetLayer(layer);
    dome.GetTransform().SetLocalPosition(at);
    dome.GetTransform().SetLocalScale({scale, scale, scale});
    dome.AddComponent<MeshCollider>().SetMesh(
        std::make_shared<Mesh>(Mesh::UvSphere(1, 32, 16, facing)));
    return dome;
  }
};

TEST_F(RaycastTest, RayFromTheDomeCentreReadsTheTextureCoordinateOfItsDirection) {
  struct Case {
    const char* name;
    Vector2 uv;
    float tolerance;  // vertices are exact; between them the flat triangles bend the mapping
  };
  const Case cases[] = {
      {"+z on the equator", {0.25f, 0.5f}, 1e-4f},
      {"-x on the equator", {0.5f, 0.5f}, 1e-4f},
      {"-z on the equator", {0.75f, 0.5f}, 1e-4f},
      {"45 degrees up towards -x", {0.5f, 0.75f}, 1e-4f},
      {"45 degrees down towards +z", {0.25f, 0.25f}, 1e-4f},
      {"between vertices", {0.3f, 0.6f}, 5e-3f},
      {"near the top pole", {0.6f, 0.97f}, 5e-3f},
  };
  // A centre away from the origin and a scale of 10 make the test fail if the ray is not carried
  // correctly between world and mesh space.
  const Vector3 centre{5, 1, -2};
  Dome(Mesh::Facing::Inward, centre, 10);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The direction is deliberately three units long. The distance must still come back as about
    // 10 world units, not as a multiple of the direction's length.
    auto hit = physics.Raycast(Ray{centre, Direction(c.uv.x, c.uv.y) * 3});
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->TextureCoord.x, c.uv.x, c.tolerance);
    EXPECT_NEAR(hit->TextureCoord.y, c.uv.y, c.tolerance);
    // Flat triangles lie slightly inside the true sphere, so the distance may fall a little short
    // of 10. The point is therefore compared with the reported distance, which allows a much
    // tighter tolerance.
    EXPECT_NEAR(hit->Distance, 10, 0.1f);
    const Vector3 expected = centre + Direction(c.uv.x, c.uv.y) * hit->Distance;
    EXPECT_NEAR((hit->Point - expected).Length(), 0, 1e-3f);
    EXPECT_EQ(hit->HitObject->Name(), "dome");
  }
}

TEST_F(RaycastTest, OnlyFrontFacesAreHit) {
  struct Case {
    const char* name;
    Mesh::Facing facing;
    Vector3 origin;
    bool hits;
    float distance;
  };
  // The sphere has radius 1, so from x = -3 the near wall is 2 away and the far wall 4. The inward
  // dome shows its back at the near wall, so the ray passes through it and hits the far one.
  const Case cases[] = {
      {"inward dome from inside", Mesh::Facing::Inward, {0, 0, 0}, true, 1},
      {"outward sphere from inside", Mesh::Facing::Outward, {0, 0, 0}, false, 0},
      {"outward sphere from outside", Mesh::Facing::Outward, {-3, 0, 0}, true, 2},
      {"inward dome from outside hits the far wall", Mesh::Facing::Inward, {-3, 0, 0}, true, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Object& dome = Dome(c.facing);
    // The slight tilt keeps the ray off the mesh vertex that lies exactly on +x, where the hit
    // could go to any of several triangles.
    auto hit = physics.Raycast(Ray{c.origin, {1, 0.001f, 0.002f}});
    ASSERT_EQ(hit.has_value(), c.hits);
    if (hit) {
      EXPECT_NEAR(hit->Distance, c.distance, 0.01f);
    }
    // Each case needs a scene with just its own dome, so the old one is destroyed and a frame is
    // run before the next is built.
    runtime.Destroy(dome);
    Tick();
  }
}

TEST_F(RaycastTest, MirroredSphereStillFacesOutward) {
  Object& sphere = Dome(Mesh::Facing::Outward);
  // A negative scale on one axis reverses the winding of the triangles in world space. If that
  // were not compensated, the sphere would turn inside out and both results below would flip.
  sphere.GetTransform().SetLocalScale({-1, 1, 1});
  EXPECT_FALSE(physics.Raycast(Ray{{0, 0, 0}, {1, 0.001f, 0.002f}}).has_value());
  EXPECT_TRUE(physics.Raycast(Ray{{-3, 0.001f, 0}, {1, 0, 0}}).has_value());
}

TEST_F(RaycastTest, LayerMaskAndLengthSelectWhatIsHit) {
  // Along +x: a ball on layer 2 at distance 4, the dome wall (layer 9) at distance 20.
  Dome(Mesh::Facing::Inward, {}, 20, 9);
  Object& ball = Make("ball");
  ball.SetLayer(2);
  ball.GetTransform().SetLocalPosition({5, 0, 0});
  ball.AddComponent<SphereCollider>().SetRadius(1);
  struct Case {
    const char* name;
    LayerMask mask;
    float length;
    const char* expected;  // nullptr: no hit
  };
  // A mask holds one bit per layer, so 1u << 9 selects layer 9. In the dome-only case the ball
  // still stands in the way, and the ray must pass through it. The lengths bracket the distances:
  // 19 stops short of the wall at 20, while 4.5 gets past the ball's front at 5 - 1 = 4.
  const Case cases[] = {
      {"all layers: nearest", AllLayers, Unbounded, "ball"},
      {"dome layer only", 1u << 9, Unbounded, "dome"},
      {"ball layer only", 1u << 2, Unbounded, "ball"},
      {"another layer", 1u << 8, Unbounded, nullptr},
      {"empty mask", 0, Unbounded, nullptr},
      {"too short for the dome", 1u << 9, 19, nullptr},
      {"long enough for the ball", AllLayers, 4.5f, "ball"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto hit = physics.Raycast(Ray{{0, 0.01f, 0.02f}, {1, 0, 0}}, c.length, c.mask);
    ASSERT_EQ(hit.has_value(), c.expected != nullptr);
    if (hit) {
      EXPECT_EQ(hit->HitObject->Name(), c.expected);
    }
  }
}

TEST_F(RaycastTest, DisabledAndInactiveCollidersAreNotHit) {
  Object& dome = Dome(Mesh::Facing::Inward);
  const Ray ray{{0, 0.01f, 0}, {0, 0, 1}};
  // No frame runs between a switch and the next ray, so the change has to count at once. The
  // object's active state and the collider's own enabled state are tried separately.
  dome.SetActive(false);
  EXPECT_FALSE(physics.Raycast(ray).has_value());
  dome.SetActive(true);
  EXPECT_TRUE(physics.Raycast(ray).has_value());
  dome.GetComponent<MeshCollider>()->SetEnabled(false);
  EXPECT_FALSE(physics.Raycast(ray).has_value());
}

TEST_F(RaycastTest, MalformedMeshIsRefusedAndLogged) {
  Object& object = Make("broken");
  auto& collider = object.AddComponent<MeshCollider>();
  Mesh mesh;
  mesh.Vertices = {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}};
  // With three vertices the valid indices are 0 to 2, so 3 points past the end. The collider must
  // drop the whole mesh, not just the bad triangle.
  mesh.Triangles = {0, 1, 3};
  collider.SetMesh(std::make_shared<Mesh>(mesh));
  EXPECT_EQ(collider.GetMesh(), nullptr);
  EXPECT_TRUE(logged.Contains(platform::Log::Level::Error, "mesh collider"));
  EXPECT_FALSE(physics.Raycast(Ray{{0.2f, 0.2f, 0}, {0, 0, 1}}).has_value());
}

TEST_F(RaycastTest, UvSphereTrianglesFaceTheWayAskedAndCoverTheSphere) {
  for (auto facing : {Mesh::Facing::Outward, Mesh::Facing::Inward}) {
    const Mesh mesh = Mesh::UvSphere(2, 8, 4, facing);
    ASSERT_TRUE(mesh.IsValid());
    // Two triangles per quad, minus one at each pole per column.
    EXPECT_EQ(mesh.Triangles.size(), 3u * (2 * 8 * 4 - 2 * 8));
    // Triangles holds vertex indices, three per triangle, so t / 3 is the triangle's number in the
    // messages.
    for (std::size_t t = 0; t < mesh.Triangles.size(); t += 3) {
      const Vector3 a = mesh.Vertices[mesh.Triangles[t]];
      const Vector3 b = mesh.Vertices[mesh.Triangles[t + 1]];
      const Vector3 c = mesh.Vertices[mesh.Triangles[t + 2]];
      const Vector3 normal = Vector3::Cross(b - a, c - a);
      // a + b + c is three times the triangle's centre, and the sphere surrounds the origin, so a
      // positive product means that the normal points away from the middle.
      const float outward = Vector3::Dot(normal, a + b + c);
      EXPECT_GT(normal.Length(), 0) << "degenerate triangle " << t / 3;
      EXPECT_EQ(outward > 0, facing == Mesh::Facing::Outward) << "triangle " << t / 3;
    }
  }
}

}  // namespace
}  // namespace touchline::testing
