// Texture files (.kvt) as the texture file reader reads them: the record,
// then the picture flag, the picture and the closing byte. A damaged file
// must end in the archive's exception and nothing else.
#include <cstddef>
#include <cstdint>

#include "core/scene/surface/Texture.h"
#include "platform/io/Archive.h"
#include "platform/io/ArchiveException.h"
#include "platform/io/MemFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    CMemFile file(data, size);
    CArchive ar(&file, CArchive::load);
    CTexture texture;
    CTexture::Read(ar, texture);
    texture.SetPictureWithColor(CTexture::ReadTexturePicture(ar));
    CBMP* picture = texture.GetPicture();
    if (picture) picture->ScaleFit(8, 8);
  } catch (const CArchiveException&) {
  }
  return 0;
}
