#pragma once

#include "core/geometry/primitives/Vector.h"
#include "edit/undo/EditCmd.h"

class CSizArw;

// One dimension of the part changed by its size handle.
class CSizCmd : public CEditCmd {
 public:
  // The handle made `length` long; null (with the refusal in the status
  // text) when it cannot be.
  static std::unique_ptr<CSizCmd> Make(CEditMng* doc, CSizArw* arrow, double length);

  CSizCmd(CSizArw* arrow, double oldLength, double newLength)
      : m_arrow(arrow), m_oldLength(oldLength), m_newLength(newLength) {}
  bool Changes() const;
  int Undo(CEditMng* doc) override;
  int Redo(CEditMng* doc) override;

 private:
  void Apply(CEditMng* doc, double length, const char* text);

  CSizArw* m_arrow;
  double m_oldLength;
  double m_newLength;
};

// All three dimensions of the part typed at once.
class CSizAllCmd : public CEditCmd {
 public:
  static std::unique_ptr<CSizAllCmd> Make(CEditMng* doc, const CVector3D& size);

  CSizAllCmd(const CVector3D& oldSize, const CVector3D& newSize) : m_oldSize(oldSize), m_newSize(newSize) {}
  bool Changes() const;
  int Undo(CEditMng* doc) override;
  int Redo(CEditMng* doc) override;

 private:
  void Apply(CEditMng* doc, const CVector3D& size, const char* text);

  CVector3D m_oldSize;
  CVector3D m_newSize;
};

namespace edt {

// Status header of a size change along the axis (0, 1, 2), and of a typed size.
const char* SizeHeader(int axis);
inline constexpr char kInfoSizeTyped[] = "【寸法の変更】 ";
inline constexpr char kInfoSizeRefused[] = "これ以上寸法を変更できません";
// The part's box size.
CVector3D PartSize(CEditMng* doc);

}  // namespace edt
