#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/geometry/primitives/Box.h"

class CAxs;
class CColumn;
class CModelDoc;
class CRoom;
class CWall;

// What changed in a document's picture between two takes: the world boxes of
// the elements that appeared, went, moved or changed their display, of the
// tool marks and of the highlights of the picked elements before and after;
// or, when something changed that boxes cannot bound (the selection, the undo
// stack, the work plane, a setting, the libraries) or a picked element's
// highlight has no box, the whole picture.
struct CDrawChangeList {
  // The generation of the picture after these changes; one more each take.
  int generation = 0;
  // False: the whole picture may have changed.
  bool bounded = false;
  std::vector<CBox3D> boxes;
  // The boxes of the highlights that moved, before and after: their handles
  // reach beyond them by a share of each view, which the view adds.
  std::vector<CBox3D> highlights;
  // How far those handles reach beyond the boxes along each world axis, in
  // handle lengths (the view's share): a reference line's arrow heads lie
  // on the line, and reach only across it.
  CVector3D highlightReach;
  // Of bounded changes: the selected reference line of the work plane when
  // it moved and nothing else changed but the tool marks and the highlights
  // (a line with nothing standing on it dragged), so that what lies beneath
  // it stayed; null otherwise. The measuring line, drawn in colours of its
  // own, is never one.
  const CAxs* lineAlone = nullptr;
};

// The boxes the document draws its elements in: a wall's cap and faces, a
// column's cap and sides, a room's faces and surfaces (its mouldings lie
// inside them).
CBox3D DrawnBox(const CWall& wall);
CBox3D DrawnBox(const CColumn& column);
CBox3D DrawnBox(const CRoom& room);

// Keeps what a document's picture showed when the changes were last taken.
class CDrawChanges {
 public:
  // The changes since the last take, unbounded the first time; the document
  // as it is now becomes the base of the next take.
  CDrawChangeList Take(const CModelDoc& doc);
  // The box a wall, column or inner room was drawn in at the last take; null
  // for anything else. A region drawn for the changes of a take culls by
  // these: the region stands for the document as it was taken.
  const CBox3D* TakenBox(const void* element) const;

 private:
  // What the picture of an element depends on beyond the document's settings;
  // the outer room counts as its faces, each on its own.
  struct Drawn {
    CBox3D box;
    uint8_t display = 0;
  };
  // What each element showed, by its address, in an open table with linear
  // probes: a take fills the slots the take before last left, so that the
  // steps of a drag allocate nothing for the thousands of elements of a
  // large plan.
  class DrawnElements {
   public:
    // Empties the table, with room for count elements before it grows.
    void Clear(std::size_t count);
    // Adds what an element showed; one in already keeps what it had.
    void Add(const void* element, const Drawn& drawn);
    const Drawn* Find(const void* element) const;
    template <typename Visit>
    void ForEach(Visit visit) const {
      for (const Slot& slot : m_slots) {
        if (slot.element != nullptr) visit(slot.element, slot.drawn);
      }
    }

   private:
    struct Slot {
      const void* element = nullptr;
      Drawn drawn;
    };
    // The slot that holds the element, or the free one where it would go.
    std::size_t SlotOf(const void* element) const;
    void Grow();

    std::vector<Slot> m_slots;
    std::size_t m_count = 0;
  };
  // Where each reference line of the work plane runs.
  using DrawnLines = std::vector<std::pair<const CAxs*, std::array<double, 4>>>;
  // What the picture depends on that boxes cannot bound.
  struct Settings {
    std::vector<const void*> selection;
    std::vector<const void*> preselection;
    std::array<int, 5> picks{};  // selection and pre-selection types and sub-kinds, the picked handle
    std::size_t undoCount = 0;
    int undoIndex = 0;
    std::array<double, 4> planeExtents{};
    std::array<double, 16> planeMatrix{};
    std::size_t planeLines = 0;
    const void* planeMeasure = nullptr;
    const void* planeImage = nullptr;
    std::array<double, 2> sizes{};      // the shown grid's spacing, the handle size
    std::array<uint8_t, 4> switches{};  // picture, its flag, see-through floors, section mode
    std::array<int, 3> libraries{};     // materials, textures, parts
    bool operator==(const Settings&) const = default;
  };

  static void ElementsOf(const CModelDoc& doc, DrawnElements& elements);
  static DrawnLines LinesOf(const CModelDoc& doc);
  // The selected line when it is the one line that moved and no element
  // changed; null otherwise.
  const CAxs* LineAlone(const CModelDoc& doc, const DrawnLines& lines, bool elementsChanged) const;
  static Settings SettingsOf(const CModelDoc& doc);
  // The box of the snap marks the tool feedback draws; empty without them.
  static CBox3D MarksOf(const CModelDoc& doc);
  // The box of the highlights of the selected and pre-selected elements in
  // box and how far their handles reach beyond it in reach; false when one
  // of them has no box.
  static bool HighlightsOf(const CModelDoc& doc, CBox3D& box, CVector3D& reach);

  bool m_taken = false;
  int m_generation = 0;
  DrawnElements m_elements;
  // The table the next take fills.
  DrawnElements m_nextElements;
  DrawnLines m_lines;
  Settings m_settings;
  CBox3D m_marks;
  CBox3D m_highlights;
  CVector3D m_highlightReach;
};
