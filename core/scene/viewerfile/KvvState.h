#pragma once

#include <array>
#include <cstdint>
#include <string>

// The settings of the viewer-file writers: one per light document, edited by
// the conversion settings dialog and stored with the document.
struct CKvvState {
  static constexpr int kDefaultTextureQuality = 60;
  static constexpr int kDefaultTextureMaxSize = 256;
  static constexpr float kDefaultPrecision = 1.0f / 128.0f;
  static constexpr size_t kLeadDataSize = 24;
  // Bits of optimizeOffFlags, which only the light document archive uses.
  static constexpr int32_t kVertexOptimizeOff = 0x01;
  static constexpr int32_t kPartsOptimizeOff = 0x10;

  int32_t leadValue1 = 0;
  int32_t optimizeOffFlags = 0;
  int16_t leadValue2 = 0;
  int32_t leadValue3 = 0;
  std::string leadText1;
  std::string leadText2;
  int32_t textureQuality = kDefaultTextureQuality;  // JPEG quality 0..100
  int32_t textureMaxSize = kDefaultTextureMaxSize;  // largest texture side, pixels
  float geometryPrecision = kDefaultPrecision;      // share of a mesh's largest extent
  float uvPrecision = kDefaultPrecision;            // share of the texture-coordinate range
  std::array<uint8_t, kLeadDataSize> leadData{};
  std::string outputName;
  uint8_t autoTextureSize = 1;
  uint8_t useGeometryPrecision = 1;
  uint8_t mergeFine = 1;
  uint8_t viewIcon = 1;
  uint8_t normalVector = 0;
  uint8_t colorOptimize = 0;
  uint8_t vertexOptimize = 1;
  uint8_t partsOptimize = 1;
  int32_t leadValue4 = 0;
  int32_t reservedValue = 0;
};
