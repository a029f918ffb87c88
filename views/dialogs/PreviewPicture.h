#pragma once

#include <QSize>

class CBMP;
class CPictureCtrl;

// The preview frames of the item dialogs.
namespace vw {

// The size previews are rendered at: the inside of the frame less one pixel
// on every side.
QSize PreviewSize(const CPictureCtrl& frame);
// Shows a rendered picture centred in the frame; none empties it.
void ShowPreview(CPictureCtrl& frame, const CBMP* picture);

}  // namespace vw
