#include "core/scene/projection/PrjCube.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "core/geometry/ArcVersion.h"
#include "core/geometry/pictures/Color.h"
#include "core/geometry/primitives/Box.h"
#include "core/scene/faces/FaceAry.h"
#include "core/scene/faces/VtxAry.h"
#include "core/scene/render/camera/Camera.h"
#include "core/scene/render/context/RenderContext.h"
#include "core/scene/render/pick/PickContext.h"
#include "platform/io/Archive.h"

namespace {

constexpr double kImageCentre = 0.5;
// Old records without a size: the box is this much deeper than the image is wide.
constexpr double kOldSizeFactor = 0.5 * 1.25;
// A face faces the viewer when this far along its normal lies nearer the eye.
constexpr double kFacingProbe = 1000.0;
constexpr float kSelectedLineWidth = 3.0f;
constexpr float kShownLineWidth = 2.0f;
constexpr float kPlainLineWidth = 1.0f;
constexpr int kOutlineMode = 0;

enum class FaceAxis { x, y, z };

// The box axis a face is projected along, and whether it looks down it.
struct FaceChoice {
  // One number for each of the six faces.
  int Index() const { return static_cast<int>(axis) * 2 + (flip ? 1 : 0); }

  FaceAxis axis = FaceAxis::z;
  bool flip = false;
};

FaceChoice ChooseAxis(const CVector3D& n, double threshold) {
  if (std::fabs(n.z) >= threshold) return {FaceAxis::z, n.z < 0.0};
  if (std::fabs(n.x) >= threshold) return {FaceAxis::x, n.x < 0.0};
  return {FaceAxis::y, n.y < 0.0};
}

// A face turned a quarter about local y: (x, y, z) to (z, y, -x).
CQuad3D TurnAboutY(const CQuad3D& face) {
  CQuad3D turned;
  for (int i = 0; i < CQuad3D::kCornerCount; ++i) {
    const CVector3D& p = face.corners[i];
    turned.corners[i] = {p.z, p.y, -p.x};
  }
  return turned;
}

// A quarter turn about local x: (x, y, z) to (x, -z, y).
CQuad3D TurnAboutX(const CQuad3D& face) {
  CQuad3D turned;
  for (int i = 0; i < CQuad3D::kCornerCount; ++i) {
    const CVector3D& p = face.corners[i];
    turned.corners[i] = {p.x, -p.z, p.y};
  }
  return turned;
}

// Edge j of face i is number 4i + j + 1 in the hit codes and the handle-state word.
constexpr int kEdgesPerFace = CQuad3D::kCornerCount;

}  // namespace

// The shape is kept in step with the parameters from the start.
CPrjCube::CPrjCube() : CProjection(kPrjKindCube) { Update(); }

std::unique_ptr<CProjection> CPrjCube::Clone() const { return std::make_unique<CPrjCube>(*this); }

std::vector<CTexCoord> CPrjCube::CalcTexCoords(const CVtxAry* vertices, const CFaceAry* faces) const {
  if (!m_texture || !CanMapFaces(vertices, faces)) return {};
  std::vector<CTexCoord> coords(static_cast<size_t>(faces->indexCount));
  const auto rotation = GetImageRotation(kImageCentre);
  const bool vertexNormals = vertices->HasVertexNormals();
  // A vertex's coordinate depends only on the face of the box its face is
  // projected onto: kept for the last such face, it serves the neighbours
  // that share both.
  struct Mapped {
    CVector3D local;
    int face = -1;  // the FaceChoice of coord, -1 before the first
    CTexCoord coord;
  };
  std::vector<Mapped> mapped(static_cast<size_t>(vertices->vertexCount));
  ForEachLocalPosition(*vertices, [&](int32_t vertex, const CVector3D& local) { mapped[vertex].local = local; });
  const auto mapOnFace = [&](CVector3D p, const FaceChoice& choice) {
    double u = 0.0;
    double v = 0.0;
    switch (choice.axis) {
      case FaceAxis::z:
        if (choice.flip) p.x = -p.x;
        u = (p.x + m_width / 2.0) / m_width;
        v = (p.y + m_height / 2.0) / m_height;
        break;
      case FaceAxis::x:
        if (choice.flip) p.z = -p.z;
        u = (m_width / 2.0 - p.z) / m_width;
        v = (p.y + m_height / 2.0) / m_height;
        break;
      case FaceAxis::y:
        if (choice.flip) p.x = -p.x;
        u = (p.x + m_width / 2.0) / m_width;
        v = (m_height / 2.0 - p.z) / m_height;
        break;
    }
    return Rotated(u, v, rotation);
  };
  // Neighbouring faces mostly share their normal, and so their axis.
  CVector3D lastNormal;
  FaceChoice lastChoice;
  bool chosen = false;
  ForEachFace(*faces, [&](int32_t first, int32_t count) {
    // The sum of the corner normals, or without them the outline's own normal.
    CVector3F sum;
    CVector3D outline;
    for (int32_t k = first; k < first + count; ++k) {
      const int32_t vertex = faces->indices[k];
      if (!IsVertex(*vertices, vertex)) continue;
      const size_t at = static_cast<size_t>(vertex) * vertices->stride;
      if (vertexNormals) {
        sum += CVector3F(vertices->normals[at], vertices->normals[at + 1], vertices->normals[at + 2]);
        continue;
      }
      const int32_t next = faces->indices[k + 1 < first + count ? k + 1 : first];
      if (!IsVertex(*vertices, next)) continue;
      const size_t nextAt = static_cast<size_t>(next) * vertices->stride;
      const float* p = vertices->positions;
      // Newell's sum over the outline's edges.
      outline.x += (p[at + 1] - p[nextAt + 1]) * static_cast<double>(p[at + 2] + p[nextAt + 2]);
      outline.y += (p[at + 2] - p[nextAt + 2]) * static_cast<double>(p[at] + p[nextAt]);
      outline.z += (p[at] - p[nextAt]) * static_cast<double>(p[at + 1] + p[nextAt + 1]);
    }
    if (vertexNormals) {
      sum.Normalize();
      outline = CVector3D(sum);
    }
    if (!chosen || std::memcmp(&outline, &lastNormal, sizeof outline) != 0) {
      CVector3D normal = outline.Rotated(m_inverse);
      normal.Normalize();
      lastChoice = ChooseAxis(normal, m_threshold);
      lastNormal = outline;
      chosen = true;
    }
    const FaceChoice choice = lastChoice;
    const int face = choice.Index();
    for (int32_t k = first; k < first + count; ++k) {
      const int32_t vertex = faces->indices[k];
      if (!IsVertex(*vertices, vertex)) continue;
      Mapped& m = mapped[vertex];
      if (m.face != face) {
        m.coord = mapOnFace(m.local, choice);
        m.face = face;
      }
      coords[k] = m.coord;
    }
  });
  return coords;
}

int CPrjCube::SetParams(double a, double b) {
  constexpr double kNoMax = std::numeric_limits<double>::infinity();
  const double width = ClampParam(a, kMinExtent, kNoMax);
  const double height = ClampParam(b, kMinExtent, kNoMax);
  if (width == m_width && height == m_height) return 0;
  m_width = width;
  m_height = height;
  Update();
  return 1;
}

int CPrjCube::GetParams(double& a, double& b) const {
  a = m_width;
  b = m_height;
  return 1;
}

void CPrjCube::GetBox(CVector3D& min, CVector3D& max) const {
  CBox3D box;
  for (const CQuad3D& face : m_faces) {
    for (const CVector3D& corner : face.corners) box.Extend(corner);
  }
  min = box.min;
  max = box.max;
}

int CPrjCube::Update() {
  enum { kFront, kRight, kBack, kLeft, kBottom, kTop };
  const double hw = m_width / 2.0;
  const double hh = m_height / 2.0;
  const double d = m_size;
  std::array<CQuad3D, kFaceCount> local;
  local[kFront].corners = {CVector3D(-hw, -hh, d), CVector3D(hw, -hh, d), CVector3D(hw, hh, d), CVector3D(-hw, hh, d)};
  local[kRight] = TurnAboutY(local[kFront]);
  local[kBack] = TurnAboutY(local[kRight]);
  local[kLeft] = TurnAboutY(local[kBack]);
  local[kBottom] = TurnAboutX(local[kFront]);
  local[kTop] = TurnAboutX(local[kBack]);
  for (int i = 0; i < kFaceCount; ++i) {
    const auto& c = local[i].corners;
    m_faces[i].Set(c[0] * m_frame, c[1] * m_frame, c[2] * m_frame, c[3] * m_frame);
  }
  return 1;
}

std::array<bool, CPrjCube::kFaceCount> CPrjCube::GetVisibleFaces(const CCamera& camera) const {
  std::array<bool, kFaceCount> visible{};
  for (int i = 0; i < kFaceCount; ++i) {
    const CVector3D& corner = m_faces[i].corners[0];
    const double depth = camera.WorldToScreen(corner).z;
    const double probe = camera.WorldToScreen(corner + m_faces[i].normal * kFacingProbe).z;
    visible[i] = depth > probe;
  }
  return visible;
}

int CPrjCube::HitTest(CPC* pc) const {
  if (!TakesPart(pc)) return 0;
  const auto visible = GetVisibleFaces(*pc->camera);
  if (PicksOwnHandles(pc)) {
    if (PickFrameHandles(pc)) return 1;
    for (int i = 0; i < kFaceCount; ++i) {
      if (!visible[i]) continue;
      for (int j = 0; j < kEdgesPerFace; ++j) {
        const CLine3D edge = m_faces[i].GetEdge(j);
        if (!edge.HitTest(pc)) continue;
        pc->hitObject = nullptr;  // the edge was a temporary
        pc->hitKind = kPrjHitEdge | (kEdgesPerFace * i + j + 1);
        SetDragData(pc, edge, edge.GetVector().Cross(m_faces[i].normal).GetUnit());
        return 1;
      }
    }
  }
  for (int i = 0; i < kFaceCount; ++i) {
    if (!visible[i] || !m_faces[i].HitTest(pc)) continue;
    pc->hitKind = kPrjHitBody;
    return 1;
  }
  return 0;
}

void CPrjCube::Draw(CRC* rc) const {
  if (!BeginDraw(rc)) return;
  const auto visible = GetVisibleFaces(rc->camera);
  const bool selected = IsSelected(rc);
  glLineWidth(selected ? kSelectedLineWidth : kShownLineWidth);
  for (int i = 0; i < kFaceCount; ++i) {
    if (visible[i]) m_faces[i].Draw(rc);
  }
  // The faces are the only translucent part, as with the other kinds.
  glDisable(GL_BLEND);
  if (selected) {
    rc->SetDrawMode(kOutlineMode);
    glColor4fv(CColor::Gray90);
    for (int i = 0; i < kFaceCount; ++i) {
      if (!visible[i]) continue;
      for (int j = 0; j < kEdgesPerFace; ++j) m_faces[i].GetEdge(j).Draw(rc);
    }
  }
  DrawFrameHandles(rc);
  const int edge = GetHandleState(rc) & kPrjStateEdgeMask;
  if (edge > 0) {
    glLineWidth(kSelectedLineWidth);
    rc->SetDrawMode(kOutlineMode);
    glColor4fv(rc->highlightColor);
    const int face = (edge - 1) / kEdgesPerFace;
    if (face < kFaceCount) m_faces[face].GetEdge((edge - 1) % kEdgesPerFace).Draw(rc);
  }
  glLineWidth(kPlainLineWidth);
}

int CPrjCube::Read(CArchive& ar) {
  CPrjCube read(*this);
  const int result = read.ReadFields(ar);
  *this = read;
  return result;
}

int CPrjCube::ReadFields(CArchive& ar) {
  const bool bracketed = HasDocumentLevel(ar);
  int result = ReadBase(ar, bracketed);
  if (result) {
    m_kind = kPrjKindCube;
    SkipKindMarker(ar, bracketed);
    ar >> m_width >> m_height >> m_threshold;
    result = ReadKindEnd(ar, bracketed);
    if (!bracketed) m_size = std::max(m_width, m_height) * kOldSizeFactor;
  }
  Update();
  return result;
}

int CPrjCube::Write(CArchive& ar, const CTextureAry* textures) const {
  CProjection::Write(ar, textures);
  WriteKindMarker(ar);
  ar << m_width << m_height << m_threshold << kRecordMarker;
  return 1;
}

bool CPrjCube::HasEqualParams(const CProjection& other) const {
  const auto& cube = static_cast<const CPrjCube&>(other);
  return m_width == cube.m_width && m_height == cube.m_height && m_threshold == cube.m_threshold;
}
