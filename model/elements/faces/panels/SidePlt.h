#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/geometry/primitives/Box.h"
#include "core/geometry/primitives/Line.h"
#include "core/geometry/primitives/Vector.h"
#include "core/scene/element/Element.h"

class CLoop3D;
class CMaterial;
class CRC;
class CStructElm;
class CWalPnl;

// One interval of a side's line, as parameters: 0 at its start, 1 at its end.
struct CSideInterval {
  double start = 0.0;
  double end = 1.0;
};

// The pieces with the cuts taken out: what is left of each piece outside
// every cut, a cut running between its two ends whichever comes first.
std::vector<CSideInterval> CutOut(const std::vector<CSideInterval>& pieces, std::vector<CSideInterval> cuts);

// A side of a wall or column: its line and the panels it is cut into between
// the junctions along it. The plate owns its panels; a removed panel stays in
// the list, dead, until the undo record that holds it is discarded.
class CSidePlt : public CElement {
 public:
  CSidePlt(CStructElm* owner, uint8_t index);
  CSidePlt(const CSidePlt&) = delete;
  CSidePlt& operator=(const CSidePlt&) = delete;
  ~CSidePlt() override;

  // Cuts the side into the intervals (ascending along the line). Panels
  // whose interval is unchanged keep state 1 (8 with match set); with as many
  // intervals as live panels they are matched in the order they start along
  // the side and moved (states 5, 6, 7); otherwise a panel without an equal
  // interval gets state 3 and each interval without a panel a new panel
  // (state 2). Every live panel is then marked dirty.
  void SetSegments(const std::vector<CSideInterval>& intervals, int match);
  // Live panels not in state 0 or 3 go to state 0; the changed flag clears.
  void ClearStates();
  // Gives every panel of state 3 the state 0 and kills it, appending it to
  // removed; appends panels of state 2 to added.
  void CollectRemoved(std::vector<class CTreeElm*>& removed);
  void CollectAdded(std::vector<class CTreeElm*>& added);
  // Takes the panel off the list without deleting it; 1 when it was there.
  int RemovePanel(const CWalPnl* panel);
  // The outlines of the live panels in order, and each one's ceiling-point count.
  void GetOutlines(std::vector<const CLoop3D*>& outlines, std::vector<int>& ceilingCounts) const;
  CBox3D GetBox() const;
  void DrawAll(CRC* rc);
  // Sets the state of every live panel.
  void SetStates(uint8_t state);
  // The number of live panels.
  int GetLiveCount() const;
  // The first live panel, or null.
  CWalPnl* GetFirstLive() const;

  // The material of a new panel on this side.
  virtual CMaterial* GetPanelMaterial() const = 0;
  // The side across the element (a wall's other side), or null.
  virtual const CSidePlt* GetOpposite() const { return nullptr; }
  // The owner when it is a wall, or a column; else null.
  CStructElm* GetWall() const;
  CStructElm* GetColumn() const;

  const std::vector<std::unique_ptr<CWalPnl>>& GetPanels() const { return m_panels; }

  CStructElm* m_pOwner;  // the wall or column; not owned
  uint8_t m_index;       // wall: 1 right side, 0 left; column: side 0 (A) to 3 (D)
  CLine2D m_line;        // the side's line; panels' intervals are taken along it
  CVector2D m_ref;       // reference point of the intervals' distances
  uint8_t m_changed = 0;

 private:
  // A new panel (state 2) on the segment, before the first live panel that starts later.
  CWalPnl* AddPanel(const CLine2D& segment, const CVector2D& distances);

  std::vector<std::unique_ptr<CWalPnl>> m_panels;
};
