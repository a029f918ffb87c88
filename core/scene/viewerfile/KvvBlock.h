#pragma once

#include <cstdint>
#include <vector>

class CArchive;

// What the blocks of one file may make its reader allocate, in all: a damaged
// or hostile file is refused before it takes more.
struct KvvBlockBudget {
  static constexpr uint64_t kDefaultLimit = uint64_t{1} << 30;
  uint64_t limit = kDefaultLimit;
  uint64_t used = 0;  // bytes allocated for blocks so far, whether they were read or refused
};

// Compressed blocks of viewer files: int32 raw length L (0: empty, nothing
// follows), int32 zlib length Z (0: the L bytes follow raw), the Z bytes.
void WriteZipBlock(CArchive& ar, const std::vector<uint8_t>& bytes);
// The block's bytes; throws the archive's exception for a stream that does
// not inflate to exactly L bytes, lengths the archive cannot hold, or a block
// beyond the budget. The inflated bytes go into a buffer that grows with them.
std::vector<uint8_t> ReadZipBlock(CArchive& ar, KvvBlockBudget& budget);
std::vector<uint8_t> ReadZipBlock(CArchive& ar);
// The same after its raw length L, read by the caller.
std::vector<uint8_t> ReadZipBlock(CArchive& ar, int32_t length, KvvBlockBudget& budget);
std::vector<uint8_t> ReadZipBlock(CArchive& ar, int32_t length);
