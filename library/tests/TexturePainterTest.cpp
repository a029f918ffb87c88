#include "library/TexturePainter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/scene/surface/Bmp.h"

namespace {

constexpr int kPainterSize = 128;
constexpr uint32_t kSeed = 7;

// Sample points of one repeat, clear of every cell edge of the patterns.
constexpr int kSamples = 16;
constexpr double kSampleOffset = 0.37;

bool SameColor(const CColor& a, const CColor& b) {
  constexpr float kLevel = 1e-6f;
  return std::fabs(a.r - b.r) < kLevel && std::fabs(a.g - b.g) < kLevel && std::fabs(a.b - b.b) < kLevel;
}

// Textures repeat across surfaces: every pattern has the same colour one
// repeat further along either way, so that no seam shows where tiles meet.
TEST(TexturePainterTest, EveryPatternRepeatsWithoutASeam) {
  for (int p = 0; p <= static_cast<int>(Pattern::marble); ++p) {
    SCOPED_TRACE(p);
    const auto pattern = static_cast<Pattern>(p);
    int mismatches = 0;
    for (int i = 0; i < kSamples; ++i) {
      for (int j = 0; j < kSamples; ++j) {
        const double u = (i + kSampleOffset) / kSamples;
        const double v = (j + kSampleOffset) / kSamples;
        const CColor here = PatternColor(pattern, u, v, kSeed);
        if (!SameColor(here, PatternColor(pattern, u + 1.0, v, kSeed))) ++mismatches;
        if (!SameColor(here, PatternColor(pattern, u, v + 1.0, kSeed))) ++mismatches;
      }
    }
    EXPECT_EQ(mismatches, 0);
  }
}

TEST(TexturePainterTest, SameSeedPaintsTheSamePictureAndAnotherSeedAnother) {
  const std::unique_ptr<CBMP> first = PaintPattern(Pattern::flagstones, kPainterSize, kSeed);
  const std::unique_ptr<CBMP> again = PaintPattern(Pattern::flagstones, kPainterSize, kSeed);
  const std::unique_ptr<CBMP> other = PaintPattern(Pattern::flagstones, kPainterSize, kSeed + 1);
  EXPECT_EQ(first->m_pBits, again->m_pBits);
  EXPECT_NE(first->m_pBits, other->m_pBits);
}

}  // namespace
