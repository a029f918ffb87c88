#include "library/TexturePainter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <memory>

#include "core/scene/surface/Bmp.h"

namespace {

constexpr int kSize = 128;
constexpr uint32_t kSeed = 7;
// A joint at the edge may differ a little more than the joints inside.
constexpr double kSeamAllowance = 1.25;

int Channel(const CBMP& picture, int x, int y, int c) {
  return picture.m_pBits[static_cast<size_t>(y) * static_cast<size_t>(picture.m_stride) + static_cast<size_t>(x) * 3 +
                         static_cast<size_t>(c)];
}

// Mean difference of the colours of column x and column x + 1 (wrapping),
// or of rows when `rows` is set.
double MeanStep(const CBMP& picture, int at, bool rows) {
  long sum = 0;
  for (int i = 0; i < kSize; ++i) {
    for (int c = 0; c < 3; ++c) {
      const int next = (at + 1) % kSize;
      sum += rows ? std::abs(Channel(picture, i, at, c) - Channel(picture, i, next, c))
                  : std::abs(Channel(picture, at, i, c) - Channel(picture, next, i, c));
    }
  }
  return static_cast<double>(sum) / (kSize * 3);
}

// Textures repeat across surfaces: the step from the last column to the first
// (and from the top row to the bottom) is about as large as the largest step
// inside the picture, across joints and grout lines, and not that of two
// unrelated pictures meeting.
TEST(TexturePainterTest, EveryPatternRepeatsWithoutASeam) {
  for (int p = 0; p <= static_cast<int>(Pattern::marble); ++p) {
    SCOPED_TRACE(p);
    const std::unique_ptr<CBMP> picture = PaintPattern(static_cast<Pattern>(p), kSize, kSeed);
    ASSERT_NE(picture, nullptr);
    for (bool rows : {false, true}) {
      double inside = 0.0;
      for (int at = 0; at < kSize - 1; ++at) inside = std::max(inside, MeanStep(*picture, at, rows));
      EXPECT_LE(MeanStep(*picture, kSize - 1, rows), kSeamAllowance * inside) << (rows ? "rows" : "columns");
    }
  }
}

TEST(TexturePainterTest, SameSeedPaintsTheSamePictureAndAnotherSeedAnother) {
  const std::unique_ptr<CBMP> first = PaintPattern(Pattern::flagstones, kSize, kSeed);
  const std::unique_ptr<CBMP> again = PaintPattern(Pattern::flagstones, kSize, kSeed);
  const std::unique_ptr<CBMP> other = PaintPattern(Pattern::flagstones, kSize, kSeed + 1);
  EXPECT_EQ(first->m_pBits, again->m_pBits);
  EXPECT_NE(first->m_pBits, other->m_pBits);
}

}  // namespace
