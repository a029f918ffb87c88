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
  kEditToolDropPart = 228,
  kEditToolDropLamp = 230,
  kEditToolDropMaterial = 231,
  kEditToolDropTexture = 232,
  kEditToolSurfaces = 300,  // selection of attach surfaces
  kEditToolSurfaceMove = 301,
  kEditToolFixed = 302,      // selection of fixed areas
  kEditToolFixedAddX = 303,  // 304 and 305 along Y and Z
  kEditToolFixedAddZ = 305,
  kEditToolFixedMove = 306,
  kEditToolSize = 307,     // selection of size handles
  kEditToolMoveSel = 308,  // selection of attached items to move
  kEditToolRotSel = 309,   // selection of attached items to rotate
  kEditToolSizeDrag = 310,
  kEditToolSizeTyped = 311,
  kEditToolItemDrag = 312,  // move or turn of an attached item
  kEditToolItemTyped = 313,
  kEditToolShapes = 314,  // selection of surfaces
  kEditToolFaces = 315,   // selection of polygons
  kEditToolTemp = 316,    // the right button's selection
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
  // Makes a tool current for typed values; 1 when it began (or already was).
  int SetValueTool(int code);
  // A selection tool is current: a double click in it opens the settings
  // of what it selected.
  bool IsSelectTool() const;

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
  // Runs a drag, fixed-area or drop tool; kNotAnEditTool for another tool.
  static constexpr int kNotAnEditTool = -1;
  int ExecuteEditTool();
  // The drag tools over one engine export, the fixed-area additions and the
  // drops of library items.
  int DragTool();
  int AddFixedTool();
  int DropTool();
  // The engine call of the current drag tool with an event code.
  int DragExport(int event);
  // Runs the current tool with an input code, as ending or cancelling it.
  void RunWith(int input);
  // A drag or typed-value tool in the middle of its work ends before an
  // undo, redo, unselect or delete; false when the action must not go on.
  bool FinishToolFor(int operation);
};
