// Library surface files as the .srf reader reads them, converted into a
// part: damaged input must end in the reader's error, never in a crash or a
// huge allocation.
#include <cstddef>
#include <cstdint>

#include "core/scene/parts/Parts.h"
#include "edit/import/ObjToParts.h"
#include "edit/import/geometry/tables/GomTable.h"
#include "edit/import/srf/Srf.h"
#include "fuzz/InputFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const FuzzInputFile input("srf", ".srf", data, size);
  if (!input.Written()) return 0;
  ReadSrfFile(input.Path());
  CvtObjToParts(nullptr);
  DelAllObj();
  DelAllSrf();
  return 0;
}
