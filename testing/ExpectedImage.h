#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <span>

#include "platform/gl/GlContext.h"

class QImage;

// How closely a picture must match its expected image. The stored image is
// the picture shrunk by `scale` (each stored pixel the mean of a scale x scale
// block), in grey levels or in colour.
struct ImageTolerance {
  int scale = 1;
  bool grey = false;
  // Largest difference of a grey level or of any channel that still counts as equal.
  int level = 0;
  // Share of the pixels that may differ by more than `level`.
  double fraction = 0.0;
  // Stored pixels by which width and height may differ: windows whose size
  // follows the font's metrics. Only the common part is compared.
  int sizeSlack = 0;
};

// Off-screen renders: deterministic on one Mesa; the tolerance absorbs the
// edge pixels that another llvmpipe may rasterise otherwise.
constexpr ImageTolerance RenderTolerance(int scale) { return {scale, false, 24, 0.01, 0}; }

// Window screenshots under xvfb, shrunk four times in grey levels: font
// hinting moves glyph edges and may change the window's size by a pixel.
inline constexpr ImageTolerance kWindowTolerance{4, true, 48, 0.03, 2};

// The environment variable that makes the comparisons write their expected
// images instead of comparing (the update-expected-images target sets it).
inline constexpr const char* kUpdateExpectedImages = "VESSARO_UPDATE_EXPECTED_IMAGES";

// Compares a picture with the expected image file (PNG). On a mismatch it
// writes the shrunk picture and a difference picture under the build tree and
// names them in the failure message.
testing::AssertionResult MatchesExpectedImage(const QImage& picture, const std::filesystem::path& expected,
                                              const ImageTolerance& tolerance);

// The same for a colour buffer read back from a render context.
testing::AssertionResult MatchesExpectedImage(std::span<const std::uint8_t> pixels, int width, int height,
                                              orv::GlPixelLayout layout, orv::GlRowOrder order,
                                              const std::filesystem::path& expected, const ImageTolerance& tolerance);

// The same for a picture file that a test saved (a screenshot).
testing::AssertionResult SavedImageMatchesExpected(const std::filesystem::path& saved,
                                                   const std::filesystem::path& expected,
                                                   const ImageTolerance& tolerance);

// The folder of a test's expected images: expected/ in its tests/data/.
inline std::filesystem::path ExpectedImages(const char* testData) {
  return std::filesystem::path(testData) / "expected";
}
