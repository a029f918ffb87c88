/*
 * Checks the pixel format that a source offers for a bitmap or a window target, and the steps from
 * there to a context. A format has to be set before CreateContext can succeed, and failures are
 * told by a null context together with the text in LastError.
 */
#include "platform/gl/OffscreenFormatSource.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(OffscreenFormatSourceTest, OffersOneBitmapFormatWithDepthStencilAndAccumulation) {
  OffscreenFormatSource source(32, 16);
  ASSERT_EQ(source.FormatCount(), 1);
  PIXELFORMATDESCRIPTOR format{};
  // Format numbers start at 1, so with one format both 0 and 2 lie just outside the range.
  EXPECT_FALSE(source.DescribeFormat(0, format));
  EXPECT_FALSE(source.DescribeFormat(2, format));
  ASSERT_TRUE(source.DescribeFormat(1, format));
  EXPECT_EQ(format.nSize, sizeof(PIXELFORMATDESCRIPTOR));
  EXPECT_EQ(format.dwFlags, PFD_DRAW_TO_BITMAP | PFD_SUPPORT_OPENGL | PFD_GENERIC_FORMAT);
  EXPECT_EQ(format.iPixelType, PFD_TYPE_RGBA);
  EXPECT_EQ(format.cColorBits, source.BitsPerPixel());
  EXPECT_EQ(format.cAlphaBits, 8);
  EXPECT_EQ(format.cDepthBits, kOffscreenDepthBits);
  EXPECT_EQ(format.cStencilBits, kOffscreenStencilBits);
  EXPECT_GT(format.cAccumBits, 0);
}

TEST(OffscreenFormatSourceTest, WindowSurfaceOffersADoubleBufferedWindowFormatOfBothKinds) {
  OffscreenFormatSource source(32, 16, GlTarget::window);
  PIXELFORMATDESCRIPTOR format{};
  ASSERT_TRUE(source.DescribeFormat(1, format));
  EXPECT_EQ(format.dwFlags, PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER | PFD_GENERIC_FORMAT);
  EXPECT_EQ(format.cColorBits, source.BitsPerPixel());
  EXPECT_EQ(format.cDepthBits, kOffscreenDepthBits);
  ASSERT_TRUE(source.SetFormat(1));
  EXPECT_NE(source.CreateContext(), nullptr) << source.LastError();
}

TEST(OffscreenFormatSourceTest, ContextNeedsAFormatAndASize) {
  OffscreenFormatSource source(32, 16);
  EXPECT_EQ(source.CreateContext(), nullptr);
  EXPECT_FALSE(source.LastError().empty());
  // A refused number must not count as a choice; the valid one below is what lets the context be
  // made.
  EXPECT_FALSE(source.SetFormat(2));
  ASSERT_TRUE(source.SetFormat(1));
  auto context = source.CreateContext();
  ASSERT_NE(context, nullptr);
  // The error of the first attempt must be gone after a success.
  EXPECT_TRUE(source.LastError().empty());
  EXPECT_EQ(context->Width(), 32);
  EXPECT_EQ(context->Height(), 16);
  // The context may have more bits than were asked for, hence at least and not equal.
  EXPECT_GE(context->PixelFormat().depthBits, kOffscreenDepthBits);
  EXPECT_GE(context->PixelFormat().stencilBits, kOffscreenStencilBits);

  OffscreenFormatSource empty(0, 16);
  // The format is accepted even with a width of zero, so the failure below can only come from the
  // size.
  ASSERT_TRUE(empty.SetFormat(1));
  EXPECT_EQ(empty.CreateContext(), nullptr);
  EXPECT_NE(empty.LastError().find("size"), std::string::npos) << empty.LastError();
}

}  // namespace
}  // namespace orv
