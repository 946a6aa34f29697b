#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/render/QuadVertex.h"

namespace touchline::platform {

// A run of quads drawn in one call: with one texture (or none, for runs of plain fills), inside
// one scissor rectangle (pixels, bottom left), and cut by the quads' fills or not.
struct QuadRun {
  unsigned texture = 0;
  bool cut = false;
  std::size_t firstQuad = 0;
  std::size_t quadCount = 0;
  bool clipped = false;
  int clipX = 0, clipY = 0, clipWidth = 0, clipHeight = 0;
};

// Counts of the last frame, for benchmarks and tests.
struct FrameStats {
  int drawCalls = 0;
  int quads = 0;
  int textureUploads = 0;
};

// The GL objects every pass shares: the quad programs (one that cuts fills, one lighter one for
// the rest), their vertex and index buffers, and the state a frame starts from. Made with the
// context current; freed with it current too.
class GlDevice {
 public:
  GlDevice() = default;
  ~GlDevice();
  GlDevice(const GlDevice&) = delete;
  GlDevice& operator=(const GlDevice&) = delete;

  // Builds the program and buffers; false with an error text when the driver refuses.
  bool Create(std::string* error);
  bool Created() const { return plain.program != 0; }

  // Binds the target, sets the viewport and clears it.
  void BeginFrame(unsigned framebuffer, int width, int height, const float clearColor[4]);
  // Clears the bound target's colour, all of it, to an 8-bit colour.
  void ClearColor(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
  // Draws quads (four vertices each) in runs, one draw call per run.
  void DrawQuads(std::span<const QuadVertex> vertices, std::span<const QuadRun> runs);
  // Copies the target's pixels into `rgba` (rows top to bottom).
  void ReadPixels(unsigned framebuffer, int width, int height, std::vector<std::uint8_t>& rgba);
  // Waits until the GPU has finished what was issued.
  void Finish();

  FrameStats& Stats() { return stats; }
  int ViewportWidth() const { return viewportWidth; }
  int ViewportHeight() const { return viewportHeight; }

 private:
  void EnsureIndexCapacity(std::size_t quads);

  struct Program {
    unsigned program = 0;
    int viewport = -1;
  };
  void Use(const Program& which);

  Program plain, cutting;
  unsigned vertexArray = 0;
  unsigned vertexBuffer = 0;
  unsigned indexBuffer = 0;
  std::size_t vertexCapacity = 0;
  std::size_t indexQuadCapacity = 0;
  int viewportWidth = 0, viewportHeight = 0;
  std::vector<std::uint32_t> indexScratch;
  FrameStats stats;
};

}  // namespace touchline::platform
