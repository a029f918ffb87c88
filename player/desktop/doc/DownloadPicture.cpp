#include "player/desktop/doc/DownloadPicture.h"

#include "player/core/reader/KvvReader.h"
#include "player/core/render/RenderContext.h"

namespace kvv {

void CDownloadPicture::Arriving(std::span<const uint8_t> received, CRC& rc) {
  // Until the head has arrived it is read again from the start of the bytes:
  // it ends before the cameras and the objects, after the view icons.
  if (m_read || !ReadKvvHead(received, m_head)) return;
  m_read = true;
  if (!m_head.background) return;
  rc.SetBackColor(m_head.backColor);
  if (rc.BeginDraw() < 0) return;
  rc.SetProjection();
  rc.SetBackImage(m_head.background.get());
  rc.DrawBackImage();
  rc.EndDraw();
}

void CDownloadPicture::Release(CRC& rc) {
  if (m_head.background && rc.MakeCurrent(1)) rc.DeleteTexture(*m_head.background);
  m_head = CKvvScene();
}

}  // namespace kvv
