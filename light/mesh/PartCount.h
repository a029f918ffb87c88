#pragma once

#include <cstdint>

class CParts;
class CShapeGrp;

// The counts that size the light mesh of a part before it is converted.
namespace lgt {

// Polygon sets of the part and of its shape groups, all levels down, plus
// one for the part's extra polygon set.
int32_t CountShapes(const CParts& part);
int32_t CountShapes(const CShapeGrp& group);
// Adds the faces of every two-sided polygon set to *faces and one a set to
// *count.
void CountTwoSided(const CParts& part, int32_t* faces, int32_t* count);
void CountTwoSided(const CShapeGrp& group, int32_t* faces, int32_t* count);

}  // namespace lgt
