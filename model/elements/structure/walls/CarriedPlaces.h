#pragma once

#include <vector>

#include "core/geometry/primitives/Vector.h"

class CAttach;
class CWall;

// Where what a wall's faces carry stands, kept by a change before it moves
// or thickens the wall. The change's undo puts it back there before the
// rebuild: the faces come back onto their lines, and a face keeps what
// stands on its line where it stands. Taken back instead from its distance
// to the face's middle, along a direction that the face's length rounds,
// it would come back a rounding off, and the saved bytes with it.
class CCarriedPlaces {
 public:
  // Adds the places of what the wall's live faces carry.
  void Keep(const CWall& wall);
  // Gives every kept placement its place and offset back.
  void PutBack() const;

 private:
  struct Place {
    CAttach* attach;
    CVector3D position;
    CVector2D offset;
  };
  std::vector<Place> m_places;
};
