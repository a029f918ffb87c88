#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/geometry/primitives/Line.h"
#include "core/geometry/primitives/Triangle.h"
#include "core/scene/element/Element.h"

class CPC;
class CRC;
class CSlp;
class CSlpFrm;
class CVtxList;
class CVtxRef;

// An edit line (編集線) of a stepped or raised section: a line across the
// section at constant local x (or, in a frame, constant y) carrying a height.
// It carries one mesh edge of its section, whose first vertex is its start.
class CSlpEdg : public CElement {
 public:
  // Length of the arrow heads at the line's ends, and half their base.
  static constexpr double kArrowLength = 300.0;
  static constexpr double kArrowHalfBase = kArrowLength / 3.0;

  CSlpEdg(CSlp* owner, CVtxRef* edge);

  bool IsX() const { return m_isX != 0; }
  // Segment, height and arrows from the edge; the frame takes the height.
  // Nothing for a dead line.
  void Update();
  // Moves the edge to the position and height: 0 when the line is dead, has
  // no owner or the position lies outside the owner's range for it.
  int SetPos(double pos, double height);
  // Moves the edge there unchecked: for a place the line held before, which
  // its neighbours then allowed. Nothing for a dead line.
  void MoveTo(double pos, double height);

  // Highlighted (the context's bits 2, 4 or 8) under the owner's placement,
  // else inside the section's own drawing.
  void Draw(CRC* rc);
  // The segment between its two arrow heads at its height.
  void DrawShape(CRC* rc);
  // 29 when the pointer lies on an arrow head or the segment, else 0.
  int HitTest(CPC* pc);
  // The screen direction, 100 pixels long, in which dragging moves the line:
  // across it with `across`, else up; (0, 0) without a live owner.
  CVector2D GetDragDir(CPC* pc, int across) const;
  // The segment turned into the world by the owner's placement.
  CLine2D GetWorldLine() const;

  int32_t m_isX = 1;  // 1 at constant x, 0 at constant y
  CLine2D m_line;     // in the section's local frame
  double m_height = 0.0;
  double m_pos = 0.0;  // local x (or y)
  CTriangle2D m_startArrow;
  CTriangle2D m_endArrow;
  CSlp* m_pOwner;
  CSlpFrm* m_pFrame = nullptr;  // the frame it belongs to; null on a stepped section
  CVtxRef* m_pEdge;             // the section's mesh edge it carries
  // Where the mesh pieces that left the section with the line stood in its
  // lists (the edge's two points, the edge, the two border segments of the
  // strip it closed), so that putting the line back gives the mesh the
  // order the file held: its undo then saves the same bytes.
  struct MeshPlaces {
    int start = -1;
    int end = -1;
    int edge = -1;
    int bottom = -1;
    int top = -1;
  };
  std::optional<MeshPlaces> m_takenFrom;
};

// The edit lines of a section in ascending position. The list owns them;
// dead lines stay in place until they are deleted.
class CSlpEdgAry {
 public:
  // Live lines of one list are never closer than this.
  static constexpr double kMinSpacing = 10.0;

  explicit CSlpEdgAry(CVtxList* edges) : m_pEdges(edges) {}
  CSlpEdgAry(const CSlpEdgAry&) = delete;
  CSlpEdgAry& operator=(const CSlpEdgAry&) = delete;

  int GetSize() const { return static_cast<int>(m_lines.size()); }
  CSlpEdg* GetAt(int i) const { return m_lines[static_cast<size_t>(i)].get(); }
  CSlpEdg* operator[](int i) const { return GetAt(i); }
  // Inserts a line that the list takes over before position i.
  CSlpEdg* InsertAt(int i, std::unique_ptr<CSlpEdg> line);
  CSlpEdg* Add(std::unique_ptr<CSlpEdg> line) { return InsertAt(GetSize(), std::move(line)); }
  // Frees the line and closes the gap: 1 when the list held it, else 0.
  int Delete(CSlpEdg* line);
  void DeleteAll() { m_lines.clear(); }
  // Position among all entries, -1 when absent.
  int IndexOf(const CSlpEdg* line) const;
  // Position counting live entries only, -1 when it is not a live entry.
  int GetLiveIndex(const CSlpEdg* line) const;
  // The live line of that live index, or null.
  CSlpEdg* GetLive(int liveIndex) const;
  int GetLiveCount() const;
  // The first and the last live line, or null.
  CSlpEdg* GetFirstLive() const;
  CSlpEdg* GetLastLive() const;
  // Replaces the lines by copies of the source's live lines for the owner,
  // each carrying the owner's edge of the same index as the source's. An
  // edge outside the owner's list throws std::out_of_range.
  void CopyFrom(const CSlpEdgAry& source, CSlp* owner);
  // Segment, height and arrows of every line from its edge.
  void UpdateAll();
  // The positions a line may move to: up to 10 from the entries just before
  // and after it, live or dead; -1e10 and 1e10 where there is none.
  void GetPosRange(const CSlpEdg* line, double& lowPos, double& highPos) const;
  // Moves the line's entry past the dead entries beside it that lie beyond
  // the position, so that the list stays in ascending position once the
  // line stands there; live entries keep their order.
  void Reseat(const CSlpEdg* line, double pos);

  std::vector<std::unique_ptr<CSlpEdg>> m_lines;
  CVtxList* m_pEdges;  // the section's edge list, which the lines' edges belong to
};
