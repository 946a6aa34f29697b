/*
 * Quads are only ever appended, and a quad can join the last run alone, so draw order survives the
 * grouping. SetClip changes nothing already stored; it decides what the next Add compares with.
 */
#include "platform/render/QuadBatch.h"

namespace touchline::platform {

QuadBatch::QuadBatch() {
  vertices.reserve(4096);
  runs.reserve(256);
}

void QuadBatch::Clear() {
  vertices.clear();
  runs.clear();
  clipped = false;
}

void QuadBatch::SetClip(const ClipRect* value) {
  clipped = value != nullptr;
  if (value) clip = *value;
}

void QuadBatch::Add(unsigned texture, const QuadVertex (&corners)[4]) {
  const std::size_t quad = vertices.size() / 4;
  const bool sameClip =
      !runs.empty() && runs.back().clipped == clipped &&
      (!clipped || ClipRect{runs.back().clipX, runs.back().clipY, runs.back().clipWidth,
                            runs.back().clipHeight} == clip);
  // Earlier runs are not searched: textures A, B, A make three runs, since joining both A quads
  // would move one across B.
  if (runs.empty() || runs.back().texture != texture || !sameClip) {
    QuadRun run;
    run.texture = texture;
    run.firstQuad = quad;
    run.clipped = clipped;
    if (clipped) {
      run.clipX = clip.x;
      run.clipY = clip.y;
      run.clipWidth = clip.width;
      run.clipHeight = clip.height;
    }
    runs.push_back(run);
  }
  ++runs.back().quadCount;
  vertices.insert(vertices.end(), corners, corners + 4);
}

void QuadBatch::ReplaceTexture(unsigned standIn, unsigned texture) {
  // Runs that now share a texture are not merged and remain separate.
  for (QuadRun& run : runs) {
    if (run.texture == standIn) run.texture = texture;
  }
}

}  // namespace touchline::platform
