// The main work plane's record as the document reader meets it: the type
// byte, which the reader takes, then reference lines, extents, placement and the optional
// underlay picture. A damaged record must end in the archive's exception; a
// record that reads is written, and what was written reads back and writes
// the same bytes again (the reader re-spans vertical and horizontal lines
// over the extents, so the first write may differ from the input).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "model/elements/reference/planes/BasPln.h"
#include "platform/io/Archive.h"
#include "platform/io/ArchiveException.h"
#include "platform/io/MemFile.h"

namespace {

// Reads a record; false when it is damaged.
bool ReadPlane(const uint8_t* data, size_t size, CBasPln& plane) {
  try {
    CMemFile file(data, size);
    CArchive ar(&file, CArchive::load);
    uint8_t type = 0;
    ar >> type;
    plane.Read(ar, nullptr);
  } catch (const CArchiveException&) {
    return false;
  }
  return true;
}

std::vector<uint8_t> WritePlane(const CBasPln& plane) {
  CMemFile out;
  {
    CArchive ar(&out, CArchive::store);
    plane.Write(ar);
    ar.Close();
  }
  return out.Detach();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CBasPln plane;
  if (!ReadPlane(data, size, plane)) return 0;
  const std::vector<uint8_t> first = WritePlane(plane);
  CBasPln again;
  if (!ReadPlane(first.data(), first.size(), again)) std::abort();
  if (WritePlane(again) != first) std::abort();
  return 0;
}
