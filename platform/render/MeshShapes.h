#pragma once

#include "platform/physics/Mesh.h"
#include "platform/runtime/Math.h"

namespace touchline::platform {

// Simple solids for scenes built in code, centred on the origin, facing outward, with texture
// coordinates 0 to 1 across each face, upright and unmirrored as seen from outside (a box's
// top and bottom with u along x). They serve renderers and mesh colliders alike.
namespace MeshShapes {

// A box of `size` (width x, height y, depth z).
Mesh Box(Vector3 size);
// An upright cylinder (along y) of `segments` sides, with both caps.
Mesh Cylinder(float radius, float height, int segments);
// A flat rectangle in the x-z plane facing up (+y): width along x (u), depth along z (v).
Mesh Plane(float width, float depth);
// An upright rectangle in the x-y plane facing -z (towards a viewer looking along +z): width
// along x (u), height along y (v).
Mesh Quad(float width, float height);
// A flat ring in the x-y plane facing -z, from `inner` to `outer` radius (inner 0: a disc), its
// texture laid flat across the square of the outer radius so a round picture fits it.
Mesh Ring(float inner, float outer, int segments);

}  // namespace MeshShapes

}  // namespace touchline::platform
