/*
 * Keeps a framebuffer with a colour and a combined depth and stencil renderbuffer, made at the
 * first Resize and given new storage when the size changes. A GL context must be current for that,
 * and for Free once the framebuffer exists.
 */
#include "platform/window/OffscreenFramebuffer.h"

#include <algorithm>

#include "platform/render/GlApi.h"

namespace touchline::platform {

OffscreenFramebuffer::~OffscreenFramebuffer() {
  Free();
}

void OffscreenFramebuffer::Free() {
  // With nothing made there is no GL call, so destruction then needs no context.
  if (framebuffer == 0) return;
  glDeleteFramebuffers(1, &framebuffer);
  glDeleteRenderbuffers(1, &colorBuffer);
  glDeleteRenderbuffers(1, &depthBuffer);
  Forget();
}

bool OffscreenFramebuffer::Resize(int columns, int rows, std::string* error) {
  columns = std::max(columns, 1);
  rows = std::max(rows, 1);
  if (framebuffer != 0 && columns == width && rows == height) return true;
  if (framebuffer == 0) {
    glGenFramebuffers(1, &framebuffer);
    glGenRenderbuffers(1, &colorBuffer);
    glGenRenderbuffers(1, &depthBuffer);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, columns, rows);
  glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, columns, rows);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                            depthBuffer);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    *error = "the offscreen framebuffer is incomplete at " + std::to_string(columns) + "x" +
             std::to_string(rows);
    return false;
  }
  // Recorded only after the completeness check, since the early return above takes these as the
  // size of a working framebuffer.
  width = columns;
  height = rows;
  return true;
}

}  // namespace touchline::platform
