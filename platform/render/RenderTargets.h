#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace touchline::platform {

class RenderTexture;

// The GPU side of render textures: a framebuffer with a colour texture and a depth (and
// stencil) buffer per texture, made on first use, remade when the size changes and freed once
// the texture itself is gone. Needs the context current for every call.
class RenderTargets {
 public:
  RenderTargets() = default;
  ~RenderTargets();
  RenderTargets(const RenderTargets&) = delete;
  RenderTargets& operator=(const RenderTargets&) = delete;

  // The framebuffer to draw `texture` into; 0 when it has no size or the driver refuses it.
  unsigned Framebuffer(const std::shared_ptr<RenderTexture>& texture);
  // The framebuffer `texture` was drawn into, without making one; 0 when it never was.
  unsigned Existing(const RenderTexture& texture) const;
  // Frees the targets of textures that no longer exist.
  void Sweep();
  std::size_t Size() const { return entries.size(); }

 private:
  struct Entry {
    std::weak_ptr<RenderTexture> owner;
    unsigned framebuffer = 0, color = 0, depth = 0;
    int width = 0, height = 0, depthBits = 0;
  };
  static void Free(Entry& entry);

  std::unordered_map<const RenderTexture*, Entry> entries;
};

}  // namespace touchline::platform
