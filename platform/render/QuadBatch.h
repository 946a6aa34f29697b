#pragma once

#include <cstddef>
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

// Quads collected element by element in paint order and grouped into runs that share a texture,
// a clip and whether fills cut them, so that each run is one draw call. An element joins the
// latest run it can share unless something it overlaps was painted in a run after that one: the
// picture stays what painting in order gives, with far fewer calls. Plain fills share any run.
// An opaque plain fill over the whole target hides all painted before it: those quads are
// dropped and the fill becomes the backdrop, a clear instead of a quad. Storage is kept between
// frames.
class QuadBatch {
 public:
  QuadBatch();

  // Starts a new frame on a target of `width` x `height` pixels.
  void Clear(int width, int height);
  // Quads added from now on are cut to `clip` (or not cut, for nullptr).
  void SetClip(const ClipRect* clip);
  // A quad of the element being added, showing `texture` (0: the tint alone). A quad of another
  // texture, cut or clip ends the element first.
  void Add(unsigned texture, const QuadVertex (&corners)[4]);
  // Ends the element: its quads go into a run now.
  void EndElement();
  // Orders the quads run by run; after the last element, before drawing.
  void Finish();
  // Points the runs of a stand-in texture at the real one, once that is known.
  void ReplaceTexture(unsigned standIn, unsigned texture);

  std::span<const QuadVertex> Vertices() const { return ordered; }
  std::span<const QuadRun> Runs() const { return runs; }
  // The colour the target is cleared to before the runs; none when nothing covers it all.
  const QuadVertex* Backdrop() const { return hasBackdrop ? &backdrop : nullptr; }

 private:
  struct Bounds {
    float minX, minY, maxX, maxY;
    bool Overlaps(const Bounds& other) const;
    void Add(const Bounds& other);
  };
  // A run's bookkeeping beside what is drawn: what it covers, element by element.
  struct RunCover {
    Bounds all;
    int firstBox = -1, lastBox = -1;
    std::size_t placed = 0;
  };
  struct Box {
    Bounds bounds;
    int next = -1;
  };

  bool Accepts(const QuadRun& run) const;
  bool Covers(std::size_t run, const Bounds& area) const;
  // Whether the element being added is one opaque plain quad over the whole target.
  bool PendingHidesAll() const;
  void DropPlaced();

  // The element being added.
  std::vector<QuadVertex> pending;
  Bounds pendingBounds{};
  unsigned pendingTexture = 0;
  bool pendingCut = false;
  // Every placed quad's four corners in paint order, and the run each went into.
  std::vector<QuadVertex> placed;
  std::vector<int> quadRuns;
  std::vector<QuadRun> runs;
  std::vector<RunCover> covers;
  std::vector<Box> boxes;
  std::vector<QuadVertex> ordered;
  bool clipped = false;
  ClipRect clip;
  float targetWidth = 0, targetHeight = 0;
  bool hasBackdrop = false;
  QuadVertex backdrop{};
};

}  // namespace touchline::platform
