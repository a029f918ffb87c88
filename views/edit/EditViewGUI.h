#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "core/geometry/primitives/Vector.h"
#include "views/doc/CamGUI.h"

class CEditState;
class CEditViewDoc;
class CElement;

// Tools of the edit views.
enum EditTool : int {
  kEditToolSelect = 101,
  kEditToolSurfaces = 300,  // selection of attach surfaces
  kEditToolFixed = 302,     // selection of fixed areas
  kEditToolSize = 307,      // selection of size handles
  kEditToolMoveSel = 308,   // selection of attached items to move
  kEditToolRotSel = 309,    // selection of attached items to rotate
  kEditToolShapes = 314,    // selection of surfaces
  kEditToolFaces = 315,     // selection of polygons
  kEditToolTemp = 316,      // the right button's selection
};

// The command object of an edit document: the parts editor's commands and
// selection tools over the engine's exports, and the camera tools of the
// base.
class CEditViewGUI : public CCamGUI {
 public:
  // EditAction operations.
  static constexpr int kActionUnselect = 1;
  static constexpr int kActionDelete = 2;
  static constexpr int kActionUndo = 3;
  static constexpr int kActionRedo = 4;

  explicit CEditViewGUI(CEditViewDoc* doc);

  int Command(const std::string& name) override;
  // Gives the engine the cursor, clears the state's per-input flags and runs
  // the current tool.
  int Input(unsigned keyFlags, int x, int y, CRC* rc) override;
  int Execute() override;
  // As the base; a new tool starts without typed values.
  int SetTool(int code) override;
  // Selects with a tool for a moment, keeping a camera tool or the
  // selection tool current.
  int TempSelect(int tool, unsigned keyFlags, int x, int y, CRC* rc);
  // Unselect, delete, undo or redo through the engine; 1 when asked of it.
  int EditAction(int operation);

  // Not used; kept in their place.
  CVector3D m_reserved[4];
  // The element last hovered by the lamp, material and texture drops.
  CElement* m_lastHovered = nullptr;

 private:
  uint8_t m_selecting = 0;  // the button is held in a selection tool

  CEditViewDoc* Doc() const;
  CEditState* State() const;
  // The selection tools: the pick filter of each, and the pick.
  int SelectTool();
  void SelectWith(int filter);
  // Turns display switches on and starts the tool.
  int ShowAndSetTool(std::initializer_list<uint8_t CEditState::*> switches, int tool);
  void RedrawWithTree();
};
