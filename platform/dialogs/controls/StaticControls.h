#pragma once

#include <QFrame>
#include <QImage>

#include "platform/drawing/Gdi.h"

// A picture control: shows a picture at its top-left corner or centred, with
// or without a sunken frame; empty, it is the frame that previews draw into.
class CPictureCtrl : public QFrame {
  Q_OBJECT
 public:
  explicit CPictureCtrl(bool framed, bool centred, QWidget* parent = nullptr);

  // The area inside the frame, where the picture goes.
  QSize ContentsSize() const { return contentsRect().size(); }
  void SetPicture(const QImage& picture);
  const QImage& GetPicture() const { return m_picture; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage m_picture;
  bool m_centred;
};

namespace orv {

// A device-independent bitmap (24 or 32 bits, rows bottom-up, blue first) as
// a picture; null for other bit counts or sizes.
QImage ImageFromDib(const BITMAPINFOHEADER& header, const void* bits);

}  // namespace orv
