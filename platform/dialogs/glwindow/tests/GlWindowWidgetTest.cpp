#include "platform/dialogs/glwindow/GlWindowWidget.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>
#include <array>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/dialogs/glwindow/GlWidget.h"
#include "platform/dialogs/glwindow/OffscreenGlWidget.h"
#include "platform/dialogs/testing/Screenshot.h"
#include "platform/gl/GlContext.h"
#include "platform/gl/GlFormatSource.h"
#include "testing/ExpectedImage.h"

namespace orv {
namespace {

// Clears the window to its colour on every paint, through a context made
// from the window's surface as a render context makes it.
class ClearHandler final : public GlWindowHandler {
 public:
  void OnCreate(GlWindow& window) override {
    ++creates;
    m_window = &window;
    GlFormatSource* surface = window.Surface();
    ASSERT_NE(surface, nullptr);
    PIXELFORMATDESCRIPTOR format{};
    ASSERT_TRUE(surface->DescribeFormat(1, format));
    EXPECT_TRUE(format.dwFlags & PFD_DRAW_TO_WINDOW);
    EXPECT_GE(format.cDepthBits, 24);
    EXPECT_GE(format.cStencilBits, 8);
    described = format;
    ASSERT_TRUE(surface->SetFormat(1));
    context = surface->CreateContext();
    ASSERT_NE(context, nullptr);
  }
  void OnDestroy() override {
    ++destroys;
    context.reset();
    m_window = nullptr;
  }
  void OnSize(int cx, int cy) override { sizes.emplace_back(cx, cy); }
  void OnPaint() override {
    ++paints;
    DrawFrame(color);
  }
  // A frame of one colour, finished as render contexts finish theirs.
  void DrawFrame(const std::array<float, 3>& rgb) {
    if (!context || !context->MakeCurrent()) return;
    glViewport(0, 0, context->Width(), context->Height());
    glClearColor(rgb[0], rgb[1], rgb[2], 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    context->SwapBuffers();
  }
  void OnLButtonDown(unsigned flags, int x, int y) override { pointer = {1, flags, x, y}; }
  void OnLButtonUp(unsigned flags, int x, int y) override { pointer = {2, flags, x, y}; }
  void OnMouseMove(unsigned flags, int x, int y) override { pointer = {3, flags, x, y}; }
  void OnLButtonDblClk(unsigned flags, int x, int y) override { pointer = {4, flags, x, y}; }
  void OnRButtonDown(unsigned flags, int x, int y) override { pointer = {5, flags, x, y}; }
  void OnRButtonUp(unsigned flags, int x, int y) override { pointer = {6, flags, x, y}; }

  struct Pointer {
    int message = 0;  // 1 down, 2 up, 3 move, 4 double click, 5 right down, 6 right up
    unsigned flags = 0;
    int x = 0;
    int y = 0;
  };

  std::unique_ptr<GlContext> context;
  std::vector<std::pair<int, int>> sizes;
  std::array<float, 3> color{1.0f, 0.0f, 0.0f};
  // The format the window's surface offered.
  PIXELFORMATDESCRIPTOR described{};
  Pointer pointer;
  int creates = 0;
  int destroys = 0;
  int paints = 0;

 private:
  GlWindow* m_window = nullptr;
};

// Lets Qt deliver its events until the condition holds or a few seconds pass.
template <typename Condition>
bool ProcessUntil(Condition condition) {
  QElapsedTimer timer;
  timer.start();
  while (!condition() && timer.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 50);
  return condition();
}

bool IsColor(QRgb pixel, int r, int g, int b) {
  return std::abs(qRed(pixel) - r) < 8 && std::abs(qGreen(pixel) - g) < 8 && std::abs(qBlue(pixel) - b) < 8;
}

void SendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
  QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), button, buttons, Qt::ShiftModifier);
  QApplication::sendEvent(widget, &event);
}

// The window is invalidated, then a frame other than the paint's is drawn
// outside a paint before the paint comes: the paint still draws, and the
// window shows what it drew.
void ExpectOwedPaintDrawn(QWidget& top, QWidget* widget, ClearHandler& handler) {
  top.show();
  ASSERT_TRUE(ProcessUntil([&] { return handler.paints > 0; }));
  handler.color = {0.0f, 0.0f, 1.0f};
  const int paints = handler.paints;
  dynamic_cast<GlWindow*>(widget)->Invalidate();
  handler.DrawFrame({0.0f, 0.8f, 0.0f});
  ASSERT_TRUE(ProcessUntil([&] { return handler.paints > paints; }));
  EXPECT_TRUE(IsColor(top.grab().toImage().pixel(60, 40), 0, 0, 255));
}

TEST(OffscreenGlWidgetTest, AFrameOutsideAPaintLeavesThePaintTheWindowOwes) {
  ClearHandler handler;
  QWidget top;
  top.resize(120, 80);
  QWidget* widget = CreateGlWindowWidget(handler, &top);
  ASSERT_NE(dynamic_cast<OffscreenGlWidget*>(widget), nullptr);
  widget->setGeometry(0, 0, 120, 80);
  ExpectOwedPaintDrawn(top, widget, handler);
}

TEST(GlWidgetScreenshotTest, AFrameOutsideAPaintLeavesThePaintTheWindowOwes) {
  ClearHandler handler;
  QWidget top;
  top.resize(120, 80);
  QWidget* widget = CreateGlWindowWidget(handler, &top);
  ASSERT_NE(dynamic_cast<GlWidget*>(widget), nullptr);
  widget->setGeometry(0, 0, 120, 80);
  ExpectOwedPaintDrawn(top, widget, handler);
}

TEST(OffscreenGlWidgetTest, ShowsItsFramesAndMakesALargerSurfaceWhenOutgrown) {
  ASSERT_FALSE(GlWindowsAvailable());  // the offscreen platform
  ClearHandler handler;
  QWidget top;
  top.resize(400, 300);
  QWidget* widget = CreateGlWindowWidget(handler, &top);
  ASSERT_NE(dynamic_cast<OffscreenGlWidget*>(widget), nullptr);
  widget->setGeometry(10, 10, 100, 80);
  EXPECT_EQ(handler.creates, 0);  // nothing before it is shown
  top.show();
  ASSERT_TRUE(ProcessUntil([&] { return handler.paints > 0; }));
  EXPECT_EQ(handler.creates, 1);
  ASSERT_FALSE(handler.sizes.empty());
  EXPECT_EQ(handler.sizes.back(), std::make_pair(100, 80));
  const QImage frame = widget->grab().toImage();
  EXPECT_TRUE(IsColor(frame.pixel(50, 40), 255, 0, 0));

  widget->resize(200, 80);  // still inside the 256-pixel surface
  QApplication::processEvents();
  EXPECT_EQ(handler.creates, 1);
  widget->resize(300, 80);
  QApplication::processEvents();
  EXPECT_EQ(handler.destroys, 1);
  EXPECT_EQ(handler.creates, 2);
  EXPECT_EQ(handler.sizes.back(), std::make_pair(300, 80));
  handler.color = {0.0f, 0.0f, 1.0f};
  static_cast<OffscreenGlWidget*>(widget)->Invalidate();
  const QImage larger = widget->grab().toImage();
  EXPECT_TRUE(IsColor(larger.pixel(290, 70), 0, 0, 255));

  SendMouse(widget, QEvent::MouseButtonPress, {12, 34}, Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(handler.pointer.message, 1);
  EXPECT_EQ(handler.pointer.flags, MK_LBUTTON | MK_SHIFT);
  EXPECT_EQ(handler.pointer.x, 12);
  EXPECT_EQ(handler.pointer.y, 34);
  SendMouse(widget, QEvent::MouseMove, {15, 30}, Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(handler.pointer.message, 3);
  EXPECT_EQ(handler.pointer.flags, MK_LBUTTON | MK_SHIFT);
  SendMouse(widget, QEvent::MouseButtonRelease, {15, 30}, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(handler.pointer.message, 2);
  EXPECT_EQ(handler.pointer.flags, MK_SHIFT);
  SendMouse(widget, QEvent::MouseButtonDblClick, {15, 30}, Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(handler.pointer.message, 4);
  SendMouse(widget, QEvent::MouseButtonPress, {16, 31}, Qt::RightButton, Qt::RightButton);
  EXPECT_EQ(handler.pointer.message, 5);
  EXPECT_EQ(handler.pointer.flags, MK_RBUTTON | MK_SHIFT);
  SendMouse(widget, QEvent::MouseButtonRelease, {16, 31}, Qt::RightButton, Qt::NoButton);
  EXPECT_EQ(handler.pointer.message, 6);
  EXPECT_EQ(handler.pointer.x, 16);

  delete widget;
  EXPECT_EQ(handler.destroys, 2);
}

// In a real window (xvfb): the Qt OpenGL widget shows frames drawn inside
// and outside a paint, while off-screen contexts stay usable in between.
TEST(GlWidgetScreenshotTest, FramesReachTheWindowBesideOffscreenContexts) {
  ASSERT_TRUE(GlWindowsAvailable());
  ClearHandler handler;
  QWidget top;
  top.resize(240, 160);
  QWidget* widget = CreateGlWindowWidget(handler, &top);
  ASSERT_NE(dynamic_cast<GlWidget*>(widget), nullptr);
  widget->setGeometry(20, 20, 200, 120);
  top.show();
  ASSERT_TRUE(ProcessUntil([&] { return handler.paints > 0; }));
  EXPECT_EQ(handler.creates, 1);
  EXPECT_EQ(handler.sizes.back(), std::make_pair(200, 120));
  // A window format as render contexts ask for one: no alpha channel (their
  // clears leave alpha 0).
  EXPECT_EQ(handler.described.cAlphaBits, 0);
  EXPECT_EQ(handler.described.cColorBits, 24);

  // An off-screen context made current after Qt composed its window.
  std::unique_ptr<GlContext> offscreen = CreateOffscreenContext(8, 8);
  ASSERT_TRUE(offscreen->MakeCurrent());
  glClearColor(0.0f, 1.0f, 1.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  const std::vector<uint8_t> pixels = offscreen->ReadColorBuffer(GlPixelLayout::rgb);
  ASSERT_EQ(pixels.size(), 8u * 8u * 3u);
  EXPECT_EQ(pixels[0], 0);
  EXPECT_EQ(pixels[1], 255);

  // A frame drawn outside a paint, as the tools draw.
  handler.color = {0.0f, 0.8f, 0.0f};
  const int paints = handler.paints;
  handler.OnPaint();
  EXPECT_FALSE(offscreen->IsCurrent());
  ASSERT_TRUE(ProcessUntil([&] { return IsColor(top.grab().toImage().pixel(120, 80), 0, 204, 0); }));
  EXPECT_EQ(handler.paints, paints + 1);  // composing it drew nothing again

  // What the screen shows of the window.
  const std::filesystem::path file = std::filesystem::path(ORV_SCREENSHOT_DIR) / "gl_widget.png";
  ASSERT_TRUE(SaveScreenshot(top, file));
  const QImage shot(QString::fromStdString(file.string()));
  EXPECT_TRUE(IsColor(shot.pixel(120, 80), 0, 204, 0));
  EXPECT_TRUE(MatchesExpectedImage(shot, ExpectedImages(ORV_TEST_DATA) / "gl_widget.png", kWindowTolerance));

  delete widget;
  EXPECT_EQ(handler.destroys, 1);
}

}  // namespace
}  // namespace orv
