/*
 * Declares the element list for materials: the constants identify the list and its menu, and the
 * overrides give the base the type, extension and wording it works with.
 */
#pragma once

#include "views/library/ElmLst.h"

// The materials page of the library browser: material files (.kvc) shown
// with their sample spheres.
class CMtlLst : public CElmLst {
  Q_OBJECT
 public:
  static constexpr int kListKind = 2;
  // In the order of MenuCommands: 32791 is New, 32786 Settings, 32788 Copy and 32790 the delete
  // command.
  static constexpr MenuCommands kCommands = {32791, 32786, 32788, 32790};

  explicit CMtlLst(CImageCtrl& control, QWidget* parent = nullptr);

  int NewItem() override { return NewElementItem(); }

 protected:
  std::string ItemNoun() const override { return "ﾏﾃﾘｱﾙ"; }
  const char* Extension() const override { return ".kvc"; }
  std::unique_ptr<CTreeElm> NewElement() const override;
  int LoadElement(CTreeElm& element, const std::string& path, bool withPicture) const override;
  const CBMP* ElementPicture(const CTreeElm& element) const override;
  void MakePreview(CTreeElm& element) const override;
  int SaveElement(CTreeElm& element, const std::string& path) const override;
  ItemDialogResult RunDialog(int mode, CTreeElm& element) const override;
};
