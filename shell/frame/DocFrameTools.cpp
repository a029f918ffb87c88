// The toolbar steps that the four-view document windows share.
#include <QToolBar>

#include "shell/bands/BandProcedures.h"
#include "shell/bands/BarControl.h"
#include "shell/dispatch/LateBound.h"
#include "shell/frame/DocFrame.h"

namespace {

// Tools of the Standard band from this ToolID on are the editing tools.
constexpr std::int32_t kEditingToolsFrom = 12000;

bool InGroup(const QString& name, const char* lower, const char* upper) {
  return InNameGroup(name.toStdString(), lower, upper);
}

}  // namespace

bool CDocFrame::OneOf(const QString& name, std::initializer_list<const char*> names) {
  for (const char* candidate : names) {
    if (name == candidate) return true;
  }
  return false;
}

QString CDocFrame::ToolName(const CBarTool& tool) { return QString::fromStdString(tool.Name()); }

CBarTool* CDocFrame::BandTool(const char* band, const char* name) const {
  CBarBand* found = Bar().Band(band);
  return found != nullptr ? found->Tool(name) : nullptr;
}

// Either bar of the band may be null and is then skipped.
void CDocFrame::RedrawBand(const char* band) {
  CBarBand* found = Bar().Band(band);
  if (found == nullptr) return;
  for (QToolBar* bar : {found->ToolBar(), found->ValueBar()}) {
    if (bar != nullptr) bar->update();
  }
}

// m_activeView is a QPointer, so it turns null when its view is destroyed as well as on
// Deactivation. The fallback dereferences view 1, so the kind must have called AddViews before.
QWidget& CDocFrame::CommandView() const { return m_activeView != nullptr ? *m_activeView : First(); }

bool CDocFrame::ExecuteViewTool(const QString& name) {
  QWidget& active = CommandView();
  // A property the view does not have yet reads as false, so its first toggle sets it to true.
  const auto toggle = [&active](const char* property) {
    active.setProperty(property, !active.property(property).toBool());
  };
  if (InGroup(name, "CamRot", "CamRot}")) {
    // The bare "CamRot" repeats the last turn chosen: after "CamRotWlk" has run, a click on
    // "CamRot" sends "CamRotWlk" again. "CamMov" works the same way with m_movCmd.
    if (name != "CamRot") m_rotCmd = name;
    // The running command is what the view returns, not what was sent, so the view decides which
    // tool shows as checked.
    m_curCmd = Call(active, "Command", {m_rotCmd}).toString();
  } else if (InGroup(name, "CamMov", "CamMov}")) {
    if (name != "CamMov") m_movCmd = name;
    m_curCmd = Call(First(), "Command", {m_movCmd}).toString();
  } else if (InGroup(name, "ViwMod1", "ViwMod8")) {
    // The preset's ToolID is used as the view mode, whereas ShowProjection finds the picture by
    // position. The preset with ID 3 must therefore stand third in the "CamPrj" band. A preset
    // that is not found changes nothing, yet the name still counts as handled.
    if (CBarTool* preset = BandTool("CamPrj", name.toUtf8().constData()))
      active.setProperty("ViewMode", preset->ToolId());
  } else if (name == "CamPrj") {
    active.setProperty("ViewMode", active.property("ViewMode"));
  } else if (InGroup(name, "MltViw1", "MltViw6")) {
    SetMultiView(name);
  } else if (name == "DspShd") {
    toggle("Shade");
  } else if (name == "DspTxt") {
    toggle("Texture");
  } else if (name == "DspTrn") {
    toggle("Trans");
  } else {
    return false;
  }
  return true;
}

void CDocFrame::RefreshStandardTools(bool stageSave) {
  if (CBarBand* standard = Bar().Band("Standard")) {
    for (CBarTool* tool : standard->Tools()) {
      if (tool->ToolId() < kEditingToolsFrom) continue;
      tool->SetEnabled(m_activeFrame);
      // At most the running command's tool stays checked; the others are cleared on each refresh.
      tool->SetChecked(ToolName(*tool) == m_curCmd);
    }
  }
  for (const char* name : {"save", "saveall", "print"}) {
    if (CBarTool* tool = BandTool("Standard", name)) tool->SetEnabled(m_activeFrame);
  }
  if (CBarTool* tool = BandTool("mnuFile", "saveas")) tool->SetEnabled(m_activeFrame);
  if (CBarTool* tool = BandTool("mnuFile", "MdlSavStg")) tool->SetEnabled(m_activeFrame && stageSave);
  if (!m_activeFrame) return;
  const QWidget& active = CommandView();
  // These two come after the loop because it may have enabled them along with the other editing
  // tools; the active view's own state has the last word.
  if (CBarTool* undo = BandTool("Standard", "Undo")) undo->SetEnabled(active.property("undo").toBool());
  if (CBarTool* redo = BandTool("Standard", "Redo")) redo->SetEnabled(active.property("redo").toBool());
}

namespace {

// The "CamPrj" tool shows the preset of the view mode.
void ShowProjection(CBarControl& bar, int viewMode) {
  CBarBand* cam = bar.Band("Cam");
  CBarBand* presets = bar.Band("CamPrj");
  if (cam == nullptr || presets == nullptr) return;
  CBarTool* projection = cam->Tool("CamPrj");
  const std::vector<CBarTool*> tools = presets->Tools();
  // Modes count from 1: mode 3 takes the picture of tools[2]. A mode of 0, as a view without the
  // property gives, or one past the last preset leaves the old picture in place.
  if (projection == nullptr || viewMode < 1 || viewMode > static_cast<int>(tools.size())) return;
  projection->SetPicture(0, tools[static_cast<std::size_t>(viewMode - 1)]->Picture(0));
}

}  // namespace

void CDocFrame::RefreshCamTools(std::initializer_list<const char*> disabled) {
  if (CBarBand* cam = Bar().Band("Cam")) {
    for (CBarTool* tool : cam->Tools()) {
      tool->SetEnabled(m_activeFrame);
      tool->SetChecked(ToolName(*tool) == m_curCmd);
    }
  }
  // An inactive window stops here with the whole band disabled, and leaves the projection picture
  // and the cursor alone.
  if (!m_activeFrame) return;
  // Must follow the loop above, which enables every tool of the band and would undo this.
  for (const char* name : disabled) {
    if (CBarTool* tool = BandTool("Cam", name)) tool->SetEnabled(false);
  }
  ShowProjection(Bar(), CommandView().property("ViewMode").toInt());
  UpdateCursor();
}

void CDocFrame::RefreshDisplayTools() {
  if (!m_activeFrame) return;
  CBarTool* multiView = BandTool("Cam", "MltViw");
  // The layout's name is also the name of its tool: with "MltViw3" chosen, the "MltViw" button
  // takes the picture of tool "MltViw3".
  CBarTool* layout = BandTool("MltViw", MltMod().toUtf8().constData());
  if (multiView != nullptr && layout != nullptr) multiView->SetPicture(0, layout->Picture(0));
  const QWidget& active = CommandView();
  if (CBarTool* tool = BandTool("Cam", "DspShd")) tool->SetChecked(active.property("Shade").toBool());
  if (CBarTool* tool = BandTool("Cam", "DspTxt")) tool->SetChecked(active.property("Texture").toBool());
  if (CBarTool* tool = BandTool("Cam", "DspTrn")) tool->SetChecked(active.property("Trans").toBool());
}

// Example: "CamRotObt" runs and the active view reports WalkMode true. Then wanted is "CamRotWlk"
// and other is "CamRotObt", the checks swap, and since the running command equals other, the turn
// itself is swapped too. Had "CamRotWlk" been running already, only the checks would be set again.
void CDocFrame::FollowWalkMode() {
  if (m_curCmd != "CamRotObt" && m_curCmd != "CamRotWlk") return;
  QWidget& active = CommandView();
  const bool walk = active.property("WalkMode").toBool();
  const QString wanted = walk ? "CamRotWlk" : "CamRotObt";
  const QString other = walk ? "CamRotObt" : "CamRotWlk";
  if (CBarTool* tool = BandTool("Cam", other.toUtf8().constData())) tool->SetChecked(false);
  if (CBarTool* tool = BandTool("Cam", wanted.toUtf8().constData())) tool->SetChecked(true);
  if (m_curCmd != other) return;
  // Sending the running command once more ends it, as SaveModel does before saving; the wanted
  // turn starts only after that. The order matters, because m_curCmd must end up with the answer
  // to the second call.
  m_curCmd = Call(active, "Command", {other}).toString();
  m_curCmd = Call(active, "Command", {wanted}).toString();
  UpdateCursor();
}

// Unlike RefreshDisplayTools, this does not test m_activeFrame and enables the four tools in any
// case. Called after RefreshCamTools, it overrides a disabling of these names there; called
// before, it is overridden itself.
void CDocFrame::ShowViewTools() {
  const QWidget& active = CommandView();
  for (const char* name : {"CamPrj", "DspShd", "DspTxt", "DspTrn"}) {
    if (CBarTool* tool = BandTool("Cam", name)) tool->SetEnabled(true);
  }
  if (CBarTool* tool = BandTool("Cam", "DspShd")) tool->SetChecked(active.property("Shade").toBool());
  if (CBarTool* tool = BandTool("Cam", "DspTxt")) tool->SetChecked(active.property("Texture").toBool());
  if (CBarTool* tool = BandTool("Cam", "DspTrn")) tool->SetChecked(active.property("Trans").toBool());
  ShowProjection(Bar(), active.property("ViewMode").toInt());
}
