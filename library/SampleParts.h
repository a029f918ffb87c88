#pragma once

#include <memory>
#include <string>
#include <vector>

class CParts;
class ShapeBuilder;

// One part of the sample library: the folder below Parts/ it is filed in,
// its file title (also its name), the function that builds its shapes and
// materials, its placement and, for a door drawn open, how far its leaf
// reaches out in front of the wall face it is set into (mm).
struct SamplePart {
  // How the part meets the room: standing on the floor, set into a wall
  // from the floor up (doors) or at a height (windows), hung on a wall's
  // face (mirrors), fixed flat under a ceiling, or hanging from one (its
  // drop kept plumb under a sloped ceiling).
  enum class Placement { floor, door, window, wall, ceiling, hanging };

  const char* folder;
  const char* name;
  void (*build)(ShapeBuilder& builder);
  Placement placement = Placement::floor;
  double swing = 0.0;
};

// The furniture, fittings, doors and windows of the sample library, folder
// by folder in the order the folder list shows them.
const std::vector<SamplePart>& SampleParts();

// A sample part made and named, placed as its folder's items are placed and
// stamped with the library's fixed time, so that every build writes it alike.
std::unique_ptr<CParts> MakeSamplePart(const SamplePart& sample);
