#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/geometry/pictures/Color.h"

class CLamp;
class CLampAry;
class CLgtClc;
class CMaterial;

// One dimming group: a self-luminous material of one owner or a lamp. Its
// switch, level and colour can change after a calculation; the change is
// added to the light of every point that lists the group.
class CEmtEnt {
 public:
  static constexpr uint8_t kKindMaterial = 1;
  static constexpr uint8_t kKindLamp = 2;
  static constexpr uint8_t kNoId = 255;

  CMaterial* GetMtl() const;
  CLamp* GetLamp() const;
  CColor* GetBaseColor() const;
  void SetBaseColor(const CColor& color);
  // The group's power as its switch, level and colour give it now.
  CColor GetPower() const;
  void Switch(uint8_t on);
  void SetValue(float value);
  void SetColor(const CColor& color);
  // The level when on, 0 when off.
  float Factor() const { return on != 0 ? value : 0.0f; }

  CLgtClc* owner = nullptr;
  const void* key = nullptr;
  std::string name;
  uint8_t kind = 0;
  uint8_t id = kNoId;
  uint8_t on = 1;
  float value = 1.0f;
  void* target = nullptr;
  CColor power{0.0f, 0.0f, 0.0f};
};

// The dimming groups of a calculation: self-luminous materials first, in
// the order met, then one per lamp. Ids are one byte: at most kMaxGroups
// groups; further sources get none and are counted in `refused`.
class CEmtTbl {
 public:
  static constexpr int32_t kMaxGroups = 255;

  virtual ~CEmtTbl() = default;

  // The group of the self-luminous material under the owner value; -1 for a
  // material that gives no light, or when the table is full.
  int32_t AddMaterial(const void* ownerValue, CMaterial* material);
  // One group per lamp, in order; the number of lamps.
  int32_t AddLamps(const CLampAry& lamps);
  int32_t FindMaterial(const void* ownerValue, const CMaterial* material) const;
  int32_t FindLamp(const CLamp* lamp) const;
  CColor* FindColor(const CMaterial* material);
  // The level of the group, 0 when switched off, 1 for a source with no group.
  float MaterialFactor(const void* ownerValue, const CMaterial* material) const;
  float LampFactor(const CLamp* lamp) const;
  // Throws std::out_of_range for a position outside the table.
  CEmtEnt& GetAt(int32_t i) { return entries.at(static_cast<size_t>(i)); }
  int32_t GetSize() const { return static_cast<int32_t>(entries.size()); }
  void Clear();

 private:
  // A new entry at the end; its id.
  int32_t Append(uint8_t kind, const void* key, const std::string& name, void* target, const CColor& power);

 public:
  std::vector<CEmtEnt> entries;
  CLgtClc* owner = nullptr;
  int32_t refused = 0;  // sources left without a group because the table was full
};

// A material lights the scene when its emission switch is on and its emission positive.
bool IsSelfLuminous(const CMaterial* material);
// A lamp's intensity as the calculation takes it: x 0.001 for a distribution table.
float LampIntensity(const CLamp& lamp);
// The power a lamp brings to its group: colour x intensity.
CColor LampPower(const CLamp& lamp);
// What a lamp sends out at the dimming factor: colour sum x flux factor x intensity.
float LampDrive(const CLamp& lamp, float factor);
