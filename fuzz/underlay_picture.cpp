// Picture files as the underlay-picture loader takes them: any bytes, named
// .bmp when they start like a bitmap and .jpg otherwise, must end in a
// loaded power-of-two texture or a refusal, never in a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/scene/surface/Bmp.h"
#include "fuzz/InputFile.h"
#include "model/elements/underlay/underlay/ImageView.h"
#include "platform/ui/MessageBox.h"

// The refusals' message boxes are answered without a word.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  orv::SetMessageBoxResponder([](const std::string&, const std::string&, unsigned) { return orv::IDOK; });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const bool bitmap = size >= 2 && data[0] == 'B' && data[1] == 'M';
  const FuzzInputFile input("underlay", bitmap ? ".bmp" : ".jpg", data, size);
  if (input.Written()) {
    CImageView view;
    if (view.LoadPicture(input.Path())) {
      const CBMP* picture = view.m_picture.GetPicture();
      // The texture holds every pixel its sizes claim.
      if (picture == nullptr || picture->m_pBits.size() < static_cast<size_t>(view.m_picture.m_pixelWidth) *
                                                              static_cast<size_t>(view.m_picture.m_pixelHeight) * 4)
        __builtin_trap();
    }
  }
  return 0;
}
