#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/geometry/primitives/Vector.h"
#include "views/doc/CamGUI.h"

class CElement;
class CMatrix3D;
class CModelGUI;
class CModelState;
class CModelViewDoc;

// The GUI of a model document, shared by its views: command names become
// modelling tools or immediate engine calls, and each view input becomes
// the tool event of the current tool. The engine answers through the flag
// bytes of its state record, which the control polls afterwards.
class CModelViewGUI : public CCamGUI {
 public:
  // The stage dialog of "MdlSavStg", installed by the view dialogs; without
  // one the command does nothing.
  using StageDialog = std::function<void(CModelViewDoc& doc)>;
  static StageDialog SetStageDialog(StageDialog dialog);

  explicit CModelViewGUI(CModelViewDoc* doc);

  // DoCommand; an engine error ends the tool and is recovered from.
  int Command(const std::string& name) override;
  // The input for the current tool; an engine error is recovered from, at
  // most one prompt every 10 seconds.
  int Input(unsigned keyFlags, int x, int y, CRC* rc) override;
  int Execute() override;
  int SetTool(int code) override;
  // Selects at the pointer with `tool` for the right button, then gives the
  // current tool back when it was a camera tool or the select tool.
  int TempSelect(int tool, unsigned keyFlags, int x, int y, CRC* rc);
  int DoCommand(const std::string& name);

  // Not used by the views; kept with the GUI.
  CVector3D m_points[4];
  // The element a dragged material or texture was last shown on.
  CElement* m_lastDropTarget = nullptr;
  // Where the last drag preview was made: the element under the pointer,
  // the plane the cursor snapped in, whether the cursor was set and, when
  // it was, its point in the world.
  struct PreviewPlace {
    const CElement* element = nullptr;
    const CMatrix3D* plane = nullptr;
    bool set = false;
    CVector3D point;
  };
  std::optional<PreviewPlace> m_lastPreview;
  uint8_t m_pickReset = 0;

 private:
  CModelViewDoc* Doc() const;
  void* Engine() const;
  CModelState* State() const;
  CModelGUI* EngineGUI() const;

  // Calls the current tool's export; redraws the views when it asks to.
  int Tool(int event);
  int Tool(int tool, int event);
  void Redraw();
  // Redraws and lets the tree apply the engine's changes.
  void RedrawAndUpdateTree();

  int SelectTool();
  int CreateTool();
  int MoveTool();
  int MeasureSelectTool();
  int DropTool();
  // The pick of the select tools: `filter` into the state, then Select.
  void Pick(int filter);
  // Forgets the pointer pick: the pre-selection and its type.
  void ClearPointerPick();
  // What a dragged part goes onto: a part for floors onto the face of a
  // placed part under the pointer, picked by the part's shapes, else onto a
  // surface.
  void PickPartTarget();
  // The pointer target of a dragged material: a surface shape under the
  // pointer, else the panel.
  void PickMaterialTarget();
  // Whether the pointer's place changed since the last preview: another
  // element or snap plane, the cursor set or unset, or its world point
  // moved by 0.001 or more. Then the place becomes the last preview's.
  bool TakePreviewPoint();
  // The beam tools' pick of the face under the pointer, in the hit order of
  // the input's keys, previewed when its place changed.
  void PreviewBeamPoint();
  // The axis tools place off the grid: the grid snap of the x and/or y
  // axis is off while such a tool runs and comes back when it ends.
  void HoldAxisSnap(bool x, bool y);
  void RestoreAxisSnap(bool x, bool y);

  // "MdlValBgn", "MdlMsrBgn", "MdlAglBgn": kind 0, 1, 2.
  int BeginTypedValue(int kind);
  // "UnSelect" 1, "Delete" 2, "Undo" 3, "Redo" 4, as the current tool allows.
  void EditAction(int action);
  void MeasureAxisClear();

  bool m_selecting = false;
};
