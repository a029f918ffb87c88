// Scene texts as the SGA reader reads them, converted into a part: damaged
// input must end in the reader's error, never in a crash, a hang or a huge
// allocation.
#include <cstddef>
#include <cstdint>

#include "core/scene/parts/Parts.h"
#include "edit/import/ObjToParts.h"
#include "edit/import/geometry/tables/GomTable.h"
#include "edit/import/mtl/Mtl.h"
#include "edit/import/sga/Sga.h"
#include "fuzz/InputFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const FuzzInputFile input("sga", ".sga", data, size);
  if (!input.Written()) return 0;
  ReadSGA(input.Path());
  CvtObjToParts(nullptr);
  DelAllMtl();
  DelAllObj();
  DelAllSrf();
  return 0;
}
