#pragma once

class CCamera;

// The handle unit u of a camera: the radius of point markers. Arrow heads and
// axis handles are sized by the handle length 2u. The unit follows the view's
// half extent at the target, so these shapes keep their size on the screen.
double GetHandleUnit(const CCamera& camera);
double GetHandleLength(const CCamera& camera);
