#pragma once

class CCamera;

// The handle unit u of a camera: the radius of point markers. Arrow heads and
// axis handles are sized by the handle length 2u. The unit follows the view's
// half extent at the target, so these shapes keep their size on the screen.
double GetHandleUnit(const CCamera& camera);
// The fraction of the view's half extent that makes one handle unit: the
// drawing scale that the modelling engine sets from its handle size.
void SetHandleFraction(double fraction);
double GetHandleFraction();
double GetHandleLength(const CCamera& camera);
