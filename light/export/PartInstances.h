#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/geometry/primitives/Matrix.h"

class CLgtMsh;
class CLightDoc;

// The shape group of one attached part's mesh during an export: 0 none,
// -g the first occurrence of group g, +g a copy; a copy with a transform
// is its group's geometry moved by the matrix.
struct PartInstance {
  int16_t number = 0;
  std::unique_ptr<CMatrix3D> matrix;
};

// Groups the shown attached parts of the document that are the same shape:
// the same name, the same counts of patches, polygon records, points and
// edges and of every record's vertices and faces, and reference triangles
// of equal edge angle. With placed copies (`transforms`) a copy gets the
// transform that carries the first occurrence onto it; without, a copy
// whose steps differ in length keeps its own positions. Pairs are compared
// as the first candidate meets every later one.
std::unordered_map<const CLgtMsh*, PartInstance> IdentifyParts(const CLightDoc& doc, bool transforms);
