#pragma once

#include <cstdint>

class CCamera;

namespace kvv {

class CPlayerDoc;
class CPlayerRenderer;
class CPlayerView;
class CWalkWorld;

// The arrow keys held, with Ctrl and Shift, as one step of the key walk reads them.
enum KeyBits : int { kKeyUp = 1, kKeyDown = 2, kKeyLeft = 4, kKeyRight = 8, kKeyCtrl = 64, kKeyShift = 128 };
inline constexpr int kKeyStepDivisor = 3;  // Ctrl: finer key steps

// Moves the view's camera by a step and a turn of the given type from the
// camera it had (saved); a walk camera moves with the collision test and only
// turns when the move is refused. Draws the frame when asked.
// Returns the collision status to report (0 slid, 1 blocked), or -1.
int MoveView(CPlayerDoc& document, CPlayerRenderer& renderer, const CCamera& saved, double step, double angle, int type,
             bool render);

// One step of the arrow keys: forward, back and turning, or with Shift
// sideways and tilting, at the view's speeds, moved as MoveView moves.
int StepByKeys(CPlayerDoc& document, CWalkWorld& world, CPlayerRenderer& renderer, int bits, int moveSpeed,
               int rotateSpeed);

// One tick of the drag-style walk while the button is held: forward and
// turning by the drag from the press point, with Shift sideways and tilting,
// the walk indicator showing the drag. Returns the collision status as
// MoveView does.
int StepHeldWalk(CPlayerDoc& document, CPlayerView& view, CPlayerRenderer& renderer);

}  // namespace kvv
