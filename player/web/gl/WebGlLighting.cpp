// Lighting and the other fixed-function switches the shader pair follows:
// materials, lights, the light model, the clip plane, the texture environment
// and the polygon mode.
#include <GL/gl.h>

#include "player/web/gl/WebGlState.h"

using namespace webgl;

extern "C" {

void glMaterialfv(GLenum, GLenum name, const GLfloat* v) {
  Material& m = S().material;
  if (name == GL_AMBIENT || name == GL_AMBIENT_AND_DIFFUSE) SetVec4(m.ambient, v);
  if (name == GL_DIFFUSE || name == GL_AMBIENT_AND_DIFFUSE) SetVec4(m.diffuse, v);
  if (name == GL_SPECULAR) SetVec4(m.specular, v);
  if (name == GL_EMISSION) SetVec4(m.emission, v);
  if (name == GL_SHININESS) m.shininess = v[0];
}
void glMaterialf(GLenum face, GLenum name, GLfloat value) { glMaterialfv(face, name, &value); }
// A light's position and direction are kept in eye coordinates, as the modelview stands now.
void glLightfv(GLenum light, GLenum name, const GLfloat* v) {
  const GLenum index = light - GL_LIGHT0;
  if (index >= kLights) return;
  Light& l = S().lights[index];
  if (name == GL_AMBIENT) SetVec4(l.ambient, v);
  if (name == GL_DIFFUSE) SetVec4(l.diffuse, v);
  if (name == GL_SPECULAR) SetVec4(l.specular, v);
  if (name == GL_POSITION) {
    const auto p = Transform(S().modelView.back(), {v[0], v[1], v[2], v[3]});
    l.position = {static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2]),
                  static_cast<float>(p[3])};
  }
}
void glLightf(GLenum, GLenum, GLfloat) {}  // spot lights are not drawn
void glLightModelfv(GLenum name, const GLfloat* v) {
  if (name == GL_LIGHT_MODEL_AMBIENT) SetVec4(S().modelAmbient, v);
}
void glLightModelf(GLenum, GLfloat) {}  // the viewer is always local
void glLightModeli(GLenum, GLint) {}
void glShadeModel(GLenum) {}
void glHint(GLenum, GLenum) {}
// The plane is kept in eye coordinates, as the modelview stands now.
void glClipPlane(GLenum plane, const GLdouble* equation) {
  if (plane != GL_CLIP_PLANE0) return;
  const Matrix inv = Inverse(S().modelView.back());
  for (int c = 0; c < 4; ++c) {
    double sum = 0.0;
    for (int k = 0; k < 4; ++k) sum += equation[k] * inv[c * 4 + k];
    S().clipPlane[static_cast<size_t>(c)] = static_cast<float>(sum);
  }
}
void glTexGeni(GLenum, GLenum, GLint) {}  // sphere maps are the only generation used
void glTexEnvi(GLenum, GLenum name, GLint mode) {
  if (name == GL_TEXTURE_ENV_MODE) S().envMode = static_cast<GLenum>(mode);
}
void glPolygonMode(GLenum, GLenum mode) { S().polygonMode = mode; }

}  // extern "C"
