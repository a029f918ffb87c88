/*
 * Maps part vertices by longitude and latitude onto an image spread over a patch of a sphere, and
 * keeps a mesh of that patch for picking and drawing. CalcTexCoords first finds the angles of each
 * vertex, then goes face by face, because the seam and vertices without a longitude of their own
 * can only be settled there. Update builds the quads and four border lines from the angles, m_size
 * and m_frame; HitTest and Draw use the stored result, so it must run after a change to any of
 * these.
 */
#include "core/scene/projection/PrjSphere.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "core/geometry/ArcVersion.h"
#include "core/geometry/pictures/Color.h"
#include "core/geometry/primitives/Box.h"
#include "core/scene/faces/FaceAry.h"
#include "core/scene/faces/VtxAry.h"
#include "core/scene/render/context/RenderContext.h"
#include "core/scene/render/pick/PickContext.h"
#include "platform/io/Archive.h"

namespace {

constexpr double kPi = std::numbers::pi;
// A vertical angle this near a half turn is drawn over 175 degrees, so that
// the grid never closes at the poles.
constexpr double kPoleGap = kPi / 36.0;
// The 5 degrees left out are split between the poles, 2.5 at each end. This affects the mesh only;
// CalcTexCoords keeps using the full vertical angle.
constexpr double kDrawnHalfTurn = 175.0 * kPi / 180.0;
constexpr float kSelectedLineWidth = 3.0f;
constexpr float kShownLineWidth = 2.0f;
constexpr float kPlainLineWidth = 1.0f;
constexpr int kOutlineMode = 0;

// Outline numbers of the hit codes and the handle-state word.
enum Outline { kTopRow = 1, kFirstColumn = 2, kBottomRow = 3, kLastColumn = 4 };

// Local +x turned about local y: the direction across a side of the patch.
CVector3D TurnedX(double sign, double angle) {
  CMatrix3D turn;
  turn.RotateY(angle);
  return CVector3D(sign, 0.0, 0.0).Rotated(turn);
}

}  // namespace

// The shape is kept in step with the parameters from the start.
CPrjSphere::CPrjSphere() : CProjection(kPrjKindSphere) { Update(); }

std::unique_ptr<CProjection> CPrjSphere::Clone() const { return std::make_unique<CPrjSphere>(*this); }

std::vector<CTexCoord> CPrjSphere::CalcTexCoords(const CVtxAry* vertices, const CFaceAry* faces) const {
  if (!m_texture || !CanMapFaces(vertices, faces)) return {};
  std::vector<CTexCoord> coords(static_cast<size_t>(faces->indexCount));
  // One full turn, in u.
  const float period = static_cast<float>(2.0 * kPi / m_hAngle);
  const auto halfH = static_cast<float>(m_hAngle / 2.0);
  const auto halfV = static_cast<float>(m_vAngle / 2.0);
  const auto rotation = GetImageRotation(0.0);
  // Latitude and, away from the axis, longitude of each vertex; a vertex on
  // the axis takes the longitude of the face it is a corner of.
  struct Mapped {
    CVector3F q;
    bool offCentre = false;  // farther than the tolerance from the centre
    bool offAxis = false;
    float phi = 0.0f;
    double theta = 0.0;
  };
  std::vector<Mapped> mapped(static_cast<size_t>(vertices->vertexCount));
  ForEachLocalPosition(*vertices, [&](int32_t vertex, const CVector3D& p) {
    Mapped& m = mapped[vertex];
    m.q = CVector3F(p);
    const double r = m.q.Length();
    m.offCentre = r > kTolerance;
    // The centre has no direction. Its angles stay 0, which puts it in the middle of the image,
    // and the division by r below is avoided.
    if (!m.offCentre) return;
    // Rounding can push the quotient slightly past 1, where asin would return NaN.
    m.phi = static_cast<float>(std::asin(std::clamp(m.q.y / r, -1.0, 1.0)));
    m.offAxis = std::fabs(m.q.z) > kTolerance;
    if (m.offAxis) m.theta = GetLongitude(m.q.x, m.q.z);
  });
  ForEachFace(*faces, [&](int32_t first, int32_t count) {
    CVector3F centroid;
    for (int32_t k = first; k < first + count; ++k) {
      const int32_t vertex = faces->indices[k];
      if (IsVertex(*vertices, vertex)) centroid += mapped[vertex].q;
    }
    // An empty face must not divide by zero. Scaling leaves the direction of the sum alone, so it
    // matters for the tolerance test below and not for the longitude.
    const float scale = count > 0 ? 1.0f / static_cast<float>(count) : 0.0f;
    centroid.Set(centroid.x * scale, centroid.y * scale, centroid.z * scale);
    // Points on the axis take the longitude of their face; a face centred on
    // the axis as well takes the middle of the image. A centroid beside the
    // axis gets +-pi/2 by the side its x lies on: atan(x / z) would follow
    // the sign of a z rounded to either side of 0 and put the face half a
    // turn away.
    const bool centredOnAxis = std::fabs(centroid.x) <= kTolerance && std::fabs(centroid.z) <= kTolerance;
    const double faceLongitude = centredOnAxis ? 0.0 : GetLongitude(centroid.x, centroid.z);
    float previous = 0.0f;
    for (int32_t k = first; k < first + count; ++k) {
      const int32_t vertex = faces->indices[k];
      if (!IsVertex(*vertices, vertex)) continue;
      const Mapped& m = mapped[vertex];
      // Three cases: the centre gets 0, a vertex with a longitude of its own keeps it, and the
      // others borrow that of the face centroid. The borrowed value differs between faces, so it
      // cannot be stored in mapped.
      const double theta = m.offCentre ? (m.offAxis ? m.theta : faceLongitude) : 0.0;
      const float phi = m.phi;
      // Longitude 0 lands on 0.5. With a horizontal angle of pi, a longitude of pi/4 gives (pi/4 +
      // pi/2) / pi = 0.75, and one of 3pi/4 gives 1.25, outside the image.
      auto u = static_cast<float>((theta + halfH) / m_hAngle);
      const auto v = static_cast<float>((phi + halfV) / m_vAngle);
      // The period is 1 for a full turn and 2 for a half turn. Both u and previous are still
      // unrotated here, as the period runs along the image's own u.
      if (k > first) u = CorrectSeam(u, previous, period);
      previous = u;
      coords[k] = Rotated(u, v, rotation);
    }
  });
  return coords;
}

int CPrjSphere::SetParams(double a, double b) {
  const double hAngle = ClampParam(a, kMinAngle, kMaxHAngle);
  const double vAngle = ClampParam(b, kMinAngle, kMaxVAngle);
  // The comparison uses the clamped angles, so an out-of-range request that clamps to the present
  // values returns 0 without a rebuild.
  if (hAngle == m_hAngle && vAngle == m_vAngle) return 0;
  m_hAngle = hAngle;
  m_vAngle = vAngle;
  Update();
  return 1;
}

int CPrjSphere::GetParams(double& a, double& b) const {
  a = m_hAngle;
  b = m_vAngle;
  return 1;
}

void CPrjSphere::GetBox(CVector3D& min, CVector3D& max) const {
  // The patch is not measured: the caller gets the bounds of a default-constructed box, whatever
  // the angles and radius are.
  const CBox3D empty;
  min = empty.min;
  max = empty.max;
}

int CPrjSphere::Update() {
  m_quads.clear();
  m_topRow.clear();
  m_bottomRow.clear();
  m_firstColumn.clear();
  m_lastColumn.clear();
  const double radius = m_size;
  const double halfH = m_hAngle / 2.0;
  const int columns = GetSegmentCount(m_hAngle, kMaxHAngle);
  const double lonStep = m_hAngle / columns;
  // A vertical angle of 178 degrees is drawn as 175, while one of 174 lies more than 5 degrees
  // from the half turn and is drawn as it is.
  const double drawn = std::fabs(m_vAngle - kPi) < kPoleGap ? kDrawnHalfTurn : m_vAngle;
  const int rows = GetSegmentCount(drawn, kMaxVAngle);
  const double latStep = drawn / rows;
  const size_t width = static_cast<size_t>(columns) + 1;
  std::vector<CVector3D> grid;
  grid.reserve(width * (static_cast<size_t>(rows) + 1));
  for (int j = 0; j <= rows; ++j) {
    // Rows run from the top latitude down and columns from the lowest longitude up, so the first
    // point is the corner at u = 0 on the upper border.
    const double lat = drawn / 2.0 - j * latStep;
    for (int i = 0; i <= columns; ++i) {
      const double lon = i * lonStep - halfH;
      const CVector3D local(radius * std::sin(lon) * std::cos(lat), radius * std::sin(lat),
                            radius * std::cos(lon) * std::cos(lat));
      grid.push_back(local * m_frame);
    }
  }
  // The grid is stored row by row: with 6 columns the width is 7, and at(2, 3) is entry 17. The
  // references stay valid because the grid no longer grows.
  const auto at = [&](int j, int i) -> const CVector3D& { return grid[j * width + i]; };
  m_topRow.assign(grid.begin(), grid.begin() + static_cast<std::ptrdiff_t>(width));
  m_bottomRow.assign(grid.end() - static_cast<std::ptrdiff_t>(width), grid.end());
  for (int j = 0; j <= rows; ++j) {
    m_firstColumn.push_back(at(j, 0));
    m_lastColumn.push_back(at(j, columns));
  }
  m_quads.reserve(static_cast<size_t>(rows) * columns);
  for (int j = 0; j < rows; ++j) {
    // Down the left side and up the right: counterclockwise seen from outside, provided the frame
    // does not mirror.
    for (int i = 0; i < columns; ++i) m_quads.emplace_back(at(j, i), at(j + 1, i), at(j + 1, i + 1), at(j, i + 1));
  }
  return 1;
}

int CPrjSphere::HitTest(CPC* pc) const {
  if (!TakesPart(pc)) return 0;
  if (PicksOwnHandles(pc)) {
    if (PickFrameHandles(pc)) return 1;
    const double halfH = m_hAngle / 2.0;
    const CVector3D up(0.0, 1.0, 0.0);
    const auto hitOutline = [&](int outline, const CLine3D& drag, const CVector3D& outwards) {
      pc->hitKind = kPrjHitEdge | outline;
      SetDragData(pc, drag, outwards.Rotated(m_frame));
      return 1;
    };
    // Rows are tried before columns, so a pick at a corner of the patch reports the row.
    if (PickPointList(pc, m_topRow)) return hitOutline(kTopRow, {m_topRow.front(), m_topRow.back()}, up);
    if (PickPointList(pc, m_bottomRow)) return hitOutline(kBottomRow, {m_bottomRow.back(), m_bottomRow.front()}, -up);
    if (PickPointList(pc, m_firstColumn)) {
      // The first column lies at longitude -halfH, so pulling it outwards means moving towards
      // lower longitudes; the last column is the mirror case.
      return hitOutline(kFirstColumn, {m_firstColumn.front(), m_firstColumn.back()}, TurnedX(-1.0, -halfH));
    }
    if (PickPointList(pc, m_lastColumn)) {
      return hitOutline(kLastColumn, {m_lastColumn.front(), m_lastColumn.back()}, TurnedX(1.0, halfH));
    }
  }
  for (const CQuad3D& quad : m_quads) {
    if (!quad.HitTest(pc)) continue;
    pc->hitKind = kPrjHitBody;
    return 1;
  }
  return 0;
}

void CPrjSphere::Draw(CRC* rc) const {
  if (!BeginDraw(rc)) return;
  for (const CQuad3D& quad : m_quads) quad.Draw(rc);
  // Blending is switched off once the body quads are drawn, so the handles and outlines that
  // follow are opaque.
  glDisable(GL_BLEND);
  DrawFrameHandles(rc);
  const bool selected = IsSelected(rc);
  glLineWidth(selected ? kSelectedLineWidth : kShownLineWidth);
  if (selected) {
    rc->SetDrawMode(kOutlineMode);
    glColor4fv(CColor::Gray90);
    DrawLineStrip(m_topRow);
    DrawLineStrip(m_bottomRow);
    DrawLineStrip(m_firstColumn);
    // Unselected, only the outline named by the handle state is drawn; 0 means none. The numbers
    // are those HitTest puts into hitKind.
    DrawLineStrip(m_lastColumn);
  } else if (const int outline = GetHandleState(rc) & kPrjStateEdgeMask) {
    glColor4fv(rc->highlightColor);
    rc->SetDrawMode(kOutlineMode);
    switch (outline) {
      case kTopRow:
        DrawLineStrip(m_topRow);
        break;
      case kFirstColumn:
        DrawLineStrip(m_firstColumn);
        break;
      case kBottomRow:
        DrawLineStrip(m_bottomRow);
        break;
      case kLastColumn:
        DrawLineStrip(m_lastColumn);
        break;
      default:
        break;
    }
  }
  // Line width is OpenGL state that outlives this call, so it is put back for whatever is drawn
  // next.
  glLineWidth(kPlainLineWidth);
}

int CPrjSphere::Read(CArchive& ar) {
  // Reading works on a copy that replaces this object whatever the result; only an exception would
  // leave the object unchanged.
  CPrjSphere read(*this);
  const int result = read.ReadFields(ar);
  *this = read;
  return result;
}

int CPrjSphere::ReadFields(CArchive& ar) {
  const bool bracketed = HasDocumentLevel(ar);
  int result = ReadBase(ar, bracketed);
  if (result) {
    m_kind = kPrjKindSphere;
    SkipKindMarker(ar, bracketed);
    // The vertical angle comes first, as in Write, whereas SetParams and GetParams take the
    // horizontal one first.
    ar >> m_vAngle >> m_hAngle;
    result = ReadKindEnd(ar, bracketed);
  }
  // Needed after a failed read as well, so that the mesh agrees with the fields as they stand.
  Update();
  return result;
}

int CPrjSphere::Write(CArchive& ar, const CTextureAry* textures) const {
  CProjection::Write(ar, textures);
  WriteKindMarker(ar);
  ar << m_vAngle << m_hAngle << kRecordMarker;
  return 1;
}

bool CPrjSphere::HasEqualParams(const CProjection& other) const {
  // Valid only if the caller has made sure that other is a sphere too; the angles are then
  // compared exactly, without a tolerance.
  const auto& sphere = static_cast<const CPrjSphere&>(other);
  return m_vAngle == sphere.m_vAngle && m_hAngle == sphere.m_hAngle;
}
