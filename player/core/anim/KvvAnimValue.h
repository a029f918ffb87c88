#pragma once

#include <cstdint>
#include <memory>

#include "player/core/anim/KvvPlayback.h"
#include "player/core/scene/KvvAnimation.h"

class CArchive;

namespace kvv {

// The key values of the five animation kinds as a key holds them (a camera,
// a group's transform relative to its pivot, a part reference's placement
// and fade, a material, a signal number): which targets take them, taking a
// target's state into them, and their records.

// Whether a value of the kind applies to the target: a camera (1), a shape
// group (2), a part reference (3), a material (4); a signal (5) to any.
bool AcceptsValue(int32_t kind, const CAnimTarget& target);
// Takes the target's state into the key's value where it differs; 1 when
// the value changed. A placement always answers 0, a signal whether it
// accepts the target.
int CaptureValue(int32_t kind, CAnimKey& key, const CAnimTarget& target);
// A key whose value holds the target's state (a signal's number 0); null
// when the kind does not take the target.
std::unique_ptr<CAnimKey> CreateValueFrom(int32_t kind, const CAnimTarget& target);
// The value's record, as the animation block holds it: the camera record,
// 16 doubles, 16 doubles and the fade byte, the material record, or the
// signal number and -1.
void WriteValue(CArchive& ar, int32_t kind, const CAnimKey& key);

}  // namespace kvv
