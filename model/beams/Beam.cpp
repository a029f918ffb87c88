/*
 * Gives a new beam its category, type and tree name, and takes it off its document's list on
 * destruction.
 */
#include "model/beams/Beam.h"

#include "model/doc/ModelDoc.h"

namespace {

constexpr char kBeamName[] = "梁";

}  // namespace

CBeam::CBeam() {
  m_category = kCategoryStr;
  m_type = kTypeBem;
  SetAlive(true);
  GetTreeInfo()->SetName(kBeamName);
  // The settings point back at this object, which must therefore stay at its address.
  m_def.m_pOwner = this;
}

CBeam::~CBeam() {
  if (m_pDoc != nullptr) m_pDoc->RemoveBeam(this);
}

void CBeam::GetFaces(std::vector<CContainer*>& /*faces*/) const {}

CBox3D CBeam::GetFaceBox() const { return {}; }

void CBeam::CollectAttachments(const CParts* /*part*/, std::vector<CAttach*>& /*attachments*/) const {}

void CBeam::ClearHighlight() {}

int CBeam::GetMeasurePoint(const CLine2D& /*line*/, CVector2D& /*point*/) const { return 0; }
