// Light-distribution (.pwy) text: whatever the text, the reader either fills
// the lamp with a table its lookups stay within, or leaves the lamp alone.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/scene/lamp/Lamp.h"
#include "core/scene/lamp/LampWeb.h"
#include "light/lamp/PwyReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CLamp lamp;
  if (lgt::ParseLampWeb(std::string_view(reinterpret_cast<const char*>(data), size), &lamp) == 0) return 0;
  const CLampWeb* web = lamp.GetWeb();
  if (web == nullptr) __builtin_trap();
  const CVector3F directions[] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0},       {-1, 0, 0},
                                  {0, 1, 0}, {0, -1, 0}, {0.6f, -0.8f, 0}};
  for (const CVector3F& d : directions) (void)web->GetIntensity(d);
  lamp.Calc();
  return 0;
}
