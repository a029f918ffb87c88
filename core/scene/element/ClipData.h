#pragma once

#include <functional>

#include "platform/os/GlobalMemory.h"

class CArchive;

// The element clipboard: an element travels between documents and modules as
// its own archive record in a block of shared global memory, one block per
// clipboard format. Cameras, materials, textures and parts all go this way.
using ClipDataWriter = std::function<void(CArchive&)>;
using ClipDataReader = std::function<void(CArchive&)>;

// Runs `write` on a storing archive over a new shared memory file and hands
// the file's block over as the result; the file keeps nothing.
HGLOBAL WriteClipData(const ClipDataWriter& write);

// Runs `read` on a loading archive over the block in place: the caller keeps
// the block. False, without calling `read`, for a null block. Archive errors
// of a damaged block reach the caller.
bool ReadClipData(const HGLOBAL& data, const ClipDataReader& read);
