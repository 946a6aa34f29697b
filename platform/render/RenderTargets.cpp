/*
 * Caches GL objects per render texture, keyed by address, with a weak owner so that the cache
 * never keeps a texture alive. Framebuffer reuses an entry while owner, size and depth bits all
 * match, and otherwise rebuilds it in place. Existing only looks up, and Sweep drops entries whose
 * owner has expired.
 */
#include "platform/render/RenderTargets.h"

#include "platform/render/GlApi.h"
#include "platform/render/RenderTexture.h"

namespace touchline::platform {

RenderTargets::~RenderTargets() {
  for (auto& [texture, entry] : entries) Free(entry);
}

void RenderTargets::Free(Entry& entry) {
  if (entry.framebuffer != 0) glDeleteFramebuffers(1, &entry.framebuffer);
  if (entry.color != 0) glDeleteTextures(1, &entry.color);
  if (entry.depth != 0) glDeleteRenderbuffers(1, &entry.depth);
  // Zeroing the names means a second Free deletes nothing.
  entry = Entry{};
}

unsigned RenderTargets::Framebuffer(const std::shared_ptr<RenderTexture>& texture) {
  if (!texture || texture->Width() == 0 || texture->Height() == 0) return 0;
  auto [found, made] = entries.try_emplace(texture.get());
  Entry& entry = found->second;
  // A freed texture's address can come back for a new one: the weak owner tells them apart.
  const bool same = !made && entry.owner.lock() == texture;
  if (same && entry.width == texture->Width() && entry.height == texture->Height() &&
      entry.depthBits == texture->Depth()) {
    return entry.framebuffer;
  }
  // Does nothing for a new entry; for a stale one it deletes the old objects before their names
  // are overwritten and leaked.
  Free(entry);
  entry.owner = texture;
  entry.width = texture->Width();
  entry.height = texture->Height();
  entry.depthBits = texture->Depth();

  glGenTextures(1, &entry.color);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, entry.color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, entry.width, entry.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               nullptr);
  // Only level 0 is allocated, and GL's default minifying filter expects mipmaps, so without this
  // the texture would be incomplete when sampled.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenFramebuffers(1, &entry.framebuffer);
  // A rebuild leaves this framebuffer bound, but a reused entry returns without binding, so
  // callers must bind the result themselves.
  glBindFramebuffer(GL_FRAMEBUFFER, entry.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, entry.color, 0);
  if (entry.depthBits > 0) {
    glGenRenderbuffers(1, &entry.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, entry.depth);
    // Depth 24 is packed with an 8-bit stencil and needs the combined attachment point; 16 is
    // depth alone.
    const bool withStencil = entry.depthBits == 24;
    glRenderbufferStorage(GL_RENDERBUFFER, withStencil ? GL_DEPTH24_STENCIL8 : GL_DEPTH_COMPONENT16,
                          entry.width, entry.height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER,
                              withStencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                              GL_RENDERBUFFER, entry.depth);
  }
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    Free(entry);
    // With the entry gone, Existing reports 0 and the next Framebuffer call tries again from
    // scratch.
    entries.erase(found);
    return 0;
  }
  return entry.framebuffer;
}

unsigned RenderTargets::Existing(const RenderTexture& texture) const {
  auto found = entries.find(&texture);
  // A new texture at a dead one's address finds the old entry, but the expired owner locks to
  // null, so the result is 0.
  if (found == entries.end() || found->second.owner.lock().get() != &texture) return 0;
  return found->second.framebuffer;
}

void RenderTargets::Sweep() {
  for (auto it = entries.begin(); it != entries.end();) {
    if (it->second.owner.expired()) {
      Free(it->second);
      it = entries.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace touchline::platform
