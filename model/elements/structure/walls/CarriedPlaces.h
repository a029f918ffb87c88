#pragma once

#include <vector>

#include "core/geometry/primitives/Vector.h"

class CAttach;
class CColumn;
class CWall;

// Where what a wall's or column's faces carry stands, kept by a change
// before it moves, thickens, resizes or deletes the element. The change's
// undo puts it back there before the rebuild: the faces come back onto their
// lines, and a face keeps what stands on its line where it stands. Taken back
// instead from its distance to the face's middle, along a direction that
// the face's length rounds, it would come back a rounding off, and the
// saved bytes with it.
class CCarriedPlaces {
 public:
  // Adds the places of what the element's live faces carry (a wall or a
  // column: whatever gathers them by CollectCarried).
  template <class Carrier>
  void Keep(const Carrier& carrier) {
    std::vector<CAttach*> carried;
    carrier.CollectCarried(carried);
    KeepAll(carried);
  }
  // Adds the places of what the faces of every live wall and column carry.
  // A change of walls or columns re-forms rooms round faces far from it too:
  // a part that such a face takes onto another floor would come back from
  // undo fitted afresh to its floor line, a rounding from where it stood.
  void KeepLive(const std::vector<CWall*>& walls, const std::vector<CColumn*>& columns);
  // Gives every kept placement its place and offset back.
  void PutBack() const;

 private:
  void KeepAll(const std::vector<CAttach*>& carried);

  struct Place {
    CAttach* attach;
    CVector3D position;
    CVector2D offset;
  };
  std::vector<Place> m_places;
};
