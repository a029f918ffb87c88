#pragma once

#include <memory>

#include "edit/import/geometry/records/GomRecords.h"

class CParts;
class CPolygon;
class CShapeGrp;

// Turns the geometry tables into a part: a shape group per top-level
// surface (in slot order) and per top-level object (a tree of groups), one
// mesh polygon per surface in world coordinates, and part materials by the
// surfaces' colours, named "質感-1", "質感-2" ... The tables are not changed.
// A null part gets a new one; the part is returned.
std::unique_ptr<CParts> CvtObjToParts(std::unique_ptr<CParts> part);

// One group from a surface or (recursively) an object; `part` is the part
// at the top, whose textures a surface's material number may select.
void CvtSrfToGrp(CShapeGrp& group, const SRF& srf, const CParts& part);
void CvtObjToGrp(CShapeGrp& group, const OBJ& obj, const CParts& part);
// The faces of one patch grid or one polygon set, in world coordinates;
// faces naming vertices the set does not have are left out.
std::unique_ptr<CPolygon> CvtPatToPgn(const SRF_PAT& pat, const SRF& srf);
std::unique_ptr<CPolygon> CvtPgnToPgn(const SRF_PGN& set, const SRF& srf);
