#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/scene/parts/Parts.h"
#include "core/scene/render/context/ColorWrites.h"
#include "core/scene/render/context/LineWidthRun.h"
#include "core/scene/render/context/RenderContext.h"
#include "model/document/doc/DrawLayer.h"
#include "model/document/doc/DrawRegion.h"
#include "model/document/doc/ModelDoc.h"
#include "model/document/doc/WindowBoxes.h"
#include "model/elements/faces/panels/PanelBase.h"
#include "model/elements/reference/planes/AxsMsr.h"
#include "model/elements/structure/columns/Column.h"
#include "model/elements/structure/rooms/Room.h"
#include "model/elements/structure/walls/Wall.h"

namespace {

// Depth test, filled faces and lighting: the model itself.
constexpr int kDrawModel = kDrawDepthTest | kDrawFilled | kDrawLighting;
constexpr GLuint kAllStencilBits = 0xFF;

// The plane leaves the line out of its picture while this lives.
class LineLeftOut {
 public:
  LineLeftOut(CBasPln& plane, const CAxs* line) : m_plane(plane) { m_plane.m_lineLeftOut = line; }
  ~LineLeftOut() { m_plane.m_lineLeftOut = nullptr; }
  LineLeftOut(const LineLeftOut&) = delete;
  LineLeftOut& operator=(const LineLeftOut&) = delete;

 private:
  CBasPln& m_plane;
};

// Whether the box's window box touches the region, taken through the
// window boxes the view kept.
bool Touches(const CDrawRegion& region, CWindowBoxes::View& windows, const CBox3D& box) {
  return box.IsValid() && region.Touches(windows.Of(box));
}

// The plane draws only the grid lines that reach the region while this
// lives; every line without a region.
class GridInRegion {
 public:
  GridInRegion(CBasPln& plane, const CDrawRegion* region, CWindowBoxes::View* windows) : m_plane(plane) {
    if (region != nullptr) {
      m_plane.m_gridShownIn = [region, windows](const CBox3D& box) { return Touches(*region, *windows, box); };
    }
  }
  ~GridInRegion() { m_plane.m_gridShownIn = nullptr; }
  GridInRegion(const GridInRegion&) = delete;
  GridInRegion& operator=(const GridInRegion&) = delete;

 private:
  CBasPln& m_plane;
};

// The elements of the list drawn in the region: every one without a region.
// An element's box is the one the last take of the changes found, which the
// region was made from; its own for one the take did not hold (the outer
// room, whose faces it takes one by one).
template <typename Element>
std::vector<Element*> DrawnIn(const std::vector<Element*>& elements, const CDrawRegion* region,
                              CWindowBoxes::View* windows, const CDrawChanges& taken) {
  if (region == nullptr) return elements;
  std::vector<Element*> drawn;
  for (Element* element : elements) {
    if (!element->IsAlive()) continue;
    const CBox3D* box = taken.TakenBox(element);
    if (Touches(*region, *windows, box != nullptr ? *box : DrawnBox(*element))) drawn.push_back(element);
  }
  return drawn;
}

}  // namespace

void CModelDoc::Draw(CRC* rc, const CDrawRegion* region) {
  glMatrixMode(GL_MODELVIEW);
  {
    const GridInRegion grid(m_basPln, region, region != nullptr ? &m_windowBoxes.For(rc->camera) : nullptr);
    m_basPln.Draw(rc, 0);
  }
  DrawElements(rc, region);
  m_basPln.DrawMeasureOver(rc);
  DrawOver(rc);
}

void CModelDoc::DrawLayerOf(CRC* rc, DrawLayer layer, const CAxs* line) {
  const auto owned = std::find_if(m_basPln.m_lines.begin(), m_basPln.m_lines.end(),
                                  [line](const std::unique_ptr<CAxs>& entry) { return entry.get() == line; });
  if (line == nullptr || owned == m_basPln.m_lines.end()) return;
  glMatrixMode(GL_MODELVIEW);
  switch (layer) {
    case DrawLayer::kBeneath: {
      const LineLeftOut leftOut(m_basPln, line);
      m_basPln.Draw(rc, 0);
      DrawElements(rc, nullptr);
      m_basPln.DrawMeasureOver(rc);
      break;
    }
    case DrawLayer::kBeneathOnWhite: {
      std::array<GLfloat, 4> clear{};
      glGetFloatv(GL_COLOR_CLEAR_VALUE, clear.data());
      // The colour the plane's lines are drawn in.
      glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT);
      glClearColor(clear[0], clear[1], clear[2], clear[3]);
      {
        const CColorWritesOff writesOff;
        m_basPln.Draw(rc, 0);
      }
      // The measuring line over the model is left out: the line mask keeps
      // its pixels from this layer.
      DrawElements(rc, nullptr);
      break;
    }
    case DrawLayer::kLineMask:
      DrawLineMask(rc, **owned);
      break;
    case DrawLayer::kOver:
      DrawOver(rc);
      break;
  }
}

void CModelDoc::DrawLineMask(CRC* rc, CAxs& line) {
  const CColorWritesOff writesOff;
  // The plane draws its lines with the highlight bits cleared.
  const uint8_t highlight = rc->highlightMode;
  rc->highlightMode = static_cast<uint8_t>(highlight & ~kHighlightAny);
  glEnable(GL_STENCIL_TEST);
  glStencilMask(kAllStencilBits);
  glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
  glStencilFunc(GL_ALWAYS, 1, kAllStencilBits);
  m_basPln.m_matrix.PushGL();
  line.Draw(rc);
  // The measuring line is drawn over the model, in colours of its own.
  if (CAxsMsr* measuring = m_basPln.m_pMsrAxis; measuring != nullptr && measuring != &line) {
    glStencilFunc(GL_ALWAYS, 0, kAllStencilBits);
    measuring->Draw(rc);
  }
  CMatrix3D::PopGL();
  glDisable(GL_STENCIL_TEST);
  rc->highlightMode = highlight;
}

void CModelDoc::DrawElements(CRC* rc, const CDrawRegion* region) {
  rc->SetDrawMode(kDrawModel);
  const bool textured = rc->texturing != 0 && rc->solid != 0;
  if (textured) {
    m_textures.CreateGL(rc);
    for (int i = 0; i < m_parts.GetSize(); ++i) {
      if (CParts* part = m_parts.GetAt(i)) part->CreateTextures(rc);
    }
    glEnable(GL_TEXTURE_2D);
  } else {
    glDisable(GL_TEXTURE_2D);
  }
  CWindowBoxes::View* windows = region != nullptr ? &m_windowBoxes.For(rc->camera) : nullptr;
  const std::vector<CWall*> walls = DrawnIn(m_walls, region, windows, m_drawChanges);
  const std::vector<CColumn*> columns = DrawnIn(m_columns, region, windows, m_drawChanges);
  const std::vector<CRoom*> rooms = DrawnIn(m_rooms, region, windows, m_drawChanges);
  const auto drawElements = [&] {
    for (CWall* wall : walls) wall->Draw(rc);
    for (CColumn* column : columns) column->Draw(rc);
    if (!m_shortcuts) {
      for (CRoom* room : rooms) room->Draw(rc);
      return;
    }
    // Faces, ceilings and floors are panels: drawn as outlines, all of a
    // kind draw at one width held from room to room.
    const bool outlines = (rc->drawMode & kDrawFilled) == 0 && (rc->highlightMode & kHighlightAny) == 0;
    for (CRoom::Part part : CRoom::kParts) {
      std::optional<CLineWidthRun> run;
      if (outlines && CRoom::IsPanelPart(part)) run.emplace(*rc, CPanelBase::kOutlineLineWidth);
      for (CRoom* room : rooms) room->DrawPart(rc, part);
    }
  };
  if (m_shortcuts) {
    m_facing.Begin(*rc);
  } else {
    m_facing.End();
  }
  rc->SetBlendMode(kPassOpaque);
  drawElements();
  if (rc->SetBlendMode(kPassTransparent)) drawElements();
  rc->SetBlendMode(kPassNone);
  m_facing.End();
  if (textured) {
    m_textures.DeleteGL(rc);
    for (int i = 0; i < m_parts.GetSize(); ++i) {
      if (CParts* part = m_parts.GetAt(i)) part->DeleteTextures(rc);
    }
    glDisable(GL_TEXTURE_2D);
  }
}

void CModelDoc::DrawOver(CRC* rc) {
  // A placement drawn highlighted is the context's current element for the
  // rest of the frame's highlights only: it may be gone by the next frame.
  rc->currentElement = nullptr;
  m_state.DrawSelection(rc);
  m_state.DrawPreselection(rc);
  rc->currentElement = nullptr;
  m_state.DrawToolFeedback(rc);
}
