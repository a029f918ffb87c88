/*
 * BeginFrame is a mark and sweep: an entry survives only if it was marked used since the previous
 * sweep, which removed its mark.
 */
#include "core/scene/render/context/TextureCache.h"

#include <GL/gl.h>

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

void CTextureCache::Clear() {
  for (auto& [serial, entry] : m_entries) glDeleteTextures(1, &entry.name);
  m_entries.clear();
}
