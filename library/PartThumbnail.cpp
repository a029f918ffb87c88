#include "library/PartThumbnail.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/scene/parts/Parts.h"
#include "core/scene/render/context/RenderContext.h"
#include "core/scene/surface/Bmp.h"
#include "library/LibraryFolders.h"
#include "platform/gl/GlContext.h"

namespace {

// The grounds of the library lists' pictures: pale for most parts, dark for
// parts that are mostly pale themselves (white sheets, a white sofa), so that
// every part stands out from its ground.
const CColor kPaleGround(0.78f, 0.80f, 0.84f);
const CColor kDarkGround(0.30f, 0.33f, 0.38f);
// A pixel of the part this close to a ground on every channel (0..255) is
// lost in it; a part with more than this share of such pixels takes the
// other ground when that loses fewer.
constexpr int kLostDistance = 64;
constexpr double kLostShare = 0.15;
constexpr int kDrawShaded = kDrawDepthTest | kDrawFilled | kDrawLighting;
// From the front, a little to the right and above, so that tops and one side
// show: the direction from the part to the eye.
const CVector3D kEyeDirection(0.45, -1.0, 0.8);
// The part is drawn this many times larger each way and each block of pixels
// averaged into one, so that its edges come out smooth.
constexpr int kSamples = 3;
constexpr int kRenderWidth = kItemPictureWidth * kSamples;
constexpr int kRenderHeight = kItemPictureHeight * kSamples;

}  // namespace

PartThumbnailer::PartThumbnailer(std::unique_ptr<CRC> rc) : m_rc(std::move(rc)) {}

PartThumbnailer::~PartThumbnailer() {
  if (m_rc) m_rc->MakeCurrent(0);
}

std::unique_ptr<PartThumbnailer> PartThumbnailer::Create() {
  std::unique_ptr<CRC> rc = CRC::CreateOffscreen(kRenderWidth, kRenderHeight);
  if (!rc || rc->InitGL(kViewPerspective) == 0) return nullptr;
  rc->EnableSolid(1);
  // Glass shows what lies behind it.
  rc->EnableTransparency(1);
  return std::unique_ptr<PartThumbnailer>(new PartThumbnailer(std::move(rc)));
}

namespace {

uint8_t ToByte(float channel) { return static_cast<uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f)); }

// Whether a blue, green, red pixel lies within kLostDistance of the ground.
bool LostIn(const uint8_t* pixel, const CColor& ground) {
  return std::abs(pixel[0] - ToByte(ground.b)) < kLostDistance &&
         std::abs(pixel[1] - ToByte(ground.g)) < kLostDistance && std::abs(pixel[2] - ToByte(ground.r)) < kLostDistance;
}

// How many of the part's pixels (those that read the same on both grounds:
// the ground does not show through them) are lost in each ground.
void CountLost(const CBMP& onPale, const CBMP& onDark, size_t& part, size_t& lostPale, size_t& lostDark) {
  part = lostPale = lostDark = 0;
  for (int y = 0; y < onPale.m_height; ++y) {
    const size_t row = static_cast<size_t>(y) * static_cast<size_t>(onPale.m_stride);
    for (int x = 0; x < onPale.m_width; ++x) {
      const uint8_t* pale = onPale.m_pBits.data() + row + static_cast<size_t>(x) * 3;
      const uint8_t* dark = onDark.m_pBits.data() + row + static_cast<size_t>(x) * 3;
      if (pale[0] != dark[0] || pale[1] != dark[1] || pale[2] != dark[2]) continue;
      ++part;
      if (LostIn(pale, kPaleGround)) ++lostPale;
      if (LostIn(pale, kDarkGround)) ++lostDark;
    }
  }
}

}  // namespace

std::unique_ptr<CBMP> PartThumbnailer::Render(CParts& part) {
  std::unique_ptr<CBMP> onPale = Draw(part, kPaleGround);
  std::unique_ptr<CBMP> onDark = Draw(part, kDarkGround);
  if (!onPale || !onDark) return nullptr;
  size_t partPixels = 0;
  size_t lostPale = 0;
  size_t lostDark = 0;
  CountLost(*onPale, *onDark, partPixels, lostPale, lostDark);
  const bool pale = static_cast<double>(lostPale) <= kLostShare * static_cast<double>(partPixels) ||
                    lostPale <= lostDark;
  std::unique_ptr<CBMP> picture = pale ? std::move(onPale) : std::move(onDark);
  // The mean of each block around the pixels that the reduction keeps.
  picture->Blur(kSamples / 2);
  if (!picture->Resize(kItemPictureWidth, kItemPictureHeight)) return nullptr;
  return picture;
}

std::unique_ptr<CBMP> PartThumbnailer::Draw(CParts& part, const CColor& ground) {
  CRC& rc = *m_rc;
  rc.SetBackColor(ground);
  rc.camera.SetView(kViewPerspective);
  rc.camera.m_eye = rc.camera.m_target + kEyeDirection;
  int width = kRenderWidth;
  int height = kRenderHeight;
  rc.camera.SetSize(&width, &height);
  rc.camera.Fit(part.GetBox());
  if (rc.SetViewport(kRenderWidth, kRenderHeight) == 0 || rc.BeginDraw() < 0) return nullptr;
  rc.SetDrawMode(kDrawShaded);
  rc.SetBlendMode(kPassOpaque);
  part.Draw(&rc);
  if (rc.SetBlendMode(kPassTransparent)) part.Draw(&rc);
  rc.SetBlendMode(kPassNone);
  // The context lets go of the part's material and texture: the next part's
  // may be new objects at the same addresses, which it would take as current
  // and not set.
  rc.SetTexture(nullptr);
  rc.SetMaterial(nullptr);
  if (rc.EndDraw() == 0) return nullptr;
  auto picture = std::make_unique<CBMP>();
  if (!picture->Create(kRenderWidth, kRenderHeight)) return nullptr;
  // Bottom-up rows of blue, green, red: the picture's own layout.
  if (!rc.hglrc->ReadColorBuffer(picture->m_pBits, orv::GlPixelLayout::bgr, orv::GlRowOrder::bottomUp,
                                 static_cast<size_t>(picture->m_stride))) {
    return nullptr;
  }
  return picture;
}
