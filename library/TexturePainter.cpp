/*
 * Computes surface patterns by formula and paints them into 24-bit pictures. PaintPattern asks
 * PaintedColor for the colour at each pixel's centre, and PaintedColor passes the point to the
 * function of the chosen pattern. Those functions build on the same hash and noise helpers and
 * keep no state, so a colour depends on the pattern, the point and the seed alone. Wrapped cell
 * numbers and whole counts per repeat make opposite edges of a picture meet.
 */
#include "library/TexturePainter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

#include "core/scene/surface/Bmp.h"

namespace {

struct Rgb {
  double r, g, b;
};

// t is not limited here: callers bring it between 0 (all a) and 1 (all b).
Rgb Mix(const Rgb& a, const Rgb& b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb Scale(const Rgb& a, double s) { return {a.r * s, a.g * s, a.b * s}; }

// Floor, not truncation, so -0.25 gives 0.75.
double Fraction(double x) { return x - std::floor(x); }
// e0 must differ from e1, or the division fails. The curve is flat at both ends, so a blend starts
// and stops without a crease.
double SmoothStep(double e0, double e1, double x) {
  const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
  return t * t * (3.0 - 2.0 * t);
}

// A well-mixed 32-bit hash of a lattice point, as a value in [0, 1).
double Hash(int x, int y, uint32_t seed) {
  // Unsigned arithmetic wraps on overflow and takes a negative x or y modulo 2^32, so the result
  // is defined for every input.
  uint32_t h = seed ^ (static_cast<uint32_t>(x) * 0x8da6b343u) ^ (static_cast<uint32_t>(y) * 0xd8163841u);
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  h *= 0x27d4eb2du;
  h ^= h >> 16;
  constexpr double kScale = 1.0 / 4294967296.0;
  return h * kScale;
}

// % keeps the sign of i: for i = -1 and period 4 it gives -1, and adding 4 makes it 3.
int Wrap(int i, int period) { return ((i % period) + period) % period; }

// The cell of t among `count` cells a repeat, the same for t and t + 1.
int Cell(double t, int count) { return Wrap(static_cast<int>(std::floor(t * count)), count); }

// Smooth value noise in [0, 1) over a lattice of period cells along each
// axis, u and v in [0, 1): it repeats across the picture's edges.
double Noise(double u, double v, int period, uint32_t seed) {
  const double x = u * period;
  const double y = v * period;
  const int x0 = static_cast<int>(std::floor(x));
  const int y0 = static_cast<int>(std::floor(y));
  const double fx = SmoothStep(0.0, 1.0, x - x0);
  const double fy = SmoothStep(0.0, 1.0, y - y0);
  // Wrapping the corners joins the edges: with period 4 and u = 0.95, x is 3.8, and the cell's
  // right corner 4 becomes 0.
  auto at = [&](int i, int j) { return Hash(Wrap(i, period), Wrap(j, period), seed); };
  const double a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * fx;
  const double b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * fx;
  return a + (b - a) * fy;
}

// Noise of `octaves` octaves from the base period, each twice as fine and half as strong.
double Fractal(double u, double v, int period, int octaves, uint32_t seed) {
  double sum = 0.0;
  double weight = 0.5;
  double total = 0.0;
  for (int i = 0; i < octaves; ++i) {
    sum += weight * Noise(Fraction(u), Fraction(v), period << i, seed + static_cast<uint32_t>(i));
    total += weight;
    weight *= 0.5;
  }
  // Three octaves have weights adding up to 0.875; dividing by that brings the sum back to [0, 1).
  return sum / total;
}

// Wood grain along u: rings crossed at v, bent by noise.
Rgb Grain(double u, double v, double rings, uint32_t seed, const Rgb& light, const Rgb& dark) {
  const double bend = Fractal(u, v, 4, 3, seed);
  const double ring = Fraction(v * rings + bend * 3.0);
  // v runs 8 times faster over 16 cells a repeat, so 128 cells lie across the grain against 16
  // along it, which draws the noise out into fibres.
  const double fibre = Fractal(u, v * 8.0, 16, 2, seed + 7);
  return Mix(light, dark, 0.7 * SmoothStep(0.55, 0.95, ring) + 0.3 * fibre);
}

// How near (u, v) is to the edge of its cell of a cells x cells grid, in cell widths.
double EdgeDistance(double u, double v, double cellsU, double cellsV) {
  const double fu = Fraction(u * cellsU);
  const double fv = Fraction(v * cellsV);
  return std::min({fu, 1.0 - fu, fv, 1.0 - fv});
}

Rgb Planks(double u, double v, uint32_t seed) {
  constexpr int kRows = 4;
  const int row = Cell(v, kRows);
  const double shift = Hash(row, 0, seed);
  const double along = Fraction(u + shift);
  // Two boards a row; the one that runs over the edge comes back on the other side.
  const int board = Cell(u + shift, 2);
  const double tint = 0.85 + 0.3 * Hash(row, board, seed + 1);
  Rgb color = Scale(
      Grain(along, Fraction(v * kRows), 5.0, seed + static_cast<uint32_t>(row), {0.80, 0.62, 0.42}, {0.55, 0.37, 0.22}),
      tint);
  // The factor 8 makes end joints thinner: the wood has its full colour 0.0075 of the picture from
  // a row's edge, but 0.001875 from a board's end.
  const double seam = std::min({Fraction(v * kRows), 1.0 - Fraction(v * kRows), Fraction(along * 2.0) * 8.0,
                                (1.0 - Fraction(along * 2.0)) * 8.0});
  return Mix({0.25, 0.16, 0.10}, color, SmoothStep(0.0, 0.03, seam));
}

Rgb Parquet(double u, double v, uint32_t seed) {
  constexpr int kBlocks = 4;
  const int bu = Cell(u, kBlocks);
  const int bv = Cell(v, kBlocks);
  double su = Fraction(u * kBlocks);
  double sv = Fraction(v * kBlocks);
  // Swapping the axes in alternate blocks makes their slats run across those of the blocks beside
  // them.
  if ((bu + bv) % 2 == 1) std::swap(su, sv);
  constexpr int kSlats = 4;
  const int slat = Cell(sv, kSlats);
  const double tint = 0.85 + 0.3 * Hash(bu * kSlats + slat, bv, seed);
  Rgb color = Scale(
      Grain(su, Fraction(sv * kSlats), 2.0, seed + static_cast<uint32_t>(slat), {0.78, 0.56, 0.34}, {0.50, 0.32, 0.18}),
      tint);
  // Joints round a block are wider than those between its slats: they fade out 0.015 of a block
  // from the edge, against 0.00375 beside an inner slat joint.
  const double edge = std::min(EdgeDistance(su, sv, 1.0, kSlats) * kSlats, EdgeDistance(su, sv, 1.0, 1.0) * 4.0);
  return Mix({0.30, 0.20, 0.12}, color, SmoothStep(0.0, 0.06, edge));
}

Rgb Tatami(double u, double v, uint32_t seed) {
  constexpr double kRushes = 64.0;
  const double weave = 0.5 + 0.5 * std::cos(2.0 * std::numbers::pi * v * kRushes);
  const double rush = Fractal(u, v, 32, 2, seed);
  const Rgb straw = Mix({0.78, 0.76, 0.50}, {0.66, 0.68, 0.40}, rush);
  // The sine is zero at each eighth of u, which gives eight thin dark threads a repeat.
  const double thread = std::fabs(std::sin(std::numbers::pi * u * 8.0)) < 0.05 ? 0.8 : 1.0;
  return Scale(straw, (0.8 + 0.2 * weave) * thread);
}

Rgb Carpet(double u, double v, uint32_t seed) {
  constexpr int kTufts = 256;
  const double pile = Hash(Cell(u, kTufts), Cell(v, kTufts), seed);
  const double cloud = Fractal(u, v, 4, 3, seed + 3);
  return Scale(Mix({0.45, 0.38, 0.33}, {0.58, 0.50, 0.42}, cloud), 0.85 + 0.3 * pile);
}

Rgb Cloth(double u, double v, uint32_t seed) {
  constexpr double kThreads = 48.0;
  const double warp = std::sin(2.0 * std::numbers::pi * u * kThreads);
  const double weft = std::sin(2.0 * std::numbers::pi * v * kThreads);
  // The product changes sign at each half wave of either sine, so light and dark squares
  // alternate, 96 each way.
  const double over = warp * weft > 0.0 ? 1.0 : 0.9;
  const double slub = Fractal(u, v, 8, 2, seed);
  return Scale(Mix({0.90, 0.88, 0.82}, {0.82, 0.80, 0.74}, slub), over);
}

Rgb Stripes(double u, double v, uint32_t seed) {
  constexpr double kStripes = 8.0;
  const double f = Fraction(u * kStripes);
  const Rgb base = f < 0.5 ? Rgb{0.88, 0.86, 0.78} : Rgb{0.80, 0.84, 0.80};
  const double line = std::fabs(f - 0.5) < 0.02 || f < 0.02 ? 0.85 : 1.0;
  return Scale(base, line * (0.97 + 0.06 * Noise(u, v, 32, seed)));
}

Rgb Lattice(double u, double v, uint32_t seed) {
  constexpr double kMotifs = 6.0;
  const double x = Fraction(u * kMotifs) - 0.5;
  const double y = Fraction(v * kMotifs) - 0.5;
  const double diamond = std::fabs(x) + std::fabs(y);
  const Rgb paper{0.93, 0.90, 0.84};
  const Rgb motif{0.72, 0.62, 0.48};
  // The mark is 1 in the centre diamond (sum up to 0.14), 0 from 0.18 to 0.46 and 1 again from
  // 0.5, where the corners of four neighbouring cells join into a larger diamond.
  const double mark = 1.0 - SmoothStep(0.14, 0.18, diamond) + SmoothStep(0.46, 0.5, diamond);
  return Scale(Mix(paper, motif, std::clamp(mark, 0.0, 1.0)), 0.97 + 0.06 * Noise(u, v, 32, seed));
}

Rgb Bricks(double u, double v, uint32_t seed) {
  constexpr int kRows = 8;
  constexpr int kColumns = 4;
  const int row = Cell(v, kRows);
  // Odd rows move by half a brick, 0.125. The even number of rows lets shifted row 7 meet
  // unshifted row 0 across the edge. In row 1, u = 0.95 gives 1.075 and so column 0, the same
  // brick as at the left edge.
  const double shifted = u + (row % 2) * 0.5 / kColumns;
  const int column = Cell(shifted, kColumns);
  const double tint = 0.8 + 0.35 * Hash(column, row, seed);
  const Rgb brick = Scale(Mix({0.62, 0.30, 0.20}, {0.50, 0.26, 0.18}, Fractal(u, v, 16, 2, seed + 1)), tint);
  const double joint = EdgeDistance(shifted, v, kColumns, kRows);
  return Mix({0.75, 0.73, 0.68}, brick, SmoothStep(0.03, 0.05, joint));
}

Rgb Tiles(double u, double v, uint32_t seed) {
  constexpr int kTiles = 4;
  const double tint = 0.95 + 0.05 * Hash(Cell(u, kTiles), Cell(v, kTiles), seed);
  const Rgb tile = Scale({0.93, 0.94, 0.93}, tint);
  // Up to 0.015 of a tile from its edge is pure grout: on the sample's 100 mm tiles that is 3 mm,
  // counting both sides.
  return Mix({0.62, 0.62, 0.60}, tile, SmoothStep(0.015, 0.03, EdgeDistance(u, v, kTiles, kTiles)));
}

Rgb Checker(double u, double v, uint32_t seed) {
  // Must stay even, or tiles of one colour would meet across the picture's edge.
  constexpr int kTiles = 2;
  const bool dark = (Cell(u, kTiles) + Cell(v, kTiles)) % 2 == 1;
  const Rgb tile = dark ? Rgb{0.12, 0.12, 0.13} : Rgb{0.92, 0.92, 0.90};
  const double sheen = 0.96 + 0.08 * Fractal(u, v, 8, 2, seed);
  return Mix({0.50, 0.50, 0.50}, Scale(tile, sheen), SmoothStep(0.008, 0.015, EdgeDistance(u, v, kTiles, kTiles)));
}

// Irregular stones: the cells of jittered points on a repeating grid, with
// joints where the nearest two points are about as near.
Rgb Flagstones(double u, double v, uint32_t seed) {
  constexpr int kCells = 4;
  const double x = u * kCells;
  const double y = v * kCells;
  const int cx = static_cast<int>(std::floor(x));
  const int cy = static_cast<int>(std::floor(y));
  double nearest = 1e9;
  double second = 1e9;
  int owner = 0;
  for (int j = -1; j <= 1; ++j) {
    for (int i = -1; i <= 1; ++i) {
      // The hash takes the wrapped cell but the position the unwrapped one, so a point beyond the
      // edge is the one from the far side, moved by a whole repeat.
      const int gx = Wrap(cx + i, kCells);
      const int gy = Wrap(cy + j, kCells);
      const double px = cx + i + 0.15 + 0.7 * Hash(gx, gy, seed);
      const double py = cy + j + 0.15 + 0.7 * Hash(gx, gy, seed + 1);
      const double d = std::hypot(px - x, py - y);
      if (d < nearest) {
        // The old nearest must move down before it is overwritten.
        second = nearest;
        nearest = d;
        owner = gy * kCells + gx;
      } else if (d < second) {
        second = d;
      }
    }
  }
  const double tint = 0.8 + 0.3 * Hash(owner, 0, seed + 2);
  const Rgb stone = Scale(Mix({0.66, 0.63, 0.57}, {0.52, 0.50, 0.46}, Fractal(u, v, 16, 3, seed + 3)), tint);
  return Mix({0.35, 0.34, 0.32}, stone, SmoothStep(0.03, 0.07, second - nearest));
}

// Marble: a few broad veins wandering with the turbulence over faint clouds.
Rgb Marble(double u, double v, uint32_t seed) {
  const double turbulence = Fractal(u, v, 2, 5, seed);
  // v + 1 adds half a turn, which only flips the sine's sign; fabs removes that, so the veins meet
  // at top and bottom.
  const double vein = std::fabs(std::sin(std::numbers::pi * (2.0 * u + v + 4.0 * turbulence)));
  const double dark = 1.0 - SmoothStep(0.02, 0.25, vein);
  const double clouds = Fractal(u, v, 8, 3, seed + 1);
  return Mix({0.95, 0.94, 0.91}, {0.52, 0.53, 0.55}, 0.75 * dark + 0.12 * clouds);
}

// A new pattern needs a case here; a value without one comes out black.
Rgb PaintedColor(Pattern pattern, double u, double v, uint32_t seed) {
  switch (pattern) {
    case Pattern::planks:
      return Planks(u, v, seed);
    case Pattern::parquet:
      return Parquet(u, v, seed);
    case Pattern::tatami:
      return Tatami(u, v, seed);
    case Pattern::carpet:
      return Carpet(u, v, seed);
    case Pattern::cloth:
      return Cloth(u, v, seed);
    case Pattern::stripes:
      return Stripes(u, v, seed);
    case Pattern::lattice:
      return Lattice(u, v, seed);
    case Pattern::bricks:
      return Bricks(u, v, seed);
    case Pattern::tiles:
      return Tiles(u, v, seed);
    case Pattern::checker:
      return Checker(u, v, seed);
    case Pattern::flagstones:
      return Flagstones(u, v, seed);
    case Pattern::marble:
      return Marble(u, v, seed);
  }
  return {0.0, 0.0, 0.0};
}

uint8_t ChannelByte(double level) {
  constexpr double kMax = 255.0;
  // Clamped first, as a level outside 0 to 1 would not fit the byte; 0.5 gives 127.5, rounded to
  // 128.
  return static_cast<uint8_t>(std::lround(std::clamp(level, 0.0, 1.0) * kMax));
}

}  // namespace

CColor PatternColor(Pattern pattern, double u, double v, uint32_t seed) {
  const Rgb c = PaintedColor(pattern, u, v, seed);
  return {static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b)};
}

std::unique_ptr<CBMP> PaintPattern(Pattern pattern, int size, uint32_t seed) {
  auto picture = std::make_unique<CBMP>();
  if (!picture->Create(size, size)) return nullptr;
  // The loops write size * 3 bytes of each row; this clears whatever the stride adds after them.
  std::fill(picture->m_pBits.begin(), picture->m_pBits.end(), uint8_t{0});
  for (int y = 0; y < size; ++y) {
    uint8_t* row = picture->m_pBits.data() + static_cast<size_t>(y) * static_cast<size_t>(picture->m_stride);
    for (int x = 0; x < size; ++x) {
      // Pixel centres; rows are stored bottom-up, so v runs up the picture.
      const Rgb c = PaintedColor(pattern, (x + 0.5) / size, (y + 0.5) / size, seed);
      uint8_t* pixel = row + static_cast<size_t>(x) * 3;
      // The bytes of a pixel go blue, green, red, the reverse of Rgb's order.
      pixel[0] = ChannelByte(c.b);
      pixel[1] = ChannelByte(c.g);
      pixel[2] = ChannelByte(c.r);
    }
  }
  return picture;
}
