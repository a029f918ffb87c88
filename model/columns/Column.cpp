/*
 * Makes columns, either empty or joined to the current document, and takes them off that
 * document's list when they are destroyed.
 */
#include "model/columns/Column.h"

#include "model/app/ModelModule.h"
#include "model/doc/ModelDoc.h"

namespace {

constexpr char kColumnName[] = "柱";

}  // namespace

CColumn::CColumn() {
  m_category = kCategoryStr;
  m_type = kTypeClm;
  SetAlive(true);
  GetTreeInfo()->SetName(kColumnName);
  m_def.m_pOwner = this;
}

CColumn::CColumn(const CVector2D& center, const double* angle) : CColumn() {
  // During a load this is the document being built, not the active one. Without either, the column
  // joins no list but still gets its position.
  if (CModelDoc* doc = CurrentModelDoc()) {
    doc->m_columns.push_back(this);
    m_def = doc->m_columnDef;
    m_pDoc = doc;
  }
  SetPos(center, angle != nullptr ? *angle : 0.0);
}

CColumn::~CColumn() {
  // Null for a column that joined no document.
  if (m_pDoc != nullptr) m_pDoc->RemoveColumn(this);
}

void CColumn::SetPos(const CVector2D& center, double angle) {
  m_center = center;
  m_angle = angle;
}

CBox3D CColumn::GetSideBox() const { return {}; }

int CColumn::GetMeasurePoint(const CLine2D& /*line*/, int usePosition, CVector2D& point) const {
  // The corners are not built yet: only the centre can be measured.
  if (!usePosition) return 0;
  point = m_center;
  return 1;
}
