#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/scene/render/pick/PickContext.h"

class CRC;
class CViewDoc;

// Input codes that the views write into a GUI before it runs its tool.
enum ViewInput : int {
  kInputBegin = 1,
  kInputMove = 2,
  kInputLButtonDown = 3,
  kInputLButtonUp = 4,
  kInputRButtonDown = 5,
  kInputDoubleClick = 13,
  kInputBeginTyped = 14,  // the tool begins from typed values
  kInputValueTyped = 15,
  kInputValueEntered = 16,
  kInputProbe = 17,       // is the current tool a camera tool?
  kInputTempSelect = 18,  // select at the pointer for a moment
  kInputEnd = 19,
  kInputEscape = 20,
};

// Camera tools.
enum CameraTool : int {
  kToolOrbit = 102,
  kToolWalkRotate = 103,
  kToolShift = 104,
  kToolGo = 105,
  kToolZoomIn = 106,
  kToolZoomOut = 107,
};

// The perspective view angles, in degrees, that zooming and the camera
// dialog give a camera: wider or narrower views draw little of the scene.
inline constexpr double kMinViewAngle = 5.0;
inline constexpr double kMaxViewAngle = 135.0;

// Results of Command: what becomes of the control's mode.
inline constexpr int kCommandKeepsMode = 0;
inline constexpr int kCommandSetsMode = 1;
inline constexpr int kCommandClearsMode = 19;

// The command object of a view document, shared by its views: it keeps the
// last input and the current tool, runs the tools that only move the
// camera, and answers the camera and display commands of every view kind.
// The GUIs of the document kinds handle their own commands and tools first
// and hand the rest to this base.
class CCamGUI {
 public:
  // The camera dialog: non-zero when it changed the view's camera.
  using CameraDialog = std::function<int(CViewDoc& doc, CRC& rc)>;
  // Installs the camera dialog (the view dialogs do); without one "CamPrp"
  // does nothing. Returns the previous one.
  static CameraDialog SetCameraDialog(CameraDialog dialog);

  explicit CCamGUI(CViewDoc* doc) : m_pDoc(doc) {}
  CCamGUI(const CCamGUI&) = delete;
  CCamGUI& operator=(const CCamGUI&) = delete;
  virtual ~CCamGUI() = default;

  // Returns kCommandKeepsMode, kCommandSetsMode or kCommandClearsMode.
  virtual int Command(const std::string& name);
  virtual int Input(unsigned keyFlags, int x, int y, CRC* rc);
  // Runs the current tool with the stored input; 0 when it is no camera tool.
  virtual int Execute();

  // Ends the current tool; begins `code` unless it was the current tool
  // (kCommandClearsMode then). 1 when the new tool began.
  virtual int SetTool(int code);
  // Selects with `tool` for a moment at the point: a camera tool or the
  // tool `keep` stays current afterwards, any other tool ends first. The
  // selecting tool's answer.
  int TempSelectWith(int tool, int keep, unsigned keyFlags, int x, int y, CRC* rc);
  void BeginDrag();
  // True once the pointer has moved 5 pixels from the drag origin.
  bool DragStarted();

  int m_input = 0;
  // 0 none, 1 typed values, 2 a typed measure or angle.
  int m_valueEntry = 0;
  uint8_t m_dragStarted = 0;
  uint8_t m_savedGridX = 0;
  uint8_t m_savedGridY = 0;
  unsigned m_keyFlags = 0;
  int m_x = 0;
  int m_y = 0;
  int m_dragX = 0;
  int m_dragY = 0;
  int m_lastDx = 0;
  int m_lastDy = 0;
  int m_tool = 0;
  int m_previousTool = 0;
  CPC m_pc;
  CViewDoc* m_pDoc;
  // Data of a drag-and-drop in progress; not owned.
  void* m_dropSource = nullptr;
  // The render context of the view that gave the last input or command.
  CRC* m_pRC = nullptr;

 protected:
  // Stores the input and points the pick context's camera at the context's.
  void StoreInput(unsigned keyFlags, int x, int y, CRC* rc);
  // The pick takes back faces first while Shift is held, front faces otherwise.
  void SetHitOrder();

 private:
  int CameraTool();
  // One step of a drag: the change of the pointer since the last step.
  void MoveCamera(int dx, int dy);
  void Zoom(int dy);
};
