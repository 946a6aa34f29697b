/*
 * Keeps lists of cameras, lights and mesh renderers, and works out from them what each camera
 * draws. The lists hold plain pointers and own nothing, so an item must be unregistered before it
 * is destroyed. Cameras and CollectDraws sort copies, leaving the registration order intact for
 * ties and for MainLight.
 */
#include "platform/render/RenderWorld.h"

#include <algorithm>

#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/Object.h"

namespace touchline::platform {

namespace {

template <class T>
void Remove(std::vector<T*>& list, T& item) {
  list.erase(std::remove(list.begin(), list.end(), &item), list.end());
}

template <class T>
void Add(std::vector<T*>& list, T& item) {
  // An item already listed keeps its place, so registering it again does not change which light is
  // first.
  if (std::find(list.begin(), list.end(), &item) == list.end()) list.push_back(&item);
}

}  // namespace

std::uint64_t RenderWorld::Register(MeshRenderer& renderer) {
  Add(renderers, renderer);
  return nextSerial++;
}
void RenderWorld::Unregister(MeshRenderer& renderer) {
  Remove(renderers, renderer);
}
void RenderWorld::Register(Camera& camera) {
  Add(cameras, camera);
}
void RenderWorld::Unregister(Camera& camera) {
  Remove(cameras, camera);
}
void RenderWorld::Register(Light& light) {
  Add(lights, light);
}
void RenderWorld::Unregister(Light& light) {
  Remove(lights, light);
}

std::vector<Camera*> RenderWorld::Cameras() const {
  std::vector<Camera*> sorted = cameras;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return sorted;
}

void RenderWorld::CollectDraws(const Camera& camera, std::vector<DrawItem>& out) const {
  out.clear();
  // Static, because the items in `out` keep a pointer to it after this call returns.
  static const Material fallback;
  const Matrix4x4 view = camera.WorldToCameraMatrix();
  for (MeshRenderer* renderer : renderers) {
    const Object& object = renderer->GetObject();
    if (!renderer->GetMesh() || object.IsDestroyed()) continue;
    const int layer = object.Layer();
    // The range test comes first because shifting a 32-bit value by 32 or more, or by a negative
    // count, is undefined. Layer 5 tests mask bit 0x20.
    if (layer < 0 || layer > 31 || (camera.cullingMask & (1u << layer)) == 0) continue;
    DrawItem item;
    item.renderer = renderer;
    item.material = renderer->SharedMaterial() ? renderer->SharedMaterial().get() : &fallback;
    item.localToWorld = object.GetTransform().LocalToWorld();
    // View space looks down negative z: an origin at z = -10 is 10 in front. Only the object's
    // origin is measured, not the extent of its mesh.
    item.distance = -view.MultiplyPoint(item.localToWorld.Translation()).z;
    item.queue = item.material->GetRenderQueue();
    out.push_back(item);
  }
  // Sorting order outranks distance: within a queue, order 0 at distance 50 comes before order 1
  // at distance 5, whether opaque or transparent. Queues are equal by the time distance is
  // compared, so both items follow the same direction.
  std::stable_sort(out.begin(), out.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.renderer->SortingOrder() != b.renderer->SortingOrder()) {
      return a.renderer->SortingOrder() < b.renderer->SortingOrder();
    }
    if (a.distance != b.distance) {
      return RenderQueue::IsTransparent(a.queue) ? a.distance > b.distance
                                                 : a.distance < b.distance;
    }
    return a.renderer->Serial() < b.renderer->Serial();
  });
}

}  // namespace touchline::platform
