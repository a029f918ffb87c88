#pragma once

#include <memory>

#include "core/geometry/primitives/Vector.h"
#include "edit/doc/EditCmd.h"

class CAttach;
class CAttachElm;
class CLamp;
class CParts;

// A library part or lamp placed on the edited part. Until Do the attachment
// places the caller's element; Do puts an equal element of the part's
// arrays, or a copy that it appends, in its place.
class CPlaceCmd : public CEditCmd {
 public:
  // The element attached at the point on a surface of the normal, the
  // attachment marked pending; *fits says whether it could be placed.
  static std::unique_ptr<CPlaceCmd> Make(CEditMng* doc, CAttachElm* element, const CVector3D& point,
                                         const CVector3D& normal, bool* fits);

  CPlaceCmd(CAttach* attach, bool lamp) : m_attach(attach), m_lamp(lamp) {}
  ~CPlaceCmd() override;
  CAttach* GetAttach() const { return m_attach; }

  int Do(CEditMng* doc) override;
  int Undo(CEditMng* doc) override;
  int Redo(CEditMng* doc) override;

 private:
  void Refresh(CEditMng* doc);

  CAttach* m_attach;
  bool m_lamp;
  CAttachElm* m_added = nullptr;  // the copy Do appended to the part's array
  CEditMng* m_doc = nullptr;
};

namespace edt {

// Status headers of placing a lamp or part, and their refusals.
inline constexpr char kInfoPlaceLamp[] = "【光源の設置】 ";
inline constexpr char kInfoPlacePart[] = "【部品の設置】 ";
inline constexpr char kInfoPlaceLampRefused[] = "光源を設置できない場所です";
inline constexpr char kInfoPlacePartRefused[] = "部品を設置できない場所です";
// The header with the placed element's name and position.
std::string PlacedText(const CAttach& attach, bool lamp);

}  // namespace edt
