/*
 * Sizes preview pictures to fit their frame and shows or clears them there.
 */
#include "views/dialogs/PreviewPicture.h"

#include "core/scene/surface/Bmp.h"
#include "platform/dialogs/controls/StaticControls.h"

namespace vw {

QSize PreviewSize(const CPictureCtrl& frame) { return frame.ContentsSize() - QSize(2, 2); }

void ShowPreview(CPictureCtrl& frame, const CBMP* picture) {
  // A missing picture and one without pixels both clear the frame, so no earlier preview stays.
  if (!picture || !picture->HasPixels()) {
    frame.SetPicture({});
    return;
  }
  frame.SetPicture(orv::ImageFromDib(*picture->m_pInfoHeader, picture->m_pBits.data()));
}

}  // namespace vw
