// Camera and view-state records from the clipboard and from documents: a
// damaged record must end in the archive's exception and nothing else.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/scene/render/camera/CameraElm.h"
#include "core/scene/render/camera/ViewState.h"
#include "platform/io/Archive.h"
#include "platform/io/ArchiveException.h"
#include "platform/io/MemFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const HGLOBAL block = std::make_shared<std::vector<uint8_t>>(data, data + size);
  try {
    CCameraElm camera;
    camera.SetGlobalData(block);
  } catch (const CArchiveException&) {
  }
  try {
    CMemFile file(data, size);
    CArchive ar(&file, CArchive::load);
    CViewState state;
    state.Read(ar);
  } catch (const CArchiveException&) {
  }
  return 0;
}
