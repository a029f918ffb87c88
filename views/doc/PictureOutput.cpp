/*
 * Renders a view into pictures whose size does not depend on the window, by splitting them into
 * tiles that each show a slice of the view plane. RenderToFile and RenderThumbnail draw into an
 * off-screen context, which they must destroy on every path once it exists; the icons are drawn in
 * the context passed in. All of them go through RenderTiles, which has RenderTile draw each tile,
 * once or once per anti-aliasing sample, and copies it into the picture before the next one.
 * Projection, viewport and the view's own frame are put back afterwards, which RenderIcon leaves
 * to its caller.
 */
#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "core/geometry/pictures/JpegImage.h"
#include "core/scene/render/context/RenderContext.h"
#include "core/scene/surface/Bmp.h"
#include "platform/gl/Accumulation.h"
#include "platform/os/MessagePump.h"
#include "views/doc/DocView.h"
#include "views/doc/ViewDoc.h"
#include "views/module/Messages.h"
#include "views/module/OrvViewApp.h"

namespace {

constexpr unsigned kMsgWarning = 6;

// A tile is drawn with a one-pixel margin all round, at this row of the
// target, and copied without the margin.
constexpr int kTileRow = 10;
constexpr int kTileMarginX = 2;
// The 10 rows below the tile and a margin row on each side. A full tile thus ends at the top of
// the window: 10 + (cy - 12) + 2 = cy.
constexpr int kTileMarginY = 12;
constexpr int kSourceX = 1;
constexpr int kSourceY = kTileRow + 1;

// Icons: a picture three times as large, reduced by averaging.
constexpr int kIconSize = 32;
constexpr int kIconFactor = 3;

// The settings of picture output.
struct PictureSettings {
  int width = 0;
  int height = 0;
  int samples = 1;  // per axis; 1 without anti-aliasing
};

PictureSettings ConfiguredPicture() {
  const COrvState& state = theApp.m_state;
  PictureSettings settings;
  settings.width = state.m_imageWidth;
  settings.height = state.m_imageHeight;
  // At least 1, because RenderToFile divides by the square of it. RenderTile applies the same
  // floor, so the progress steps match the samples drawn.
  settings.samples = state.m_antiAlias ? std::max(state.m_antiAliasSamples, 1) : 1;
  return settings;
}

// The tiles of a picture of w x h pixels drawn through a view window of
// cx x cy pixels.
struct Tiling {
  int tileWidth = 0;
  int tileHeight = 0;
  int columns = 0;
  int rows = 0;
};

bool MakeTiling(int w, int h, int cx, int cy, Tiling& tiling) {
  tiling.tileWidth = cx - kTileMarginX;
  tiling.tileHeight = cy - kTileMarginY;
  // Also keeps the divisions below from dividing by zero: a window 12 pixels high leaves no tile
  // height.
  if (tiling.tileWidth < 1 || tiling.tileHeight < 1 || w < 1 || h < 1) return false;
  // Rounded up so that a partial tile covers the rest: w = 1000 with cx = 402 gives tiles of 400
  // and (1000 + 399) / 400 = 3 columns, the last 200 wide.
  tiling.columns = (w + tiling.tileWidth - 1) / tiling.tileWidth;
  tiling.rows = (h + tiling.tileHeight - 1) / tiling.tileHeight;
  return true;
}

// Averages each f x f block of a 24-bit picture into one pixel of a w x h
// picture; with reversed, each triple's bytes come out in reverse order.
std::unique_ptr<CBMP> Reduce(const CBMP& large, int w, int h, int f, bool reversed) {
  auto small = std::make_unique<CBMP>();
  if (!small->Create(w, h)) return nullptr;
  const int area = f * f;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      int sum[3] = {0, 0, 0};
      for (int j = 0; j < f; ++j) {
        // Rows are found by the stride, which need not equal three times the width.
        const uint8_t* row = large.m_pBits.data() + static_cast<std::size_t>(y * f + j) * large.m_stride;
        for (int i = 0; i < f; ++i) {
          const uint8_t* pixel = row + static_cast<std::size_t>(x * f + i) * 3;
          for (int c = 0; c < 3; ++c) sum[c] += pixel[c];
        }
      }
      uint8_t* out = small->m_pBits.data() + static_cast<std::size_t>(y) * small->m_stride +
                     static_cast<std::size_t>(x) * 3;
      // The division rounds down, and the mean fits a byte: for f = 3 the largest sum is 9 * 255 =
      // 2295, which gives 255.
      for (int c = 0; c < 3; ++c) out[reversed ? 2 - c : c] = static_cast<uint8_t>(sum[c] / area);
    }
  }
  return small;
}

}  // namespace

CRC* CViewDoc::CreateOffscreen(CRC* viewRC) {
  // The document holds one target at a time; a pointer to an earlier one is dangling after this.
  DestroyOffscreen();
  std::unique_ptr<CRC> target = CRC::CreateOffscreen(viewRC->camera.m_width, viewRC->camera.m_height);
  if (!target) return nullptr;
  target->CopySettings(*viewRC);
  // Stays 0 when the context cannot be made current, which leaves the stencil off.
  GLint stencilBits = 0;
  if (target->MakeCurrent(1)) glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
  target->EnableStencil(stencilBits > 0);
  m_offscreen = std::move(target);
  return m_offscreen.get();
}

void CViewDoc::DestroyOffscreen() {
  if (!m_offscreen) return;
  // GL deletes textures of the current context, so the target's own must be current first.
  if (m_offscreen->sharedTexture != 0 && m_offscreen->MakeCurrent(1)) {
    glDeleteTextures(1, &m_offscreen->sharedTexture);
    m_offscreen->sharedTexture = 0;
  }
  m_offscreen->MakeCurrent(0);
  m_offscreen.reset();
}

int CViewDoc::RenderTile(CRC* rc, int width, int height, const CFrustum& frustum, float step) {
  if (!rc->MakeCurrent(1)) return 0;
  // The size includes the margin. The starting row must agree with kSourceY, from which the tile
  // is copied.
  glViewport(0, kTileRow, width, height);
  const COrvState& state = theApp.m_state;
  if (!state.m_antiAlias) {
    DrawForImage(rc, frustum);
    if (step > 0.0f) PumpProgress(0, step);
    // PumpProgress dispatches messages, and a handler may make another context current; the caller
    // copies the pixels right after this.
    rc->MakeCurrent(1);
    return 1;
  }
  // Sub-pixel jitter of the frustum: sample k of n lies k/n - (n + 1)/(2n)
  // pixels off the centre along each axis.
  const int n = std::max(state.m_antiAliasSamples, 1);
  orv::Accumulation* accumulation = rc->GetAccumulation();
  if (accumulation == nullptr) return 0;
  accumulation->Clear();
  const double ox = (n + 1) * frustum.dx / (2.0 * n);
  const double oy = (n + 1) * frustum.dy / (2.0 * n);
  CFrustum sample = frustum;
  sample.bottom = frustum.bottom - oy;
  sample.top = frustum.top - oy;
  // The weights add up to 1, so the accumulated sum is already the average: with n = 4, 16 samples
  // count 1/16 each.
  const float weight = 1.0f / static_cast<float>(n * n);
  for (int row = 0; row < n; ++row) {
    // Both edges of an axis move by the same amount, so each sample keeps the tile's size. The
    // columns start again here for every row of samples.
    sample.left = frustum.left - ox;
    sample.right = frustum.right - ox;
    for (int column = 0; column < n; ++column) {
      // Needed for each sample, as the progress call of the previous one may have changed the
      // current context.
      rc->MakeCurrent(1);
      DrawForImage(rc, sample);
      accumulation->Accumulate(weight);
      sample.left += frustum.dx / n;
      sample.right += frustum.dx / n;
      if (step > 0.0f) PumpProgress(0, step);
    }
    sample.bottom += frustum.dy / n;
    sample.top += frustum.dy / n;
  }
  rc->MakeCurrent(1);
  accumulation->Return(1.0f);
  glFlush();
  return 1;
}

namespace {

// Draws every tile of a w x h picture into `target` and copies it into the
// picture. hx, hy are the half extents of the view plane the picture shows.
void RenderTiles(CViewDoc& doc, CDocView& view, CRC* target, CBMP& picture, const Tiling& tiling, double hx, double hy,
                 float step) {
  const int w = picture.m_width;
  const int h = picture.m_height;
  // The size of one picture pixel on the view plane. It is the same for all tiles, so neighbouring
  // tiles meet without a seam.
  const double dx = 2.0 * hx / w;
  const double dy = 2.0 * hy / h;
  for (int j = 0; j < tiling.rows; ++j) {
    const int y0 = j * tiling.tileHeight;
    // The last row of tiles is cut at the picture's edge: h = 1000 with tiles of 588 leaves 412
    // rows for the second.
    const int rows = std::min(y0 + tiling.tileHeight, h) - y0;
    for (int i = 0; i < tiling.columns; ++i) {
      const int x0 = i * tiling.tileWidth;
      const int columns = std::min(x0 + tiling.tileWidth, w) - x0;
      CFrustum frustum;
      // Starts one pixel early for the margin. With w = 800, hx = 4 and 398 columns, dx is 0.01
      // and the first tile spans -4.01 to -0.01, of which -4.00 to -0.02 is copied.
      frustum.left = (x0 - 1) * dx - hx;
      frustum.right = frustum.left + (columns + 2) * dx;
      frustum.bottom = (y0 - 1) * dy - hy;
      frustum.top = frustum.bottom + (rows + 2) * dy;
      frustum.dx = dx;
      frustum.dy = dy;
      doc.RenderTile(target, columns + 2, rows + 2, frustum, step);
      // Must come before the next tile, which is drawn over the same pixels.
      view.CopyToPicture(picture, x0, y0, columns, rows, kSourceX, kSourceY);
    }
  }
}

// Back to the view's own picture after rendering into another target.
void RestoreView(CRC* target, CRC* viewRC) {
  target->SetProjection();
  target->LookAt();
  // The viewport belongs to the current context, so it is set only when the view's context could
  // be made current.
  if (viewRC->MakeCurrent(1)) glViewport(0, 0, viewRC->camera.m_width, viewRC->camera.m_height);
}

}  // namespace

int CViewDoc::RenderToFile(const std::string& path, CDocView* view, CRC* viewRC) {
  if (viewRC == nullptr || view == nullptr) return 0;
  const PictureSettings settings = ConfiguredPicture();
  Tiling tiling;
  if (!MakeTiling(settings.width, settings.height, view->Width(), view->Height(), tiling)) return 0;
  // Held until the return, so that handlers run by PumpProgress find IsBusy true.
  const orv::BusyGuard busy(m_busy);
  CRC* target = CreateOffscreen(viewRC);
  if (target == nullptr) return 0;
  CBMP picture;
  if (!picture.Create(settings.width, settings.height)) {
    ShowMsgID(kMsgWarning, IDS_MEMORY_SHORT);
    DestroyOffscreen();
    return 0;
  }
  const double hy = target->camera.m_halfHeight;
  // The picture keeps the height of what the view shows, and its width follows the picture's own
  // proportions: hy = 3 at 800 x 600 gives hx = 4.
  const double hx = hy * settings.width / settings.height;
  // One step per sample of each tile, adding up to 1: 2 samples per axis and 3 x 2 tiles make 24
  // steps of 1/24.
  const float step = 1.0f / static_cast<float>(settings.samples * settings.samples * tiling.columns * tiling.rows);
  PumpProgress(1, 0.0f);
  RenderTiles(*this, *view, target, picture, tiling, hx, hy, step);
  SetJpegQuality(theApp.m_state.m_jpegQuality);
  const int saved = picture.SaveFile(path);
  if (!saved) ShowMsgID(kMsgWarning, IDS_DISK_FULL);
  // A step of 0 ends the progress display, whether or not the file was saved.
  PumpProgress(0, 0.0f);
  RestoreView(target, viewRC);
  DestroyOffscreen();
  DrawView(viewRC, 0);
  return saved;
}

std::unique_ptr<CBMP> CViewDoc::RenderThumbnail(CDocView* view, int w, int h, int f) {
  if (view == nullptr || view->GetRC() == nullptr || f < 1) return nullptr;
  Tiling tiling;
  if (!MakeTiling(w * f, h * f, view->Width(), view->Height(), tiling)) return nullptr;
  const orv::BusyGuard busy(m_busy);
  CRC* viewRC = view->GetRC();
  CRC* target = CreateOffscreen(viewRC);
  if (target == nullptr) return nullptr;
  CBMP large;
  if (!large.Create(w * f, h * f)) {
    DestroyOffscreen();
    return nullptr;
  }
  const double hy = target->camera.m_halfHeight;
  // With a step of 0 RenderTile never calls PumpProgress, so no messages are dispatched between
  // the tiles.
  RenderTiles(*this, *view, target, large, tiling, hy * w / h, hy, 0.0f);
  RestoreView(target, viewRC);
  DestroyOffscreen();
  DrawView(viewRC, 0);
  return Reduce(large, w, h, f, false);
}

std::unique_ptr<CBMP> CViewDoc::RenderIcon(CDocView* view, CRC* rc) {
  if (view == nullptr || rc == nullptr) return nullptr;
  constexpr int kLarge = kIconSize * kIconFactor;
  Tiling tiling;
  if (!MakeTiling(kLarge, kLarge, view->Width(), view->Height(), tiling)) return nullptr;
  CBMP large;
  if (!large.Create(kLarge, kLarge)) return nullptr;
  const double hy = rc->camera.m_halfHeight;
  // Equal half extents make the icon square: a view wider than high loses its left and right
  // sides. The context is left with the last tile's projection and viewport.
  RenderTiles(*this, *view, rc, large, tiling, hy, hy, 0.0f);
  return Reduce(large, kIconSize, kIconSize, kIconFactor, true);
}

std::vector<std::unique_ptr<CBMP>> CViewDoc::RenderCameraIcons(CDocView* view, CRC* rc,
                                                               const std::vector<CCamera*>& cameras) {
  std::vector<std::unique_ptr<CBMP>> icons;
  if (view == nullptr || rc == nullptr) return icons;
  // A copy, because the context's camera is overwritten for each icon.
  const CCamera saved = rc->camera;
  const int savedSamples = theApp.m_state.m_antiAliasSamples;
  // This is the application's shared setting, so any return added before it is restored would
  // leave it at 1. The icons are smoothed by the reduction from three times the size.
  theApp.m_state.m_antiAliasSamples = 1;
  for (CCamera* camera : cameras) {
    int width = rc->camera.m_width;
    int height = rc->camera.m_height;
    // Changes the caller's cameras: each takes the size of the context it will be drawn in.
    camera->SetSize(&width, &height);
  }
  // The icons fill half of the progress: three cameras and the current view make 4 steps of 0.125.
  const float step = 0.5f / static_cast<float>(cameras.size() + 1);
  PumpProgress(1, 0.0f);
  PumpProgress(0, step);
  rc->SetProjection();
  rc->LookAt();
  // An icon that fails is left out without a gap, so the list can be shorter than the cameras plus
  // one.
  if (std::unique_ptr<CBMP> icon = RenderIcon(view, rc)) icons.push_back(std::move(icon));
  for (CCamera* camera : cameras) {
    PumpProgress(0, step);
    // Also a viewpoint that shows the view: the viewer file gives every viewpoint its own icon entry.
    rc->camera.Copy(*camera);
    rc->SetProjection();
    // The tiles load only their own projection; the viewpoint comes from here.
    rc->LookAt();
    if (std::unique_ptr<CBMP> icon = RenderIcon(view, rc)) icons.push_back(std::move(icon));
  }
  theApp.m_state.m_antiAliasSamples = savedSamples;
  rc->camera.Copy(saved);
  rc->SetProjection();
  rc->LookAt();
  // The tiles left their own viewport behind, and the view's frame is drawn next.
  if (rc->MakeCurrent(1)) glViewport(0, 0, rc->camera.m_width, rc->camera.m_height);
  DrawView(rc, 0);
  return icons;
}
