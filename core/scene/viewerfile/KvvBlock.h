#pragma once

#include <cstdint>
#include <vector>

class CArchive;

// Compressed blocks of viewer files: int32 raw length L (0: empty, nothing
// follows), int32 zlib length Z (0: the L bytes follow raw), the Z bytes.
void WriteZipBlock(CArchive& ar, const std::vector<uint8_t>& bytes);
// The block's bytes; throws the archive's exception for a stream that does
// not inflate to exactly L bytes or lengths the archive cannot hold.
std::vector<uint8_t> ReadZipBlock(CArchive& ar);
// The same after its raw length L, read by the caller.
std::vector<uint8_t> ReadZipBlock(CArchive& ar, int32_t length);
