/*
 * Takes a snapshot of the GL matrices, viewport and display settings when a frame is kept, and
 * compares it with a fresh one to tell whether that frame still stands.
 */
#include "views/control/KeptPicture.h"

#include <GL/gl.h>

#include "core/scene/render/context/RenderContext.h"

void CKeptPicture::Keep(int generation, const CRC& rc, bool active) {
  m_kept = true;
  m_generation = generation;
  m_state = StateOf(rc, active);
}

bool CKeptPicture::Shows(int generation, const CRC& rc, bool active) const {
  // The cheap tests come first, so GL is queried only for a kept picture of the right generation.
  return m_kept && generation == m_generation && StateOf(rc, active) == m_state;
}

CKeptPicture::DrawState CKeptPicture::StateOf(const CRC& rc, bool active) {
  DrawState state;
  glGetDoublev(GL_MODELVIEW_MATRIX, state.modelView.data());
  glGetDoublev(GL_PROJECTION_MATRIX, state.projection.data());
  glGetIntegerv(GL_VIEWPORT, state.viewport.data());
  state.background = {rc.backColor.r, rc.backColor.g, rc.backColor.b};
  state.switches = {rc.solid, rc.texturing, rc.transparency, rc.highlightMode};
  state.active = active;
  state.framesBegun = rc.framesBegun;
  return state;
}
