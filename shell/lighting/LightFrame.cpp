/*
 * Builds the four Light views of a lighting window and carries traffic both ways. Toolbar tools
 * enter through Execute and TextChange and go on to the view that takes commands; the views'
 * events return through the connections of WireEvents and end in band refreshes, progress or a new
 * viewer window. A calculation runs inside Execute, so these events, and even a second Execute,
 * can arrive before the first has returned.
 */
#include "shell/lighting/LightFrame.h"

#include <QProgressBar>

#include "shell/bands/BarControl.h"
#include "views/light/LightCtrl.h"

CLightFrame::CLightFrame(CFrameHost& main) : CDocFrame(main) {
  setObjectName("frmLight");
  Progress().setObjectName("ClcPgsBar");
  std::array<QWidget*, kFrameViews> views{};
  for (int k = 0; k < kFrameViews; ++k) {
    auto* view = new CLightCtrl(this);
    view->setObjectName(QString("LightView%1").arg(k + 1));
    views[static_cast<std::size_t>(k)] = view;
    WireEvents(*view);
  }
  AddViews(views);
  // Only view 1 is followed for the name, because the window stands for one document.
  connect(static_cast<CLightCtrl*>(views[0]), &CLightCtrl::UpdateName, this,
          [this](const QString& name) { OnUpdateName(name); });
}

// Called here, while this class's part still exists, so virtual calls made during the unloading
// still reach the overrides above.
CLightFrame::~CLightFrame() { Unload(); }

CLightCtrl& CLightFrame::LightView(int index) const { return static_cast<CLightCtrl&>(View(index)); }

CLightCtrl& CLightFrame::ActiveView() const { return static_cast<CLightCtrl&>(CommandView()); }

std::array<CFrameHost::BandSwitch, kFrameViews> CLightFrame::BandSwitches() const {
  return {&CFrameHost::UpdateEditBand, &CFrameHost::UpdateModelBand, &CFrameHost::UpdateKvvBand,
          &CFrameHost::UpdateLightBand};
}

void CLightFrame::WireEvents(QWidget& widget) {
  // The cast is unchecked: the widget must be a CLightCtrl, as the constructor's are.
  auto& view = static_cast<CLightCtrl&>(widget);
  connect(&view, &CLightCtrl::Update, this, &CLightFrame::RefreshStdBands);
  connect(&view, &CLightCtrl::UpdateCalc, this, &CLightFrame::OnUpdateCalc);
  connect(&view, &CLightCtrl::UpdateRatio, this, [this](float ratio) { OnUpdateRatio(ratio); });
  connect(&view, &CLightCtrl::UpdateVisible, this, [this](bool visible) { OnUpdateVisible(visible); });
  connect(&view, &CLightCtrl::UpdateInfo, this, &CLightFrame::UpdateInfo);
  connect(&view, &CLightCtrl::UpdateMenu, this, &CLightFrame::UpdateBands);
  connect(&view, &CLightCtrl::UpdateStop, this, &CLightFrame::OnUpdateStop);
  connect(&view, &CLightCtrl::Activated, this, [this, &view] { OnViewActivate(view); });
  connect(&view, &CLightCtrl::OpenKVV, this, &CLightFrame::OpenViewer);
}

// Documents.

void CLightFrame::LoadDocument(const QString& modelName, const QString& /*docName*/) {
  CLightCtrl& first = LightView(0);
  // A lighting file is read into the empty document; whether it could be
  // read the view has said itself, and the window stays on what it holds.
  if (modelName.isEmpty()) UnderProgress([&first] { first.OpenDoc(); });
  // The view takes its display switches and may start the calculation at once.
  first.Command("OpnStt");
  // Read after "OpnStt", which is when the view has taken its display switches.
  if (CBarTool* ambient = PageTool(kDisplayPage, "AmbSwt")) ambient->SetChecked(first.ambient());
}

void CLightFrame::OpenViewer(const QString& name) { Main().OpenViewer(name); }

// Commands.

void CLightFrame::Execute(QObject* object) {
  auto* tool = qobject_cast<CBarTool*>(object);
  if (tool == nullptr) return;
  const QString name = ToolName(*tool);
  // The shared view tools come first; what they do not take is either an adjustment button or a
  // command for the view.
  if (!ExecuteViewTool(name)) {
    int adjust = -1;
    for (std::size_t k = 0; k < kAdjustButtons.size(); ++k) {
      // The position in the list is the quantity's index: "DspGma" gives 2. -1 stays for a name
      // that is no button.
      if (name == kAdjustButtons[k]) adjust = static_cast<int>(k);
    }
    if (adjust >= 0) {
      m_adjTyp = adjust;
      ActiveView().SetDspTyp(static_cast<short>(m_adjTyp));
    } else {
      // A calculation runs to its end inside this call while the views'
      // events and further clicks (pause, abort) run nested.
      m_curCmd = ActiveView().Command(name);
    }
  }
  // Also the refresh after a calculation, once the command has returned.
  UpdateBands();
}

void CLightFrame::TextChange(QObject* object) {
  auto* tool = qobject_cast<CBarTool*>(object);
  if (tool == nullptr) return;
  const QString name = ToolName(*tool);
  if (name == "DspTyp") {
    // No refresh follows, so the adjustment buttons keep their old check until the next
    // UpdateBands.
    m_adjTyp = tool->ListIndex();
    ActiveView().SetDspTyp(static_cast<short>(m_adjTyp));
  } else if (name == "ColTyp") {
    m_colRng = tool->ListIndex();
    ActiveView().SetColTyp(static_cast<short>(m_colRng));
  }
}

void CLightFrame::GotFocus(QObject* /*tool*/) {}

void CLightFrame::NextValue() {}

void CLightFrame::PrevValue() {}

void CLightFrame::UpdateSelect(const QString& /*typ*/, const QString& /*prt*/) {}
