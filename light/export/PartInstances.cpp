/*
 * Finds attached parts that repeat one shape and gives them a common group number, with a matrix
 * for placing a copy where one applies. Candidates are gathered in room, panel and part order, and
 * each one not yet grouped is compared with those after it. Cheap tests on name and counts come
 * first, then a reference triangle chosen on the first mesh is compared at the same place in the
 * other. The same two triangles supply the frames from which the matrix is made. A mesh that
 * matches nothing gets no entry in the result.
 */
#include "light/export/PartInstances.h"

#include <cmath>
#include <string>

#include "light/doc/LightDoc.h"
#include "light/mesh/LgtMsh.h"
#include "light/scene/LgtAtc.h"
#include "light/scene/LgtPanel.h"
#include "light/scene/LgtRoom.h"

namespace {

// Edges shorter than this give no dependable direction and cannot form a reference triangle.
constexpr double kMinEdge = 0.001;
constexpr double kParallel = 0.999;
constexpr double kSameAngle = 0.001;
constexpr double kSameStep = 0.001;
constexpr double kMaxStep = 1e10;

struct Candidate {
  const CLgtAtc* part;
  const CLgtMsh* mesh;
};

// The points a shape test walks: the shared points, then every record's vertices.
std::vector<CVector3D> PointsOf(const CLgtMsh& mesh) {
  // Both meshes must be walked in this same order, because StepsDiffer compares the steps by
  // position.
  std::vector<CVector3D> points = mesh.points;
  for (const CLgtPgn& record : mesh.pgns)
    for (const CLgtVtx& v : record.vtx) points.emplace_back(v.pos.x, v.pos.y, v.pos.z);
  return points;
}

double Length(const CVector3D& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// Divides by both lengths, so callers rule out edges near zero first.
double Cosine(const CVector3D& a, const CVector3D& b) {
  return (a.x * b.x + a.y * b.y + a.z * b.z) / (Length(a) * Length(b));
}

CVector3D Cross(const CVector3D& a, const CVector3D& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// A reference triangle: its first point and the index i of the pair (i, i + 1)
// within one list of points (the shared points, else one record's vertices).
struct Triangle {
  size_t list = 0;  // 0 the shared points, r + 1 record r
  size_t index = 0;
};

std::vector<std::vector<CVector3D>> Lists(const CLgtMsh& mesh) {
  // The shared points take slot 0 even when empty, which keeps record r at r + 1 as Triangle
  // expects.
  std::vector<std::vector<CVector3D>> lists = {mesh.points};
  for (const CLgtPgn& record : mesh.pgns) {
    std::vector<CVector3D> vertices;
    for (const CLgtVtx& v : record.vtx) vertices.emplace_back(v.pos.x, v.pos.y, v.pos.z);
    lists.push_back(std::move(vertices));
  }
  return lists;
}

// Tries the fan of triangles around the first point of a list, pairs (1, 2), (2, 3) and so on, and
// takes the first usable one. Lists with fewer than three points are passed over.
bool FindTriangle(const std::vector<std::vector<CVector3D>>& lists, Triangle& found) {
  for (size_t l = 0; l < lists.size(); ++l) {
    const std::vector<CVector3D>& p = lists[l];
    for (size_t i = 1; i + 1 < p.size(); ++i) {
      const CVector3D a = p[i] - p[0];
      const CVector3D b = p[i + 1] - p[0];
      // Nearly parallel edges, within about 2.6 degrees, are refused because their cross product
      // is too small to give a sound normal.
      if (Length(a) < kMinEdge || Length(b) < kMinEdge || std::fabs(Cosine(a, b)) > kParallel) continue;
      found = {l, i};
      return true;
    }
  }
  return false;
}

// A rigid frame on a triangle: origin p0, x along the first edge, z along
// the normal.
CMatrix3D Frame(const CVector3D& p0, const CVector3D& a, const CVector3D& b, double scale) {
  const double la = Length(a);
  const CVector3D x = a * (1.0 / la);
  CVector3D z = Cross(a, b);
  z = z * (1.0 / Length(z));
  const CVector3D y = Cross(z, x);
  CMatrix3D frame;
  // The scale stretches the axes but not the origin, so the frame stays anchored at p0.
  frame.SetAxes(x * scale, y * scale, z * scale);
  frame.SetOrigin(p0);
  return frame;
}

bool SameCounts(const CLgtMsh& a, const CLgtMsh& b) {
  if (a.PatchCount() != b.PatchCount() || a.PgnCount() != b.PgnCount() || a.points.size() != b.points.size() ||
      a.edges.size() != b.edges.size())
    return false;
  for (size_t r = 0; r < a.pgns.size(); ++r)
    if (a.pgns[r].vtx.size() != b.pgns[r].vtx.size() || a.pgns[r].faceSizes.size() != b.pgns[r].faceSizes.size())
      return false;
  return true;
}

// Whether the steps between successive points differ somewhere in length.
bool StepsDiffer(const CLgtMsh& a, const CLgtMsh& b) {
  const std::vector<CVector3D> pa = PointsOf(a);
  const std::vector<CVector3D> pb = PointsOf(b);
  for (size_t i = 1; i < pa.size() && i < pb.size(); ++i) {
    const double la = Length(pa[i] - pa[i - 1]);
    const double lb = Length(pb[i] - pb[i - 1]);
    // Steps outside the length range in either mesh are ignored, and a difference under 0.001
    // counts as equal: 2.0 against 2.0005 is no difference.
    if (la >= kSameStep && la <= kMaxStep && lb >= kSameStep && lb <= kMaxStep && std::fabs(la - lb) >= kSameStep)
      return true;
  }
  return false;
}

}  // namespace

std::unordered_map<const CLgtMsh*, PartInstance> IdentifyParts(const CLightDoc& doc, bool transforms) {
  std::vector<Candidate> candidates;
  for (size_t r = 0; r < doc.rooms.size(); ++r)
    for (size_t p = 0; p < doc.rooms[r]->panels.size(); ++p) {
      const CLgtPanel& panel = *doc.rooms[r]->panels[p];
      // Parts on panels of type 0 are left out and so never join a group.
      if (panel.m_type == 0) continue;
      for (size_t a = 0; a < panel.parts.size(); ++a) {
        const CLgtAtc* part = panel.parts[a];
        if (!part->IsHidden() && part->mesh != nullptr) candidates.push_back({part, part->mesh.get()});
      }
    }
  std::unordered_map<const CLgtMsh*, PartInstance> groups;
  int16_t next = 1;
  for (size_t i = 0; i < candidates.size(); ++i) {
    const Candidate& a = candidates[i];
    // A mesh already taken as a copy cannot start a group of its own.
    if (groups.contains(a.mesh)) continue;
    const std::vector<std::vector<CVector3D>> listsA = Lists(*a.mesh);
    Triangle t;
    const bool hasTriangle = FindTriangle(listsA, t);
    bool grouped = false;
    // A mesh without a usable triangle starts no group, as there is nothing to compare or build a
    // frame on.
    for (size_t j = i + 1; j < candidates.size() && hasTriangle; ++j) {
      const Candidate& b = candidates[j];
      if (groups.contains(b.mesh) || a.part->GetTreeInfo()->GetName() != b.part->GetTreeInfo()->GetName() ||
          !SameCounts(*a.mesh, *b.mesh))
        continue;
      const std::vector<std::vector<CVector3D>> listsB = Lists(*b.mesh);
      const std::vector<CVector3D>& pa = listsA[t.list];
      const std::vector<CVector3D>& pb = listsB[t.list];
      if (t.index + 1 >= pb.size()) continue;
      const CVector3D a1 = pa[t.index] - pa[0], a2 = pa[t.index + 1] - pa[0];
      const CVector3D b1 = pb[t.index] - pb[0], b2 = pb[t.index + 1] - pb[0];
      // Just the angle between the edges is compared, not their lengths, so a scaled copy still
      // passes.
      if (Length(b1) < kMinEdge || Length(b2) < kMinEdge || std::fabs(Cosine(a1, a2) - Cosine(b1, b2)) > kSameAngle)
        continue;
      PartInstance copy;
      copy.number = next;
      // The copy joins the group either way; with placed copies off and steps of different length
      // it merely gets no matrix.
      if (!(!transforms && StepsDiffer(*a.mesh, *b.mesh))) {
        // The scale carries the size difference. With first edges of 2 and 1 the axes here are 2
        // long, so the end of the first mesh's edge has coordinate 1, which the unit axes of the
        // other frame put at the end of its edge.
        const CMatrix3D fromA = Frame(pa[0], a1, a2, Length(a1) / Length(b1));
        const CMatrix3D toB = Frame(pb[0], b1, b2, 1.0);
        CMatrix3D inverse;
        fromA.Inverse(inverse);
        copy.matrix = std::make_unique<CMatrix3D>(inverse * toB);
      }
      groups[b.mesh] = std::move(copy);
      grouped = true;
    }
    // The first occurrence is entered after its copies, and the number advances just for groups
    // that found one, so numbers have no gaps.
    if (grouped) {
      groups[a.mesh].number = static_cast<int16_t>(-next);
      ++next;
    }
  }
  return groups;
}
