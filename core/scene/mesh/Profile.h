#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/geometry/primitives/Line.h"
#include "core/geometry/primitives/Quad.h"
#include "core/geometry/primitives/Vector.h"
#include "core/geometry/primitives/VectorAry.h"

class CArchive;

// A segment of a section profile: links to two points of the profile's point list.
class CVtxRef {
 public:
  CVtxRef() = default;
  CVtxRef(CVector3D* start, CVector3D* end) : m_start(start), m_end(end) {}

  void Set(CVector3D* start, CVector3D* end) {
    m_start = start;
    m_end = end;
  }
  // Needs both points.
  CLine3D GetLine() const { return {*m_start, *m_end}; }

  CVector3D* m_start = nullptr;  // not owned
  CVector3D* m_end = nullptr;    // not owned
};

// The segments of a section profile, over the point list that the section owns.
// The list owns its segments; points and segments keep their addresses while
// they are held, so links to them stay valid.
class CVtxList {
 public:
  explicit CVtxList(CVector3DAry* points = nullptr) : m_pPoints(points) {}
  CVtxList(const CVtxList&) = delete;
  CVtxList& operator=(const CVtxList&) = delete;
  ~CVtxList() = default;

  CVector3DAry* GetPoints() const { return m_pPoints; }
  void SetPoints(CVector3DAry* points) { m_pPoints = points; }

  int GetSize() const { return static_cast<int>(m_refs.size()); }
  CVtxRef* GetAt(int i) const { return m_refs[static_cast<size_t>(i)].get(); }
  CVtxRef* operator[](int i) const { return GetAt(i); }
  // Appends a segment that the list takes over.
  CVtxRef* Add(std::unique_ptr<CVtxRef> ref);

  // Deletes every point of the point list and every segment.
  void DeleteAll();
  // Frees the segment and returns 1 when the list holds it, else 0.
  int Delete(CVtxRef* ref);
  // Position of that very segment, or -1.
  int GetIndex(const CVtxRef* ref) const;
  // Moves that very segment to position i, the segment counted in; 1 when
  // the list holds it and i lies in it, else 0 and nothing moves.
  int MoveTo(const CVtxRef* ref, int i);

  // Replaces the points and segments by copies of the other list's, linked by
  // index. A segment whose point is not in the other's point list throws
  // std::out_of_range, a list without a point list of its own std::logic_error;
  // either leaves this list as it was.
  void Copy(const CVtxList& other);

  // An int32 count, then each segment's start and end index in the point list.
  // Nothing without a point list. A segment whose point is not in the list
  // would make the record unreadable: it throws CArchiveException before
  // anything is written.
  void Write(CArchive& ar) const;
  // Replaces the segments by the stored ones, linked into the point list read
  // before. A damaged record throws CArchiveException and leaves the list as
  // it was. Nothing without a point list.
  void Read(CArchive& ar);

 private:
  friend class CVtxEdgeAry;
  using RefVector = std::vector<std::unique_ptr<CVtxRef>>;

  // Copies of the other list's points into `points` and of its segments,
  // linked to those copies, into `refs`; throws std::out_of_range for a
  // segment whose point is not in the other's point list.
  static void CopyInto(const CVtxList& other, CVector3DAry& points, RefVector& refs);
  // Takes over points and segments made by CopyInto.
  void Adopt(CVector3DAry&& points, RefVector&& refs) noexcept;

  CVector3DAry* m_pPoints;  // not owned: the section holds the points
  RefVector m_refs;
};

// A face of a section profile: four segments and their orientation flags.
class CVtxEdge {
 public:
  static constexpr int kSideCount = 4;
  using Flags = std::array<uint8_t, kSideCount>;
  using Refs = std::array<CVtxRef*, kSideCount>;

  CVtxEdge() = default;
  CVtxEdge(const Refs& refs, const Flags& flags) : m_flags(flags), m_refs(refs) {}

  void SetRefs(const Refs& refs) { m_refs = refs; }
  void SetFlags(const Flags& flags) { m_flags = flags; }

  // Corners from the first and the third segment, each in its own direction
  // when its flag is non-zero and reversed otherwise. Needs both segments.
  CQuad3D GetQuad() const;

  Flags m_flags{1, 1, 1, 1};
  Refs m_refs{};  // not owned: records of the profile's segment list
};

// The faces of a section profile, over the profile's segment list. The list
// owns its faces.
class CVtxEdgeAry {
 public:
  explicit CVtxEdgeAry(CVtxList* refs = nullptr) : m_pRefs(refs) {}
  CVtxEdgeAry(const CVtxEdgeAry&) = delete;
  CVtxEdgeAry& operator=(const CVtxEdgeAry&) = delete;
  ~CVtxEdgeAry() = default;

  CVtxList* GetRefs() const { return m_pRefs; }
  void SetRefs(CVtxList* refs) { m_pRefs = refs; }

  int GetSize() const { return static_cast<int>(m_edges.size()); }
  CVtxEdge* GetAt(int i) const { return m_edges[static_cast<size_t>(i)].get(); }
  CVtxEdge* operator[](int i) const { return GetAt(i); }
  // Appends a face that the list takes over.
  CVtxEdge* Add(std::unique_ptr<CVtxEdge> edge);
  // Inserts a face that the list takes over before position i (0 to the size).
  CVtxEdge* InsertAt(int i, std::unique_ptr<CVtxEdge> edge);

  // Empties the segment list (and with it the point list), then deletes every face.
  void DeleteAll();
  // Frees the face and returns 1 when the list holds it, else 0.
  int Delete(CVtxEdge* edge);
  // Position of that very face, or -1.
  int GetIndex(const CVtxEdge* edge) const;
  // Moves that very face to position i, the face counted in; 1 when the
  // list holds it and i lies in it, else 0 and nothing moves.
  int MoveTo(const CVtxEdge* edge, int i);

  // Replaces points, segments and faces by copies of the other list's, linked
  // by index. A link that is not in the list below it throws std::out_of_range,
  // a list without a segment list (or point list) of its own std::logic_error;
  // either leaves all three lists as they were.
  void Copy(const CVtxEdgeAry& other);

  // An int32 count, then per face its four flag bytes and four int32 segment
  // indices. Nothing without a segment list. A segment that is not in the list
  // throws CArchiveException before anything is written.
  void Write(CArchive& ar) const;
  // Replaces the faces by the stored ones, linked into the segment list read
  // before. A damaged record throws CArchiveException and leaves the list as
  // it was. Nothing without a segment list.
  void Read(CArchive& ar);

 private:
  CVtxList* m_pRefs;  // not owned: the section holds the segment list
  std::vector<std::unique_ptr<CVtxEdge>> m_edges;
};
