#pragma once

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "core/geometry/pictures/Color.h"
#include "core/scene/element/ElementType.h"
#include "core/scene/render/context/RenderContext.h"
#include "platform/gl/GlContext.h"
#include "testing/ExpectedImage.h"
#include "testing/PickCamera.h"

// A captured pixel; a channel counts as lit above kBright and as off below kDark.
struct TopViewPixel {
  static constexpr uint8_t kBright = 200;
  static constexpr uint8_t kDark = 50;
  static constexpr uint8_t kGreyLow = 100;
  static constexpr uint8_t kGreyHigh = 160;

  uint8_t r, g, b;

  // Channel c: 0 red, 1 green, 2 blue.
  int operator[](int c) const { return c == 0 ? r : c == 1 ? g : b; }

  // Each channel lit where the colour's is above one half, off elsewhere.
  bool Is(const CColor& c) const {
    auto near = [](uint8_t v, float f) { return f > 0.5f ? v > kBright : v < kDark; };
    return near(r, c.r) && near(g, c.g) && near(b, c.b);
  }
  bool IsBlack() const { return Is(CColor::Black); }
  bool IsWhite() const { return Is(CColor::White); }
  bool IsGrey() const {
    auto mid = [](uint8_t v) { return v > kGreyLow && v < kGreyHigh; };
    return mid(r) && mid(g) && mid(b);
  }
};

// The parallel top view of pick_test::SetUpTopCamera in an off-screen render
// context of `size` square pixels, solid, cleared to black: world (x, y) is
// window (size/2 + x / pixel, size/2 - y / pixel).
class TopViewTest : public ::testing::Test {
 protected:
  explicit TopViewTest(int size) : size(size) {}

  void SetUp() override {
    rc = CRC::CreateOffscreen(size, size);
    ASSERT_NE(rc, nullptr);
    ASSERT_EQ(rc->InitGL(kViewTop), 1);
    rc->EnableSolid(1);
    View(1.0);
  }

  // `pixel` world units a pixel; clears the picture.
  void View(double pixel) {
    m_pixel = pixel;
    pick_test::SetUpTopCamera(rc->camera, size, pixel);
    ASSERT_EQ(rc->SetViewport(size, size), 1);
    Clear();
  }

  void Clear() {
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }

  // Switches on the context's three lights as a frame does.
  void ApplyLights() {
    for (const CGlLight& light : rc->lights) light.Apply();
  }

  // Reads the colour buffer once after drawing.
  void Capture() {
    ASSERT_TRUE(rc->hglrc->Finish());
    pixels = rc->hglrc->ReadColorBuffer(orv::GlPixelLayout::rgb);
    ASSERT_EQ(pixels.size(), static_cast<size_t>(size) * static_cast<size_t>(size) * 3);
  }

  // Compares the captured picture with an expected image, shrunk `scale` times.
  testing::AssertionResult MatchesExpected(const std::filesystem::path& file, int scale) const {
    return MatchesExpectedImage(pixels, size, size, orv::GlPixelLayout::rgb, orv::GlRowOrder::bottomUp, file,
                                RenderTolerance(scale));
  }

  // The captured pixel at window x, y (y downwards).
  TopViewPixel At(int x, int y) const {
    // The buffer's rows come bottom first.
    const size_t at = (static_cast<size_t>(size - 1 - y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 3;
    return {pixels[at], pixels[at + 1], pixels[at + 2]};
  }

  // The captured pixel of world point (x, y).
  TopViewPixel AtWorld(double x, double y) const {
    return At(size / 2 + static_cast<int>(x / m_pixel), size / 2 - static_cast<int>(y / m_pixel));
  }

  const int size;
  std::unique_ptr<CRC> rc;
  std::vector<uint8_t> pixels;

 private:
  double m_pixel = 1.0;
};
