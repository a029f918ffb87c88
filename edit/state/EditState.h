#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/geometry/primitives/Box.h"
#include "core/geometry/primitives/OptValue.h"
#include "core/geometry/primitives/Vector.h"
#include "edit/state/EditGUI.h"

class CAttach;
class CEditMng;
class CElement;
class CParts;

// What an edit document tells its view: flag bytes the view polls and
// clears, the status text, the selection and hover, the typed values, the
// display switches and the tree change lists. Lent by GetState.
class CEditState {
 public:
  // Steps of dragged lengths and the further steps the record carries.
  static constexpr double kStepLength = 10.0;
  static constexpr double kStepSecond = 20.0;
  static constexpr double kStepThird = 50.0;
  static constexpr double kStepAngle = 5.0;
  static constexpr int32_t kNoTool = -1;

  explicit CEditState(CEditMng* doc) : m_pDoc(doc) {}
  CEditState(const CEditState&) = delete;
  CEditState& operator=(const CEditState&) = delete;

  // Opens a tree change batch: the three lists emptied, the batch marked.
  void BeginTreeStep();
  // Queue an element for the view's tree while a batch is open, when the
  // category is 0 or the element's; 1 when queued.
  int AddTreeRemoved(CElement* element, int8_t category);
  int AddTreeAdded(CElement* element, int8_t category);
  int AddTreeChanged(CElement* element, int8_t category);

  // The selection becomes the one element of the kind and sub-index.
  void SetSelection(int kind, int sub, CElement* element);
  // Empties the selection and the hover together.
  void ClearSelection();
  // The same when either holds an element that is no longer alive: the
  // commands that are about to be destroyed free such elements.
  void DropDead();
  // The first selected (hovered) element when the selection (hover) is of
  // this kind, else null.
  CElement* GetSelected(int kind) const;
  CElement* GetHovered(int kind) const;
  // Replaces the status text and raises its flag.
  void SetInfo(std::string text);

  CEditMng* m_pDoc;
  int32_t m_canUndo = 0;
  int32_t m_canRedo = 0;
  std::string m_info;
  uint8_t m_selChanged = 0;
  uint8_t m_valueChanged = 0;
  uint8_t m_valueEnter = 0;
  uint8_t m_menuChanged = 0;
  uint8_t m_treeValid = 0;  // the tree lists belong to the last command step
  uint8_t m_infoChanged = 0;
  uint8_t m_ratioChanged = 0;
  uint8_t m_visibleChanged = 0;
  int32_t m_modelEdit = 0;  // the part is a copy of a placed part
  void* m_ownerDoc = nullptr;
  CAttach* m_ownerAttach = nullptr;
  CParts* m_sourcePart = nullptr;
  CElement* m_requestAttach = nullptr;
  CParts* m_requestPart = nullptr;
  int32_t m_pickMask = 0;
  int32_t m_hoverKind = 0;
  int32_t m_hoverSub = 0;
  std::vector<CElement*> m_hoverList;
  int32_t m_selKind = 0;
  int32_t m_selSub = 0;  // 0 the area, -(i+1) corner i, i+1 edge i; a polygon index for polygons
  std::vector<CElement*> m_selList;
  std::vector<int32_t> m_selPolys;
  COptDouble m_value = kEditNoValue;
  COptVector3D m_dropPoint{COptVector3D::kUnset};
  COptVector3D m_position{COptVector3D::kUnset};
  COptVector3D m_angles{COptVector3D::kUnset};  // degrees
  COptVector3D m_size{COptVector3D::kUnset};
  CVector3D m_dropNormal;
  int32_t m_hiPoly = 0;
  uint8_t m_dspBox = 0;
  uint8_t m_dspPnl = 0;
  uint8_t m_dspStcX = 0;
  uint8_t m_dspStcY = 0;
  uint8_t m_dspStcZ = 0;
  uint8_t m_dspSiz = 0;
  uint8_t m_dspAtc = 0;
  uint8_t m_savImg = 0;
  double m_stepLength = kStepLength;
  double m_stepSecond = kStepSecond;
  double m_stepThird = kStepThird;
  double m_stepAngle = kStepAngle;
  int32_t m_toolCode = kNoTool;
  std::vector<CElement*> m_treeRemoved;
  std::vector<CElement*> m_treeAdded;
  std::vector<CElement*> m_treeChanged;
  float m_progress = 0.0f;
  uint8_t m_modified = 0;
  uint8_t m_progressVisible = 0;
  uint8_t m_reserved = 0;
  uint8_t m_redraw = 0;
};
