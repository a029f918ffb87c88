/*
 * Keeps one OpenGL texture name per texture serial and uploads again only when content or
 * parameters change. Acquire marks an entry as used; BeginFrame then deletes those not acquired
 * since the previous BeginFrame. The calls that create, fill or delete names need the context that
 * owns them to be current.
 */
#include "core/scene/render/TextureCache.h"

#include <GL/gl.h>

#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Texture.h"

unsigned CTextureCache::Acquire(const CTexture& texture, int smooth) {
  if (!texture.IsAlive()) return 0;
  Entry& entry = m_entries[texture.GetSerial()];
  const CBMP* picture = texture.GetPicture();
  const void* pixels = picture != nullptr ? picture->m_pBits.data() : nullptr;
  const TextureGlParameters parameters = texture.GetGlParameters(smooth);
  // The pixel address catches a swapped picture buffer even under an unchanged revision. An
  // existing name is kept and filled again.
  if (entry.name == 0 || entry.revision != texture.GetRevision() || entry.pixels != pixels ||
      entry.parameters != parameters) {
    if (entry.name == 0) glGenTextures(1, &entry.name);
    texture.Upload(entry.name, parameters);
    ++m_uploads;
    entry.revision = texture.GetRevision();
    entry.pixels = pixels;
    entry.parameters = parameters;
  }
  entry.used = true;
  return entry.name;
}

void CTextureCache::BeginFrame() {
  for (auto it = m_entries.begin(); it != m_entries.end();) {
    if (!it->second.used) {
      glDeleteTextures(1, &it->second.name);
      it = m_entries.erase(it);
    } else {
      it->second.used = false;
      ++it;
    }
  }
}

void CTextureCache::Release(const CTexture& texture) {
  const auto it = m_entries.find(texture.GetSerial());
  if (it == m_entries.end()) return;
  glDeleteTextures(1, &it->second.name);
  m_entries.erase(it);
}

void CTextureCache::Clear() {
  for (auto& [serial, entry] : m_entries) glDeleteTextures(1, &entry.name);
  m_entries.clear();
}
