#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/geometry/primitives/Vector.h"

// The material table of the geometry library: the materials of a material
// text file, which surfaces refer to by index. Colours are 0 to 1.

struct TXT_MAP {
  std::string txt_nam = "none";
  int32_t id = -1;
  float brightness = 1.0f;
  float sclU = 1.0f, sclV = 1.0f;
  float sftU = 0.0f, sftV = 0.0f;
  float rot = 0.0f;  // radians
  float label1 = 1.0f, label2 = 1.0f;
  float blendRatio = 0.5f;
  std::array<int32_t, 3> keyColor{0, 0, 0};
  std::array<int32_t, 3> deltaColor{1, 1, 1};
  uint8_t sequential = 0;
  uint8_t repeat = 1;
  uint8_t mirror = 0;
  uint8_t label = 0;
  uint8_t blend = 0;
  uint8_t filter = 0;
  uint8_t seqRepeat = 0;
  uint8_t mask = 1;
  int32_t threshold = 0;
};

struct BMP_MAP {
  std::string bmp_nam = "none";
  int32_t id = -1;
  float height = 1.0f / 255.0f;
  float sclU = 1.0f, sclV = 1.0f;
  float sftU = 0.0f, sftV = 0.0f;
  float rot = 0.0f;
  uint8_t sequential = 0;
  uint8_t repeat = 1;
  uint8_t mirror = 0;
  uint8_t seqRepeat = 0;
};

struct RFL_MAP {
  std::string rfl_map_nam = "none";
  int32_t i0 = 0;
  int32_t id = -1;
  CVector3F rot;  // radians
  uint8_t sequential = 0;
  uint8_t seqRepeat = 0;
};

struct MTL {
  std::string mtl_nam;
  CVector3F ambient{0.2f, 0.2f, 0.2f};
  CVector3F diffuse{0.5f, 0.5f, 0.5f};
  CVector3F highlight{0.5f, 0.5f, 0.5f};
  CVector3F mirror{0.5f, 0.5f, 0.5f};
  float specExp = 50.0f;
  float trnLevel = 0.0f;
  CVector3F transparency{0.0f, 0.0f, 0.0f};
  CVector3F transmission{1.0f, 1.0f, 1.0f};
  float refractivity = 1.5f;
  float intensity = 0.0f;
  float spare = 0.0f;
  float absorption = 0.0f;
  float reflectCorrection = 1.0f;
  std::vector<TXT_MAP> txt_map;
  std::vector<BMP_MAP> bmp_map;
  std::vector<RFL_MAP> rfl_map;
  uint8_t reflect = 1;
  uint8_t refract = 1;
  uint8_t shadow = 1;
  uint8_t shadow2 = 1;
  uint8_t makeShadow = 1;
  uint8_t innerReflect = 0;
  uint8_t fresnel = 0;
  uint8_t backEmission = 0;
  uint8_t thin = 0;
  uint8_t txtSequential = 0;  // the sequential bytes of the version-100 intensity line
  uint8_t bmpSequential = 0;
  uint8_t rflSequential = 0;
  uint8_t specularShot = 0;
  uint8_t specularShadow = 0;
};

// `entries` holds the capacity; the first `used` are the materials read.
struct MtlTable {
  std::vector<MTL> entries;
  int used = 0;

  int Capacity() const { return static_cast<int>(entries.size()); }
};
