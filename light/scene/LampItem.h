#pragma once

#include <cstdint>
#include <vector>

#include "core/geometry/primitives/Matrix.h"
#include "core/geometry/primitives/Vector.h"

class CLamp;
class CLgtMsh;
class CLgtRoom;
class CParts;

// One placement of a lamp in the light scene: the document's lamp copy,
// where it sits, and the room and part mesh it belongs to (none for the sun).
struct CLampItem {
  int32_t serial = -1;  // entries in the list when it was added
  int32_t reserved = 0;
  CLamp* lamp = nullptr;
  CVector3F position;   // translation of the placement
  CVector3F direction;  // third axis of the placement
  CLgtRoom* room = nullptr;
  CLgtMsh* mesh = nullptr;
  CMatrix3D placement;
};

// The lamp copies made for the lamps of one part in one room, in the part's
// lamp order, reused when the part appears again there.
struct CLampSource {
  const CParts* part = nullptr;
  const CLgtRoom* room = nullptr;
  std::vector<CLamp*> copies;
};
