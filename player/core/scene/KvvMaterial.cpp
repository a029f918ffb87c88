/*
 * Compares, writes and numbers materials. The order of the fields in Write is the record's layout,
 * and the number goes into it, so NumberMaterials must run first where gapless numbers from 0 are
 * wanted.
 */
#include "player/core/scene/KvvMaterial.h"

#include "core/geometry/ArcVersion.h"
#include "platform/io/Archive.h"

namespace kvv {

namespace {

// The seven bytes that records of format 2 and later carry before the name.
constexpr uint8_t kGap[] = {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x01};
constexpr uint8_t kClosing = 6;

}  // namespace

int CMaterial::IsEqual(const CMaterial* other) const {
  if (other == nullptr) return 0;
  // Factors compare exactly, so a rounding difference makes two materials unequal.
  return name == other->name && flags == other->flags && color.r == other->color.r && color.g == other->color.g &&
                 color.b == other->color.b && reflectance == other->reflectance && gloss == other->gloss &&
                 specular == other->specular && transparency == other->transparency && emission == other->emission &&
                 extraFactor == other->extraFactor
             ? 1
             : 0;
}

void CMaterial::Write(CArchive& ar) const {
  StoreArcVersion(ar, MakeArcVersion(kArcKindMaterial, kArcVersionMaterial));
  ar << int32_t{sample ? 1 : 0};
  if (sample) CBMP::Write(ar, *sample);
  ar << number;
  ar.Write(kGap, sizeof kGap);
  ar << name;
  // The sixth flag is held back until after overrideIndex, beside extraFactor.
  for (size_t i = 0; i + 1 < flags.size(); ++i) ar << flags[i];
  ar << color.r << color.g << color.b;
  ar << reflectance << gloss << specular << transparency << emission;
  ar << overrideIndex << flags.back() << extraFactor;
  ar << kClosing;
}

int32_t NumberMaterials(const std::vector<std::unique_ptr<CMaterial>>& materials, bool aliveOnly) {
  int32_t next = 0;
  // For alive, null, dead, alive with aliveOnly, the alive ones get 0 and 1, the dead one keeps
  // its old number and 2 is returned.
  for (const auto& material : materials)
    if (material && (!aliveOnly || material->Alive())) material->number = next++;
  return next;
}

}  // namespace kvv
