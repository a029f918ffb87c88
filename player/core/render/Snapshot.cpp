/*
 * Copies the colour buffer to memory and back, and merges the passes of a composite frame.
 * EncodeFlagBytes packs into three bytes per surface what CompositeSnapshots unpacks per pixel, so
 * both must agree on the bit layout. One offset, computed from the colour snapshot, addresses
 * every image, so all need the same size and stride.
 */
#include "player/core/render/Snapshot.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <array>

#include "player/core/render/RenderContext.h"

namespace kvv {

namespace {

constexpr size_t kRowAlign = 4;
constexpr int kRgbBytes = 3;
constexpr float kByteMax = 255.0f;
// Without the level switch every channel is scaled by 4: shift code 2.
constexpr uint8_t kNeutralShift = 2;
constexpr std::array<uint8_t, 3> kWhite = {UINT8_MAX, UINT8_MAX, UINT8_MAX};

// Shift codes of a base-colour byte: the darker the base, the more its light is scaled.
uint8_t ShiftCode(uint8_t b) {
  // The first limit exceeded wins, so the steps must stay in descending order: 100 gives 1, 30
  // gives 3, 7 gives 5, and 6 or less gives 0.
  constexpr std::array<std::pair<uint8_t, uint8_t>, 5> kSteps = {{{96, 1}, {48, 2}, {24, 3}, {12, 4}, {6, 5}}};
  for (const auto& [above, code] : kSteps) {
    if (b > above) return code;
  }
  return 0;
}

}  // namespace

Snapshot ReadSnapshot(CKvvRC& rc) {
  Snapshot s;
  s.width = rc.camera.m_width;
  s.height = rc.camera.m_height;
  // A width of 5 needs 15 bytes, rounded up to 16. The pack alignment below must match, or GL
  // would place the rows differently.
  s.stride = (static_cast<size_t>(s.width) * kRgbBytes + kRowAlign - 1) / kRowAlign * kRowAlign;
  s.rgb.resize(s.stride * static_cast<size_t>(s.height));
  glPixelStorei(GL_PACK_ALIGNMENT, static_cast<GLint>(kRowAlign));
  glReadPixels(0, 0, s.width, s.height, GL_RGB, GL_UNSIGNED_BYTE, s.rgb.data());
  glFinish();
  return s;
}

void WriteSnapshot(CKvvRC& rc, const Snapshot& s) {
  // Without the depth-test bit, so depth left by earlier passes does not reject the image.
  const int mode = rc.SetDrawMode(kDrawFilled);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  gluOrtho2D(0.0, s.width - 1, 0.0, s.height - 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glRasterPos2i(0, 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, static_cast<GLint>(kRowAlign));
  glDrawPixels(s.width, s.height, GL_RGB, GL_UNSIGNED_BYTE, s.rgb.data());
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  rc.SetDrawMode(mode);
}

void EncodeFlagBytes(const CMaterial* material, const CTexture* texture, const CKvvSceneParam& param, uint8_t out[3]) {
  // A white base under a glowing material or an environment texture; the
  // base colour is the texture's (white for an environment texture), else the
  // material's (white when it glows).
  const bool glowing = material != nullptr && material->emission > 0.0f;
  const bool environment = texture != nullptr && texture->sphereMap;
  const bool white = glowing || environment;
  CColor base = CColor::White;
  if (texture != nullptr) {
    if (!environment) base = texture->color;
  } else if (material != nullptr && !glowing) {
    base = material->color;
  }
  const std::array<float, 3> channels = {base.r, base.g, base.b};
  for (size_t c = 0; c < channels.size(); ++c) {
    out[c] = param.levelSwitch != 0 ? ShiftCode(static_cast<uint8_t>(channels[c] * kByteMax)) : kNeutralShift;
  }
  // Shift codes reach 5 at most and fit in the low four bits, clear of the flags. A textured
  // surface without a white base and with code 2 gives 0x92.
  out[0] = static_cast<uint8_t>(out[0] | kFlagCovered | (white ? kFlagWhiteBase : 0) |
                                (texture != nullptr ? kFlagTextured : 0));
}

void CompositeSnapshots(Snapshot& color, const Snapshot& flags, const Snapshot& light, const Snapshot* background,
                        CKvvSceneParam& param) {
  param.PrepareToneMap();
  for (int y = 0; y < color.height; ++y) {
    for (int x = 0; x < color.width; ++x) {
      const size_t at = static_cast<size_t>(y) * color.stride + static_cast<size_t>(x) * kRgbBytes;
      const uint8_t* f = flags.rgb.data() + at;
      // Uncovered pixels keep what the colour pass left there.
      if ((f[0] & kFlagCovered) == 0) continue;
      uint8_t* c = color.rgb.data() + at;
      const uint8_t* l = light.rgb.data() + at;
      std::array<uint16_t, 3> lightValues{};
      const std::array<int, 3> shifts = {f[0] & kFlagShiftMask, f[1], f[2]};
      // The widest case, 255 << 5 = 8160, fits in 16 bits. Only the red byte carries flags, so
      // only it is masked.
      for (size_t i = 0; i < lightValues.size(); ++i) lightValues[i] = static_cast<uint16_t>(l[i] << shifts[i]);
      if ((f[0] & kFlagWhiteBase) != 0) {
        std::array<uint8_t, 3> mapped{};
        param.MapPixel(mapped.data(), lightValues.data(), kWhite.data());
        for (size_t i = 0; i < mapped.size(); ++i) {
          // The light was mapped on white, so the texture is multiplied in now: 200 over a texel
          // of 128 gives 100.
          c[i] = (f[0] & kFlagTextured) != 0 ? static_cast<uint8_t>(mapped[i] * c[i] / UINT8_MAX) : mapped[i];
        }
      } else {
        param.MapPixel(c, lightValues.data(), c);
      }
      // Comes last, so a mirror pixel shows the background without tone mapping from this frame's
      // light.
      if (background != nullptr && (f[0] & kFlagMirror) != 0) {
        const uint8_t* b = background->rgb.data() + at;
        c[0] = b[0];
        c[1] = b[1];
        c[2] = b[2];
      }
    }
  }
}

}  // namespace kvv
