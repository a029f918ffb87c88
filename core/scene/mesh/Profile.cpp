/*
 * Keeps a section profile on three levels, points, segments that link two points and faces that
 * link four segments, with raw pointers as links in memory and list positions in the archive.
 * Copying and writing turn addresses into positions through hash maps; copying and reading turn
 * positions back into addresses within the target lists. Both build their result in local
 * containers and move it in last, so that a throw changes nothing. Points must be read first, then
 * segments, then faces, as each level is checked against the one below.
 */
#include "core/scene/mesh/Profile.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include "platform/io/Archive.h"
#include "platform/io/ArchiveException.h"

namespace {

// Archive size of one segment: two int32 point indices.
constexpr size_t kStoredSegmentBytes = 2 * sizeof(int32_t);
// Archive size of one face: four flag bytes and four int32 segment indices.
constexpr size_t kStoredFaceBytes = CVtxEdge::kSideCount * (sizeof(uint8_t) + sizeof(int32_t));
constexpr int32_t kNotInList = -1;

// Keyed by address, not by value: two points with equal coordinates keep separate positions.
template <typename T>
using IndexMap = std::unordered_map<const T*, int32_t>;

IndexMap<CVector3D> PointIndices(const CVector3DAry& points) {
  IndexMap<CVector3D> indices;
  indices.reserve(static_cast<size_t>(points.GetSize()));
  for (int i = 0; i < points.GetSize(); ++i) indices.emplace(points[i], i);
  return indices;
}

// A null list gives an empty map, so that every later lookup ends in kNotInList instead of needing
// a null check of its own.
IndexMap<CVtxRef> RefIndices(const CVtxList* refs) {
  IndexMap<CVtxRef> indices;
  if (!refs) return indices;
  indices.reserve(static_cast<size_t>(refs->GetSize()));
  for (int i = 0; i < refs->GetSize(); ++i) indices.emplace(refs->GetAt(i), i);
  return indices;
}

template <typename T>
int32_t IndexIn(const IndexMap<T>& indices, const T* item) {
  const auto found = indices.find(item);
  return found == indices.end() ? kNotInList : found->second;
}

// The segments' point indices in stored order; a segment whose point is not
// in the list would be stored as -1, which no reader accepts.
std::vector<int32_t> StoredPointIndices(const CVtxList& list, const CVector3DAry& points) {
  const IndexMap<CVector3D> indices = PointIndices(points);
  std::vector<int32_t> stored;
  stored.reserve(2 * static_cast<size_t>(list.GetSize()));
  for (int i = 0; i < list.GetSize(); ++i) {
    for (const CVector3D* point : {list[i]->m_start, list[i]->m_end}) {
      const int32_t index = IndexIn(indices, point);
      if (index == kNotInList) throw CArchiveException(CArchiveException::badIndex);
      stored.push_back(index);
    }
  }
  return stored;
}

// The faces' segment indices in stored order, four per face.
std::vector<int32_t> StoredRefIndices(const CVtxEdgeAry& list, const CVtxList& refs) {
  const IndexMap<CVtxRef> indices = RefIndices(&refs);
  std::vector<int32_t> stored;
  stored.reserve(CVtxEdge::kSideCount * static_cast<size_t>(list.GetSize()));
  for (int i = 0; i < list.GetSize(); ++i) {
    for (const CVtxRef* ref : list[i]->m_refs) {
      const int32_t index = IndexIn(indices, ref);
      if (index == kNotInList) throw CArchiveException(CArchiveException::badIndex);
      stored.push_back(index);
    }
  }
  return stored;
}

// Reads one stored index and checks it against the size of the list it indexes.
int32_t ReadIndex(CArchive& ar, int size) {
  int32_t index = 0;
  ar >> index;
  // The size itself is already out of range: with 4 records, 0 to 3 pass, and an empty list
  // rejects every index.
  if (index < 0 || index >= size) throw CArchiveException(CArchiveException::badIndex);
  return index;
}

template <typename T>
int DeleteRecord(std::vector<std::unique_ptr<T>>& records, const T* record) {
  const auto found =
      std::find_if(records.begin(), records.end(), [&](const auto& held) { return held.get() == record; });
  if (found == records.end()) return 0;
  // Destroys the record and shifts the later ones down by one position; links to it held elsewhere
  // are not updated.
  records.erase(found);
  return 1;
}

template <typename T>
int IndexOfRecord(const std::vector<std::unique_ptr<T>>& records, const T* record) {
  for (size_t i = 0; i < records.size(); ++i) {
    if (records[i].get() == record) return static_cast<int>(i);
  }
  return kNotInList;
}

// Position i counts in the list after the move, as the record is taken out before it is put back:
// moving A to 2 in A B C D leaves B C D, then B C A D. Only the owning pointer moves, so links to
// the record stay valid.
template <typename T>
int MoveRecord(std::vector<std::unique_ptr<T>>& records, const T* record, int i) {
  const int from = IndexOfRecord(records, record);
  if (from == kNotInList || i < 0 || i >= static_cast<int>(records.size())) return 0;
  std::unique_ptr<T> held = std::move(records[static_cast<size_t>(from)]);
  records.erase(records.begin() + from);
  records.insert(records.begin() + i, std::move(held));
  return 1;
}

}  // namespace

CVtxRef* CVtxList::Add(std::unique_ptr<CVtxRef> ref) {
  m_refs.push_back(std::move(ref));
  return m_refs.back().get();
}

void CVtxList::DeleteAll() {
  if (m_pPoints) m_pPoints->DeleteAll();
  m_refs.clear();
}

int CVtxList::Delete(CVtxRef* ref) { return DeleteRecord(m_refs, ref); }

int CVtxList::GetIndex(const CVtxRef* ref) const { return IndexOfRecord(m_refs, ref); }

int CVtxList::MoveTo(const CVtxRef* ref, int i) { return MoveRecord(m_refs, ref, i); }

// Relies on the copied points standing in the source's order: a segment from source point 3 to
// source point 1 is linked to copies 3 and 1. A source without a point list passes only if it has
// no segments.
void CVtxList::CopyInto(const CVtxList& other, CVector3DAry& points, RefVector& refs) {
  if (other.m_pPoints) points = *other.m_pPoints;
  const IndexMap<CVector3D> sourceIndices = other.m_pPoints ? PointIndices(*other.m_pPoints) : IndexMap<CVector3D>();
  refs.reserve(other.m_refs.size());
  for (const auto& ref : other.m_refs) {
    const int32_t start = IndexIn(sourceIndices, ref->m_start);
    const int32_t end = IndexIn(sourceIndices, ref->m_end);
    if (start == kNotInList || end == kNotInList) {
      throw std::out_of_range("profile segment links a point outside its point list");
    }
    refs.push_back(std::make_unique<CVtxRef>(points[start], points[end]));
  }
}

// The commit step of both Copy methods, which check m_pPoints beforehand because it is
// dereferenced here. The new segments already point at the records in points, so these must be
// handed over and not duplicated.
void CVtxList::Adopt(CVector3DAry&& points, RefVector&& refs) noexcept {
  *m_pPoints = std::move(points);
  m_refs = std::move(refs);
}

void CVtxList::Copy(const CVtxList& other) {
  if (!m_pPoints) throw std::logic_error("profile segment list without a point list");
  CVector3DAry points;
  RefVector refs;
  // The source is read completely before this list changes, so copying a list onto itself works
  // too.
  CopyInto(other, points, refs);
  Adopt(std::move(points), std::move(refs));
}

void CVtxList::Write(CArchive& ar) const {
  // Not even a count is stored here, and Read skips likewise, so both sides must agree on having a
  // point list or the archive position drifts.
  if (!m_pPoints) return;
  const std::vector<int32_t> stored = StoredPointIndices(*this, *m_pPoints);
  ar << static_cast<int32_t>(GetSize());
  for (const int32_t index : stored) ar << index;
}

void CVtxList::Read(CArchive& ar) {
  if (!m_pPoints) return;
  const int32_t count = ar.ReadCount(kStoredSegmentBytes);
  const int pointCount = m_pPoints->GetSize();
  RefVector refs;
  refs.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    const int32_t start = ReadIndex(ar, pointCount);
    const int32_t end = ReadIndex(ar, pointCount);
    refs.push_back(std::make_unique<CVtxRef>((*m_pPoints)[start], (*m_pPoints)[end]));
  }
  // Frees the old segments, so faces that link to them must be replaced afterwards.
  m_refs = std::move(refs);
}

// With segments A to B and D to C and flags 1 and 0 for them, the corners come out as A, B, C, D:
// the reversed third segment gives its end first. The second and fourth segments play no part.
CQuad3D CVtxEdge::GetQuad() const {
  const CVtxRef& first = *m_refs[0];
  const CVtxRef& third = *m_refs[2];
  const CVector3D& p0 = m_flags[0] ? *first.m_start : *first.m_end;
  const CVector3D& p1 = m_flags[0] ? *first.m_end : *first.m_start;
  const CVector3D& p2 = m_flags[2] ? *third.m_start : *third.m_end;
  const CVector3D& p3 = m_flags[2] ? *third.m_end : *third.m_start;
  return CQuad3D(p0, p1, p2, p3);
}

CVtxEdge* CVtxEdgeAry::Add(std::unique_ptr<CVtxEdge> edge) {
  m_edges.push_back(std::move(edge));
  return m_edges.back().get();
}

CVtxEdge* CVtxEdgeAry::InsertAt(int i, std::unique_ptr<CVtxEdge> edge) {
  // A position equal to the size appends; on a throw the face passed in is freed with its
  // parameter.
  if (i < 0 || i > GetSize()) throw std::out_of_range("profile face inserted outside its list");
  return m_edges.insert(m_edges.begin() + i, std::move(edge))->get();
}

void CVtxEdgeAry::DeleteAll() {
  if (m_pRefs) m_pRefs->DeleteAll();
  m_edges.clear();
}

int CVtxEdgeAry::Delete(CVtxEdge* edge) { return DeleteRecord(m_edges, edge); }

int CVtxEdgeAry::GetIndex(const CVtxEdge* edge) const { return IndexOfRecord(m_edges, edge); }

int CVtxEdgeAry::MoveTo(const CVtxEdge* edge, int i) { return MoveRecord(m_edges, edge, i); }

void CVtxEdgeAry::Copy(const CVtxEdgeAry& other) {
  if (!m_pRefs || !m_pRefs->m_pPoints) throw std::logic_error("profile face list without a segment or point list");
  CVector3DAry points;
  CVtxList::RefVector refs;
  if (other.m_pRefs) CVtxList::CopyInto(*other.m_pRefs, points, refs);
  const IndexMap<CVtxRef> sourceIndices = RefIndices(other.m_pRefs);
  std::vector<std::unique_ptr<CVtxEdge>> edges;
  edges.reserve(other.m_edges.size());
  for (const auto& edge : other.m_edges) {
    CVtxEdge::Refs copied{};
    for (int side = 0; side < CVtxEdge::kSideCount; ++side) {
      const int32_t index = IndexIn(sourceIndices, edge->m_refs[side]);
      if (index == kNotInList) throw std::out_of_range("profile face links a segment outside its segment list");
      // CopyInto makes one copy per source segment in order, so equal positions correspond. The
      // address outlives the move in Adopt, which transfers the owning pointers only.
      copied[side] = refs[static_cast<size_t>(index)].get();
    }
    edges.push_back(std::make_unique<CVtxEdge>(copied, edge->m_flags));
  }
  // Nothing may throw from here on. The old faces point to freed segments until the next line
  // replaces them.
  m_pRefs->Adopt(std::move(points), std::move(refs));
  m_edges = std::move(edges);
}

void CVtxEdgeAry::Write(CArchive& ar) const {
  if (!m_pRefs) return;
  const std::vector<int32_t> stored = StoredRefIndices(*this, *m_pRefs);
  ar << static_cast<int32_t>(GetSize());
  for (size_t i = 0; i < m_edges.size(); ++i) {
    for (const uint8_t flag : m_edges[i]->m_flags) ar << flag;
    // The indices lie flat, four per face: side 1 of face 2 is at 2 * 4 + 1 = 9.
    for (int side = 0; side < CVtxEdge::kSideCount; ++side) ar << stored[i * CVtxEdge::kSideCount + side];
  }
}

void CVtxEdgeAry::Read(CArchive& ar) {
  if (!m_pRefs) return;
  const int32_t count = ar.ReadCount(kStoredFaceBytes);
  const int refCount = m_pRefs->GetSize();
  std::vector<std::unique_ptr<CVtxEdge>> edges;
  edges.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    auto edge = std::make_unique<CVtxEdge>();
    // The flags come before the indices, as in Write; any byte is accepted, since GetQuad only
    // tests for non-zero.
    for (uint8_t& flag : edge->m_flags) ar >> flag;
    for (CVtxRef*& ref : edge->m_refs) ref = m_pRefs->GetAt(ReadIndex(ar, refCount));
    edges.push_back(std::move(edge));
  }
  m_edges = std::move(edges);
}
