/*
 * Turns planar loops into polygons of small faces. The loops are mapped into the outline's plane
 * and kept as 2D records whose edge entries carry polygon vertex numbers; CutPgn cuts the records,
 * and StoreFaces copies the numbers from the cut faces straight into the index array. This works
 * because the positions are written in the same loop order as the records. Region meshes are built
 * piece by piece and merged.
 */
#include "core/scene/mesh/PgnMesh.h"

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

#include "core/geometry/outlines/MeshWork.h"
#include "core/geometry/polygons/PolygonCut.h"
#include "core/geometry/primitives/Loop.h"
#include "core/geometry/primitives/Matrix.h"
#include "core/scene/mesh/Polygon.h"

namespace {

// The loop records handed to the cutting, freed with the set.
class LopSet {
 public:
  LopSet() = default;
  LopSet(const LopSet&) = delete;
  LopSet& operator=(const LopSet&) = delete;
  ~LopSet() {
    for (lop& record : m_records) FreeLop(&record);
  }

  // A record of the loop's points in the plane frame `toPlane` (x and y
  // kept), numbered from firstVertex on. A record that cannot be allocated
  // stays empty, and the cutting drops it.
  void Add(const CLoop3D& loop, const CMatrix3D& toPlane, int firstVertex) {
    // The record joins the set before its allocation is tried, so the destructor visits it in
    // either case.
    lop& record = m_records.emplace_back();
    if (!AllocLop(&record, loop.GetSize(), "CreatePgnMesh:lop.v", "CreatePgnMesh:lop.edg")) return;
    for (int i = 0; i < record.num; ++i) {
      const CVector3D p = loop.points[static_cast<size_t>(i)] * toPlane;
      record.v[i] = CVector2D(p.x, p.y);
      // These numbers come back as the corners of the cut faces, so they must match the order in
      // which the positions are stored.
      record.edg[i] = firstVertex + i;
    }
  }

  // Cuts all the records into faces.
  void Cut(FaceList& faces) const {
    // CutPgn takes a list of record numbers; 0, 1, 2 and so on names the records in the order they
    // were added, the outline first.
    std::vector<int> numbers(m_records.size());
    std::iota(numbers.begin(), numbers.end(), 0);
    CutPgn(static_cast<int>(numbers.size()), numbers.data(), m_records.data(), &faces.capacity, &faces.count,
           &faces.faces);
  }

 private:
  std::vector<lop> m_records;
};

// The inverse of the loop's frame: world points to the loop's plane.
std::unique_ptr<CMatrix3D> PlaneFrameInverse(const CLoop3D& loop) {
  std::unique_ptr<CMatrix3D> frame = loop.CreateMatrix();
  if (frame != nullptr) frame->Inverse(*frame);
  return frame;
}

// Indices and corner counts of the faces; face normals when the polygon has
// none per vertex.
void StoreFaces(CPolygon& polygon, const FaceList& faces, const CVector3F& normal, bool reversed) {
  int corners = 0;
  for (int f = 0; f < faces.count; ++f) corners += faces.faces[f].num;
  polygon.AllocIndex(corners);
  // Sizes the face normals filled below, unless AllocVertex has set kVertexNormals; the vertices
  // must therefore be allocated before this call.
  polygon.AllocFace(faces.count);
  size_t position = 0;
  for (int f = 0; f < faces.count; ++f) {
    const lop& face = faces.faces[f];
    const auto slot = static_cast<size_t>(f);
    if (!polygon.HasVertexNormals()) polygon.m_normals[slot] = normal;
    polygon.m_corners[slot] = static_cast<int8_t>(face.num);
    // Reading a face backwards turns its winding to match the negated normal: corners 4, 5, 6 are
    // stored as 6, 5, 4.
    for (int c = 0; c < face.num; ++c) polygon.m_indices[position++] = face.edg[reversed ? face.num - 1 - c : c];
  }
}

}  // namespace

std::unique_ptr<CPolygon> CreatePgnMesh(const CLoop3DAry* loops, int reversed) {
  if (loops == nullptr || loops->IsEmpty()) return nullptr;
  const CLoop3D& outline = *loops->GetAt(0);
  std::unique_ptr<CMatrix3D> toPlane = PlaneFrameInverse(outline);
  if (toPlane == nullptr) return nullptr;
  const CVector3D normal = reversed ? -outline.normal : outline.normal;

  int total = 0;
  int largest = 0;
  for (int i = 0; i < loops->GetSize(); ++i) {
    total += loops->GetAt(i)->GetSize();
    largest = std::max(largest, loops->GetAt(i)->GetSize());
  }
  auto polygon = std::make_unique<CPolygon>();
  polygon->AllocVertex(total, CPolygon::kPositions);
  LopSet records;
  // Runs on across the loops, in step with the records: after an outline of 4 points, a hole of 3
  // gets vertices 4 to 6.
  int vertex = 0;
  for (int i = 0; i < loops->GetSize(); ++i) {
    const CLoop3D& loop = *loops->GetAt(i);
    records.Add(loop, *toPlane, vertex);
    for (const CVector3D& p : loop.points) polygon->m_positions[static_cast<size_t>(vertex++)] = CVector3F(p);
  }
  FaceList faces(largest);
  records.Cut(faces);
  StoreFaces(*polygon, faces, CVector3F(normal), reversed != 0);
  return polygon;
}

std::unique_ptr<CPolygon> CreateRegionMesh(const CLoop3DAry* loops) {
  const CMeshWork work(loops);
  std::unique_ptr<CPolygon> mesh;
  for (int i = 0; i < work.GetRegionCount(); ++i) {
    // A region without a mesh is passed over; the first piece becomes the result, and Merge
    // appends later ones with shifted indices.
    std::unique_ptr<CPolygon> piece = CreatePgnMesh(&work.GetRegion(i), 0);
    if (piece == nullptr) continue;
    if (mesh == nullptr) {
      mesh = std::move(piece);
    } else {
      mesh->Merge(std::move(piece));
    }
  }
  return mesh;
}

std::unique_ptr<CPolygon> CreateLopMesh(const CLoop3D* loop, CVector3D offset, int vertexNormals) {
  constexpr int kMinPoints = 3;
  if (loop == nullptr || loop->GetSize() < kMinPoints) return nullptr;
  std::unique_ptr<CMatrix3D> toPlane = PlaneFrameInverse(*loop);
  const CVector3F normal(loop->normal);

  auto polygon = std::make_unique<CPolygon>();
  polygon->AllocVertex(loop->GetSize(), CPolygon::kPositions | (vertexNormals ? CPolygon::kVertexNormals : 0));
  for (size_t i = 0; i < loop->points.size(); ++i) {
    // The offset moves the stored positions but not the records, since the cutting yields vertex
    // numbers, which are the same for the moved loop.
    polygon->m_positions[i] = CVector3F(loop->points[i] + offset);
    if (vertexNormals) polygon->m_normals[i] = normal;
  }
  LopSet records;
  records.Add(*loop, *toPlane, 0);
  FaceList faces(loop->GetSize());
  records.Cut(faces);
  StoreFaces(*polygon, faces, normal, false);
  return polygon;
}
