/*
 * Writes the textures of a viewer file one after another and gives each a line in the report.
 * KvvTextureFlags works out from a texture's switches what goes with its picture, and
 * WriteKvvTextures follows those flags, so a reader can tell from them which fields come next.
 * Pictures pass through Reduced, which averages them down by the factor from KvvReduction and
 * brings them to one 24-bit layout. Versions before the flags get the fields of WriteOldFields
 * instead.
 */
#include "light/export/KvvTextures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Texture.h"
#include "core/scene/viewerfile/KvvImage.h"
#include "core/scene/viewerfile/KvvState.h"
#include "light/export/KvvReport.h"
#include "platform/io/Archive.h"

namespace {

constexpr uint8_t kFlagSized = 0x01;
constexpr uint8_t kFlagFitted = 0x02;
constexpr uint8_t kFlagRotated = 0x04;
constexpr uint8_t kFlagRepeat = 0x08;
constexpr uint8_t kFlagAlpha = 0x10;
constexpr uint8_t kFlagSmooth = 0x20;
constexpr double kMinAngle = 0.001;
constexpr float kChannelScale = 255.0f;
constexpr uint8_t kVersionFlags = 7;
constexpr int kBitsPerByte = 8;
constexpr int kRgbBytes = 3;
constexpr int kRgbaBytes = 4;
constexpr int kAlphaByte = 3;

bool IsFitted(const CTexture& texture) { return KvvTextureFitted(&texture); }

bool IsSized(const CTexture& texture) {
  double w = 0.0, h = 0.0;
  // Only the result of GetSize matters here; w and h are dropped, and the writers take m_width and
  // m_height.
  return !IsFitted(texture) && texture.m_sizeOn != 0 && texture.GetSize(w, h) != 0;
}

// Angles within 0.001 of zero, on either side, count as unrotated, and the flagged record then
// leaves the angle out.
bool IsRotated(const CTexture& texture) { return !IsFitted(texture) && std::fabs(texture.m_angle) > kMinAngle; }

bool HasAlpha(const CTexture& texture) {
  const CBMP* picture = texture.GetPicture();
  return texture.m_alphaOn != 0 && picture != nullptr && picture->GetBitCount() == CBMP::kBitCount32;
}

// The source bytes of a 24-bit picture's blue, green and red.
using ByteSources = std::array<int, kRgbBytes>;

// A texture picture's colours: 32-bit pictures are red first, 24-bit ones
// blue first.
ByteSources ColourBytes(const CBMP& picture) {
  // Entry c is the offset inside a source pixel for output byte c, so {2, 1, 0} turns a red-first
  // pixel into a blue-first one.
  return picture.GetBitCount() == CBMP::kBitCount32 ? ByteSources{2, 1, 0} : ByteSources{0, 1, 2};
}

// A 24-bit picture at 1/r of the size whose blue, green and red are the
// r x r block means of the source bytes `from` of each pixel; an incomplete
// last block is dropped.
std::unique_ptr<CBMP> Reduced(const CBMP& picture, int r, const ByteSources& from) {
  const int bytesPerPixel = picture.GetBitCount() / kBitsPerByte;
  auto reduced = std::make_unique<CBMP>();
  // A side shorter than r still yields one pixel: 3 pixels with r = 8 divide to 0 and are raised
  // to 1.
  if (!reduced->Create(std::max(picture.m_width / r, 1), std::max(picture.m_height / r, 1))) return nullptr;
  for (int y = 0; y < reduced->m_height; ++y) {
    uint8_t* row = reduced->m_pBits.data() + static_cast<size_t>(y) * reduced->m_stride;
    for (int x = 0; x < reduced->m_width; ++x) {
      for (int c = 0; c < kRgbBytes; ++c) {
        int sum = 0;
        int count = 0;
        // The limits against the picture's size matter for a side shorter than r: with 3 columns
        // and r = 8, the mean covers just those 3 columns, and count holds the pixels really
        // added.
        for (int dy = 0; dy < r && y * r + dy < picture.m_height; ++dy)
          for (int dx = 0; dx < r && x * r + dx < picture.m_width; ++dx, ++count)
            sum += picture.m_pBits[static_cast<size_t>(y * r + dy) * picture.m_stride +
                                   static_cast<size_t>(x * r + dx) * bytesPerPixel + from[c]];
        row[static_cast<size_t>(x) * kRgbBytes + c] = static_cast<uint8_t>(sum / std::max(count, 1));
      }
    }
  }
  return reduced;
}

// A 1 x 1 picture of the texture's colour for a texture without a picture.
std::unique_ptr<CBMP> Swatch(const CTexture& texture) {
  auto swatch = std::make_unique<CBMP>();
  swatch->Create(1, 1);
  // Components are taken to lie between 0 and 1 and are cut, not rounded: 0.5 becomes 127. Blue
  // goes first, as ColourBytes expects of a 24-bit picture.
  swatch->m_pBits[0] = static_cast<uint8_t>(texture.m_color.b * kChannelScale);
  swatch->m_pBits[1] = static_cast<uint8_t>(texture.m_color.g * kChannelScale);
  swatch->m_pBits[2] = static_cast<uint8_t>(texture.m_color.r * kChannelScale);
  return swatch;
}

void WriteOldFields(CArchive& ar, const CTexture& texture) {
  if (IsFitted(texture)) {
    // A fitted texture is a size of zero by zero: the two int32 zeros fill the same eight bytes as
    // the two floats of a sized one.
    ar << static_cast<uint8_t>(1) << int32_t{0} << int32_t{0};
  } else {
    const bool sized = IsSized(texture);
    ar << static_cast<uint8_t>(sized ? 1 : 0);
    if (sized) ar << static_cast<float>(texture.m_width) << static_cast<float>(texture.m_height);
  }
  // Unlike the flagged record, this one carries the angle even when it is zero.
  ar << static_cast<float>(texture.m_angle);
}

}  // namespace

bool KvvTextureFitted(const CTexture* texture) { return texture != nullptr && texture->m_reflectionOn != 0; }

uint8_t KvvTextureFlags(const CTexture& texture) {
  // Fitted excludes sized and rotated, since both tests reject a fitted texture. A sized,
  // repeating, smoothed texture gives 0x01 + 0x08 + 0x20 = 0x29.
  uint8_t flags = 0;
  if (IsSized(texture)) flags |= kFlagSized;
  if (IsFitted(texture)) flags |= kFlagFitted;
  if (IsRotated(texture)) flags |= kFlagRotated;
  if (texture.m_repeatOn != 0) flags |= kFlagRepeat;
  if (HasAlpha(texture)) flags |= kFlagAlpha;
  if (texture.m_filterOn != 0) flags |= kFlagSmooth;
  return flags;
}

int KvvReduction(int width, int height, const CKvvState& state, const std::function<int()>& ask) {
  const int largest = std::max(width, height);
  // A limit of zero or below means no limit.
  if (state.textureMaxSize <= 0 || largest <= state.textureMaxSize) return 1;
  // The division rounds down: 2048 against a limit of 1024 gives 2, and so does 3000, which leaves
  // 1500 pixels.
  if (state.autoTextureSize != 0) return largest / state.textureMaxSize;
  const int choice = ask ? ask() : -1;
  // An answer of 3 gives 1/8. Without a question to ask, the picture keeps its size, as on
  // cancelling.
  return choice > 0 ? 1 << choice : 1;
}

void WriteKvvTextures(CArchive& ar, const std::vector<const CTexture*>& textures, const CKvvState& state,
                      uint8_t version, CKvvReport* report, const KvvReductionQuestion& ask) {
  ar << static_cast<int16_t>(textures.size());
  if (report != nullptr) report->BeginTextures();
  const int count = static_cast<int>(textures.size());
  for (int i = 0; i < count; ++i) {
    const CTexture& texture = *textures[static_cast<size_t>(i)];
    const uint8_t flags = KvvTextureFlags(texture);
    if (version >= kVersionFlags) {
      ar << flags;
      // The order is fixed: size first, then angle, each present only when its flag is set.
      if ((flags & kFlagSized) != 0) ar << static_cast<float>(texture.m_width) << static_cast<float>(texture.m_height);
      if ((flags & kFlagRotated) != 0) ar << static_cast<float>(texture.m_angle);
    } else {
      WriteOldFields(ar, texture);
    }
    const CBMP* picture = texture.GetPicture();
    // Declared outside the branch because picture may point into it until the end of this pass.
    std::unique_ptr<CBMP> swatch;
    if (picture == nullptr || !picture->HasPixels()) {
      swatch = Swatch(texture);
      picture = swatch.get();
    }
    const int r =
        KvvReduction(picture->m_width, picture->m_height, state, [&] { return ask ? ask(texture, i + 1, count) : -1; });
    // Older records have no flags byte to announce a second picture, so they get the colours
    // alone.
    const bool alpha = version >= kVersionFlags && (flags & kFlagAlpha) != 0;
    // Even at r = 1 the picture goes through Reduced, which changes its byte order and drops the
    // alpha byte.
    const std::unique_ptr<CBMP> colour = Reduced(*picture, r, ColourBytes(*picture));
    int32_t stored = WriteImgBlock(ar, *colour, state.textureQuality, false, KvvImageOrder::kBgr);
    if (alpha) {
      // The alpha byte feeds the three channels alike, which makes a grey picture of the same
      // reduced size as the colours.
      const std::unique_ptr<CBMP> mask = Reduced(*picture, r, {kAlphaByte, kAlphaByte, kAlphaByte});
      stored += WriteImgBlock(ar, *mask, state.textureQuality, true, KvvImageOrder::kBgr);
    }
    // The raw size is that of the unreduced picture, so the reported ratio includes the reduction:
    // 512 x 512 without alpha is 786432 bytes, and 65536 stored bytes give 12.0.
    const int64_t raw = static_cast<int64_t>(picture->m_width) * picture->m_height * (alpha ? kRgbaBytes : kRgbBytes);
    if (report != nullptr)
      report->Texture(i + 1, alpha, picture->m_width, picture->m_height, r, stored,
                      stored > 0 ? static_cast<double>(raw) / stored : 0.0, texture.GetName());
  }
  if (report != nullptr) report->EndTextures(count);
}
