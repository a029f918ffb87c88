/*
 * Holds a floor or ceiling section as faces built on shared edges and vertices, and answers
 * height, cut, profile and pick questions from them. Vertices are stored unturned. The angle lives
 * in a placement matrix, and a query that needs the turned shape brackets its work with
 * PlaceVertices and RestoreVertices, which swap the coordinates in place. Profiles, cuts and
 * extents read the vertices as they stand at the call. CEvnSlp is the flat case: it builds one
 * rectangle from its owner's extents and takes profiles and cuts straight from the height, without
 * consulting faces.
 */
#include "model/elements/sections/sections/Slp.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/scene/render/camera/Camera.h"
#include "core/scene/render/pick/PickContext.h"
#include "model/context/ModelContext.h"
#include "model/elements/reference/planes/BasPln.h"
#include "model/elements/sections/sections/SlpEdg.h"

namespace {

// Start value for the searches for lowest and highest vertex, so real heights have to lie well
// within plus or minus this.
constexpr double kNoHeight = 1e10;
// A section turned by less than this (radians) is used unturned.
constexpr double kMinAngle = 0.001;
// The handle's half side as a fraction of the view's half extent.
constexpr double kHandleFraction = 0.1;
// Pick hit kinds of a section: its handle corner and a face.
constexpr int kHitHandleCorner = 2;
constexpr int kHitFace = kTypeSlpLin;

// Flags of every face the sections build: bottom and right forwards, top and
// left backwards, so the quadrilateral is bottom start, bottom end, top end, top start.
constexpr CVtxEdge::Flags kFaceFlags{1, 1, 0, 0};

}  // namespace

CSlp::CSlp() {
  m_category = kCategorySlp;
  m_handle.points.assign(4, CVector3D());
  SetAngle(0.0);
}

CSlp::~CSlp() = default;

void CSlp::OnLineChanged(CSlpEdg* /*line*/) {}

// Does nothing at this level. SetHeight calls it last, when the vertices and m_height already hold
// their new values.
void CSlp::UpdateLines() {}

void CSlp::GetLineRange(const CSlpEdg* /*line*/, double& /*lowHeight*/, double& /*highHeight*/, double& /*lowPos*/,
                        double& /*highPos*/) const {}

void CSlp::Reset() { BuildBase(); }

void CSlp::BuildPreset(int /*preset*/) {}

// Works on the vertices as stored, so a turned section has to be placed by the caller beforehand.
// For a segment that is too short it returns 0 and leaves out untouched.
int CSlp::GetProfile(const CLine2D& line, std::vector<CVector3D>& out) const {
  return ProfileOfFaces(line, GetEdgeLines(), GetQuads(), m_height, out);
}

std::unique_ptr<CCutGrpAry> CSlp::CutOutline(const std::vector<CLoop2D>& loops, int ceiling) const {
  return CutFaces(loops, GetQuads(), m_height, ceiling != 0);
}

int CSlp::GetKind() const {
  switch (m_type) {
    case kTypeEvnSlp:
      return 0;
    case kTypeZigSlp:
      return 1;
    case kTypeUneSlp:
      return 2;
    default:
      return -1;
  }
}

void CSlp::SetAngle(double angle) {
  m_angle = angle;
  CMatrix3D toOrigin;
  toOrigin.Translate(-m_center.x, -m_center.y, 0.0);
  CMatrix3D turn;
  turn.RotateZ(angle);
  CMatrix3D back;
  back.Translate(m_center.x, m_center.y, 0.0);
  // The product reads left to right: centre to the origin, turn, then back. The matrices are built
  // from m_center as it is now, so a later change of the centre needs another SetAngle.
  m_placement = toOrigin * turn * back;
  m_placement.Inverse(m_inverse);
}

void CSlp::SetHeight(double height) {
  // Shifts all vertices by one amount so that the lowest lands on the height and the shape is
  // kept. With vertices at 100 and 400 and a height of 250, dz is 150 and they end at 250 and 550.
  const double dz = height - GetMinHeight();
  for (int i = 0; i < m_vertices.GetSize(); ++i) m_vertices[i]->z += dz;
  m_height = height;
  UpdateLines();
}

double CSlp::GetMinHeight() const {
  double low = kNoHeight;
  for (int i = 0; i < m_vertices.GetSize(); ++i) low = std::min(low, m_vertices[i]->z);
  return low;
}

// Without vertices the range comes back inverted, low at 1e10 and high at -1e10, and GetDepth
// turns negative.
void CSlp::GetHeightRange(double& low, double& high) const {
  low = kNoHeight;
  high = -kNoHeight;
  for (int i = 0; i < m_vertices.GetSize(); ++i) {
    low = std::min(low, m_vertices[i]->z);
    high = std::max(high, m_vertices[i]->z);
  }
}

double CSlp::GetDepth() const {
  double low = 0.0;
  double high = 0.0;
  GetHeightRange(low, high);
  return high - low;
}

// The comparison is strict, so touching does not count as clear. For a ceiling spanning 2500 to
// 3000, a height of 2400 gives 1 and 2500 gives 0.
int CSlp::IsClear(double height) const {
  double low = 0.0;
  double high = 0.0;
  GetHeightRange(low, high);
  if (m_subKind == CModelContext::kSlpCeiling) return height < low ? 1 : 0;
  return height > high ? 1 : 0;
}

int CSlp::PlaceVertices() {
  // Calls nest, and only the outermost one moves vertices; inner calls just report whether they
  // are turned. The depth is counted even when the angle is too small to matter, so each call
  // needs its RestoreVertices whatever it returned.
  if (m_placeDepth++ > 0) return m_placed ? 1 : 0;
  m_saved.clear();
  m_placed = std::fabs(m_angle) >= kMinAngle;
  if (!m_placed) return 0;
  m_saved.reserve(static_cast<size_t>(m_vertices.GetSize()));
  for (int i = 0; i < m_vertices.GetSize(); ++i) {
    CVector3D& vertex = *m_vertices[i];
    m_saved.push_back(vertex);
    vertex = m_placement.Transform(vertex);
  }
  return 1;
}

int CSlp::RestoreVertices() {
  // Acts only when the outermost bracket closes. The saved coordinates are put back rather than
  // turned back through m_inverse, so repeated queries add no rounding drift.
  if (m_placeDepth == 0 || --m_placeDepth > 0 || !m_placed) return 0;
  m_placed = false;
  const size_t n = std::min(m_saved.size(), static_cast<size_t>(m_vertices.GetSize()));
  for (size_t i = 0; i < n; ++i) *m_vertices[static_cast<int>(i)] = m_saved[i];
  m_saved.clear();
  return 1;
}

double CSlp::GetZ(const CVector2D& point) {
  PlaceVertices();
  CQuad3D quad;
  // The quad is copied out while the vertices are turned, and its height is taken before they are
  // restored. A point outside all faces gives 0.
  const double z = FindFace(point, &quad, 0) >= 0 ? quad.GetZ(point) : 0.0;
  RestoreVertices();
  return z;
}

// Passing the last result plus one as first continues the search. The vertices are not placed
// here; GetZ does that around its call.
int CSlp::FindFace(const CVector2D& point, CQuad3D* quad, int first) const {
  for (int i = std::max(first, 0); i < m_faces.GetSize(); ++i) {
    const CQuad3D found = m_faces[i]->GetQuad();
    if (!found.IsInsideXY(point)) continue;
    if (quad != nullptr) *quad = found;
    return i;
  }
  return -1;
}

// Tests both sides of the faces and clears the previous hit, but does not record which face was
// struck. PickFace records it, and leaves the caller's hit state and face flags as they are until
// then.
int CSlp::HitFace(CPC* pc) {
  pc->ResetHit();
  pc->faceFlags = CPC::kFrontFaces | CPC::kBackFaces;
  PlaceVertices();
  int hit = 0;
  for (int i = 0; i < m_faces.GetSize() && !hit; ++i) hit = m_faces[i]->GetQuad().HitTest(pc);
  RestoreVertices();
  return hit;
}

int CSlp::PickFace(CPC* pc) {
  PlaceVertices();
  int hit = 0;
  // Stops at the first face hit in list order, which need not be the nearest.
  for (int i = 0; i < m_faces.GetSize() && !hit; ++i) {
    if (!m_faces[i]->GetQuad().HitTest(pc)) continue;
    hit = 1;
    pc->hitElement = this;
    pc->hitType = m_type;
    pc->hitItem = m_faces[i];
    pc->hitKind = kHitFace;
  }
  RestoreVertices();
  return hit;
}

void CSlp::SetHandle(const CCamera& camera) {
  // With a target extent of 50 and the centre at (10, 20), s is 5 and the square runs from (5, 15)
  // to (15, 25).
  const double s = kHandleFraction * camera.m_targetExtent;
  const double cx = m_center.x;
  const double cy = m_center.y;
  m_handle.points = {{cx - s, cy - s, 0.0}, {cx + s, cy - s, 0.0}, {cx + s, cy + s, 0.0}, {cx - s, cy + s, 0.0}};
  m_handle.normal = CVector3D(0.0, 0.0, 1.0);
}

int CSlp::HitHandle(CPC* pc) {
  if ((m_type != kTypeZigSlp && m_type != kTypeUneSlp) || pc->camera == nullptr) return 0;
  SetHandle(*pc->camera);
  // The handle is kept unturned like the vertices; its corners are turned only for the hit test
  // and then put back.
  const std::vector<CVector3D> local = m_handle.points;
  for (CVector3D& corner : m_handle.points) corner = m_placement.Transform(corner);
  const CVector3D* corner = m_handle.HitVertex(pc);
  m_handle.points = local;
  if (corner == nullptr) return 0;
  pc->hit = 1;
  pc->hitElement = this;
  pc->hitType = m_type;
  pc->hitItem = corner;
  pc->hitKind = kHitHandleCorner;
  return 1;
}

void CSlp::ApplyPreset(int preset) {
  Reset();
  BuildPreset(preset);
  SetAlive(true);
}

void CSlp::CopyFrom(const CSlp& other) {
  m_faces.Copy(other.m_faces);
  m_alive = other.m_alive;
  m_type = other.m_type;
  m_subKind = other.m_subKind;
  m_pOwner = other.m_pOwner;
  m_height = other.m_height;
  m_upperHeight = other.m_upperHeight;
  // The copy turns about the same point as its source.
  m_center = other.m_center;
  // Has to follow the copy of m_center, because the matrices are derived from it.
  SetAngle(other.m_angle);
}

CSlp::Extent CSlp::GetExtent() const {
  Extent extent;
  if (m_vertices.GetSize() < 3) return extent;
  // Relies on the vertex order of BuildBase: 0 is the lower left corner, 1 differs from it in x
  // and 2 in y.
  extent.xmin = m_vertices[0]->x;
  extent.ymin = m_vertices[0]->y;
  extent.xmax = m_vertices[1]->x;
  extent.ymax = m_vertices[2]->y;
  return extent;
}

std::vector<CQuad3D> CSlp::GetQuads() const {
  std::vector<CQuad3D> quads;
  quads.reserve(static_cast<size_t>(m_faces.GetSize()));
  for (int i = 0; i < m_faces.GetSize(); ++i) quads.push_back(m_faces[i]->GetQuad());
  return quads;
}

std::vector<CLine3D> CSlp::GetEdgeLines() const {
  std::vector<CLine3D> lines;
  lines.reserve(static_cast<size_t>(m_edges.GetSize()));
  for (int i = 0; i < m_edges.GetSize(); ++i) lines.push_back(m_edges[i]->GetLine());
  return lines;
}

void CSlp::BuildBase() {
  double xmin = 0.0;
  double xmax = 0.0;
  double ymin = 0.0;
  double ymax = 0.0;
  // The owner's extents are read once, so later changes to them need a rebuild. Without an owner
  // all four corners fall on the origin.
  if (m_pOwner != nullptr) {
    xmin = m_pOwner->m_xmin;
    xmax = m_pOwner->m_xmax;
    ymin = m_pOwner->m_ymin;
    ymax = m_pOwner->m_ymax;
  }
  const double h = m_height;
  m_faces.DeleteAll();
  CVector3D* c0 = m_vertices.Add(CVector3D(xmin, ymin, h));
  CVector3D* c1 = m_vertices.Add(CVector3D(xmax, ymin, h));
  CVector3D* c2 = m_vertices.Add(CVector3D(xmin, ymax, h));
  CVector3D* c3 = m_vertices.Add(CVector3D(xmax, ymax, h));
  CVtxRef* bottom = m_edges.Add(std::make_unique<CVtxRef>(c0, c1));
  CVtxRef* top = m_edges.Add(std::make_unique<CVtxRef>(c2, c3));
  CVtxRef* left = m_edges.Add(std::make_unique<CVtxRef>(c0, c2));
  CVtxRef* right = m_edges.Add(std::make_unique<CVtxRef>(c1, c3));
  // Top and left are traversed backwards, so the ring is c0, c1, c3, c2, anticlockwise in plan as
  // CutFaces expects.
  m_faces.Add(std::make_unique<CVtxEdge>(CVtxEdge::Refs{bottom, right, top, left}, kFaceFlags));
}

CVtxEdge* CSlp::FaceAt(int index) const {
  if (index < 0 || index >= m_faces.GetSize()) throw std::out_of_range("invalid vector<T> subscript");
  return m_faces[index];
}

CEvnSlp::CEvnSlp() {
  m_type = kTypeEvnSlp;
  SetAlive(true);
}

CEvnSlp::CEvnSlp(CBasPln* owner, double height, int kind) : CEvnSlp() {
  m_pOwner = owner;
  // The height must be set before BuildBase, which reads it for the corners.
  m_height = height;
  m_upperHeight = height;
  m_subKind = static_cast<uint8_t>(kind);
  BuildBase();
}

std::unique_ptr<CSlp> CEvnSlp::Clone() const {
  auto copy = std::make_unique<CEvnSlp>();
  copy->CopyFrom(*this);
  return copy;
}

// Replaces out with the two segment ends, even for a segment so short that the general version
// would return 0.
int CEvnSlp::GetProfile(const CLine2D& line, std::vector<CVector3D>& out) const {
  out = {CVector3D(line.start.x, line.start.y, m_height), CVector3D(line.end.x, line.end.y, m_height)};
  return 2;
}

std::unique_ptr<CCutGrpAry> CEvnSlp::CutOutline(const std::vector<CLoop2D>& loops, int ceiling) const {
  return CutFlat(loops, m_height, ceiling != 0);
}
