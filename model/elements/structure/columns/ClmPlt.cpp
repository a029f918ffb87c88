/*
 * Tags a column side with its type and takes its panel material from the current model's column
 * default.
 */
#include "model/elements/structure/columns/ClmPlt.h"

#include "model/context/ModelContext.h"
#include "model/elements/structure/columns/Column.h"

CClmPlt::CClmPlt(CColumn* column, uint8_t index) : CSidePlt(column, index) { m_type = kTypeClmPlt; }

CMaterial* CClmPlt::GetPanelMaterial() const {
  return DefaultMaterialOf(CurrentModelContext(), CModelContext::kMtlColumn);
}
