/*
 * Marks a wall's side with its type and answers the current document's default outer-wall material
 * for its panels.
 */
#include "model/elements/structure/walls/WalPlt.h"

#include "model/context/ModelContext.h"
#include "model/elements/structure/walls/Wall.h"

CWalPlt::CWalPlt(CWall* wall, uint8_t side) : CSidePlt(wall, side) { m_type = kTypeWalPlt; }

CMaterial* CWalPlt::GetPanelMaterial() const {
  return DefaultMaterialOf(CurrentModelContext(), CModelContext::kMtlOuterWall);
}
