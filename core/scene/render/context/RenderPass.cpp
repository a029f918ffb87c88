// The passes of the lighting engine's mirror drawing.
#include "core/scene/render/context/RenderContext.h"

#include <GL/gl.h>

namespace {

// Pass 4 has no enumerator of its own; the default case of SetPass lets it through by range.
enum MirrorPass { kPassPlain = 0, kPassMark = 1, kPassReflect = 2, kPassSurface = 3, kPassLast = 5 };

}  // namespace

int CRC::SetPass(int p) {
  if (solid == 0 || group == 0) {
    pass = kPassPlain;
    return 0;
  }
  switch (p) {
    case kPassPlain:
      if (texturing != 0) glEnable(GL_TEXTURE_2D);
      glDisable(GL_STENCIL_TEST);
      glDisable(GL_CLIP_PLANE0);
      glCullFace(GL_BACK);
      pass = p;
      return 0;
    case kPassMark:
      if (texturing != 0) glDisable(GL_TEXTURE_2D);
      glEnable(GL_STENCIL_TEST);
      glClearStencil(0);
      glClear(GL_STENCIL_BUFFER_BIT);
      // Fragments that pass the stencil and depth tests write the reference value, which SetPass
      // itself does not set.
      glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
      break;
    case kPassReflect:
      if (texturing != 0) glEnable(GL_TEXTURE_2D);
      glEnable(GL_CLIP_PLANE0);
      // The stencil buffer is left out of this clear, so the marks made in pass 1 survive.
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
      // Mirroring reverses the winding of polygons, so the faces to drop are now the front ones.
      glCullFace(GL_FRONT);
      break;
    case kPassSurface:
      glCullFace(GL_BACK);
      glDisable(GL_CLIP_PLANE0);
      break;
    default:
      // Passes 4 and 5 are stored below; -1 or 6 returns here with the old pass kept.
      if (p < kPassSurface || p > kPassLast) return 0;
      break;
  }
  pass = p;
  return 1;
}
