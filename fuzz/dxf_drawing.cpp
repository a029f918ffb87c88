// DXF drawings as the DXF reader reads them, grouped by the conversion
// settings that the input's last byte chooses, and converted into a part:
// damaged input must end quietly, never in a crash, a hang or a huge
// allocation.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/scene/parts/Parts.h"
#include "edit/EditModule.h"
#include "edit/import/ObjToParts.h"
#include "edit/import/dxf/Dxf.h"
#include "edit/import/geometry/tables/GomTable.h"
#include "edit/import/mtl/Mtl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/fuzz_dxf_" + std::to_string(::getpid()) + ".dxf";
  const uint8_t modes = size > 0 ? data[size - 1] : 0;
  DxfSettings& settings = EditModule().dxfSettings;
  settings = DxfSettings();
  settings.connect = modes & 1;
  settings.adjust = (modes >> 1) & 1;
  settings.smoothing = (modes >> 2) & 1;
  settings.gather = (modes >> 3) & 1;
  settings.reverse = (modes >> 4) & 1;
  settings.connectRange = (modes & 0x20) ? 0.0 : 0.001;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return 0;
  const bool written = size <= 1 || std::fwrite(data, 1, size - 1, file) == size - 1;
  std::fclose(file);
  if (!written) return 0;
  float progress = 0;
  uint8_t changed = 0;
  ReadDXF(path, &progress, &changed);
  CvtObjToParts(nullptr);
  DelAllMtl();
  DelAllObj();
  DelAllSrf();
  return 0;
}
