/*
 * Stores the pointer position for pick tests and clears the previous hit before a new round.
 */
#include "core/scene/render/pick/PickContext.h"

void CPC::SetPoint(int x, int y) {
  point.Set(x, y);
  pickMode = kPointSet;
}

void CPC::ResetHit() {
  best = kNoPickDistance;
  second = kNoPickDistance;
  hit = 0;
  hitType = 0;
  hitKind = kHitKindNone;
  hitElement = nullptr;
  hitObject = nullptr;
  hitItem = nullptr;
}
