#pragma once

#include <GL/gl.h>

#include <array>

// Turns the colour writes of the current GL context off while it lives and
// puts back the mask it found: what is drawn meanwhile changes the GL state,
// the depth and the stencil as it would, but no pixel's colour.
class CColorWritesOff {
 public:
  CColorWritesOff() {
    glGetBooleanv(GL_COLOR_WRITEMASK, m_saved.data());
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  }
  ~CColorWritesOff() { glColorMask(m_saved[0], m_saved[1], m_saved[2], m_saved[3]); }
  CColorWritesOff(const CColorWritesOff&) = delete;
  CColorWritesOff& operator=(const CColorWritesOff&) = delete;

 private:
  std::array<GLboolean, 4> m_saved{};
};
