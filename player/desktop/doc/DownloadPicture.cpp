#include "player/desktop/doc/DownloadPicture.h"

#include "player/core/reader/KvvReader.h"
#include "player/core/render/RenderContext.h"

namespace kvv {

void CDownloadPicture::Arriving(std::span<const uint8_t> received, CKvvRC& rc) {
  // The head is read from the start of the bytes, so a read that found it
  // incomplete is tried again only once a quarter more has arrived: the
  // bytes read over stay within a few times the head's size, however small
  // the chunks.
  if (m_read || received.size() < m_retryAt) return;
  if (!ReadKvvHead(received, m_head)) {
    m_retryAt = received.size() + received.size() / kRetryShare + 1;
    ++m_reads;
    return;
  }
  ++m_reads;
  m_read = true;
  // The view takes the file's background colour, and its picture over it.
  rc.SetBackColor(m_head.backColor);
  if (rc.BeginDraw() < 0) return;
  if (m_head.background) {
    rc.SetProjection();
    rc.SetBackImage(m_head.background.get());
    rc.DrawBackImage();
  }
  rc.EndDraw();
}

void CDownloadPicture::Release(CKvvRC& rc) {
  if (m_head.background && rc.MakeCurrent(1)) rc.DeleteTexture(*m_head.background);
  m_head = CKvvScene();
}

}  // namespace kvv
