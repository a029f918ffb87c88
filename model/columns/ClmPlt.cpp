/*
 * A column's side panel, whose material is the current context's column default, or null without
 * one.
 */
#include "model/columns/ClmPlt.h"

#include "model/columns/Column.h"
#include "model/context/ModelContext.h"

CClmPlt::CClmPlt(CColumn* column, uint8_t index) : CSidePlt(column, index) { m_type = kTypeClmPlt; }

CMaterial* CClmPlt::GetPanelMaterial() const {
  return DefaultMaterialOf(CurrentModelContext(), CModelContext::kMtlColumn);
}
