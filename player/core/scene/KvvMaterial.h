#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/geometry/pictures/Color.h"
#include "core/scene/surface/Bmp.h"
#include "player/core/scene/KvvElement.h"

class CArchive;

namespace kvv {

struct CRampTexture;

// A material of the viewer.
struct CMaterial : CKvvTreeElm {
  // Positions in `flags`.
  static constexpr size_t kFlagHighlight = 2;
  static constexpr size_t kFlagTransparent = 3;
  static constexpr size_t kFlagExtra = 5;

  CMaterial() : CKvvTreeElm(kCategoryAtt, kTypeMtl) {}
  int32_t number = -1;             // the record's material id once read; -1 until read or numbered
  std::array<uint8_t, 6> flags{};  // flag 1, flag 2, highlight, transparent, flag 5, extra flag
  CColor color;
  float reflectance = 0.0f;
  float gloss = 0.0f;
  float specular = 0.0f;
  float transparency = 0.0f;
  float emission = 0.0f;
  float emissionScale = 1.0f;  // multiplies the emission drawn; never stored or compared
  int32_t overrideIndex = -1;
  float extraFactor = 0.0f;
  std::shared_ptr<const CRampTexture> ramp;  // banded shading; not copied into blends
  std::shared_ptr<const CBMP> sample;        // the sample picture read with the material, or none

  // 1 when the other material has the same name, flags, colour (red, green,
  // blue) and factors; the emission scale, numbers and pictures are not
  // compared. 0 for null.
  int IsEqual(const CMaterial* other) const;
  // The material record as the viewer file's reader reads it: version record
  // (format 3), marker, the sample picture when there is one, the number,
  // seven marker bytes, name, flags, colour, factors, second index, extra
  // flag and factor, and the closing byte. The archive must sit on a
  // seekable file when there is a sample picture.
  void Write(CArchive& ar) const;
};

// Gives every material (every alive one with aliveOnly) the next number from 0,
// skipping null entries; returns how many were numbered.
int32_t NumberMaterials(const std::vector<std::unique_ptr<CMaterial>>& materials, bool aliveOnly);

}  // namespace kvv
