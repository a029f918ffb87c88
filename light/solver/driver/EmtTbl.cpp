/*
 * Keeps a table of light emitters, glowing materials and lamps, each with its power and a level
 * that can be switched and dimmed. AddMaterial and AddLamps fill it through Append, which gives
 * each entry its index as id. Switch, SetValue and SetColor change an entry and, if it is on and
 * has an owner, pass it to the owner's Update before requesting a redraw. The factor lookups give
 * the level of an emitter by its target.
 */
#include "light/solver/driver/EmtTbl.h"

#include "core/scene/lamp/Lamp.h"
#include "core/scene/lamp/LampWeb.h"
#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Material.h"
#include "light/solver/driver/LgtClc.h"

namespace {

// A lamp throws its distribution table scaled by its intensity against the table's.
constexpr float kWebScale = 1.0f / CLampWeb::kRatedIntensity;

CColor Scaled(const CColor& c, float s) { return {c.r * s, c.g * s, c.b * s}; }

}  // namespace

bool IsSelfLuminous(const CMaterial* material) {
  return material != nullptr && material->m_emissionOn != 0 && material->m_emission > 0.0f;
}

float LampIntensity(const CLamp& lamp) {
  // A lamp with a distribution table gives 1 when its intensity equals kRatedIntensity; other
  // lamps give their intensity unchanged.
  return lamp.m_intensity * (lamp.m_distribution == CLamp::kDistributionWeb ? kWebScale : 1.0f);
}

CColor LampPower(const CLamp& lamp) { return Scaled(lamp.m_color, LampIntensity(lamp)); }

float LampDrive(const CLamp& lamp, float factor) {
  // The channels are summed into one number: a white lamp without a table, with flux factor 1,
  // intensity 2 and factor 0.5, gives 3 * 1 * (0.5 * 2) = 3.
  return (lamp.m_color.r + lamp.m_color.g + lamp.m_color.b) * lamp.m_fluxFactor * (factor * LampIntensity(lamp));
}

// The target is untyped and kind alone decides the cast, so the two must be set together. The
// wrong kind yields null, which lets callers try material and lamp in turn.
CMaterial* CEmtEnt::GetMtl() const { return kind == kKindMaterial ? static_cast<CMaterial*>(target) : nullptr; }

CLamp* CEmtEnt::GetLamp() const { return kind == kKindLamp ? static_cast<CLamp*>(target) : nullptr; }

// The pointer leads to the target's own colour, so SetBaseColor changes the material or lamp
// itself.
CColor* CEmtEnt::GetBaseColor() const {
  if (CMaterial* m = GetMtl()) return &m->m_color;
  if (CLamp* l = GetLamp()) return &l->m_color;
  return nullptr;
}

void CEmtEnt::SetBaseColor(const CColor& color) {
  if (CColor* base = GetBaseColor()) *base = color;
}

CColor CEmtEnt::GetPower() const {
  if (on == 0) return {0.0f, 0.0f, 0.0f};
  // Computed from the target's present values, not from the stored power: colour 0.5, emission 10
  // and level 0.5 give 2.5.
  if (CMaterial* m = GetMtl()) return Scaled(m->m_color, m->m_emission * value);
  if (CLamp* l = GetLamp()) return Scaled(LampPower(*l), value);
  return {0.0f, 0.0f, 0.0f};
}

namespace {

// The material of a group shows the group's level as its brightness factor.
void SetMaterialFactor(CMaterial* material, float factor) {
  if (material == nullptr) return;
  material->m_factorOn = 1;
  material->m_factor = factor;
}

}  // namespace

void CEmtEnt::Switch(uint8_t newOn) {
  if (newOn == on) return;
  on = newOn;
  // At level 0 the switch changes no light, so the new state is only stored.
  if (value <= 0.0f) return;
  // Switching off writes factor 0 to the material but leaves value alone, so switching on brings
  // the old level back.
  SetMaterialFactor(GetMtl(), on != 0 ? value : 0.0f);
  if (owner == nullptr) return;
  owner->Update(*this);
  owner->RequestRedraw();
}

void CEmtEnt::SetValue(float newValue) {
  if (newValue == value) return;
  value = newValue;
  // While off, a new level is only remembered; Switch applies it later.
  if (on == 0) return;
  SetMaterialFactor(GetMtl(), value);
  if (owner == nullptr) return;
  owner->Update(*this);
  owner->RequestRedraw();
}

void CEmtEnt::SetColor(const CColor& color) {
  const CColor* base = GetBaseColor();
  if (base == nullptr || (base->r == color.r && base->g == color.g && base->b == color.b)) return;
  SetBaseColor(color);
  // The colour has already reached the target even when the entry is off; only the update is
  // skipped.
  if (on == 0 || owner == nullptr) return;
  owner->Update(*this);
  owner->RequestRedraw();
}

int32_t CEmtTbl::AddMaterial(const void* ownerValue, CMaterial* material) {
  if (!IsSelfLuminous(material)) return -1;
  const int32_t found = FindMaterial(ownerValue, material);
  // A material added again under the same owner value keeps its entry; under another owner value
  // it gets a separate one.
  if (found >= 0) return found;
  if (GetSize() >= kMaxGroups) {
    // Both a material that does not glow and a full table return -1, but only the full table
    // counts as refused.
    ++refused;
    return -1;
  }
  return Append(CEmtEnt::kKindMaterial, ownerValue, material->GetTreeInfo()->GetName(), material,
                Scaled(material->m_color, material->m_emission));
}

int32_t CEmtTbl::AddLamps(const CLampAry& lamps) {
  for (int i = 0; i < lamps.GetSize(); ++i) {
    CLamp* lamp = lamps[i];
    if (lamp == nullptr) continue;
    if (GetSize() >= kMaxGroups) {
      ++refused;
      continue;
    }
    // Lamps are not looked up first, so adding the same list twice without Clear appends them
    // twice.
    Append(CEmtEnt::kKindLamp, lamp, lamp->GetTreeInfo()->GetName(), lamp, LampPower(*lamp));
  }
  // This is the length of the list, with null and refused lamps included, not the number of
  // entries added.
  return lamps.GetSize();
}

int32_t CEmtTbl::Append(uint8_t kind, const void* key, const std::string& name, void* target, const CColor& power) {
  CEmtEnt& e = entries.emplace_back();
  e.owner = owner;
  e.key = key;
  e.kind = kind;
  e.name = name;
  // The id is a byte and also the index into entries, so kMaxGroups has to keep it from wrapping.
  e.id = static_cast<uint8_t>(entries.size() - 1);
  e.target = target;
  e.power = power;
  return e.id;
}

int32_t CEmtTbl::FindMaterial(const void* ownerValue, const CMaterial* material) const {
  for (const CEmtEnt& e : entries) {
    if (e.kind == CEmtEnt::kKindMaterial && e.target == material && e.key == ownerValue) return e.id;
  }
  return -1;
}

int32_t CEmtTbl::FindLamp(const CLamp* lamp) const {
  for (const CEmtEnt& e : entries) {
    if (e.kind == CEmtEnt::kKindLamp && e.target == lamp) return e.id;
  }
  return -1;
}

CColor* CEmtTbl::FindColor(const CMaterial* material) {
  for (CEmtEnt& e : entries) {
    // The key is ignored, so the first entry of the material answers for all its owner values. The
    // pointer leads into the table and must not be used after Clear.
    if (e.kind == CEmtEnt::kKindMaterial && e.target == material) return &e.power;
  }
  return nullptr;
}

float CEmtTbl::MaterialFactor(const void* ownerValue, const CMaterial* material) const {
  const int32_t id = FindMaterial(ownerValue, material);
  // A material without an entry counts at full level, 1.
  return id >= 0 ? entries[static_cast<size_t>(id)].Factor() : 1.0f;
}

float CEmtTbl::LampFactor(const CLamp* lamp) const {
  const int32_t id = FindLamp(lamp);
  return id >= 0 ? entries[static_cast<size_t>(id)].Factor() : 1.0f;
}

void CEmtTbl::Clear() {
  entries.clear();
  refused = 0;
}
