#pragma once

#include <functional>
#include <utility>

#include "player/core/doc/ViewRenderer.h"

namespace kvv {

// The view's renderer of a canvas. A canvas draws no XOR into a front
// buffer, so a zoom window's rectangle would stay in the picture: given a
// shower, the renderer hands the rectangle to show (none once released) to
// the page, which draws it over the canvas instead.
class PageViewRenderer : public CViewRenderer {
 public:
  using RectShower = std::function<void(const CPixelRect* shown)>;

  using CViewRenderer::CViewRenderer;

  void ShowRectsWith(RectShower shower) { m_show = std::move(shower); }

  void DragRect(const CPixelRect* from, const CPixelRect* to) override {
    if (m_show) {
      m_show(to);
    } else {
      CViewRenderer::DragRect(from, to);
    }
  }

 private:
  RectShower m_show;
};

}  // namespace kvv
