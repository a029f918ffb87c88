#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "core/geometry/primitives/Line.h"
#include "core/geometry/primitives/Matrix.h"
#include "core/geometry/primitives/Plane.h"
#include "core/geometry/primitives/ScopedPlacement.h"
#include "core/scene/element/TreeInfo.h"
#include "core/scene/faces/FaceAry.h"
#include "core/scene/layers/MultiTxtAry.h"
#include "core/scene/mesh/Polygon.h"
#include "core/scene/mesh/StretchMap.h"
#include "core/scene/render/camera/Camera.h"
#include "core/scene/render/context/RenderContext.h"
#include "core/scene/render/pick/PickContext.h"
#include "core/scene/render/pick/PrimitivePick.h"
#include "core/scene/surface/Material.h"
#include "core/scene/surface/Texture.h"

namespace {

constexpr float kSelectedHighlightAlpha = 0.5f;
constexpr float kHighlightAlpha = 0.25f;
// Depth a projected vertex needs to count as in front of the eye.
constexpr double kMinFrontDepth = 0.001;
constexpr int kTriangleCorners = 3;
constexpr int kQuadCorners = 4;
// Floats of one entry of each vertex array.
constexpr GLint kPositionFloats = 3;
constexpr GLint kColorFloats = 4;
constexpr GLint kTexCoordFloats = 2;

// Shape groups and placed parts set the context's display state while they
// draw; nothing of a hidden one is drawn.
bool IsHiddenInContext(const CRC* rc) { return rc->displayState == kDisplayHidden; }

// Calls visit(face, first, count) for every face as it is drawn: with the
// corners its count asks for as far as the indices reach.
template <typename Visit>
void ForEachDrawnFace(const std::vector<int8_t>& corners, const std::vector<int32_t>& indices, Visit visit) {
  size_t position = 0;
  for (size_t face = 0; face < corners.size(); ++face) {
    const auto asked = static_cast<size_t>(std::max<int>(corners[face], 0));
    const size_t count = std::min(asked, indices.size() - position);
    visit(static_cast<int32_t>(face), static_cast<int32_t>(position), static_cast<int32_t>(count));
    position += count;
  }
}

}  // namespace

void CPolygon::Draw(CRC* rc, const CMatrix3D* matrix) {
  if (rc == nullptr || m_nFace <= 0 || IsHiddenInContext(rc)) return;
  if (DrawHighlight(rc, matrix) != 0) return;
  ScopedPlacement placement(matrix);
  if (m_pMaterial != nullptr || m_pTexture != nullptr) rc->SetTexture(m_pTexture);
  if (m_pMaterial != nullptr) rc->SetMaterial(m_pMaterial);
  const int alpha = rc->GetMtlAlpha();
  const bool invisible = alpha == 0 && rc->textureBound == 0 && GetLayers() == nullptr;
  if (rc->IsDrawPass() && !invisible) DrawFaces(rc, alpha);
}

void CPolygon::DrawFaces(CRC* rc, int alpha) {
  const int mode = rc->drawMode;
  // Without normals the polygon is drawn unlit, so its colour goes to glColor.
  const int drawn = m_normals.empty() ? mode & ~kDrawLighting : mode;
  CColor color = m_colors.empty() ? m_displayColor : m_colors[0];
  if ((drawn & kDrawLighting) == 0) {
    if (rc->currentMaterial != nullptr) color = rc->currentMaterial->m_color;
    glColor3fv(color);
  } else if (rc->currentMaterial == nullptr && rc->texturing == 0) {
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, color);
    rc->ForgetAppliedMaterial();
  }
  rc->SetDrawMode(drawn);
  const bool twoSided = m_attr.IsTwoSided();
  if (twoSided) {
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
    glDisable(GL_CULL_FACE);
  }
  BindArrays();
  // A part stretched to its fitted size draws mapped copies of the
  // positions; they must outlive every draw from the arrays.
  std::vector<CVector3F> stretched;
  const bool boundPositions = HasPositions() && m_positions.size() == static_cast<size_t>(std::max(m_nVertex, 0));
  if (rc->stretchMap != nullptr && boundPositions) {
    stretched = rc->stretchMap->MapFloats(m_positions);
    glVertexPointer(kPositionFloats, GL_FLOAT, 0, stretched.data());
  }

  // Filled faces from bound positions go in batches of triangles; outlines
  // stay face by face, so that a quad shows no diagonal.
  const bool filled = (rc->drawMode & kDrawFilled) != 0;
  const CFaceBatch* batch = filled && boundPositions ? &GetBatch() : nullptr;
  const CMultiTxtAry* layers = GetLayers();
  const bool covered = layers != nullptr && layers->UseOffset(rc) != 0;
  const CVector3F* positions = !boundPositions ? nullptr : stretched.empty() ? m_positions.data() : stretched.data();
  if (layers == nullptr || (!covered && (alpha != 0 || rc->textureBound != 0))) DrawBasePass(rc, batch, positions);
  if (layers != nullptr) {
    CFaceAry faces(*this);
    if (batch != nullptr) {
      faces.boundVertices = m_positions.size();
      faces.digest = batch->GetDigest();
    }
    layers->BeginOffset(rc, faces);
  }

  if (twoSided) {
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0);
    if ((rc->drawMode & kDrawNoCulling) == 0) glEnable(GL_CULL_FACE);
  }
  ReleaseArrays();
  // The next element finds the context as this one found it.
  rc->SetDrawMode(mode);
}

void CPolygon::BindArrays() const {
  const size_t n = m_nVertex > 0 ? static_cast<size_t>(m_nVertex) : 0;
  if (HasPositions() && m_positions.size() == n) {
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(kPositionFloats, GL_FLOAT, 0, m_positions.data());
  }
  if (HasVertexNormals()) {
    if (m_normals.size() == n) {
      glEnableClientState(GL_NORMAL_ARRAY);
      glNormalPointer(GL_FLOAT, 0, m_normals.data());
    }
  } else if (!m_normals.empty()) {
    glNormal3fv(&m_normals[0].x);
  }
  if (HasVertexColors() && m_colors.size() == n) {
    glEnableClientState(GL_COLOR_ARRAY);
    glColorPointer(kColorFloats, GL_FLOAT, 0, m_colors.data());
  }
}

void CPolygon::ReleaseArrays() const {
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_COLOR_ARRAY);
}

bool CPolygon::HasFaceNormals() const { return !HasVertexNormals() && m_normals.size() == m_corners.size(); }

const CFaceBatch& CPolygon::GetBatch() const {
  const uint64_t digest = CFaceBatch::Digest(m_corners, m_indices, m_positions.size());
  if (!m_batch.IsFor(digest, m_positions.size())) {
    m_batch.Begin(digest, m_positions.size());
    ForEachDrawnFace(m_corners, m_indices, [&](int32_t face, int32_t first, int32_t count) {
      m_batch.Add(face, m_indices.data(), first, count);
    });
    m_batch.End();
  }
  return m_batch;
}

void CPolygon::DrawBasePass(CRC* rc, const CFaceBatch* batch, const CVector3F* positions) const {
  const bool useCoords = rc->textureBound != 0 && HasTexCoords() && m_texCoords.size() == m_positions.size();
  const bool sphereMap = useCoords && m_pTexture != nullptr && m_pTexture->m_reflectionOn != 0;
  if (sphereMap) {
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
  } else if (useCoords) {
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(kTexCoordFloats, GL_FLOAT, 0, m_texCoords.data());
  }
  const bool faceNormals = HasFaceNormals();
  // Vertices drawn between glBegin and glEnd take what an array element of
  // the bound arrays would give, sent straight: the driver's walk over its
  // enabled arrays costs more than the vertex. A vertex beyond the arrays
  // is left out rather than read from past their end.
  const size_t count = m_nVertex > 0 ? static_cast<size_t>(m_nVertex) : 0;
  const CVector3F* normals = HasVertexNormals() && m_normals.size() == count ? m_normals.data() : nullptr;
  const CColor* colors = HasVertexColors() && m_colors.size() == count ? m_colors.data() : nullptr;
  const CTexCoord* texCoords = useCoords && !sphereMap && m_texCoords.size() >= count ? m_texCoords.data() : nullptr;
  const auto vertex = [&](int32_t index) {
    const auto v = static_cast<size_t>(index);
    if (index < 0 || v >= count) return;
    if (normals != nullptr) glNormal3fv(&normals[v].x);
    if (colors != nullptr) glColor4fv(colors[v]);
    if (texCoords != nullptr) glTexCoord2fv(&texCoords[v].u);
    if (positions != nullptr) glVertex3fv(&positions[v].x);
  };
  const auto faceNormal = [&](int32_t face) { glNormal3fv(&m_normals[static_cast<size_t>(face)].x); };
  const auto drawOne = [&](int32_t face, int32_t first, int32_t corners) {
    glBegin(GL_POLYGON);
    if (faceNormals) faceNormal(face);
    for (int32_t k = first; k < first + corners; ++k) vertex(m_indices[static_cast<size_t>(k)]);
    glEnd();
  };
  if (batch == nullptr) {
    ForEachDrawnFace(m_corners, m_indices, drawOne);
  } else if (faceNormals) {
    // A normal per face is no array: the batch's runs go between glBegin and
    // glEnd with each face's normal, and the last face's normal stays current
    // as drawing face by face leaves it.
    batch->DrawImmediate(m_indices.data(), faceNormal, vertex, drawOne);
    if (!m_normals.empty()) glNormal3fv(&m_normals.back().x);
  } else {
    batch->Draw(m_indices.data(), drawOne);
  }
  if (sphereMap) {
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
  } else if (useCoords) {
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  }
}

int CPolygon::DrawHighlight(CRC* rc, const CMatrix3D* matrix) {
  if (rc == nullptr) return 0;
  if (IsHiddenInContext(rc)) return 1;
  if ((rc->highlightMode & kHighlightAny) == 0) return 0;
  {
    ScopedPlacement placement(matrix);
    CColor color = rc->highlightColor;
    color.a = (rc->highlightMode & kHighlightSelected) != 0 ? kSelectedHighlightAlpha : kHighlightAlpha;
    const int mode = rc->SetDrawMode(kDrawFilled);
    // The transparent pass draws with blending on; it stays as it was found.
    const GLboolean blending = glIsEnabled(GL_BLEND);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4fv(color);
    const auto drawOne = [&](int32_t, int32_t first, int32_t count) {
      glBegin(GL_POLYGON);
      for (int32_t k = first; k < first + count; ++k) {
        const auto v = static_cast<size_t>(m_indices[static_cast<size_t>(k)]);
        if (v < m_positions.size()) glVertex3fv(&m_positions[v].x);
      }
      glEnd();
    };
    // The batch draws from the positions alone; the arrays the context has
    // bound come back afterwards.
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    for (GLenum array : {GL_NORMAL_ARRAY, GL_COLOR_ARRAY, GL_TEXTURE_COORD_ARRAY, GL_INDEX_ARRAY, GL_EDGE_FLAG_ARRAY}) {
      glDisableClientState(array);
    }
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(kPositionFloats, GL_FLOAT, 0, m_positions.data());
    GetBatch().Draw(m_indices.data(), drawOne);
    glPopClientAttrib();
    if (blending == GL_FALSE) glDisable(GL_BLEND);
    rc->SetDrawMode(mode);
  }
  return 1;
}

int CPolygon::HitTest(CPC* pc, const CMatrix3D* matrix) {
  if (pc == nullptr || pc->camera == nullptr || !m_attr.IsPickable() || m_positions.empty()) return 0;
  const CCamera& camera = *pc->camera;
  std::vector<CVector3D> placed(m_positions.size());
  std::vector<CVector3D> screen(m_positions.size());
  bool inFront = false;
  for (size_t v = 0; v < m_positions.size(); ++v) {
    CVector3F p = m_positions[v];
    if (matrix != nullptr) p *= *matrix;
    placed[v] = CVector3D(p);
    screen[v] = CVector3D(camera.WorldToView(p));
    inFront = inFront || screen[v].z > kMinFrontDepth;
  }
  if (!inFront) return 0;

  const CLine3D ray = camera.ScreenToWorld(pc->point);
  int hit = 0;
  size_t first = 0;
  for (size_t face = 0; face < m_corners.size(); ++face) {
    const int corners = m_corners[face] > 0 ? m_corners[face] : 0;
    const size_t start = first;
    first += static_cast<size_t>(corners);
    if (corners < kTriangleCorners || first > m_indices.size()) continue;
    auto vertex = [&](int c) { return static_cast<size_t>(m_indices[start + static_cast<size_t>(c)]); };
    const size_t taken = corners == kTriangleCorners ? kTriangleCorners : kQuadCorners;
    bool valid = true;
    for (size_t c = 0; c < taken; ++c) valid = valid && vertex(static_cast<int>(c)) < placed.size();
    if (!valid) continue;

    const CVector3D& p0 = placed[vertex(0)];
    const CVector3D& p1 = placed[vertex(1)];
    const CVector3D& p2 = placed[vertex(2)];
    CVector3D normal = (p1 - p0).Cross(p2 - p0);
    if (normal.Normalize() == 0.0) {
      if (corners != kQuadCorners) continue;
      const CVector3D& p3 = placed[vertex(3)];
      normal = (p0 - p3).Cross(p2 - p3);
      if (normal.Normalize() == 0.0) continue;
    }
    std::array<CVector3D, kQuadCorners> window{};
    for (size_t c = 0; c < taken; ++c) window[c] = screen[vertex(static_cast<int>(c))];
    if (!IsFaceAccepted(pc->faceFlags, pc->point, std::span<const CVector3D>(window.data(), taken))) continue;

    CVector3D crossing;
    const double t = IntersectPickRay(ray, CPlane3D(p0, normal), crossing);
    if (t > pc->best) continue;
    pc->hit = 1;
    pc->best = t;
    pc->hitPoint = crossing;
    pc->hitItem = matrix;
    pc->hitElement = this;
    pc->hitNormal = normal;
    pc->hitKind = static_cast<int>(face);
    hit = 1;
  }
  return hit;
}
