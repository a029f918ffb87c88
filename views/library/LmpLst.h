#pragma once

#include "views/library/ElmLst.h"

// The lamps page of the library browser: lamp files (.kvl) shown
// with the light they cast on a plane.
class CLmpLst : public CElmLst {
  Q_OBJECT
 public:
  static constexpr int kListKind = 4;
  static constexpr MenuCommands kCommands = {32804, 32809, 32806, 32808};

  explicit CLmpLst(CImageCtrl& control, QWidget* parent = nullptr);

  int NewItem() override { return NewElementItem(); }

 protected:
  std::string ItemNoun() const override { return "ﾗﾝﾌﾟ"; }
  const char* Extension() const override { return ".kvl"; }
  std::unique_ptr<CTreeElm> NewElement() const override;
  int LoadElement(CTreeElm& element, const std::string& path, bool withPicture) const override;
  const CBMP* ElementPicture(const CTreeElm& element) const override;
  void MakePreview(CTreeElm& element) const override;
  int SaveElement(CTreeElm& element, const std::string& path) const override;
  ItemDialogResult RunDialog(int mode, CTreeElm& element) const override;
};
