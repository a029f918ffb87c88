#include "core/scene/layers/MultiTxtAry.h"

#include <GL/gl.h>

#include <utility>

#include "core/scene/faces/FaceAry.h"
#include "core/scene/projection/Projection.h"
#include "core/scene/render/context/RenderContext.h"
#include "core/scene/surface/Texture.h"
#include "platform/io/Archive.h"
#include "platform/io/ArchiveException.h"

namespace {

// Layers drawn over the polygon's own pass move this far towards the eye.
constexpr GLfloat kOffsetFactor = -1.0f;
constexpr GLfloat kOffsetUnits = -1.0f;
constexpr size_t kIndexBytes = sizeof(int32_t);

// The texture of the layer's projection, alive or not; null without one.
const CTexture* GetProjectionTexture(const CMultiTxt& layer) {
  const CProjection* projection = layer.GetProjection();
  return projection != nullptr ? projection->GetTexture() : nullptr;
}

bool IsProjectionAlive(const CMultiTxt& layer) {
  return layer.GetProjection() != nullptr && layer.GetProjection()->IsAlive();
}

// Layers of a dead projection are left out of records; a layer without
// projection is kept as it is, a layer without texture, so that a record
// read and written again keeps its layers and their order.
bool IsStored(const CMultiTxt& layer) { return layer.GetProjection() == nullptr || IsProjectionAlive(layer); }

bool DrawsLayers(const CRC& rc) { return (rc.drawMode & kDrawFilled) != 0 && rc.texturing != 0; }

}  // namespace

CMultiTxtAry::CMultiTxtAry(int colorFlag) : m_colorFlag(static_cast<uint8_t>(colorFlag)) {}

CMultiTxtAry::CMultiTxtAry(const CMultiTxtAry& source, const CVtxAry* vertices, CTextureAry* textures)
    : m_colorFlag(source.m_colorFlag) {
  for (size_t i = 0; i < source.m_layers.size(); ++i) {
    if (source.IsCurrent(i)) m_layers.push_back(std::make_unique<CMultiTxt>(*source.m_layers[i], vertices, textures));
  }
  SetCurrent();
}

CMultiTxtAry::~CMultiTxtAry() = default;

CMultiTxt* CMultiTxtAry::GetAt(int i) const { return m_layers.at(static_cast<size_t>(i)).get(); }

void CMultiTxtAry::Swap(int i, int j) {
  std::swap(m_layers.at(static_cast<size_t>(i)), m_layers.at(static_cast<size_t>(j)));
  SetCurrent();
}

CMultiTxt* CMultiTxtAry::Add(std::unique_ptr<CMultiTxt> layer) {
  if (layer == nullptr) return nullptr;
  m_layers.push_back(std::move(layer));
  SetCurrent();
  return m_layers.back().get();
}

int CMultiTxtAry::RemoveProjection(const CProjection* projection) {
  const auto before = m_layers.size();
  std::erase_if(m_layers, [projection](const std::unique_ptr<CMultiTxt>& layer) {
    return layer != nullptr && layer->GetProjection() == projection;
  });
  SetCurrent();
  return static_cast<int>(before - m_layers.size());
}

void CMultiTxtAry::SetCurrent() {
  m_drawn = 0;
  m_baseVisible = 1;
  m_reflective = 0;
  m_firstDrawn = 0;
  bool seen = false;
  for (size_t i = m_layers.size(); i-- > 0;) {
    const CMultiTxt& layer = *m_layers[i];
    if (!layer.IsAlive()) continue;
    seen = true;
    const CTexture* texture = GetProjectionTexture(layer);
    if (texture == nullptr) continue;
    if (texture->m_reflectionOn != 0) m_reflective = 1;
    const bool alive = IsProjectionAlive(layer);
    if (alive) {
      m_firstDrawn = i;
      m_drawn = 1;
    }
    // An opaque texture covers the whole polygon: nothing below it shows.
    if (texture->m_alphaOn == 0) {
      if (alive) m_baseVisible = 0;
      return;
    }
  }
  m_drawn = seen ? 1 : 0;
}

int CMultiTxtAry::Update(const CVtxAry* vertices, const CFaceAry* faces) {
  for (size_t i = 0; i < m_layers.size(); ++i) {
    if (IsCurrent(i)) m_layers[i]->Update(vertices, faces);
  }
  return 1;
}

int CMultiTxtAry::FindTexture(const CTexture* texture, int start) const {
  for (size_t i = start > 0 ? static_cast<size_t>(start) : 0; i < m_layers.size(); ++i) {
    if (m_layers[i]->IsAlive() && m_layers[i]->GetTexture() == texture) return static_cast<int>(i);
  }
  return -1;
}

CMultiTxt* CMultiTxtAry::Find(const CProjection* projection, int aliveOnly) const {
  for (size_t i = aliveOnly != 0 ? m_firstDrawn : 0; i < m_layers.size(); ++i) {
    if (aliveOnly != 0 && !m_layers[i]->IsAlive()) continue;
    if (m_layers[i]->GetProjection() == projection) return m_layers[i].get();
  }
  return nullptr;
}

bool CMultiTxtAry::UsesProjection(const CProjection* projection) const {
  if (projection == nullptr) return false;
  for (const auto& layer : m_layers) {
    if (layer->GetProjection() == projection) return true;
  }
  return false;
}

int CMultiTxtAry::UseOffset(const CRC* rc) const {
  return rc != nullptr && DrawsLayers(*rc) && m_drawn != 0 && m_baseVisible == 0 ? 1 : 0;
}

void CMultiTxtAry::BeginOffset(CRC* rc, const CFaceAry& faces) const {
  if (rc == nullptr || m_drawn == 0 || !DrawsLayers(*rc)) return;
  CFaceAry drawn = faces;
  drawn.colorFlag = m_colorFlag;
  // The layers lie in the polygon's own plane; without the offset they
  // would fight its pass for the depth of every pixel.
  const bool offset = m_baseVisible != 0;
  if (offset) {
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(kOffsetFactor, kOffsetUnits);
  }
  for (size_t i = m_firstDrawn; i < m_layers.size(); ++i) m_layers[i]->Draw(rc, &drawn);
  if (offset) glDisable(GL_POLYGON_OFFSET_FILL);
}

int CMultiTxtAry::Write(CArchive& ar) const {
  std::vector<const CMultiTxt*> stored;
  for (size_t i = 0; i < m_layers.size(); ++i) {
    if (IsCurrent(i) && IsStored(*m_layers[i])) stored.push_back(m_layers[i].get());
  }
  ar << static_cast<int32_t>(stored.size());
  for (const CMultiTxt* layer : stored) layer->Write(ar);
  return 1;
}

int CMultiTxtAry::Read(CArchive& ar, const CFaceAry* faces, const CVtxAry* vertices) {
  int32_t count = 0;
  ar >> count;
  if (count < 1) return 0;
  // Each layer is one projection index: a count the rest cannot hold is damage.
  if (static_cast<uint64_t>(count) > ar.Remaining() / kIndexBytes) {
    throw CArchiveException(CArchiveException::endOfFile);
  }
  std::vector<std::unique_ptr<CMultiTxt>> layers;
  layers.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) layers.push_back(ReadMultiTxt(ar, vertices, faces));
  m_layers = std::move(layers);
  SetCurrent();
  return 1;
}
