#include "library/PartThumbnail.h"

#include "core/scene/parts/Parts.h"
#include "core/scene/render/RenderContext.h"
#include "core/scene/surface/Bmp.h"
#include "library/LibraryFolders.h"
#include "platform/gl/GlContext.h"

namespace {

// The ground of the library lists' pictures.
const CColor kGround(0.78f, 0.80f, 0.84f);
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
  rc->SetBackColor(kGround);
  return std::unique_ptr<PartThumbnailer>(new PartThumbnailer(std::move(rc)));
}

std::unique_ptr<CBMP> PartThumbnailer::Render(CParts& part) {
  CRC& rc = *m_rc;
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
  // The mean of each block around the pixels that the reduction keeps.
  picture->Blur(kSamples / 2);
  if (!picture->Resize(kItemPictureWidth, kItemPictureHeight)) return nullptr;
  return picture;
}
