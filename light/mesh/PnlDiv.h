#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/geometry/primitives/Matrix.h"
#include "core/geometry/primitives/Vector.h"
#include "light/mesh/PointIndex.h"

class CLgtMsh;
class CLoop3DAry;

// Cuts a planar panel outline with holes into patches of about a cell size
// that share their edges: grid points are inserted on the outline, axis
// rays are cast from the vertices into the interior, and the cells between
// boundary and rays are traced one by one. A direction whose cells cannot
// all be closed is given up for the next candidate direction. A short-lived
// work object: one Divide per panel.
class CPnlDiv {
 public:
  CPnlDiv();
  CPnlDiv(const CPnlDiv&) = delete;
  CPnlDiv& operator=(const CPnlDiv&) = delete;
  virtual ~CPnlDiv();

  // Appends one patch per traced cell to mesh (made when null and a cell was
  // traced) and returns it; the argument unchanged when there are no loops,
  // the outline has no frame, or no cell was traced. cell is the grid length
  // (1e10: no grid).
  CLgtMsh* Divide(CLgtMsh* mesh, double cell, const CLoop3DAry& loops);

 private:
  using Loop = std::vector<CVector2D>;
  struct Segment {
    CVector2D start;
    CVector2D end;
    uint8_t uses = 0;  // boundary: 0 unused, 1 used; interior: faces using it
  };
  struct Hit {
    double t = 0.0;
    int32_t loop = 0;
    int32_t edge = 0;
  };
  struct RayHit {
    CVector2D point;
    int next = -1;  // direction of a continuation ray, -1 for none
  };
  using Piece = std::array<CVector2D, 4>;

  std::vector<double> CandidateAngles(double meshAngle) const;
  void Rotate(double angle);
  void SplitByGrid(double cell);
  void Sweep(std::vector<Piece>& pieces);
  void CastRays(size_t loop);
  bool CastRay(const CVector2D& point, int direction, RayHit& hit);
  void AddRay(const CVector2D& from, const CVector2D& to, int direction);
  void BuildBoundary();
  void BuildInterior();
  bool UseSegment(const CVector2D& p, const CVector2D& q);
  // Indexes the ends of the boundary and interior segments.
  void IndexEnds();
  bool IsBoundary(const Segment* s) const;
  // The segments with an end at p, boundary first, each list in its order.
  std::vector<Segment*> SegmentsAt(const CVector2D& p);
  void CollectFaces(std::vector<Piece>& pieces);
  bool TraceFace(const Segment& seed, Piece& piece);
  static CLgtMsh* BuildMesh(CLgtMsh* mesh, const std::vector<Piece>& pieces, const CMatrix3D& frame);

  std::vector<Loop> m_loops;
  std::vector<Loop> m_work;
  std::vector<std::vector<uint8_t>> m_directions;  // per work vertex: rays cast or barred
  std::vector<Hit> m_hits;
  std::vector<Segment> m_boundary;
  std::vector<Segment> m_interior;
  std::vector<Segment> m_xRays;  // running towards +x
  std::vector<Segment> m_yRays;  // running towards +y
  // Segment ends, each naming its segment: boundary i as i, interior j as
  // the boundary's size + j.
  std::vector<CVector3D> m_ends;
  std::vector<size_t> m_endSegment;
  CPointIndex m_endIndex;
  std::unique_ptr<CMatrix3D> m_frame;
  uint8_t m_failed = 0;
  uint8_t m_lastTry = 0;
};
