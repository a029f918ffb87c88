/*
 * Keeps the underlay picture of the main plane and its archive record. Reading and setting meet in
 * SetImage, so a picture from an archive has the same effect on the document as a new one, except
 * that it brings no north angle.
 */
#include "model/elements/reference/planes/BasPln.h"

#include <utility>

#include "core/geometry/ArcVersion.h"
#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Material.h"
#include "core/scene/surface/Texture.h"
#include "model/context/ModelContext.h"
#include "platform/io/Archive.h"

CBasPln::CBasPln() { m_type = kTypeBasPln; }

CBasPln::~CBasPln() = default;

void CBasPln::SetImage(std::unique_ptr<CTexture> texture, const CQuad2D& corners, const CQuad2D& texCoords,
                       const double* north) {
  if (texture == nullptr) return;
  m_pImage = std::move(texture);
  m_imageCorners = corners;
  m_imageTexCoords = texCoords;
  if (m_pDoc == nullptr) return;
  m_pDoc->NoteUnderlayImage(north);
  // The plane is drawn beneath the model, so the floors must let the picture show through.
  if (CMaterial* floor = DefaultMaterialOf(m_pDoc, CModelContext::kMtlFloor)) {
    floor->m_transparencyOn = 1;
    floor->m_transparency = CModelContext::kFloorTransparency;
  }
}

void CBasPln::WriteImage(CArchive& ar) const {
  // The flag is written even without a picture, because the reader expects it.
  ar << static_cast<uint8_t>(m_pImage != nullptr ? 1 : 0);
  if (m_pImage == nullptr) return;
  CTexture::Write(ar, *m_pImage);
  ar << m_imageCorners << m_imageTexCoords;
}

void CBasPln::ReadImage(CArchive& ar) {
  std::unique_ptr<CTexture> texture;
  CQuad2D corners;
  CQuad2D texCoords;
  if (!ReadImageRecord(ar, texture, corners, texCoords)) return;
  SetImage(std::move(texture), corners, texCoords, nullptr);
}

int CPln::ReadImageRecord(CArchive& ar, std::unique_ptr<CTexture>& texture, CQuad2D& corners, CQuad2D& texCoords) {
  const CArcVersion* version = ar.m_pDocument;
  // Archives before this version hold no flag byte; reading one would take a byte of the data that
  // follows. An archive without version information is read as having it.
  if (version != nullptr && !version->HasVersion(kImageVersion)) return 0;
  uint8_t hasImage = 0;
  ar >> hasImage;
  if (!hasImage) return 0;
  texture = std::make_unique<CTexture>();
  CTexture::Read(ar, *texture);
  texture->SetPicture(CTexture::ReadTexturePicture(ar));
  ar >> corners >> texCoords;
  return 1;
}
