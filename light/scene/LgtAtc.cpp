/*
 * Passes display state, drawing, picking and polygon counting of an attached element on to its
 * mesh, which may be null.
 */
#include "light/scene/LgtAtc.h"

#include <array>

#include "core/scene/render/pick/PickContext.h"
#include "light/scene/LgtDisplay.h"

CLgtAtc::CLgtAtc(int8_t category, int8_t type) {
  m_category = category;
  m_type = type;
  SetAlive(true);
}

CLgtAtc::~CLgtAtc() = default;

void CLgtAtc::SetDisplay(std::vector<CTreeElm*>* changed, char state) {
  if (!TakeDisplay(*this, changed, state)) return;
  // The mesh holds its own display state beside the tree's, so both must change together.
  if (mesh != nullptr) mesh->dspState = static_cast<uint8_t>(state);
}

void CLgtAtc::Draw(CRC* rc) {
  if (mesh != nullptr) mesh->Draw(rc);
}

bool CLgtAtc::HitTest(CPC* pc) {
  // The box is tested first and spares the mesh test on a miss, so it must enclose the current
  // mesh.
  if (IsHidden() || mesh == nullptr || !box.HitTest(pc)) return false;
  if (mesh->HitTest(pc) == 0) return false;
  pc->hitElement = this;
  pc->hitType = m_type;
  return true;
}

int32_t CLgtAtc::PolygonCount() const { return IsHidden() || mesh == nullptr ? 0 : mesh->GetPgnNum(); }

float CLgtAtc::GetPrecisionFactor() const {
  // By level 0 .. 5; any other level as level 1.
  static constexpr std::array<float, 6> kFactors{0.0f, 10.0f, 5.0f, 1.0f, 0.5f, 0.1f};
  return precisionLevel < kFactors.size() ? kFactors[precisionLevel] : kFactors[1];
}
