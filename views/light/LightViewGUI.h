#pragma once

#include <cstdint>
#include <string>

#include "core/geometry/primitives/Vector.h"
#include "views/doc/CamGUI.h"

class CElement;
class CLightState;
class CLightViewDoc;

// Tools of the light views.
enum LightTool : int {
  kLightToolSelect = 101,
  kLightToolDropMaterial = 231,
  kLightToolDropTexture = 232,
};

// The command object of a lighting document: the lighting window's toolbar
// commands over the lighting engine (calculation, display adjustment,
// dialogs, viewer export, undo), the selection tool and the material and
// texture drops, and the camera tools of the base.
class CLightViewGUI : public CCamGUI {
 public:
  explicit CLightViewGUI(CLightViewDoc* doc);

  // Runs the command; an engine error is recovered from and gives 0.
  int Command(const std::string& name) override;
  // Gives the tool the pointer; camera tools take what the light tools
  // leave. 1 when a light tool took it; an engine error gives 0.
  int Input(unsigned keyFlags, int x, int y, CRC* rc) override;
  int Execute() override;
  // The current tool becomes the previous one, then as the base.
  int SetTool(int code) override;
  // Selects with a tool for a moment, keeping a camera tool or the
  // selection tool current.
  int TempSelect(int tool, unsigned keyFlags, int x, int y, CRC* rc);

  // Not used; kept in their place.
  CVector3D m_reserved[4];
  // The element last hovered by a material or texture drop.
  CElement* m_lastHovered = nullptr;

 private:
  CLightViewDoc* Doc() const;
  CLightState* State() const;
  int DoCommand(const std::string& name);
  // The display and calculation commands: true when `name` was one.
  bool EngineCommand(const std::string& name);
  // Fits the view's camera to the active box; false when the box is empty.
  bool FitToActive();
  void RedrawWithTree();
  int SelectTool();
  // Picks with the filter, the hit order by Shift.
  void SelectWith(int32_t filter);
  int DropTool();

  uint8_t m_selecting = 0;  // the button is held in the selection tool
};
