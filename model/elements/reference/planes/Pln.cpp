/*
 * Keeps a work plane's frame, extents and reference lines, stores and loads them, and finds what a
 * pointer hits on the plane. Points pass between world and plane coordinates through a matrix and
 * its inverse, which SetMatrix keeps in step. The extents, their world quad and the spans of the
 * lines depend on that matrix, so it has to be set before SetExtents. The plane owns its lines
 * through unique pointers, and the measuring line is one of them with a second, raw pointer to it.
 * X and Y lines are added in order of their value, which the range queries rely on to find
 * neighbours.
 */
#include "model/elements/reference/planes/Pln.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/geometry/ArcVersion.h"
#include "core/geometry/primitives/Loop.h"
#include "core/geometry/primitives/Plane.h"
#include "core/geometry/primitives/Tolerance.h"
#include "core/scene/render/camera/Camera.h"
#include "core/scene/render/pick/PickContext.h"
#include "core/scene/render/pick/PrimitivePick.h"
#include "core/scene/surface/Texture.h"
#include "model/context/ModelContext.h"
#include "model/elements/reference/planes/AxsMsr.h"
#include "platform/io/Archive.h"

namespace {

// Bytes of a line record after its type byte: four doubles and the value.
constexpr size_t kLineRecordSize = 1 + 5 * sizeof(double);

// The main plane's edge is drawn 5 pixels wide about the extents: a pointer
// this many pixels beyond them is still on the edge.
constexpr double kEdgeReachPixels = 3.0;

// Dead lines stay in the list but count for nothing here, so they neither block a place nor serve
// as neighbours.
bool IsLive(const std::unique_ptr<CAxs>& line, int type) { return line && line->IsAlive() && line->m_type == type; }

std::unique_ptr<CAxs> MakeLine(int type) {
  switch (type) {
    case kTypeAxsX:
      return std::make_unique<CAxsX>();
    case kTypeAxsY:
      return std::make_unique<CAxsY>();
    case kTypeAxsFre:
      return std::make_unique<CAxsFre>();
    case kTypeAxsMsr:
      return std::make_unique<CAxsMsr>();
    default:
      return nullptr;
  }
}

}  // namespace

CPln::CPln() {
  m_category = kCategoryPln;
  SetAlive(true);
}

// Defined here because destroying the unique pointers needs the full type of the lines, which the
// header only declares.
CPln::~CPln() = default;

// Points are converted with both matrices, so writing m_matrix directly would leave ToPlane on the
// old frame. The quad is not rebuilt here; SetExtents does that.
void CPln::SetMatrix(const CMatrix3D& matrix) {
  m_matrix = matrix;
  m_matrix.Inverse(m_inverse);
}

void CPln::SetExtents(double xmin, double xmax, double ymin, double ymax) {
  m_xmin = xmin;
  m_xmax = xmax;
  m_ymin = ymin;
  m_ymax = ymax;
  m_quad.Set(ToWorld({xmin, ymin}), ToWorld({xmax, ymin}), ToWorld({xmax, ymax}), ToWorld({xmin, ymax}));
  UpdateLines();
}

double CPln::GetGridSpacing() const { return m_pDoc != nullptr ? m_pDoc->GetInputSettings().gridSpacing : 0.0; }

CVector2D CPln::ToPlane(const CVector3D& world) const {
  const CVector3D p = m_inverse.Transform(world);
  return {p.x, p.y};
}

CVector3D CPln::ToWorld(const CVector2D& point) const { return m_matrix.Transform(CVector3D(point)); }

void CPln::UpdateLines() {
  for (const auto& line : m_lines) line->Update();
}

// The order holds among live lines of one kind; other kinds may stand between them. With X lines
// at 0, 1000 and 3000, a new one at 2000 goes in before 3000, and one at 4000 goes to the end.
CAxs* CPln::InsertSorted(std::unique_ptr<CAxs> line, int type) {
  const double value = line->m_value;
  auto at = std::find_if(m_lines.begin(), m_lines.end(), [type, value](const std::unique_ptr<CAxs>& held) {
    return IsLive(held, type) && held->m_value > value;
  });
  // The insertion may move the pointers within the vector but not the lines themselves, so raw
  // pointers to lines stay valid.
  CAxs* inserted = m_lines.insert(at, std::move(line))->get();
  inserted->m_pOwner = this;
  inserted->Update();
  return inserted;
}

CAxs* CPln::AddAxisX(double x) {
  if (x < m_xmin || x > m_xmax) return nullptr;
  for (const auto& held : m_lines) {
    // Only an exactly equal value counts as taken; a line a hair beside another is accepted.
    if (IsLive(held, kTypeAxsX) && held->m_value == x) return nullptr;
  }
  auto line = std::make_unique<CAxsX>();
  line->m_value = x;
  return InsertSorted(std::move(line), kTypeAxsX);
}

CAxs* CPln::AddAxisY(double y) {
  if (y < m_ymin || y > m_ymax) return nullptr;
  for (const auto& held : m_lines) {
    if (IsLive(held, kTypeAxsY) && held->m_value == y) return nullptr;
  }
  auto line = std::make_unique<CAxsY>();
  line->m_value = y;
  return InsertSorted(std::move(line), kTypeAxsY);
}

CAxs* CPln::AddAxisFree(const CLine2D& segment) {
  const auto inside = [this](const CVector2D& p) {
    return p.x >= m_xmin && p.x <= m_xmax && p.y >= m_ymin && p.y <= m_ymax;
  };
  // The extents are a rectangle, so a segment with both ends inside lies inside as a whole.
  if (!inside(segment.start) || !inside(segment.end)) return nullptr;
  for (const auto& held : m_lines) {
    if (IsLive(held, kTypeAxsFre) && held->m_line == segment) return nullptr;
  }
  auto line = std::make_unique<CAxsFre>();
  line->SetLine(segment);
  line->m_pOwner = this;
  line->Update();
  // A free line has no single position to sort by, so it goes to the end.
  return m_lines.emplace_back(std::move(line)).get();
}

int CPln::RemoveAxis(const CAxs* line) {
  const auto at = std::find_if(m_lines.begin(), m_lines.end(),
                               [line](const std::unique_ptr<CAxs>& held) { return held.get() == line; });
  // The null test matters even after the search, since a null argument would match an empty slot.
  if (line == nullptr || at == m_lines.end()) return 0;
  // The raw pointer has to go before the erase, which deletes the line it points to.
  if (m_pMsrAxis == line) m_pMsrAxis = nullptr;
  m_lines.erase(at);
  return 1;
}

namespace {

// The positions of the live lines of the type before and after `line`.
void GetRange(const std::vector<std::unique_ptr<CAxs>>& lines, const CAxs* line, int type, double& low, double& high) {
  // Walks outwards from the line to the nearest live line of the kind on each side, relying on the
  // order kept by InsertSorted. A side without one keeps the caller's value: with extents -5000 to
  // 5000 and X lines at 0 and 2500, the line at 2500 gets 0 and 5000.
  const auto at = std::find_if(lines.begin(), lines.end(),
                               [line](const std::unique_ptr<CAxs>& held) { return held.get() == line; });
  if (at == lines.end()) return;
  for (auto it = at; it != lines.begin();) {
    --it;
    if (IsLive(*it, type)) {
      low = (*it)->m_value;
      break;
    }
  }
  for (auto it = at + 1; it != lines.end(); ++it) {
    if (IsLive(*it, type)) {
      high = (*it)->m_value;
      break;
    }
  }
}

}  // namespace

void CPln::GetAxisRangeX(const CAxs* line, double& low, double& high) const {
  low = m_xmin;
  high = m_xmax;
  GetRange(m_lines, line, kTypeAxsX, low, high);
}

void CPln::GetAxisRangeY(const CAxs* line, double& low, double& high) const {
  low = m_ymin;
  high = m_ymax;
  GetRange(m_lines, line, kTypeAxsY, low, high);
}

void CPln::RebuildLines(const CLoop3D& outline) {
  m_outlineLines.clear();
  const size_t n = outline.points.size();
  std::vector<CVector2D> points(n);
  for (size_t i = 0; i < n; ++i) points[i] = ToPlane(outline.points[i]);
  m_outlineLines.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    const CVector2D& a = points[i];
    // The index wraps so that the last point joins the first and closes the outline; an empty
    // outline never reaches the division by n.
    const CVector2D& b = points[(i + 1) % n];
    std::unique_ptr<CAxs> line;
    // An edge of constant x in the plane becomes an X line and one of constant y a Y line. Each is
    // turned to run towards the greater coordinate, whichever way the outline goes round.
    if (std::fabs(b.x - a.x) < kTolerance) {
      line = std::make_unique<CAxsX>();
      line->m_value = a.x;
      line->SetLine(a.y <= b.y ? CLine2D(a, b) : CLine2D(b, a));
    } else if (std::fabs(b.y - a.y) < kTolerance) {
      line = std::make_unique<CAxsY>();
      line->m_value = a.y;
      line->SetLine(a.x <= b.x ? CLine2D(a, b) : CLine2D(b, a));
    } else {
      line = std::make_unique<CAxsFre>();
      line->SetLine({a, b});
    }
    line->m_pOwner = this;
    m_outlineLines.push_back(std::move(line));
  }
}

CAxsMsr* CPln::SetMeasureAxis(const CLine2D& segment) {
  if (m_pMsrAxis == nullptr) {
    auto line = std::make_unique<CAxsMsr>();
    line->m_pOwner = this;
    // The raw pointer is taken before the move, which leaves the local pointer empty.
    m_pMsrAxis = line.get();
    m_lines.push_back(std::move(line));
  }
  m_pMsrAxis->SetAxis(m_pDoc, segment);
  return m_pMsrAxis;
}

// The order of the fields must match Read, apart from the leading type byte, which is consumed
// before Read is called.
void CPln::Write(CArchive& ar) const {
  ar << static_cast<uint8_t>(m_type);
  // The count covers the live lines only, because the loop below writes no others and Read takes
  // exactly this many records.
  const auto live =
      std::count_if(m_lines.begin(), m_lines.end(), [](const std::unique_ptr<CAxs>& line) { return line->IsAlive(); });
  ar << static_cast<int32_t>(live);
  for (const auto& line : m_lines) {
    if (!line->IsAlive()) continue;
    ar << static_cast<uint8_t>(line->m_type);
    line->Write(ar);
  }
  ar << m_xmin << m_xmax << m_ymin << m_ymax;
  ar << m_quad << m_matrix;
  WriteImage(ar);
}

void CPln::Read(CArchive& ar, CModelContext* doc) {
  // Everything is read into locals first: a damaged record leaves the plane
  // as it was.
  const int32_t count = ar.ReadCount(kLineRecordSize);
  std::vector<std::unique_ptr<CAxs>> lines;
  lines.reserve(static_cast<size_t>(count));
  CAxsMsr* measure = nullptr;
  for (int32_t i = 0; i < count; ++i) {
    uint8_t type = 0;
    ar >> type;
    std::unique_ptr<CAxs> line = MakeLine(type);
    // A line of a kind this reader does not know leaves its slot empty, and
    // nothing more is read for it.
    if (line == nullptr) continue;
    line->Read(ar);
    line->m_pOwner = this;
    // The cast holds because MakeLine creates a CAxsMsr for this type. If a record held several,
    // the last would become the measuring line.
    if (type == kTypeAxsMsr) measure = static_cast<CAxsMsr*>(line.get());
    lines.push_back(std::move(line));
  }
  double xmin = 0.0;
  double xmax = 0.0;
  double ymin = 0.0;
  double ymax = 0.0;
  ar >> xmin >> xmax >> ymin >> ymax;
  CQuad3D quad;
  CMatrix3D matrix;
  ar >> quad >> matrix;
  ReadImage(ar);
  // Nothing more is read from the archive from here on. The old lines are deleted by this
  // assignment, so the measuring pointer has to be replaced along with them.
  m_lines = std::move(lines);
  m_outlineLines.clear();
  m_pMsrAxis = measure;
  m_xmin = xmin;
  m_xmax = xmax;
  m_ymin = ymin;
  m_ymax = ymax;
  m_quad = quad;
  // The inverse is not part of the record, so the matrix goes through SetMatrix, which computes
  // it.
  SetMatrix(matrix);
  m_pDoc = doc;
  if (m_pMsrAxis != nullptr) m_pMsrAxis->SetAlive(true);
  // The lines take their spans from the extents, so this comes after those are in place.
  UpdateLines();
}

// The values read are thrown away; what counts is that the archive ends up behind the record.
void CPln::SkipImageRecord(CArchive& ar) {
  std::unique_ptr<CTexture> texture;
  CQuad2D corners;
  CQuad2D texCoords;
  ReadImageRecord(ar, texture, corners, texCoords);
}

double CPln::PixelLength(const CCamera& camera, const CVector2D& at) const {
  const CVector3D origin = camera.WorldToScreen(ToWorld(at));
  double pixels = 0.0;
  // Steps one unit along each plane axis and keeps the longer movement on screen. Steps of 0.5 and
  // 0.2 pixels give 1 / 0.5 = 2 plane units per pixel.
  for (const CVector2D& step : {CVector2D(1.0, 0.0), CVector2D(0.0, 1.0)}) {
    const CVector3D moved = camera.WorldToScreen(ToWorld(at + step));
    pixels = std::max(pixels, std::hypot(moved.x - origin.x, moved.y - origin.y));
  }
  return pixels > 0.0 ? 1.0 / pixels : 0.0;
}

bool CPln::HitsQuad(CPC* pc, CVector2D& p) const {
  if (pc->camera == nullptr) return false;
  if (!m_quad.HitTest(pc)) return false;
  p = ToPlane(pc->hitPoint);
  return true;
}

bool CPln::TakesInputPoint(CPC* pc, CVector2D& p) const {
  if (HitsQuad(pc, p)) return true;
  if (pc->camera == nullptr) return false;
  CVector3D hit;
  if (IntersectPickRay(pc->camera->ScreenToWorld(pc->point), CPlane3D(ToWorld({}), GetNormal()), hit) >=
      CPlane3D::kNoHit) {
    return false;
  }
  const CVector2D q = ToPlane(hit);
  // Clamping gives the point of the extents nearest to where the pick ray meets the plane.
  const CVector2D onEdge(std::clamp(q.x, m_xmin, m_xmax), std::clamp(q.y, m_ymin, m_ymax));
  const CVector3D edge = ToWorld(onEdge);
  const CVector3D screen = pc->camera->WorldToScreen(edge);
  // The reach is measured on screen, so it does not change with the zoom. At 10 mm per pixel, a
  // hit 20 mm beyond the edge is 2 pixels off and is taken; one 40 mm beyond is not.
  if ((CVector2D(screen.x, screen.y) - pc->point).GetLength() > kEdgeReachPixels) return false;
  // The quad test missed, so the hit fields are filled in here, with the edge point instead of the
  // point under the pointer.
  pc->hit = 1;
  pc->hitPoint = edge;
  pc->hitNormal = m_quad.normal;
  p = onEdge;
  return true;
}

int CPln::HitTest(CPC* pc) {
  CVector2D p;
  if (!HitsQuad(pc, p)) return 0;
  // Lines closer together than their reach (the grid spacing, or a few
  // pixels) can all take the pointer: the one nearest it is taken, a handle
  // under it before any line's body.
  CAxs* nearest = nullptr;
  int nearestCode = 0;
  double nearestDistance = 0.0;
  for (const auto& line : m_lines) {
    if (!line->IsAlive()) continue;
    const int code = line->HitTest(p, pc);
    if (code == 0) continue;
    const double distance = std::fabs(line->GetLine().GetDistance(p, 1));
    const bool handle = code != kTypeAxsLin;
    const bool nearestHandle = nearestCode != kTypeAxsLin;
    // A handle beats a line body at any distance, and the distance decides between two of a sort:
    // a handle 3 mm away wins over a body 1 mm away. On equal distances the earlier line stays.
    const bool better = nearest == nullptr || (handle != nearestHandle ? handle : distance < nearestDistance);
    if (!better) continue;
    nearest = line.get();
    nearestCode = code;
    nearestDistance = distance;
  }
  if (nearest != nullptr) {
    pc->hitType = nearest->m_type;
    pc->hitKind = nearestCode;
    pc->hitElement = nearest;
    return 1;
  }
  pc->hitType = m_type;
  pc->hitElement = this;
  return 1;
}
