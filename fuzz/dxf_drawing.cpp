// DXF drawings as the DXF reader reads them, grouped by the conversion
// settings that the input's last byte chooses, and converted into a part:
// damaged input must end quietly, never in a crash, a hang or a huge
// allocation.
#include <cstddef>
#include <cstdint>

#include "core/scene/parts/Parts.h"
#include "edit/import/ObjToParts.h"
#include "edit/import/dxf/Dxf.h"
#include "edit/import/dxf/DxfState.h"
#include "edit/import/geometry/tables/GomTable.h"
#include "edit/import/mtl/Mtl.h"
#include "fuzz/InputFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const uint8_t modes = size > 0 ? data[size - 1] : 0;
  DxfSettings& settings = DxfSet();
  settings = DxfSettings();
  settings.connect = modes & 1;
  settings.adjust = (modes >> 1) & 1;
  settings.smoothing = (modes >> 2) & 1;
  settings.gather = (modes >> 3) & 1;
  settings.reverse = (modes >> 4) & 1;
  settings.connectRange = (modes & 0x20) ? 0.0 : 0.001;
  const FuzzInputFile input("dxf", ".dxf", data, size > 0 ? size - 1 : 0);
  if (!input.Written()) return 0;
  float progress = 0;
  uint8_t changed = 0;
  ReadDXF(input.Path(), &progress, &changed);
  CvtObjToParts(nullptr);
  DelAllMtl();
  DelAllObj();
  DelAllSrf();
  return 0;
}
