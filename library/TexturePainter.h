#pragma once

#include <cstdint>
#include <memory>

#include "core/geometry/pictures/Color.h"

class CBMP;

// The patterns the sample textures are painted with. Each repeats seamlessly
// across the picture's edges: its colour at (u, v) is that at (u + 1, v) and
// at (u, v + 1).
enum class Pattern {
  planks,      // floorboards with their grain and joints
  parquet,     // squares of short boards, turned by turns
  tatami,      // woven rush
  carpet,      // short pile
  cloth,       // woven fabric wall covering
  stripes,     // striped wallpaper
  lattice,     // wallpaper of small diamonds
  bricks,      // bricks in running bond
  tiles,       // square tiles with grout
  checker,     // black and white tiles
  flagstones,  // irregular stones with joints
  marble,      // veined marble
};

// The pattern's colour at (u, v), one repeat spanning 0 to 1 each way.
CColor PatternColor(Pattern pattern, double u, double v, uint32_t seed);
// Paints a 24-bit size x size picture of the pattern; the same pattern and
// seed give the same picture on every run.
std::unique_ptr<CBMP> PaintPattern(Pattern pattern, int size, uint32_t seed);
