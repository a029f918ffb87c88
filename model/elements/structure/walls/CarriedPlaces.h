#pragma once

#include <vector>

#include "core/geometry/primitives/Vector.h"

class CAttach;

// Where what a wall's or column's faces carry stands, kept by a change
// before it moves, thickens or resizes the element. The change's undo puts
// it back there before the rebuild: the faces come back onto their lines,
// and a face keeps what stands on its line where it stands. Taken back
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
