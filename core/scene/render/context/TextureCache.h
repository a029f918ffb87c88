#pragma once

#include <cstdint>
#include <unordered_map>

#include "core/scene/render/context/TextureGlParameters.h"

class CTexture;

// The GL textures that one render context keeps from frame to frame: a
// texture is uploaded the first time a frame asks for it and its upload is
// reused until the texture changes; uploads that a whole frame did not ask
// for are deleted when the next frame begins. The context must be current
// for every call but Forget. Acquire and Release, which read the texture,
// are defined beside the surfaces (surface/SurfaceBinding.cpp).
class CTextureCache {
 public:
  CTextureCache() = default;
  CTextureCache(const CTextureCache&) = delete;
  CTextureCache& operator=(const CTextureCache&) = delete;

  // The GL name of the texture's upload, made or made again when the
  // texture is new to the cache or changed since; 0 for a dead texture.
  unsigned Acquire(const CTexture& texture, int smooth);
  // A new frame: the uploads the last frame did not ask for are deleted.
  void BeginFrame();
  // Deletes the upload of a texture that is going away for good.
  void Release(const CTexture& texture);
  // Deletes every upload.
  void Clear();
  // Forgets every upload without a GL call: their context is gone.
  void Forget() { m_entries.clear(); }

  std::size_t Size() const { return m_entries.size(); }
  // Pictures handed to GL since the cache was made.
  long Uploads() const { return m_uploads; }

 private:
  struct Entry {
    unsigned name = 0;
    uint64_t revision = 0;
    const void* pixels = nullptr;
    TextureGlParameters parameters;
    bool used = false;
  };

  std::unordered_map<uint64_t, Entry> m_entries;  // by the texture's serial number
  long m_uploads = 0;
};
