/*
 * Gives a part its solids, thin sheets and lamps. A shape method computes corners and passes them
 * to AddFace, which turns each face outwards and appends it to a local Mesh; AddShape copies that
 * Mesh into one CPolygon and hands it to the part. The current material carries over between calls
 * and is null until the first Use, so Use comes before the shapes that need one.
 */
#include "library/ShapeBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

#include "core/geometry/primitives/Loop.h"
#include "core/scene/attach/Attach.h"
#include "core/scene/lamp/Lamp.h"
#include "core/scene/mesh/Polygon.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/surface/Material.h"

namespace {

// The corners of a box face as bits of x, y and z (0 the min, 1 the max).
struct BoxFace {
  // Listed round the face's edge, each corner one bit from the next; corner 6 is 4 + 2, so min x,
  // max y and max z. Either direction round will do, as AddFace turns the face.
  int corners[4];
  CVector3D outward;
};
constexpr BoxFace kBoxFaces[] = {
    {{0, 2, 6, 4}, {-1, 0, 0}}, {{1, 5, 7, 3}, {1, 0, 0}},  {{0, 4, 5, 1}, {0, -1, 0}},
    {{2, 3, 7, 6}, {0, 1, 0}},  {{0, 1, 3, 2}, {0, 0, -1}}, {{4, 6, 7, 5}, {0, 0, 1}},
};
constexpr int kBitX = 1;
constexpr int kBitY = 2;
constexpr int kBitZ = 4;
constexpr double kMinRadius = 1e-6;
// Each quad of a fan takes two more corners of the face.
constexpr int kFanStep = 2;

// Two unit vectors square to the unit axis and to each other.
void Perpendiculars(const CVector3D& axis, CVector3D& u, CVector3D& v) {
  // An axis near z has a cross product near zero with z, so x stands in: the axis (0, 0, 1) takes
  // the helper (1, 0, 0).
  const CVector3D helper = std::fabs(axis.z) < 0.9 ? CVector3D(0, 0, 1) : CVector3D(1, 0, 0);
  u = axis.Cross(helper).GetUnit();
  v = axis.Cross(u).GetUnit();
}

// Unit directions from an axis to the corners of a ring of `segments`.
std::vector<CVector3D> Radials(const CVector3D& axis, int segments) {
  CVector3D u;
  CVector3D v;
  Perpendiculars(axis, u, v);
  std::vector<CVector3D> radial;
  for (int i = 0; i < segments; ++i) {
    // Stops one step short of the full turn: 4 segments give 0, 90, 180 and 270 degrees, and
    // AddConeSide closes the ring by wrapping its index.
    const double a = 2.0 * std::numbers::pi * i / segments;
    radial.push_back(u * std::cos(a) + v * std::sin(a));
  }
  return radial;
}

}  // namespace

CMaterial* ShapeBuilder::Use(const std::string& name, const Finish& finish) {
  auto material = std::make_unique<CMaterial>();
  material->SetName(name);
  ApplyFinish(*material, finish);
  m_material = material.get();
  m_part.m_materials.Append(std::move(material));
  return m_material;
}

// Each coordinate of `min` must be the smaller, since the outward directions are fixed by side.
// With y from 0 to 100 and cuts 40, 40 and 120, `ys` becomes 0, 40, 100: the four side faces split
// into two strips each and the two ends stay whole, ten faces in all.
void ShapeBuilder::Box(const CVector3D& min, const CVector3D& max, const std::vector<double>& cutsY) {
  // The strips along y between the cuts inside the box, from min.y to max.y.
  std::vector<double> ys{min.y};
  std::vector<double> inside;
  for (const double c : cutsY) {
    // A cut on an end would make a strip of no width, whose corners give no normal.
    if (c > min.y + kMinRadius && c < max.y - kMinRadius) inside.push_back(c);
  }
  std::sort(inside.begin(), inside.end());
  inside.erase(std::unique(inside.begin(), inside.end()), inside.end());
  ys.insert(ys.end(), inside.begin(), inside.end());
  ys.push_back(max.y);
  Mesh mesh;
  for (const BoxFace& face : kBoxFaces) {
    // A face across y (its outward along y) is not cut.
    const bool acrossY = face.outward.y != 0.0;
    for (size_t s = 0; s + 1 < ys.size(); ++s) {
      const double y0 = acrossY ? min.y : ys[s];
      const double y1 = acrossY ? max.y : ys[s + 1];
      std::vector<CVector3D> corners;
      for (int bits : face.corners) {
        corners.emplace_back((bits & kBitX) ? max.x : min.x, (bits & kBitY) ? y1 : y0, (bits & kBitZ) ? max.z : min.z);
      }
      AddFace(mesh, corners, face.outward);
      if (acrossY) break;
    }
  }
  AddShape(mesh);
}

void ShapeBuilder::Cone(const CVector3D& from, const CVector3D& to, double r0, double r1, int segments) {
  const CVector3D axis = (to - from).GetUnit();
  const std::vector<CVector3D> radial = Radials(axis, segments);
  Mesh mesh;
  AddConeSide(mesh, from, to, r0, r1, radial);
  std::vector<CVector3D> bottom;
  std::vector<CVector3D> top;
  for (const CVector3D& r : radial) {
    bottom.push_back(from + r * r0);
    top.push_back(to + r * r1);
  }
  // A pointed end has its whole ring at one spot, so it gets no cap.
  if (r0 > kMinRadius) AddFace(mesh, bottom, -axis);
  if (r1 > kMinRadius) AddFace(mesh, top, axis);
  AddShape(mesh);
}

void ShapeBuilder::ConeSheet(const CVector3D& from, const CVector3D& to, double r0, double r1, int segments) {
  Mesh mesh;
  AddConeSide(mesh, from, to, r0, r1, Radials((to - from).GetUnit(), segments));
  AddShape(mesh, CPgnAttr::kTwoSided);
}

void ShapeBuilder::AddConeSide(Mesh& mesh, const CVector3D& from, const CVector3D& to, double r0, double r1,
                               const std::vector<CVector3D>& radial) {
  for (size_t i = 0; i < radial.size(); ++i) {
    const size_t j = (i + 1) % radial.size();
    std::vector<CVector3D> side;
    side.push_back(from + radial[i] * r0);
    // A radius of 0 leaves a single point at that end, so the quad becomes a triangle.
    if (r0 > kMinRadius) side.push_back(from + radial[j] * r0);
    side.push_back(to + radial[j] * r1);
    if (r1 > kMinRadius) side.push_back(to + radial[i] * r1);
    // The sum of two neighbouring radials points out through the middle of the face between them.
    AddFace(mesh, side, radial[i] + radial[j]);
  }
}

void ShapeBuilder::ExtrudeY(const std::vector<CVector2D>& outline, double y0, double y1) {
  Mesh mesh;
  std::vector<CVector3D> front;
  std::vector<CVector3D> back;
  CVector3D centre;
  for (const CVector2D& p : outline) {
    front.emplace_back(p.x, y0, p.y);
    back.emplace_back(p.x, y1, p.y);
    // The average of the corners lies inside a convex outline, so the way from it to an edge's
    // middle points outwards; a hollow outline could turn a side the wrong way.
    centre += CVector3D(p.x, 0.0, p.y) / static_cast<double>(outline.size());
  }
  // y0 may be the larger: from 50 to 0 the sign is -1 and the face at y0 looks along +y, still
  // away from the body.
  const double sign = y1 > y0 ? 1.0 : -1.0;
  AddFace(mesh, front, CVector3D(0, -sign, 0));
  AddFace(mesh, back, CVector3D(0, sign, 0));
  for (size_t i = 0; i < outline.size(); ++i) {
    const size_t j = (i + 1) % outline.size();
    const CVector3D mid = (front[i] + front[j]) * 0.5;
    AddFace(mesh, {front[i], front[j], back[j], back[i]}, CVector3D(mid.x - centre.x, 0.0, mid.z - centre.z));
  }
  AddShape(mesh);
}

void ShapeBuilder::Sheet(const CVector3D& min, const CVector3D& max) {
  // The flat axis is the one along which the corners agree; the rectangle's
  // other two corners each take one of the other axes from `max`.
  CVector3D first = min;
  CVector3D second = min;
  CVector3D normal(0, 0, 1);
  if (std::fabs(max.x - min.x) < kMinRadius) {
    normal = CVector3D(1, 0, 0);
    first.y = max.y;
    second.z = max.z;
  } else if (std::fabs(max.y - min.y) < kMinRadius) {
    normal = CVector3D(0, 1, 0);
    first.x = max.x;
    second.z = max.z;
  } else {
    // Reached without a test of z, so the corners must agree there, or the four points would not
    // lie in one plane.
    first.x = max.x;
    second.y = max.y;
  }
  Mesh mesh;
  AddFace(mesh, {min, first, max, second}, normal);
  AddShape(mesh, CPgnAttr::kTwoSided);
}

void ShapeBuilder::AddFace(Mesh& mesh, std::vector<CVector3D> corners, const CVector3D& outward) {
  CLoop3D loop;
  loop.points = std::move(corners);
  loop.CalcNormal();
  // Corner order and normal turn together, so that both tell the same front side.
  if (loop.normal.Dot(outward) < 0.0) {
    std::reverse(loop.points.begin(), loop.points.end());
    loop.normal = -loop.normal;
  }
  const int first = static_cast<int>(mesh.positions.size());
  const int count = static_cast<int>(loop.points.size());
  mesh.positions.insert(mesh.positions.end(), loop.points.begin(), loop.points.end());
  // A face has three or four corners: a larger convex face becomes a fan of
  // quads from its first corner, ending in a triangle when one corner is left.
  for (int k = 1; k + 1 < count; k += kFanStep) {
    // With `first` 0, five corners give {0, 1, 2, 3} and {0, 3, 4}; six give {0, 1, 2, 3} and {0,
    // 3, 4, 5}. Fewer than three give no face.
    std::vector<int> face{first};
    for (int j = k; j <= std::min(k + kFanStep, count - 1); ++j) face.push_back(first + j);
    mesh.faces.push_back(std::move(face));
    mesh.normals.push_back(loop.normal);
  }
}

void ShapeBuilder::AddShape(const Mesh& mesh, uint8_t flags) {
  auto shape = std::make_unique<CPolygon>();
  shape->m_pOwner = &m_part;
  shape->m_attr.flags = flags;
  shape->AllocVertex(static_cast<int>(mesh.positions.size()), CPolygon::kPositions);
  for (size_t i = 0; i < mesh.positions.size(); ++i) shape->m_positions[i] = CVector3F(mesh.positions[i]);
  // The indices of all faces lie end to end in one array, so their total is needed before it is
  // allocated.
  size_t indexCount = 0;
  for (const std::vector<int>& face : mesh.faces) indexCount += face.size();
  shape->AllocIndex(static_cast<int>(indexCount));
  shape->AllocFace(static_cast<int>(mesh.faces.size()));
  size_t at = 0;
  for (size_t f = 0; f < mesh.faces.size(); ++f) {
    shape->m_corners[f] = static_cast<int8_t>(mesh.faces[f].size());
    shape->m_normals[f] = CVector3F(mesh.normals[f]);
    for (int index : mesh.faces[f]) shape->m_indices[at++] = index;
  }
  shape->m_pMaterial = m_material;
  // Corners shared by faces of one normal become one vertex.
  shape->Weld();
  m_part.m_shapes.Add(std::move(shape));
}

void ShapeBuilder::Lamp(std::unique_ptr<CLamp> lamp, const CVector3D& at, const CVector3D& axis) {
  // The part takes the lamp first; the CAttach then refers to it by the pointer that Add returns.
  CLamp* added = m_part.m_lamps.Add(std::move(lamp));
  auto placed = std::make_unique<CAttach>();
  placed->SetElement(added, &m_part);
  if (!axis.IsEqual(CVector3D::AxisZ)) placed->m_placement.SetZAxis(axis);
  placed->m_placement.SetOrigin(at);
  m_part.CAttachHolder::Add(std::move(placed));
}
