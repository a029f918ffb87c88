/*
 * Writes a fixed record of eleven bytes after the lamp version: a zero int32, three bytes of 255
 * and four tail bytes. Another length would shift everything stored behind it.
 */
#include "light/doc/LampStub.h"

#include <cstdint>

#include "core/geometry/ArcVersion.h"
#include "platform/io/Archive.h"

namespace lgt {
namespace {

constexpr uint8_t kStubLampVersion = 2;
constexpr uint8_t kStubFill = 255;
constexpr int kStubFillCount = 3;
// An int32 whose high byte alone is set.
constexpr uint8_t kStubTail[] = {0, 0, 0, 2};

}  // namespace

void WriteLampStub(CArchive& ar) {
  StoreArcVersion(ar, MakeArcVersion(kArcKindLamp, kStubLampVersion));
  ar << int32_t{0};
  for (int i = 0; i < kStubFillCount; ++i) ar << kStubFill;
  for (const uint8_t byte : kStubTail) ar << byte;
}

}  // namespace lgt
