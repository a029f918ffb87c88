/*
 * Draws one frame of the document: the base plane, then the model in an opaque and, where needed,
 * a transparent pass, and last the selection, the preselection and the tool's feedback. A region
 * narrows the walls, columns and rooms once, before the passes, so both passes draw the same
 * elements.
 */
#include <GL/gl.h>

#include <vector>

#include "core/scene/parts/Parts.h"
#include "core/scene/render/RenderContext.h"
#include "model/columns/Column.h"
#include "model/doc/DrawRegion.h"
#include "model/doc/ModelDoc.h"
#include "model/rooms/Room.h"
#include "model/walls/Wall.h"

namespace {

// Depth test, filled faces and lighting: the model itself.
constexpr int kDrawModel = kDrawDepthTest | kDrawFilled | kDrawLighting;

// The elements of the list drawn in the region: every one without a region.
template <typename Element>
std::vector<Element*> DrawnIn(const std::vector<Element*>& elements, const CDrawRegion* region, const CCamera& camera) {
  // Without a region the list is passed on whole, including elements that are no longer alive.
  if (region == nullptr) return elements;
  std::vector<Element*> drawn;
  for (Element* element : elements) {
    if (element->IsAlive() && region->Touches(DrawnBox(*element), camera)) drawn.push_back(element);
  }
  return drawn;
}

}  // namespace

void CModelDoc::Draw(CRC* rc, const CDrawRegion* region) {
  glMatrixMode(GL_MODELVIEW);
  m_basPln.Draw(rc, 0);
  rc->SetDrawMode(kDrawModel);
  // Decided once, so that the textures created here are deleted at the end under the same
  // condition.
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
  const std::vector<CWall*> walls = DrawnIn(m_walls, region, rc->camera);
  const std::vector<CColumn*> columns = DrawnIn(m_columns, region, rc->camera);
  const std::vector<CRoom*> rooms = DrawnIn(m_rooms, region, rc->camera);
  const auto drawElements = [&] {
    for (CWall* wall : walls) wall->Draw(rc);
    for (CColumn* column : columns) column->Draw(rc);
    if (!m_shortcuts) {
      for (CRoom* room : rooms) room->Draw(rc);
      return;
    }
    // With the shortcuts on, one part is drawn for all rooms before the next part begins, instead
    // of one complete room after another.
    for (CRoom::Part part : CRoom::kParts) {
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
  // The elements are drawn a second time only if the render context accepts the transparent pass.
  if (rc->SetBlendMode(kPassTransparent)) drawElements();
  rc->SetBlendMode(kPassNone);
  // Ended before the selection is drawn, so the facing state covers only the model's passes.
  m_facing.End();
  if (textured) {
    m_textures.DeleteGL(rc);
    for (int i = 0; i < m_parts.GetSize(); ++i) {
      if (CParts* part = m_parts.GetAt(i)) part->DeleteTextures(rc);
    }
    glDisable(GL_TEXTURE_2D);
  }
  m_state.DrawSelection(rc);
  m_state.DrawPreselection(rc);
  m_state.DrawToolFeedback(rc);
}
