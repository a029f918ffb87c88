#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/geometry/primitives/Box.h"
#include "core/geometry/primitives/Loop.h"
#include "core/geometry/primitives/Matrix.h"
#include "core/geometry/primitives/Quad.h"
#include "core/geometry/primitives/Vector.h"

class CParts;

// Where the edited part crosses a plane: a flat copy of every face of the
// part (up to four corners each), cut by the plane of a rectangle into
// segments that chain into closed outlines.
class CPrtSec {
 public:
  // segState bits.
  static constexpr uint8_t kOnChain = 0x01;
  static constexpr uint8_t kChainStart = 0x02;
  static constexpr uint8_t kDeadEnd = 0x04;
  static constexpr uint8_t kEnteredAtSecond = 0x40;
  static constexpr uint8_t kClosed = 0x80;

  using Segment = std::array<CVector2D, 2>;

  CPrtSec();
  CPrtSec(const CPrtSec&) = delete;
  CPrtSec& operator=(const CPrtSec&) = delete;
  virtual ~CPrtSec();

  // Copies the faces of the part's shapes and groups; an empty copy for null.
  void Rebuild(CParts* part);
  // Cuts the faces by the rectangle's plane. With segments found, the
  // rectangle becomes the section's bounding rectangle in its plane, the
  // outermost outlines are appended to `outlines` when given, and the result
  // is 1; otherwise the rectangle becomes a small one around its centre, 0.
  int SectionRect(CQuad3D& rect, std::vector<std::unique_ptr<CLoop3D>>* outlines);

  // The segments of the last cut, in plane coordinates.
  const std::vector<Segment>& GetSegments() const { return m_segments; }
  int GetFaceCount() const { return m_faceCount; }
  // Chains the given segments into closed outlines of more than two points.
  std::vector<CLoop2D> BuildLoops();
  void SetSegments(std::vector<Segment> segments);

 private:
  void CopyFaces(CParts* part);
  void MarkCutFaces(const CMatrix3D& toPlane);
  void CutFace(int face, const CMatrix3D& toPlane);
  class EndIndex;
  // Follows the chain that starts at segment `start`; true when it closed.
  bool ChainFrom(int start, const EndIndex& index);
  CLoop2D CollectLoop(int start) const;

  CBox3D m_box;
  int32_t m_capacity = 0;
  int32_t m_faceCount = 0;
  std::vector<uint8_t> m_cutFlags;
  std::vector<uint8_t> m_cornerMask;
  std::vector<std::array<CVector3F, 4>> m_corners;  // a triangle's corner 3 repeats corner 2
  std::vector<uint8_t> m_segState;
  std::vector<int32_t> m_segLink;  // next segment of the outline, -1 for the last
  std::vector<Segment> m_segments;
  std::unique_ptr<EndIndex> m_found;  // ends of the segments of the current cut
};
