#pragma once

#include <cstdint>

#include "player/core/scene/PickContext.h"
#include "player/core/walk/camera/CameraSteps.h"

namespace kvv {

class CPlayerRenderer;

// What the document and the view operations ask of the viewer's mode
// controller, which stands on the floor above the document and implements it.
class CModeController {
 public:
  virtual ~CModeController() = default;

  // The projection window of the zoom shown, or null while the whole view is.
  virtual const CZoomFrustum* ZoomWindow() const = 0;
  // The last pick at the pointer, which the animation triggers hear of.
  virtual const CKvvPC& LastPick() const = 0;
  // A timer tick's animation step, drawn or not.
  virtual int AdvanceAnimation(CPlayerRenderer* target, bool render) = 0;
  // Adds loop state bits; a running loop stops at the next tick for the stop bit.
  virtual int AddDragFlags(uint8_t bits) = 0;
  // The zoom window becomes the whole view of the camera again.
  virtual void ResetZoom() = 0;
};

}  // namespace kvv
