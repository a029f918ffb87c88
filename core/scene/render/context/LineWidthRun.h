#pragma once

#include <GL/gl.h>

#include "core/scene/render/context/RenderContext.h"

// While it lives, GL holds the width between the elements of a run that all
// draw their lines at it (the outlines of a view's panels), instead of each
// element setting it and putting the plain width back: every change of the
// width makes the driver draw what it has gathered. An element of the run
// that draws at another width puts back the context's runLineWidth; the run
// puts back the width it found.
class CLineWidthRun {
 public:
  CLineWidthRun(CRC& rc, float width) : m_rc(rc), m_found(rc.runLineWidth) {
    if (width != m_found) glLineWidth(width);
    rc.runLineWidth = width;
  }
  ~CLineWidthRun() {
    if (m_rc.runLineWidth != m_found) glLineWidth(m_found);
    m_rc.runLineWidth = m_found;
  }
  CLineWidthRun(const CLineWidthRun&) = delete;
  CLineWidthRun& operator=(const CLineWidthRun&) = delete;

 private:
  CRC& m_rc;
  float m_found;
};
