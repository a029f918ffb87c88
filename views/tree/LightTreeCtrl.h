#pragma once

#include "views/tree/ElmTreeCtrl.h"

class CLightState;

// The element tree of a light document: the rooms and outer walls of the
// light scene with their panels, openings and shapes, and the scene's
// materials, textures and cameras. It follows the lighting engine's change
// lists; its popup menu and double click copy, paste, show, hide, open
// settings and delete cameras.
class CLightTreeCtrl : public CElmTreeCtrl {
 public:
  // Commands of the popup menu.
  static constexpr unsigned kCmdCopy = 32806;
  static constexpr unsigned kCmdPaste = 32807;
  static constexpr unsigned kCmdDelete = 32808;
  static constexpr unsigned kCmdUnselect = 32828;
  static constexpr unsigned kCmdShow = 32829;
  static constexpr unsigned kCmdHide = 32831;
  static constexpr unsigned kCmdSettings = 32832;

  CLightTreeCtrl();

  void Build() override;
  void ApplyChanges() override;

  // A room's node under its folder, with its panels and their shapes.
  void InsertLightRoom(CTreeElm* room);
  // With no parent, the node the engine gives as the element's parent.
  void InsertLightPanel(CTreeElm* panel, HTREEITEM parent);
  void InsertLightShape(CTreeElm* shape, HTREEITEM parent);

  HTREEITEM m_roomsFolder = nullptr;
  HTREEITEM m_outerFolder = nullptr;

 protected:
  void OnCreate() override;
  void SetFlags(CElement* element) override;
  // The settings of the double click, which fires Update after the shape
  // settings, and of the menu, which does not.
  void OnSettings(CElement* element) override;
  void OnMenuSettings(CElement* element) override;
  int EnginePaste(CElement* element, int mode) override;
  void EngineCopy(CElement* element) override;
  void EngineUnSelect() override;
  void EngineSetDisplay(CElement* element, std::vector<CTreeElm*>& changed, int mode) override;
  void EngineDeleteCamera(CCameraElm* camera) override;
  void MarkModified() override;

 private:
  CLightState* State() const;
  // The settings action; after the shape settings only a double click fires Update.
  void Settings(CElement* element, bool fromDoubleClick);
};
