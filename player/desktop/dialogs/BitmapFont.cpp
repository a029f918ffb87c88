/*
 * Paints 128 characters with Qt and compiles each into an OpenGL bitmap display list, so that a
 * text is drawn with one glCallLists. MakeBitmapFont has to run before DrawBitmapText in the same
 * context, and its result is the base to pass on: a 0 from a failure makes the drawing do nothing.
 */
#include "player/desktop/dialogs/BitmapFont.h"

#include <GL/gl.h>

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <vector>

namespace kvv {

namespace {

constexpr int kCharacters = 128;
constexpr int kFontHeight = 26;  // pixels
constexpr int kFontWidth = 13;
constexpr int kBitsPerByte = 8;

// One character as GL bitmap rows, the bottom row first, each padded to bytes.
std::vector<GLubyte> GlyphBits(const QImage& glyph) {
  // Rounded up to whole bytes: a glyph 13 pixels wide takes 2 bytes a row.
  const int rowBytes = (glyph.width() + kBitsPerByte - 1) / kBitsPerByte;
  std::vector<GLubyte> bits(static_cast<size_t>(rowBytes * glyph.height()), 0);
  for (int y = 0; y < glyph.height(); ++y) {
    const int row = glyph.height() - 1 - y;
    for (int x = 0; x < glyph.width(); ++x) {
      if (qGray(glyph.pixel(x, y)) < 128) continue;
      // The leftmost pixel is the highest bit: x = 10 sets 0x20 in the row's second byte.
      bits[static_cast<size_t>(row * rowBytes + x / kBitsPerByte)] |= static_cast<GLubyte>(0x80u >> (x % kBitsPerByte));
    }
  }
  return bits;
}

}  // namespace

int MakeBitmapFont(int first) {
  QFont font;
  font.setPixelSize(kFontHeight);
  font.setStretch(QFont::SemiCondensed);
  const QFontMetrics metrics(font);
  // GlyphBits pads rows to single bytes; GL's default alignment of 4 would misread them.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  for (int c = 0; c < kCharacters; ++c) {
    const QChar character(c);
    const int advance = c < ' ' ? 0 : std::min(metrics.horizontalAdvance(character), 2 * kFontWidth);
    // Control characters have no advance, but an image of width 0 would be null, so they get one
    // blank column.
    QImage glyph(std::max(advance, 1), kFontHeight, QImage::Format_RGB32);
    glyph.fill(Qt::black);
    if (advance > 0) {
      QPainter painter(&glyph);
      painter.setFont(font);
      painter.setPen(Qt::white);
      painter.drawText(0, metrics.ascent(), QString(character));
    }
    const std::vector<GLubyte> bits = GlyphBits(glyph);
    glNewList(static_cast<GLuint>(first + c), GL_COMPILE);
    glBitmap(glyph.width(), glyph.height(), 0.0f, static_cast<GLfloat>(metrics.descent()),
             static_cast<GLfloat>(advance), 0.0f, bits.data());
    glEndList();
  }
  return glGetError() == GL_NO_ERROR ? first : 0;
}

void DrawBitmapText(int first, int x, int y, const std::string& text) {
  if (first == 0 || text.empty()) return;
  // GL takes the raster colour from the current colour at this call, so the colour must be set
  // before it.
  glRasterPos2i(x, y);
  glListBase(static_cast<GLuint>(first));
  glCallLists(static_cast<GLsizei>(text.size()), GL_UNSIGNED_BYTE, text.data());
}

}  // namespace kvv
