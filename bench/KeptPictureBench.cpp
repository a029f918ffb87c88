#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/SoftwareGl.h"
#include "platform/gl/GlContext.h"

// What a view would spend per frame to start from a picture kept of what did
// not change, instead of drawing the model again: the colour and depth of a
// framebuffer object copied back onto the view's surface, against the clear
// that starts every frame now. The size is one cell of the four-view layout
// in a 1600 x 1000 main window; llvmpipe renders on the calling thread.
namespace {

constexpr int kWidth = 790;
constexpr int kHeight = 470;

struct Surface {
  std::unique_ptr<orv::GlContext> context;
  GLuint framebuffer = 0;
  GLuint color = 0;
  GLuint depth = 0;
};

// The view's surface and a kept picture of its size, cleared to a colour.
Surface& Made() {
  static Surface* made = [] {
    bench_gl::UseOneThreadAndKeepBuffers();
    auto* surface = new Surface;
    surface->context = orv::CreateOffscreenContext(kWidth, kHeight);
    surface->context->MakeCurrent();
    glGenRenderbuffers(1, &surface->color);
    glBindRenderbuffer(GL_RENDERBUFFER, surface->color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kWidth, kHeight);
    glGenRenderbuffers(1, &surface->depth);
    glBindRenderbuffer(GL_RENDERBUFFER, surface->depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, kWidth, kHeight);
    glGenFramebuffers(1, &surface->framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, surface->framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, surface->color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, surface->depth);
    glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glFinish();
    return surface;
  }();
  return *made;
}

void BM_ClearFrame(benchmark::State& state) {
  Made();
  for (auto _ : state) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glFinish();
  }
}

// Buffers of the kept picture copied back over the whole surface or over a
// square of it (a few rooms around a dragged wall end): colour alone, with
// depth (what drawing the changed elements over it needs), and with stencil
// too.
constexpr GLbitfield kCopied[] = {GL_COLOR_BUFFER_BIT, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT,
                                  GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT};

void BM_RestoreKeptPicture(benchmark::State& state) {
  const Surface& surface = Made();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, surface.framebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  const GLbitfield kBuffers = kCopied[state.range(0)];
  const auto side = static_cast<int>(state.range(1));
  const int width = side == 0 ? kWidth : side;
  const int height = side == 0 ? kHeight : side;
  glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, kBuffers, GL_NEAREST);
  if (glGetError() != GL_NO_ERROR) {
    state.SkipWithError("the surface's depth format differs from the kept picture's");
    return;
  }
  for (auto _ : state) {
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, kBuffers, GL_NEAREST);
    glFinish();
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

BENCHMARK(BM_ClearFrame)->Unit(benchmark::kMillisecond);
// A square of 0 is the whole surface.
constexpr int kDraggedSquare = 120;
BENCHMARK(BM_RestoreKeptPicture)
    ->ArgNames({"buffers", "square"})
    ->ArgsProduct({{0, 1, 2}, {0, kDraggedSquare}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
