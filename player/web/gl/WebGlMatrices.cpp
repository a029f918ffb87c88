// The fixed-function matrices, kept here: WebGL knows none. Their stacks, the
// calls that load and multiply them, and the queries that read them back.
#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "player/web/gl/WebGlCalls.h"
#include "player/web/gl/WebGlState.h"

namespace webgl {

// Returns a times b for matrices stored column by column: the element at row r, column c is at c *
// 4 + r. Applied to a point, the product acts as b first and then a, which is why projection comes
// first and modelview second in the callers.
Matrix Multiply(const Matrix& a, const Matrix& b) {
  Matrix r{};
  for (int c = 0; c < 4; ++c) {
    for (int row = 0; row < 4; ++row) {
      double sum = 0.0;
      for (int k = 0; k < 4; ++k) sum += a[k * 4 + row] * b[c * 4 + k];
      r[c * 4 + row] = sum;
    }
  }
  return r;
}

// Treats v as a column vector. With a translation of 5 along x, m[12] is 5: the point 1, 0, 0, 1
// goes to x = 6, while the direction 1, 0, 0, 0 keeps x = 1, since its w of 0 cancels the
// translation.
std::array<double, 4> Transform(const Matrix& m, const std::array<double, 4>& v) {
  std::array<double, 4> r{};
  for (int row = 0; row < 4; ++row) {
    for (int k = 0; k < 4; ++k) r[row] += m[k * 4 + row] * v[k];
  }
  return r;
}

// The inverse of a 4 x 4 matrix by cofactors; the identity for a singular one.
Matrix Inverse(const Matrix& m) {
  // Until the division at the end, inv holds the transposed cofactors, not yet the inverse.
  Matrix inv{};
  inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
           m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
  inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
           m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
  inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
           m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
  inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
            m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
  inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
           m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
  inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
           m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
  inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
           m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
  inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
            m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
  inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] + m[13] * m[2] * m[7] -
           m[13] * m[3] * m[6];
  inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
           m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
  inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
            m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
  inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
            m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
  inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] - m[9] * m[2] * m[7] +
           m[9] * m[3] * m[6];
  inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] + m[8] * m[2] * m[7] -
           m[8] * m[3] * m[6];
  inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] - m[8] * m[1] * m[7] +
            m[8] * m[3] * m[5];
  inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] + m[8] * m[1] * m[6] -
            m[8] * m[2] * m[5];
  // Expands the determinant along the first column of m, reusing the cofactors already computed.
  const double det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
  // Only an exact zero counts as singular; the test also keeps the division below from producing
  // infinities.
  if (det == 0.0) return kIdentity;
  for (double& v : inv) v /= det;
  return inv;
}

namespace {

// Every matrix call works on the stack chosen here. A mode other than projection or texture
// selects the modelview. The stacks must never be empty, since Top and the draw code read back()
// without a check.
std::vector<Matrix>& Stack() {
  State& s = S();
  if (s.matrixMode == GL_PROJECTION) return s.projection;
  if (s.matrixMode == GL_TEXTURE) return s.texture;
  return s.modelView;
}

Matrix& Top() { return Stack().back(); }

// The matrix a query names, kept here: WebGL knows no fixed-function matrices.
const Matrix* QueriedMatrix(GLenum name) {
  if (name == GL_MODELVIEW_MATRIX) return &S().modelView.back();
  if (name == GL_PROJECTION_MATRIX) return &S().projection.back();
  return nullptr;
}

// Multiplies on the right, as GL does, so the transform given last is the first to act on a
// vertex.
void MultiplyTop(const Matrix& m) { Top() = Multiply(Top(), m); }

}  // namespace

}  // namespace webgl

using namespace webgl;

extern "C" {

void glMatrixMode(GLenum mode) { S().matrixMode = mode; }
void glLoadIdentity() { Top() = kIdentity; }
// GL passes its 16 values column by column, the same layout as Matrix, so a plain copy is enough.
void glLoadMatrixd(const GLdouble* m) { std::copy_n(m, 16, Top().begin()); }
void glMultMatrixd(const GLdouble* m) {
  Matrix matrix{};
  std::copy_n(m, 16, matrix.begin());
  MultiplyTop(matrix);
}
// Pushing a copy of the vector's own last element is allowed: push_back copes with a reference
// into itself even when it has to grow.
void glPushMatrix() { Stack().push_back(Top()); }
void glPopMatrix() {
  // The last matrix stays, so that an extra pop does nothing and Top remains valid.
  if (Stack().size() > 1) Stack().pop_back();
}
// Maps the box l .. r, b .. t onto -1 .. 1. With l = 0 and r = 800 the x scale is 0.0025 and the
// shift -1, so x = 800 lands at 1. The depth scale is negative because the viewer looks down -z.
void glOrtho(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f) {
  MultiplyTop({2 / (r - l), 0, 0, 0, 0, 2 / (t - b), 0, 0, 0, 0, -2 / (f - n), 0, -(r + l) / (r - l),
               -(t + b) / (t - b), -(f + n) / (f - n), 1});
}
// The -1 in the third column puts -z into w, so the later division by w shrinks what is farther
// away.
void glFrustum(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f) {
  MultiplyTop({2 * n / (r - l), 0, 0, 0, 0, 2 * n / (t - b), 0, 0, (r + l) / (r - l), (t + b) / (t - b),
               -(f + n) / (f - n), -1, 0, 0, -2 * f * n / (f - n), 0});
}
void gluOrtho2D(GLdouble l, GLdouble r, GLdouble b, GLdouble t) { glOrtho(l, r, b, t, -1.0, 1.0); }
void gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble n, GLdouble f) {
  // fovy is the full angle in degrees, so pi / 360 halves it and turns it into radians. At 90
  // degrees the tangent is 1 and top equals n.
  const double top = n * std::tan(fovy * std::numbers::pi / 360.0);
  glFrustum(-top * aspect, top * aspect, -top, top, n, f);
}
void gluLookAt(GLdouble ex, GLdouble ey, GLdouble ez, GLdouble cx, GLdouble cy, GLdouble cz, GLdouble ux, GLdouble uy,
               GLdouble uz) {
  std::array<double, 3> f{cx - ex, cy - ey, cz - ez};
  const auto normalize = [](std::array<double, 3>& v) {
    const double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // A zero vector stays zero instead of being divided by 0.
    if (l > 0.0) {
      for (double& c : v) c /= l;
    }
  };
  const auto cross = [](const std::array<double, 3>& a, const std::array<double, 3>& b) {
    return std::array<double, 3>{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
  };
  normalize(f);
  // The given up vector need not be perpendicular to the view direction, so the side vector is
  // normalized. The true up is then the product of two perpendicular unit vectors and needs no
  // normalizing.
  std::array<double, 3> side = cross(f, {ux, uy, uz});
  normalize(side);
  const std::array<double, 3> up = cross(side, f);
  // The rotation has side, up and -f as its rows. The translation by minus the eye is multiplied
  // in second and so acts first on a point. From the eye 0, 0, 5 towards the origin with up along
  // y, the rotation is the identity and the origin lands at z = -5.
  MultiplyTop({side[0], up[0], -f[0], 0, side[1], up[1], -f[1], 0, side[2], up[2], -f[2], 0, 0, 0, 0, 1});
  MultiplyTop({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -ex, -ey, -ez, 1});
}
void glGetDoublev(GLenum name, GLdouble* out) {
  // Names other than the modelview and projection matrices leave out untouched.
  if (const Matrix* m = QueriedMatrix(name)) std::copy_n(m->begin(), 16, out);
}
void glGetFloatv(GLenum name, GLfloat* out) {
  if (const Matrix* m = QueriedMatrix(name)) {
    // The matrices are kept in double and only narrowed on the way out.
    std::transform(m->begin(), m->end(), out, [](double v) { return static_cast<GLfloat>(v); });
    return;
  }
  emscripten_glGetFloatv(name, out);
}
void glGetIntegerv(GLenum name, GLint* out) {
  // The names listed are answered by this layer; the rest go to WebGL. The matrix mode in
  // particular exists only in the state kept here.
  switch (name) {
    case GL_DEPTH_BITS:
      *out = kDepthBits;
      break;
    case GL_STENCIL_BITS:
      *out = kStencilBits;
      break;
    case GL_MAX_CLIP_PLANES:
      *out = kClipPlanes;
      break;
    case GL_MATRIX_MODE:
      *out = static_cast<GLint>(S().matrixMode);
      break;
    default:
      emscripten_glGetIntegerv(name, out);
  }
}

}  // extern "C"
