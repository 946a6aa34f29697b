/*
 * Turns quads arriving in paint order into fewer draw runs. Add gathers the quads of one element;
 * EndElement makes it the backdrop, throws it away as clipped out, or searches backwards for a run
 * to put it in. Runs, covers and boxes refer to one another by index, so they are emptied
 * together. Finish has to follow the last element, since it fills the ordered vertices and each
 * run's first quad.
 */
#include "platform/render/QuadBatch.h"

#include <algorithm>

namespace touchline::platform {

namespace {

// How far back an element looks for a run to join.
constexpr std::size_t MostRunsBack = 64;
// Elements closer than this count as overlapping: edges that meet may share a pixel.
constexpr float Margin = 1;

}  // namespace

// The margin widens both sides of the test. Spans 0 to 10 and 10.5 to 20 overlap because 10.5 is
// below 11, while a span starting at 11 does not.
bool QuadBatch::Bounds::Overlaps(const Bounds& other) const {
  return minX < other.maxX + Margin && other.minX < maxX + Margin && minY < other.maxY + Margin &&
         other.minY < maxY + Margin;
}

void QuadBatch::Bounds::Add(const Bounds& other) {
  minX = std::min(minX, other.minX);
  minY = std::min(minY, other.minY);
  maxX = std::max(maxX, other.maxX);
  maxY = std::max(maxY, other.maxY);
}

QuadBatch::QuadBatch() {
  pending.reserve(1024);
  placed.reserve(8192);
  quadRuns.reserve(2048);
  runs.reserve(256);
  covers.reserve(256);
  boxes.reserve(1024);
  ordered.reserve(8192);
}

void QuadBatch::Clear(int width, int height) {
  pending.clear();
  DropPlaced();
  ordered.clear();
  clipped = false;
  hasBackdrop = false;
  targetWidth = static_cast<float>(width);
  targetHeight = static_cast<float>(height);
}

void QuadBatch::DropPlaced() {
  placed.clear();
  quadRuns.clear();
  runs.clear();
  covers.clear();
  boxes.clear();
}

bool QuadBatch::PendingHidesAll() const {
  if (pending.size() != 4 || pendingTexture != 0 || pendingCut || clipped) return false;
  const Bounds& b = pendingBounds;
  for (const QuadVertex& corner : pending) {
    const bool onEdges =
        (corner.x == b.minX || corner.x == b.maxX) && (corner.y == b.minY || corner.y == b.maxY);
    if (corner.a != 255 || !onEdges) return false;
  }
  // Corners on the bounds at four distinct places: an upright rectangle.
  const bool upright = pending[0].x != pending[2].x && pending[0].y != pending[2].y;
  return upright && b.minX <= 0 && b.minY <= 0 && b.maxX >= targetWidth && b.maxY >= targetHeight;
}

// The open element is ended before the clip changes, because EndElement reads the current clip for
// its area and its run. Setting an equal clip leaves the element open.
void QuadBatch::SetClip(const ClipRect* value) {
  const bool same = clipped == (value != nullptr) && (!clipped || *value == clip);
  if (!same) EndElement();
  clipped = value != nullptr;
  if (value) clip = *value;
}

void QuadBatch::Add(unsigned texture, const QuadVertex (&corners)[4]) {
  const bool cut = corners[0].fillMethod != 0;
  // A plain quad fits with any texture: textures 0, 5, 0 stay one element of texture 5, and a
  // following 7 ends it.
  if (!pending.empty() &&
      (cut != pendingCut || (texture != 0 && pendingTexture != 0 && texture != pendingTexture))) {
    EndElement();
  }
  Bounds bounds{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
  for (const QuadVertex& corner : corners) {
    bounds.Add({corner.x, corner.y, corner.x, corner.y});
    pending.push_back(corner);
    pending.back().textured = texture != 0 ? 1 : 0;
  }
  if (pending.size() == 4) {
    pendingBounds = bounds;
    pendingTexture = texture;
    pendingCut = cut;
  } else {
    pendingBounds.Add(bounds);
    if (pendingTexture == 0) pendingTexture = texture;
  }
}

bool QuadBatch::Accepts(const QuadRun& run) const {
  const bool sameClip =
      run.clipped == clipped &&
      (!clipped || ClipRect{run.clipX, run.clipY, run.clipWidth, run.clipHeight} == clip);
  return sameClip && run.cut == pendingCut &&
         (run.texture == pendingTexture || pendingTexture == 0 || run.texture == 0);
}

// The box around the whole run can span gaps between its elements, so a hit there is settled by
// walking the linked boxes.
bool QuadBatch::Covers(std::size_t run, const Bounds& area) const {
  if (!covers[run].all.Overlaps(area)) return false;
  for (int box = covers[run].firstBox; box >= 0; box = boxes[box].next) {
    if (boxes[box].bounds.Overlaps(area)) return true;
  }
  return false;
}

void QuadBatch::EndElement() {
  if (pending.empty()) return;
  if (PendingHidesAll()) {
    DropPlaced();
    backdrop = pending[0];
    hasBackdrop = true;
    pending.clear();
    return;
  }
  // Only the area used for overlap tests is trimmed; the vertices go in whole and the run carries
  // the clip.
  Bounds area = pendingBounds;
  if (clipped) {
    area.minX = std::max(area.minX, static_cast<float>(clip.x));
    area.minY = std::max(area.minY, static_cast<float>(clip.y));
    area.maxX = std::min(area.maxX, static_cast<float>(clip.x + clip.width));
    area.maxY = std::min(area.maxY, static_cast<float>(clip.y + clip.height));
  }
  // Wholly cut away by its clip: nothing of it would show.
  if (area.minX >= area.maxX || area.minY >= area.maxY) {
    pending.clear();
    return;
  }

  std::size_t target = runs.size();
  // With 100 runs, stop is 36 and the search goes from run 99 down to run 36 at the furthest.
  const std::size_t stop = runs.size() > MostRunsBack ? runs.size() - MostRunsBack : 0;
  for (std::size_t r = runs.size(); r-- > stop;) {
    // Joining is tested before overlap, since quads within a run keep their paint order. With run
    // 0 on texture 1 and run 1 on texture 2, a new texture 1 element joins run 0 unless it
    // overlaps a box of run 1.
    if (Accepts(runs[r])) {
      target = r;
      break;
    }
    if (Covers(r, area)) break;
  }
  if (target == runs.size()) {
    QuadRun run;
    run.cut = pendingCut;
    run.clipped = clipped;
    if (clipped) {
      run.clipX = clip.x;
      run.clipY = clip.y;
      run.clipWidth = clip.width;
      run.clipHeight = clip.height;
    }
    runs.push_back(run);
    covers.push_back({area});
  }
  QuadRun& run = runs[target];
  RunCover& cover = covers[target];
  // A run of plain fills takes the first real texture that joins it and refuses other textures
  // from then on.
  if (run.texture == 0) run.texture = pendingTexture;
  run.quadCount += pending.size() / 4;
  cover.all.Add(area);
  const int box = static_cast<int>(boxes.size());
  boxes.push_back({area});
  if (cover.lastBox >= 0) {
    boxes[cover.lastBox].next = box;
  } else {
    cover.firstBox = box;
  }
  cover.lastBox = box;
  placed.insert(placed.end(), pending.begin(), pending.end());
  quadRuns.insert(quadRuns.end(), pending.size() / 4, static_cast<int>(target));
  pending.clear();
}

// A counting sort: the first loop turns quad counts into start positions, the second copies each
// quad to its run's next free slot. Quads that went to runs 0, 1, 0 find the runs starting at 0
// and 2, so they land in slots 0, 2, 1.
void QuadBatch::Finish() {
  EndElement();
  std::size_t first = 0;
  for (std::size_t r = 0; r < runs.size(); ++r) {
    runs[r].firstQuad = first;
    covers[r].placed = 0;
    first += runs[r].quadCount;
  }
  ordered.resize(placed.size());
  for (std::size_t quad = 0; quad < quadRuns.size(); ++quad) {
    const auto r = static_cast<std::size_t>(quadRuns[quad]);
    const std::size_t to = runs[r].firstQuad + covers[r].placed++;
    std::copy_n(placed.begin() + static_cast<std::ptrdiff_t>(quad * 4), 4,
                ordered.begin() + static_cast<std::ptrdiff_t>(to * 4));
  }
}

void QuadBatch::ReplaceTexture(unsigned standIn, unsigned texture) {
  for (QuadRun& run : runs) {
    if (run.texture == standIn) run.texture = texture;
  }
}

}  // namespace touchline::platform
