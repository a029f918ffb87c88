#pragma once

#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "core/geometry/primitives/Matrix.h"
#include "core/geometry/primitives/Vector.h"
#include "core/scene/mesh/FixedRange.h"

class CEditMng;

// What a resize changes of the edited part: the positions of its shapes,
// the places of its attachments and its fixed ranges. Put back, it gives
// the part its bytes again, which stretching back to the old length would
// give only up to rounding.
class CPartGeometry {
 public:
  static std::shared_ptr<const CPartGeometry> Take(CEditMng& doc);
  // Restores the part and rebuilds its stretch map, section, fixed areas and
  // size box.
  void Restore(CEditMng& doc) const;

 private:
  std::vector<std::vector<CVector3F>> m_positions;  // by shape, in GetAllShapes order
  std::vector<std::pair<CVector3D, CMatrix3D>> m_attaches;
  std::array<CFixedRangeList, 3> m_ranges;
  std::array<bool, 3> m_hasRanges{};
};

// Resizing the edited part: along each axis only the length outside its
// fixed areas stretches, through the part's stretch map.
namespace edt {

// 1 when the map lets the axis (0, 1, 2) go from one length to the other.
int StretchTest(const CEditMng& doc, int axis, double from, double to);
// Stretches the shapes, groups and attachment positions along the axis to
// the length and maps the axis's fixed ranges with them; 0 when the map
// refuses the length.
int StretchAxis(CEditMng& doc, int axis, double length);
// The part made `size` long on every axis it has an extent on; a flat axis
// stays flat. 0 and the part unchanged when any axis refuses.
int Resize(CEditMng& doc, const CVector3D& size);

}  // namespace edt
