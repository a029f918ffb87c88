#pragma once

#include "views/tree/ElmTreeCtrl.h"

class CAttach;
class CContainer;
class CModelState;

// The element tree of a model document: rooms (inner and outer) with their
// surfaces and what is placed on them, walls, columns and beams, the three
// default sections, materials, textures and cameras. It follows the
// modelling engine's change lists and display list; its popup menu and
// double click copy, paste, delete, show, hide and open settings.
class CModelTreeCtrl : public CElmTreeCtrl {
 public:
  CModelTreeCtrl();

  void Build() override;
  void ApplyChanges() override;
  void ApplyDisplay() override;
  void SelectCurrent() override;

  void InsertRoom(CTreeElm* room);
  // With no parent, the node of the panel's room (floors and ceilings).
  void InsertPanel(CContainer* panel, HTREEITEM parent);
  void InsertAttach(CAttach* attach);
  void InsertWall(CTreeElm* wall);
  void InsertColumn(CTreeElm* column);
  void InsertBeam(CTreeElm* beam, bool withoutFaces);
  // Binds the document's common sections to their nodes (ceiling, floor,
  // ground): a section change puts new ones in their places.
  void ShowSections();

  HTREEITEM m_roomsFolder = nullptr;
  HTREEITEM m_outerFolder = nullptr;
  HTREEITEM m_sectionsFolder = nullptr;
  HTREEITEM m_groundItem = nullptr;
  HTREEITEM m_floorItem = nullptr;
  HTREEITEM m_ceilingItem = nullptr;
  HTREEITEM m_wallsFolder = nullptr;
  HTREEITEM m_columnsFolder = nullptr;
  HTREEITEM m_beamsFolder = nullptr;

 protected:
  void OnCreate() override;
  void OnSettings(CElement* element) override;
  int EnginePaste(CElement* element, int mode) override;
  void EngineCopy(CElement* element) override;
  int EngineDeleteElm() override;
  void EngineUnSelect() override;
  void EngineSetDisplay(CElement* element, std::vector<CTreeElm*>& changed, int mode) override;
  void EngineDeleteCamera(CCameraElm* camera) override;
  void MarkModified() override;
  void AfterRename() override;

 private:
  CModelState* State() const;
  // A beam's faces under the node of the panel that carries it.
  void InsertBeamFaces(CTreeElm* beam);
  // Removes the nodes of a beam's faces.
  void DeleteBeamFaces(CTreeElm* beam);
};
