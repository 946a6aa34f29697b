/*
 * Draws batches of textured quads through OpenGL with two programs built from one fragment body.
 * Create links both and sets up the buffers, and BeginFrame stores the viewport size that Use
 * hands to whichever program a run needs. DrawQuads uploads all vertices at once, then issues one
 * indexed call per non-empty run, changing program only when the run's cut flag differs from the
 * last. The GL calls need the context current.
 */
#include "platform/render/GlDevice.h"

#include <algorithm>
#include <cstring>

#include "platform/render/GlApi.h"
#include "platform/render/GlProgram.h"

namespace touchline::platform {

namespace {

// Positions arrive in pixels and become clip coordinates: x = 480 in a viewport 1920 wide gives
// 0.25 * 2 - 1 = -0.5. The tint is multiplied by its own alpha here, to match the premultiplied
// textures and the blend function in DrawQuads.
constexpr const char* VertexSource = R"(#version 330 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 texcoord;
layout(location = 2) in vec4 tint;
layout(location = 3) in vec3 fill;
layout(location = 4) in ivec2 kind;
uniform vec2 viewport;
out vec2 uv;
out vec4 color;
out vec3 cut;
flat out int method;
flat out int textured;
void main() {
  gl_Position = vec4(position / viewport * 2.0 - 1.0, 0.0, 1.0);
  uv = texcoord;
  color = vec4(tint.rgb * tint.a, tint.a);
  cut = fill;
  method = kind.x;
  textured = kind.y;
}
)";

// Textures hold premultiplied alpha. With CUT the fill is cut per pixel from the element's own
// coordinates, so nine slices and fills combine; software rasterizers pay for that branch on
// every pixel, so runs without fills use the program without it.
constexpr const char* FragmentBody = R"(
in vec2 uv;
in vec4 color;
in vec3 cut;
flat in int method;
flat in int textured;
uniform sampler2D picture;
out vec4 result;
const float TwoPi = 6.28318530718;
void main() {
#ifdef CUT
  if (method > 0) {
    float amount = cut.z;
    if (method == 1) {
      if (cut.x > amount) discard;
    } else if (method == 2) {
      if (cut.y > amount) discard;
    } else {
      float angle = atan(cut.x - 0.5, cut.y - 0.5);
      if (angle < 0.0) angle += TwoPi;
      if (angle > amount * TwoPi) discard;
    }
  }
#endif
  vec4 texel = texture(picture, uv);
  result = (textured != 0 ? texel : vec4(1.0)) * color;
}
)";

}  // namespace

// A zero plain program means the two programs were never both linked, and the buffers are made
// only after that, so there is nothing to free.
GlDevice::~GlDevice() {
  if (plain.program == 0) return;
  glDeleteProgram(plain.program);
  glDeleteProgram(cutting.program);
  glDeleteBuffers(1, &vertexBuffer);
  glDeleteBuffers(1, &indexBuffer);
  glDeleteVertexArrays(1, &vertexArray);
}

bool GlDevice::Create(std::string* error) {
  if (plain.program != 0) return true;
  for (Program* which : {&plain, &cutting}) {
    const std::string fragment = std::string("#version 330 core\n") +
                                 (which == &cutting ? "#define CUT 1\n" : "") + FragmentBody;
    const unsigned linked = LinkGlProgram(VertexSource, fragment.c_str(), error);
    // Whichever program fails, plain ends at 0, so Created stays false and a later Create starts
    // over. glDeleteProgram ignores 0, which is what it gets when plain itself failed.
    if (linked == 0) {
      glDeleteProgram(plain.program);
      plain.program = 0;
      return false;
    }
    which->program = linked;
    which->viewport = glGetUniformLocation(linked, "viewport");
    // glUniform1i acts on the program in use, so each is made current first. Texture unit 0 is the
    // one DrawQuads binds to.
    glUseProgram(linked);
    glUniform1i(glGetUniformLocation(linked, "picture"), 0);
  }

  glGenVertexArrays(1, &vertexArray);
  // The vertex array records the attribute layout and the index buffer binding, so it is bound
  // before either is set; DrawQuads gets both back by binding it alone.
  glBindVertexArray(vertexArray);
  glGenBuffers(1, &vertexBuffer);
  glGenBuffers(1, &indexBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
  const auto stride = static_cast<GLsizei>(sizeof(QuadVertex));
  auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(QuadVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(QuadVertex, u)));
  glEnableVertexAttribArray(2);
  // GL_TRUE scales the bytes to 0..1, so 255 reaches the shader as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(QuadVertex, r)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(QuadVertex, localX)));
  glEnableVertexAttribArray(4);
  glVertexAttribIPointer(4, 2, GL_UNSIGNED_BYTE, stride, at(offsetof(QuadVertex, fillMethod)));
  EnsureIndexCapacity(1024);
  if (glGetError() != GL_NO_ERROR) {
    *error = "the GL driver refused the quad buffers";
    return false;
  }
  return true;
}

// Grows the index buffer by doubling and never shrinks it: with room for 1024 quads, a request for
// 1500 makes it 2048. The indices do not depend on the batch, so they are rewritten only on
// growth.
void GlDevice::EnsureIndexCapacity(std::size_t quads) {
  if (quads <= indexQuadCapacity) return;
  std::size_t capacity = std::max<std::size_t>(indexQuadCapacity * 2, 1024);
  while (capacity < quads) capacity *= 2;
  indexScratch.resize(capacity * 6);
  for (std::size_t q = 0; q < capacity; ++q) {
    const auto base = static_cast<std::uint32_t>(q * 4);
    std::uint32_t* i = indexScratch.data() + q * 6;
    // Two triangles share the edge between corners 0 and 2; quad 1 gets 4, 5, 6, 6, 7, 4.
    i[0] = base;
    i[1] = base + 1;
    i[2] = base + 2;
    i[3] = base + 2;
    i[4] = base + 3;
    i[5] = base;
  }
  // GL_ELEMENT_ARRAY_BUFFER means the buffer attached to the bound vertex array, so with another
  // array bound the upload would miss this one.
  glBindVertexArray(vertexArray);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(indexScratch.size() * sizeof(std::uint32_t)),
               indexScratch.data(), GL_STATIC_DRAW);
  indexQuadCapacity = capacity;
}

void GlDevice::BeginFrame(unsigned framebuffer, int width, int height, const float clearColor[4]) {
  stats = {};
  viewportWidth = width;
  viewportHeight = height;
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, width, height);
  // glClear obeys the scissor rectangle, so one left enabled would keep part of the target
  // uncleared.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glClearColor(clearColor[0], clearColor[1], clearColor[2], clearColor[3]);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void GlDevice::ClearColor(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
  glClear(GL_COLOR_BUFFER_BIT);
}

// Uniforms belong to a program, so the viewport size is sent again at each switch.
void GlDevice::Use(const Program& which) {
  glUseProgram(which.program);
  glUniform2f(which.viewport, static_cast<float>(viewportWidth),
              static_cast<float>(viewportHeight));
}

void GlDevice::DrawQuads(std::span<const QuadVertex> vertices, std::span<const QuadRun> runs) {
  if (vertices.empty() || runs.empty()) return;
  glBindVertexArray(vertexArray);
  glEnable(GL_BLEND);
  // Colours are already multiplied by alpha, so the source factor is one; source alpha here would
  // darken translucent pixels a second time.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_DEPTH_TEST);
  glActiveTexture(GL_TEXTURE0);

  EnsureIndexCapacity(vertices.size() / 4);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
  const std::size_t bytes = vertices.size_bytes();
  // Storage is replaced only when too small, and then at least doubled: 3000 bytes against a
  // capacity of 2000 allocates 4000.
  if (bytes > vertexCapacity) {
    vertexCapacity = std::max(bytes, vertexCapacity * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacity), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());

  bool scissorOn = false;
  const Program* used = nullptr;
  for (const QuadRun& run : runs) {
    if (run.quadCount == 0) continue;
    const Program* wanted = run.cut ? &cutting : &plain;
    if (wanted != used) Use(*(used = wanted));
    if (run.clipped) {
      if (!scissorOn) glEnable(GL_SCISSOR_TEST);
      scissorOn = true;
      // GL rejects negative sizes, so they become 0, which lets no pixel through.
      glScissor(run.clipX, run.clipY, std::max(0, run.clipWidth), std::max(0, run.clipHeight));
    } else if (scissorOn) {
      glDisable(GL_SCISSOR_TEST);
      scissorOn = false;
    }
    glBindTexture(GL_TEXTURE_2D, run.texture);
    // The last argument is a byte offset into the index buffer: a run starting at quad 10 begins
    // at 10 * 6 * 4 = 240.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.quadCount * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(run.firstQuad * 6 * sizeof(std::uint32_t)));
    ++stats.drawCalls;
    stats.quads += static_cast<int>(run.quadCount);
  }
  if (scissorOn) glDisable(GL_SCISSOR_TEST);
}

void GlDevice::ReadPixels(unsigned framebuffer, int width, int height,
                          std::vector<std::uint8_t>& rgba) {
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  rgba.resize(row * static_cast<std::size_t>(height));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  // Alignment 1 packs rows without padding, matching the buffer size computed above.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // GL reads bottom row first; pictures are kept top row first.
  std::vector<std::uint8_t> swap(row);
  // Rows trade places from both ends inward: of 5 rows, 0 swaps with 4 and 1 with 3, while row 2
  // stays.
  for (int y = 0; y < height / 2; ++y) {
    std::uint8_t* top = rgba.data() + static_cast<std::size_t>(y) * row;
    std::uint8_t* bottom = rgba.data() + static_cast<std::size_t>(height - 1 - y) * row;
    std::memcpy(swap.data(), top, row);
    std::memcpy(top, bottom, row);
    std::memcpy(bottom, swap.data(), row);
  }
}

void GlDevice::Finish() {
  glFinish();
}

}  // namespace touchline::platform
