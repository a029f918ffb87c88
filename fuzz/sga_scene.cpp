// Scene texts as the SGA reader reads them, converted into a part: damaged
// input must end in the reader's error, never in a crash, a hang or a huge
// allocation.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/scene/parts/Parts.h"
#include "edit/import/ObjToParts.h"
#include "edit/import/geometry/tables/GomTable.h"
#include "edit/import/mtl/Mtl.h"
#include "edit/import/sga/Sga.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/fuzz_sga_" + std::to_string(::getpid()) + ".sga";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return 0;
  const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
  std::fclose(file);
  if (!written) return 0;
  ReadSGA(path);
  CvtObjToParts(nullptr);
  DelAllMtl();
  DelAllObj();
  DelAllSrf();
  return 0;
}
