#pragma once

#include <memory>

#include "core/geometry/primitives/Vector.h"
#include "edit/doc/EditCmd.h"
#include "edit/size/PartStretch.h"

class CSizArw;

// A resize of the part: undoing puts back the geometry it had before, so
// that no rounding of the stretch stays behind.
class CResizeCmd : public CEditCmd {
 public:
  explicit CResizeCmd(std::shared_ptr<const CPartGeometry> before) : m_before(std::move(before)) {}
  // The geometry before the resize: the pending command of a drag hands it
  // on to the next one, as the part is back there when that one is made.
  static std::shared_ptr<const CPartGeometry> BeforeOf(CEditMng* doc);

 protected:
  std::shared_ptr<const CPartGeometry> m_before;
};

// One dimension of the part changed by its size handle.
class CSizCmd : public CResizeCmd {
 public:
  // The handle made `length` long; null (with the refusal in the status
  // text) when it cannot be.
  static std::unique_ptr<CSizCmd> Make(CEditMng* doc, CSizArw* arrow, double length);

  CSizCmd(std::shared_ptr<const CPartGeometry> before, CSizArw* arrow, double oldLength, double newLength)
      : CResizeCmd(std::move(before)), m_arrow(arrow), m_oldLength(oldLength), m_newLength(newLength) {}
  bool Changes() const;
  int Undo(CEditMng* doc) override;
  int Redo(CEditMng* doc) override;

 private:
  CSizArw* m_arrow;
  double m_oldLength;
  double m_newLength;
};

// All three dimensions of the part typed at once.
class CSizAllCmd : public CResizeCmd {
 public:
  static std::unique_ptr<CSizAllCmd> Make(CEditMng* doc, const CVector3D& size);

  CSizAllCmd(std::shared_ptr<const CPartGeometry> before, const CVector3D& oldSize, const CVector3D& newSize)
      : CResizeCmd(std::move(before)), m_oldSize(oldSize), m_newSize(newSize) {}
  bool Changes() const;
  int Undo(CEditMng* doc) override;
  int Redo(CEditMng* doc) override;

 private:
  CVector3D m_oldSize;
  CVector3D m_newSize;
};

namespace edt {

// Status header of a size change along the axis (0, 1, 2), and of a typed size.
const char* SizeHeader(int axis);
inline constexpr char kInfoSizeTyped[] = "【寸法の変更】 ";
inline constexpr char kInfoSizeRefused[] = "これ以上寸法を変更できません";

}  // namespace edt
