/*
 * Paints a picture inside an optional frame and turns raw bitmap rows into a QImage that can be
 * shown there.
 */
#include "platform/dialogs/controls/StaticControls.h"

#include <QPainter>

namespace {

constexpr int kBitsRgb = 24;
constexpr int kBitsRgba = 32;

}  // namespace

CPictureCtrl::CPictureCtrl(bool framed, bool centred, QWidget* parent) : QFrame(parent), m_centred(centred) {
  if (framed) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
  }
}

void CPictureCtrl::SetPicture(const QImage& picture) {
  m_picture = picture;
  update();
}

void CPictureCtrl::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  if (m_picture.isNull()) {
    return;
  }
  QPainter painter(this);
  const QRect inside = contentsRect();
  QPoint at = inside.topLeft();
  if (m_centred) {
    // A picture larger than the inside gets a negative offset, so its middle shows: 140 wide in
    // 100 starts at -20, and the clip below keeps it off the frame.
    at += QPoint((inside.width() - m_picture.width()) / 2, (inside.height() - m_picture.height()) / 2);
  }
  painter.setClipRect(inside);
  painter.drawImage(at, m_picture);
}

namespace orv {

QImage ImageFromDib(const BITMAPINFOHEADER& header, const void* bits) {
  const int bitCount = header.biBitCount;
  const int width = header.biWidth;
  const int height = header.biHeight;
  if (!bits || width <= 0 || height <= 0 || (bitCount != kBitsRgb && bitCount != kBitsRgba) ||
      header.biCompression != BI_RGB) {
    return {};
  }
  const int bytesPerPixel = bitCount / 8;
  // Rows are padded to whole 32-bit words: 3 pixels at 24 bits are 72 bits, rounded up to 3 words
  // or 12 bytes.
  const qsizetype stride = ((static_cast<qsizetype>(width) * bitCount + 31) / 32) * 4;
  QImage image(width, height, QImage::Format_RGB32);
  const auto* source = static_cast<const uint8_t*>(bits);
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = source + static_cast<qsizetype>(height - 1 - y) * stride;
    auto* target = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      const uint8_t* pixel = row + x * bytesPerPixel;
      // qRgb makes the pixel opaque, so the fourth byte of a 32-bit source is ignored.
      target[x] = qRgb(pixel[2], pixel[1], pixel[0]);
    }
  }
  return image;
}

}  // namespace orv
