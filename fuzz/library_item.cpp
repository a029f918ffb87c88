// Library item files as the control module opens them: the header check for
// every kind, then the reader of the kind the header names (materials,
// textures, lamps, part thumbnails) and the preview and picture edits made on
// what was read. Damaged files must end in the readers' exceptions or a
// failure result, never in a crash or a hang.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/scene/lamp/Lamp.h"
#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Material.h"
#include "core/scene/surface/Texture.h"
#include "fuzz/InputFile.h"
#include "platform/io/ArchiveException.h"
#include "platform/io/FileException.h"
#include "views/module/DocHeader.h"

namespace {

void ReadItem(const std::string& path, uint8_t kind) {
  switch (kind) {
    case 5: {
      CBMP thumbnail;
      if (thumbnail.ReadThumbnail(path)) {
        thumbnail.FitTexture();
        thumbnail.Blur(1);
        thumbnail.Resize(16, 8);
      }
      break;
    }
    case 6: {
      CMaterial material;
      material.Load(path, 1);
      break;
    }
    case 7: {
      CTexture texture;
      if (texture.Load(path, 1, 1)) texture.MakeImage(16, 12);
      break;
    }
    case 8: {
      CLamp lamp;
      if (lamp.Load(path, 1)) lamp.MakeImage(16, 12);
      break;
    }
    default:
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const FuzzInputFile input("item", "", data, size);
  if (!input.Written()) return 0;
  const std::string& path = input.Path();

  for (uint8_t kind : {2, 4, 5, 6, 7, 8}) CheckDocHeader(path, kDocHeaderAny, kind, kDocHeaderAny);
  if (CheckDocHeader(path, kDocHeaderAny, kDocHeaderAny, kDocHeaderAny) == kDocHeaderOk) {
    try {
      ReadItem(path, data[4]);
    } catch (const CArchiveException&) {
    } catch (const CFileException&) {
    }
  }
  return 0;
}
