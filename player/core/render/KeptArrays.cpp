#include "player/core/render/KeptArrays.h"

namespace kvv {

// The desktop's GL reads client arrays at each draw: nothing to keep.
void KeepArray(const void*, size_t) {}
void ForgetArray(const void*) {}

}  // namespace kvv
