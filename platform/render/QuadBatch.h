#pragma once

#include <span>
#include <vector>

#include "platform/render/GlDevice.h"
#include "platform/render/QuadVertex.h"

namespace touchline::platform {

// A scissor rectangle in framebuffer pixels.
struct ClipRect {
  int x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(ClipRect, ClipRect) = default;
};

// Quads collected in draw order and grouped into runs that share a texture and a clip, so that
// each run is one draw call. Storage is kept between frames.
class QuadBatch {
 public:
  QuadBatch();

  void Clear();
  // Quads added from now on are cut to `clip` (or not cut, for nullptr).
  void SetClip(const ClipRect* clip);
  void Add(unsigned texture, const QuadVertex (&corners)[4]);
  // Points the runs of a stand-in texture at the real one, once that is known.
  void ReplaceTexture(unsigned standIn, unsigned texture);

  std::span<const QuadVertex> Vertices() const { return vertices; }
  std::span<const QuadRun> Runs() const { return runs; }

 private:
  std::vector<QuadVertex> vertices;
  std::vector<QuadRun> runs;
  bool clipped = false;
  ClipRect clip;
};

}  // namespace touchline::platform
