#pragma once

#include <memory>
#include <string>
#include <vector>

class CParts;
class ShapeBuilder;

// One part of the sample library: the folder below Parts/ it is filed in,
// its file title (also its name), the function that builds its shapes and
// materials, and its placement.
struct SamplePart {
  // How the part meets the room: standing on the floor, or set into a wall
  // from the floor up (doors) or at a height (windows).
  enum class Placement { floor, door, window };

  const char* folder;
  const char* name;
  void (*build)(ShapeBuilder& builder);
  Placement placement = Placement::floor;
};

// The furniture, fittings, doors and windows of the sample library, folder
// by folder in the order the folder list shows them.
const std::vector<SamplePart>& SampleParts();

// A sample part made and named, placed as its folder's items are placed and
// stamped with the library's fixed time, so that every build writes it alike.
std::unique_ptr<CParts> MakeSamplePart(const SamplePart& sample);
