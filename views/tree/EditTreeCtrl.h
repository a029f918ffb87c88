#pragma once

#include "views/tree/ElmTreeCtrl.h"

class CAttach;
class CEditState;
class CShapeGrp;

// The element tree of a parts-editor document: the edited part with its
// shape groups and the parts and lamps placed on it, and the part's own
// materials, textures and lamps. It follows the parts editor's change
// lists; its popup menu and double click copy, paste, delete, show, hide
// and open settings.
class CEditTreeCtrl : public CElmTreeCtrl {
 public:
  // Commands of the popup menu.
  static constexpr unsigned kCmdPaste = 32822;
  static constexpr unsigned kCmdCopy = 32823;
  static constexpr unsigned kCmdDelete = 32824;
  static constexpr unsigned kCmdUnselect = 32826;
  static constexpr unsigned kCmdSettings = 32827;
  static constexpr unsigned kCmdShow = 32833;
  static constexpr unsigned kCmdHide = 32835;

  CEditTreeCtrl();

  void Build() override;
  void ApplyChanges() override;

  // A group's node under the parent, and its child groups beneath it.
  void InsertGroup(HTREEITEM parent, CShapeGrp* group);
  // A placed part's or lamp's attachment under its folder.
  void InsertEditAttach(CAttach* attach);

  HTREEITEM m_partItem = nullptr;
  HTREEITEM m_placedPartsFolder = nullptr;
  HTREEITEM m_placedLampsFolder = nullptr;

 protected:
  void OnCreate() override;
  void OnSettings(CElement* element) override;
  int EnginePaste(CElement* element, int mode) override;
  void EngineCopy(CElement* element) override;
  int EngineDeleteElm() override;
  void EngineUnSelect() override;
  void EngineSetDisplay(CElement* element, std::vector<CTreeElm*>& changed, int mode) override;
  void MarkModified() override;

 private:
  CEditState* State() const;
};
