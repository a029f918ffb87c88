/*
 * Answers the geometric requests with empty or zero results, so that only cloning and reading do
 * any work.
 */
#include "core/scene/projection/PrjFixed.h"

#include "core/geometry/ArcVersion.h"
#include "core/geometry/primitives/Box.h"
#include "platform/io/Archive.h"

CPrjFixed::CPrjFixed() : CProjection(kPrjKindFixed) {}

std::unique_ptr<CProjection> CPrjFixed::Clone() const { return std::make_unique<CPrjFixed>(*this); }

std::vector<CTexCoord> CPrjFixed::CalcTexCoords(const CVtxAry* /*vertices*/, const CFaceAry* /*faces*/) const {
  return {};
}

int CPrjFixed::SetParams(double /*a*/, double /*b*/) { return 0; }

int CPrjFixed::GetParams(double& /*a*/, double& /*b*/) const { return 0; }

void CPrjFixed::GetBox(CVector3D& min, CVector3D& max) const {
  // With no shape to measure, the caller receives the bounds of a default-constructed box.
  const CBox3D empty;
  min = empty.min;
  max = empty.max;
}

int CPrjFixed::HitTest(CPC* /*pc*/) const { return 0; }

void CPrjFixed::Draw(CRC* /*rc*/) const {}

int CPrjFixed::Read(CArchive& ar) {
  // Only the base record is read; the copy is assigned back whatever the result.
  CPrjFixed read(*this);
  const int result = read.ReadBase(ar, HasDocumentLevel(ar));
  *this = read;
  return result;
}
