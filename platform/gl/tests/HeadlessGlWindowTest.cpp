/*
 * Drives a headless window through its whole life with a handler that turns each callback into a
 * line of text. The messages pile up in one log, so a single comparison at the end checks their
 * order, their arguments and that no others came. State that is not a message, such as the cursor,
 * the pending paint and the surface, is checked along the way.
 */
#include "platform/gl/HeadlessGlWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orv {
namespace {

// Writes down the messages it gets.
class RecordingHandler final : public GlWindowHandler {
 public:
  void OnCreate(GlWindow& window) override {
    log.push_back("create");
    created = &window;
  }
  void OnDestroy() override { log.push_back("destroy"); }
  void OnSize(int cx, int cy) override { log.push_back("size " + std::to_string(cx) + " " + std::to_string(cy)); }
  void OnPaint() override { log.push_back("paint"); }
  void OnLButtonDown(unsigned flags, int x, int y) override { Pointer("down", flags, x, y); }
  void OnLButtonUp(unsigned flags, int x, int y) override { Pointer("up", flags, x, y); }
  void OnMouseMove(unsigned flags, int x, int y) override { Pointer("move", flags, x, y); }

  std::vector<std::string> log;
  GlWindow* created = nullptr;

 private:
  void Pointer(const char* what, unsigned flags, int x, int y) {
    log.push_back(std::string(what) + " " + std::to_string(flags) + " " + std::to_string(x) + " " + std::to_string(y));
  }
};

TEST(HeadlessGlWindowTest, DeliversMessagesOnlyWhileItExists) {
  RecordingHandler handler;
  {
    HeadlessGlWindow window(handler, 64, 32);
    window.Paint();
    window.LButtonDown(1, 2);
    EXPECT_TRUE(handler.log.empty());

    // The second call must add nothing: the expected log holds one create and one size.
    window.Create();
    window.Create();
    EXPECT_EQ(handler.created, &window);
    window.Invalidate();
    EXPECT_TRUE(window.PaintPending());
    window.Paint();
    EXPECT_FALSE(window.PaintPending());
    window.LButtonDown(3, 4);
    // MK_LBUTTON is 1 and MK_CONTROL is 8, so the log shows the flags as 9.
    window.MouseMove(5, 6, MK_LBUTTON | MK_CONTROL);
    window.LButtonUp(5, 6);
    window.SetCursor(CursorShape::turn);
    EXPECT_EQ(window.Cursor(), CursorShape::turn);
    // The window's surface offers a window format at the window's size.
    ASSERT_NE(window.Surface(), nullptr);
    PIXELFORMATDESCRIPTOR format{};
    ASSERT_TRUE(window.Surface()->DescribeFormat(1, format));
    EXPECT_TRUE(format.dwFlags & PFD_DRAW_TO_WINDOW);
    EXPECT_EQ(window.Width(), 64);
    EXPECT_EQ(window.Height(), 32);
  }
  // The closing brace above destroyed the window, which adds the last entry; the handler is
  // declared outside that block to outlive it.
  const std::vector<std::string> expected = {"create",     "size 64 32", "paint",  "down 1 3 4",
                                             "move 9 5 6", "up 0 5 6",   "destroy"};
  EXPECT_EQ(handler.log, expected);
}

}  // namespace
}  // namespace orv
