#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "core/geometry/outlines/MeshLoop.h"
#include "core/geometry/outlines/MeshSeg.h"
#include "core/geometry/primitives/Box.h"
#include "core/geometry/primitives/Loop.h"

class CMatrix3D;

// Resolves a panel's outline and the openings cut into it (coplanar loops,
// the outline first) into regions ready for meshing: each region is an
// outline with its holes, in the outline's plane. Openings near an edge are
// snapped onto it, openings inside others dropped, and overlapping openings
// merged; where an opening crosses the outline it cuts a notch.
class CMeshWork {
 public:
  // Runs Build on the loops.
  explicit CMeshWork(const CLoop3DAry* loops);
  virtual ~CMeshWork();
  CMeshWork(const CMeshWork&) = delete;
  CMeshWork& operator=(const CMeshWork&) = delete;

  // Replaces the regions by those of loops. 0 for a null or empty list or
  // an outline without points (no regions then), else 1.
  int Build(const CLoop3DAry* loops);

  int GetRegionCount() const { return static_cast<int>(m_regions.size()); }
  // Region i: its outline first, its holes after, in model coordinates.
  const CLoop3DAry& GetRegion(int i) const { return *m_regions[static_cast<size_t>(i)]; }
  // Every input loop's points in the outline's plane as they were before snapping.
  const std::vector<std::vector<CVector2D>>& GetPointCopies() const { return m_pointCopies; }

 private:
  // How the chain continues: the segment and whether it runs start to end.
  struct Step {
    size_t segment;
    bool forward;
  };

  void Reset();
  void SnapLoop(size_t index, std::vector<CBox2D>& boxes);
  void DropNestedLoops(const std::vector<CBox2D>& boxes);
  void CutLoop(size_t index, const std::vector<CBox2D>& boxes);
  void IndexSegmentEnds();
  void TraceLoop(size_t segment);
  std::optional<Step> FindNext(size_t current, bool forward) const;
  // Segments with an end within the tolerance of p, and maybe others, in order.
  std::vector<size_t> SegmentsNear(const CVector2D& p) const;
  // candidates, ascending, include every result loop whose box holds
  // the loop's box.
  void FindParent(size_t index, const std::vector<size_t>& candidates, const std::vector<CBox2D>& boxes);
  void CollectRegions(const CMatrix3D& frame);

  std::vector<std::unique_ptr<CLoop3DAry>> m_regions;
  std::vector<std::vector<CVector2D>> m_pointCopies;
  // The input loops, in input order.
  std::vector<std::unique_ptr<CMeshLoop>> m_loops;
  std::vector<std::unique_ptr<CMeshLoop>> m_resultLoops;
  // The kept edge pieces.
  std::vector<CMeshSeg> m_segments;
  // Segments by the grid cells their two ends lie in, for tracing.
  std::unordered_map<uint64_t, std::vector<size_t>> m_segmentsByCell;
};
