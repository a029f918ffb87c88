#pragma once

#include <optional>
#include <vector>

class CAttach;
class CLinPnl;
class CModelDoc;
class CTreeElm;

// Doors, windows and other parts on a room's wall and column faces stand on
// the room's floor: a rebuild that raises or lowers the floor under them
// (a section changed, its lines or heights moved) carries them up or down
// with it, so that they keep their height above the floor the designer set
// them on. A part between rooms at different levels stands on the higher
// floor it meets. The places are noted before the rebuild and followed after
// it, as the edit, its undo and its redo rebuild the floors. A part set on
// an outer wall from outside stands on the floor of the room it opens into.
//
// A part that no longer fits where the floor takes it (the floor raised so
// far that a window meets the ceiling), or under a ceiling lowered over it,
// leaves the model with the edit, as reading the file would drop it. The
// edit's undo notes it again as dropped, so that it follows the floor back
// down and stands where it stood, as it stood: one that did not fit its face
// before the edit either comes back too, for undo gives back what the edit
// took.
class CFloorStands {
 public:
  // Notes each live part and beam on a face of a live room, with the height
  // of the floor it stands on if any, and each of the dropped ones that
  // still has its face.
  explicit CFloorStands(const CModelDoc& doc, const std::vector<CAttach*>& dropped = {});
  // Moves each noted part by as much as the floor under it moved, and checks
  // it again where it now stands. A dropped one stands again whatever the
  // check finds. Returns the noted parts that do not fit there.
  std::vector<CAttach*> Follow() const;

 private:
  struct Stand {
    CLinPnl* face;
    CAttach* attach;
    std::optional<double> floor;  // none: it follows no floor
    bool dropped;                 // taken out by the edit that is being undone
  };
  std::vector<Stand> m_stands;
};

// The parts among what an edit removed: those that no longer fitted their
// faces, which the edit's undo follows back down (or up) to where they
// stood.
std::vector<CAttach*> DroppedPlacements(const std::vector<CTreeElm*>& removed);
