#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "player/core/scene/KvvMaterial.h"
#include "player/core/scene/KvvSceneParam.h"
#include "player/core/scene/KvvTexture.h"

namespace kvv {

class CKvvRC;

// A copy of the colour buffer: RGB bytes, bottom row first, rows padded to
// a multiple of 4 bytes.
struct Snapshot {
  int width = 0;
  int height = 0;
  size_t stride = 0;
  std::vector<uint8_t> rgb;

  uint8_t* Pixel(int x, int y) { return rgb.data() + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 3; }
};

// Bits of the red flag byte of a pixel in the flag pass.
inline constexpr uint8_t kFlagCovered = 0x80;
inline constexpr uint8_t kFlagMirror = 0x40;
inline constexpr uint8_t kFlagWhiteBase = 0x20;
inline constexpr uint8_t kFlagTextured = 0x10;
inline constexpr uint8_t kFlagShiftMask = 0x0F;

// The colour buffer at the size of the camera's viewport.
Snapshot ReadSnapshot(CKvvRC& rc);
// Draws the snapshot over the whole view.
void WriteSnapshot(CKvvRC& rc, const Snapshot& snapshot);
// The flag bytes of a surface drawn with the material and texture: covered,
// white base, textured and the shift code of each channel of its base colour.
void EncodeFlagBytes(const CMaterial* material, const CTexture* texture, const CKvvSceneParam& param, uint8_t out[3]);
// Combines the colour, flag and light passes into the colour snapshot with
// the scene's tone mapping; mirror pixels take the background when there is one.
void CompositeSnapshots(Snapshot& color, const Snapshot& flags, const Snapshot& light, const Snapshot* background,
                        CKvvSceneParam& param);

}  // namespace kvv
