/*
 * Keeps one OpenGL copy per texture and refreshes it when it is out of date. Get compares the
 * entry's owner and version with the texture, calls Upload on a difference and notes the texture
 * as drawn; DrawnChanged later checks those notes against the entries. Entries hold their textures
 * weakly, so a copy can outlive its texture until Sweep deletes it.
 */
#include "platform/render/TextureCache.h"

#include "platform/render/GlApi.h"

namespace touchline::platform {

TextureCache::~TextureCache() {
  for (auto& [texture, entry] : entries) glDeleteTextures(1, &entry.id);
}

unsigned TextureCache::Get(const std::shared_ptr<Texture2D>& texture, bool mipmapped) {
  if (!texture || texture->Width() == 0 || texture->Height() == 0) return 0;
  auto [found, made] = entries.try_emplace(texture.get());
  Entry& entry = found->second;
  // A freed texture's address can come back for a new one: the weak owner tells them apart.
  const bool sameTexture = !made && !entry.owner.expired() && entry.owner.lock() == texture;
  // A new texture at an old address may carry the same version number, so the version alone would
  // not show that the copy is stale.
  if (!sameTexture || entry.version != texture->Version()) {
    if (!sameTexture) entry.owner = texture;
    Upload(*texture, entry, mipmapped && texture->mipChain);
  }
  // Frames count from 1 and a new entry holds 0, so its first draw is recorded; further draws in
  // the same frame add nothing.
  if (entry.drawnInFrame != frame) {
    entry.drawnInFrame = frame;
    drawn.push_back(texture.get());
  }
  return entry.id;
}

bool TextureCache::DrawnChanged() const {
  for (const Texture2D* texture : drawn) {
    const auto found = entries.find(texture);
    // A texture whose owner went is not read: its address may hold another by now.
    if (found == entries.end() || found->second.owner.expired() ||
        found->second.version != texture->Version()) {
      return true;
    }
  }
  return false;
}

void TextureCache::Upload(const Texture2D& texture, Entry& entry, bool mipmapped) {
  ++uploads;
  const auto pixels = texture.Pixels();
  premultiplied.resize(pixels.size());
  // Scales colour by alpha with rounding: 201 at alpha 128 gives (25728 + 127) / 255 = 101, and
  // alpha 255 leaves the colour unchanged.
  for (std::size_t i = 0; i < pixels.size(); i += 4) {
    const unsigned a = pixels[i + 3];
    premultiplied[i] = static_cast<std::uint8_t>((pixels[i] * a + 127) / 255);
    premultiplied[i + 1] = static_cast<std::uint8_t>((pixels[i + 1] * a + 127) / 255);
    premultiplied[i + 2] = static_cast<std::uint8_t>((pixels[i + 2] * a + 127) / 255);
    premultiplied[i + 3] = static_cast<std::uint8_t>(a);
  }
  if (entry.id == 0) glGenTextures(1, &entry.id);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, entry.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // An unchanged size lets the pixels be replaced in the existing storage. A new entry is 0 x 0
  // and Get turns empty textures away, so a first upload takes the allocating branch.
  if (entry.width == texture.Width() && entry.height == texture.Height()) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture.Width(), texture.Height(), GL_RGBA,
                    GL_UNSIGNED_BYTE, premultiplied.data());
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.Width(), texture.Height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, premultiplied.data());
  }
  const GLint wrap = texture.wrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  if (mipmapped) {
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  } else {
    // OpenGL's default minifying filter expects mipmaps; without this line a texture that has none
    // would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  }
  entry.version = texture.Version();
  entry.width = texture.Width();
  entry.height = texture.Height();
}

void TextureCache::Sweep() {
  for (auto it = entries.begin(); it != entries.end();) {
    if (it->second.owner.expired()) {
      glDeleteTextures(1, &it->second.id);
      it = entries.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace touchline::platform
