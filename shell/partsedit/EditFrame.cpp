/*
 * Runs the parts-editor window: its CEditCtrl views, the display bar, and the value fields on the
 * pages of the "Edit" band. Tools enter through Execute, and m_curCmd keeps the command a view
 * answers with. Focusing a field sets m_valCmd to its value kind, typing hands the text to view 0,
 * and EnterValue or an Enter tool commits it after a range check. Signals from the views come back
 * to refill the fields and switch the Enter buttons. Value entry goes to view 0, whichever view is
 * active.
 */
#include "shell/partsedit/EditFrame.h"

#include <QApplication>
#include <QLineEdit>
#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/FieldCheck.h"
#include "platform/ui/MessageBox.h"
#include "shell/bands/BarControl.h"
#include "shell/dispatch/LibraryControl.h"
#include "shell/partsedit/EditBar.h"
#include "views/edit/EditCtrl.h"

namespace {

// The value kinds: the command kept while typing, the field that starts it,
// and its Enter button.
struct ValueKind {
  const char* command;
  const char* start;
  const char* enter;
};

constexpr ValueKind kAttachValue = {"EdtAtcMov", "ValAtc", "EntAtc"};
constexpr ValueKind kFixedValue = {"EdtStcMov", "ValStc", "EntStc"};
constexpr ValueKind kSizeValue = {"EdtSizMov", "ValSiz", "EntSiz"};
constexpr ValueKind kPositionValue = {"EdtPrtMov", "ValMov", "EntPos"};
constexpr ValueKind kAngleValue = {"EdtPrtRot", "ValRot", "EntAgl"};
constexpr std::array<ValueKind, 5> kValueKinds = {kAttachValue, kFixedValue, kSizeValue, kPositionValue, kAngleValue};

// Pages 0 and 1 hold the single fields ValAtc and ValStc and have no cycle. The page minus
// kSizePage is the row in kFieldCycles, so these three must stay consecutive: page 4 uses row 2.
constexpr int kSizePage = 2;
constexpr int kPositionPage = 3;
constexpr int kAnglePage = 4;

// The three fields Tab and Shift+Tab cycle through on pages 2 to 4.
constexpr std::array<std::array<const char*, 3>, 3> kFieldCycles = {{
    {"ValSX", "ValSY", "ValSZ"},
    {"ValPX", "ValPY", "ValPZ"},
    {"ValHor", "ValVer", "ValRot"},
}};

// TextChange reacts to these names alone. Each has a row in kFieldRanges; a field added without
// one would reach the view unchecked.
constexpr const char* kTypedFields[] = {"ValAtc", "ValStc", "ValSX",  "ValSY",  "ValSZ", "ValPX",
                                        "ValPY",  "ValPZ",  "ValHor", "ValVer", "ValRot"};

// What the typed fields may hold: a part's sizes are lengths (0 shown for
// an axis that is flat, at least kLeastSize typed), positions lie within a
// length either way, angles within a whole turn either way.
struct FieldRange {
  const char* field;
  double min;
  double max;
};
constexpr double kMaxLength = 100000.0;
constexpr double kWholeTurn = 360.0;
// The least size a part can be given (mm): the parts editor refuses less,
// and a size of 0 only stays what a flat part shows.
constexpr double kLeastSize = 1.0;
constexpr FieldRange kFieldRanges[] = {
    {"ValAtc", -kMaxLength, kMaxLength}, {"ValStc", -kMaxLength, kMaxLength}, {"ValSX", 0.0, kMaxLength},
    {"ValSY", 0.0, kMaxLength},          {"ValSZ", 0.0, kMaxLength},          {"ValPX", -kMaxLength, kMaxLength},
    {"ValPY", -kMaxLength, kMaxLength},  {"ValPZ", -kMaxLength, kMaxLength},  {"ValHor", -kWholeTurn, kWholeTurn},
    {"ValVer", -kWholeTurn, kWholeTurn}, {"ValRot", -kWholeTurn, kWholeTurn},
};

// Null means the tool has no range, and callers then let its text pass.
const FieldRange* RangeOf(const std::string& field) {
  for (const FieldRange& range : kFieldRanges) {
    if (field == range.field) return &range;
  }
  return nullptr;
}

// Whether a field's text is a number within its range.
bool Accepts(const FieldRange& range, const std::string& text) {
  // Both ends belong to the range: 360 fits an angle field, 360.5 does not. Text that doesn't
  // parse is refused as well.
  const std::optional<double> value = orv::ParseNumber(text);
  return value.has_value() && *value >= range.min && *value <= range.max;
}

// The caption of the label before the tool on its page, which names it.
std::string LabelOf(const CBarTool& tool) {
  if (tool.Page() == nullptr) return tool.Name();
  const std::vector<CBarTool*> tools = tool.Page()->Tools();
  const auto at = std::find(tools.begin(), tools.end(), &tool);
  // The reversed iterator starts at the tool just before this one, so the nearest label wins. With
  // label A, ValPX, label B, ValPY on a page, ValPY gets B. Without a label before it the tool's
  // own name is used.
  const auto label = std::find_if(std::make_reverse_iterator(at), tools.rend(),
                                  [](const CBarTool* t) { return t->Kind() == BarToolKind::Label; });
  return label == tools.rend() ? tool.Name() : (*label)->Caption();
}

}  // namespace

CEditFrame::CEditFrame(CFrameHost& main) : CDocFrame(main, CSubWindowWatch::kHalf) {
  setObjectName("frmEdit");
  std::array<QWidget*, kFrameViews> views{};
  for (int k = 0; k < kFrameViews; ++k) {
    auto* view = new CEditCtrl(this);
    view->setObjectName(QString("EditView%1").arg(k + 1));
    views[static_cast<std::size_t>(k)] = view;
    WireEvents(*view);
  }
  AddViews(views);
  // Connected for view 0 only, unlike the signals in WireEvents, which are taken from each view.
  connect(&EditView(0), &CEditCtrl::UpdateName, this, [this](const QString& name) { OnUpdateName(name); });
  m_editBar = new CEditBar(this);
  connect(m_editBar, &CEditBar::ToolClick, this, &CEditFrame::DisplayToolClick);
  SetTopBar(m_editBar);
}

// Unload runs here while the members of this class still exist; they are gone by the time the base
// destructor starts.
CEditFrame::~CEditFrame() { Unload(); }

// The cast holds because the constructor passes only CEditCtrl objects to AddViews.
CEditCtrl& CEditFrame::EditView(int index) const { return static_cast<CEditCtrl&>(View(index)); }

CEditCtrl& CEditFrame::ActiveView() const { return static_cast<CEditCtrl&>(CommandView()); }

std::array<CFrameHost::BandSwitch, kFrameViews> CEditFrame::BandSwitches() const {
  return {&CFrameHost::UpdateModelBand, &CFrameHost::UpdateLightBand, &CFrameHost::UpdateKvvBand,
          &CFrameHost::UpdateEditBand};
}

void CEditFrame::WireEvents(CEditCtrl& view) {
  connect(&view, &CEditCtrl::Update, this, &CEditFrame::RefreshStdBands);
  connect(&view, &CEditCtrl::UpdateActive, this, &CEditFrame::UpdateActive);
  // qOverload is needed because UpdateValue also exists in a form that takes a field name, which
  // TextChange calls.
  connect(&view, qOverload<bool>(&CEditCtrl::UpdateValue), this, &CEditFrame::UpdateValueTools);
  connect(&view, &CEditCtrl::UpdateEnter, this, &CEditFrame::UpdateEnterTools);
  connect(&view, &CEditCtrl::UpdateMenu, this, &CEditFrame::UpdateBands);
  connect(&view, &CEditCtrl::EditParts, this, [this](int id) { Main().EditParts(id); });
  connect(&view, &CEditCtrl::UpdateList, this, [this] {
    if (Main().Library().Exists()) Main().Library().UpdateList();
  });
  connect(&view, &CEditCtrl::UpdateRatio, this, [this](float ratio) { OnUpdateRatio(ratio); });
  connect(&view, &CEditCtrl::UpdateSelect, this, &CEditFrame::UpdateSelect);
  connect(&view, &CEditCtrl::UpdateInfo, this, &CEditFrame::UpdateInfo);
  connect(&view, &CEditCtrl::UpdateVisible, this, [this](bool visible) { OnUpdateVisible(visible); });
  // The reference is to the sender itself, so it is valid whenever the signal arrives.
  connect(&view, &CEditCtrl::Activated, this, [this, &view] { OnViewActivate(view); });
}

// Documents.

void CEditFrame::LoadDocument(const QString& docType, const QString& /*docName*/) {
  CEditCtrl& first = EditView(0);
  // Starts as true, so a document type not handled below opens no file and still keeps the window.
  bool loaded = true;
  if (docType == "Glimra" || docType == "SGA") {
    loaded = first.OpenFile();
  } else if (docType == "DXF") {
    UnderProgress([&first, &loaded] { loaded = first.OpenFile(); });
  }
  // The view has said why the file gave nothing; the window goes with its document.
  if (!loaded) DiscardDocument();
}

void CEditFrame::OpenDoc(int id) {
  CEditCtrl& first = EditView(0);
  for (const char* display : {"Shade", "Texture", "Trans"}) first.setProperty(display, true);
  first.OpenDoc(id);
  setWindowTitle(first.docName());
  // An empty title means the view has no document for this id. The frame is then neither marked as
  // loaded nor shown.
  if (windowTitle().isEmpty()) return;
  MarkLoaded();
  SetMultiView("MltViw1");
  // View 0 has opened the document itself; the others are only given its name and id.
  for (int k = 1; k < kFrameViews; ++k) {
    EditView(k).SetDocName(windowTitle());
    EditView(k).SetDocID(id);
  }
  SetView(&first, true);
  show();
  ActivateWithDocument();
}

// Commands.

void CEditFrame::Execute(QObject* object) {
  auto* tool = qobject_cast<CBarTool*>(object);
  if (tool == nullptr) return;
  const QString name = ToolName(*tool);
  CEditCtrl& first = EditView(0);
  // View tools are tried first; when one is handled, the value and command branches are skipped
  // and m_curCmd stays as it was.
  if (ExecuteViewTool(name)) {
    // A camera, view or display tool: the bands follow.
  } else if (OneOf(name, {"EntAtc", "EntStc", "EntSiz", "EntPos", "EntAgl"})) {
    // The check comes before the commit, so one bad field on the page keeps the value from being
    // entered and leaves m_valCmd in place for another try.
    if (RefuseEntry()) return;
    first.EnterValue({});
    m_valCmd.clear();
  } else if (name == "EdtAtcWiz") {
    ActiveView().Command(name);
    m_curCmd.clear();
  } else {
    // Keeps what the view returns, not the name that was sent.
    m_curCmd = ActiveView().Command(name);
  }
  UpdateBands();
}

void CEditFrame::DisplayToolClick(const QString& name) {
  CEditCtrl& active = ActiveView();
  if (OneOf(name, {"DspBox", "DspPnl", "DspStcX", "DspStcY", "DspStcZ", "DspSiz", "DspAtc", "SavImg"})) {
    // A tool's name is also the name of the view's property. The state is read from the view and
    // not from the button: if DspBox is false there, a click writes true.
    const QByteArray property = name.toUtf8();
    active.setProperty(property.constData(), !active.property(property.constData()).toBool());
  } else if (name == "EdtDspCan") {
    EditView(0).Command(name);
  }
  UpdateBands();
}

// Value entry.

bool CEditFrame::FixedAreaAdding() const { return OneOf(m_curCmd, {"EdtStcAddX", "EdtStcAddY", "EdtStcAddZ"}); }

// Starts value entry for the focused field. Any field of a kind starts the same command: focusing
// ValPY sets m_valCmd to "EdtPrtMov" and sends "ValMov" to view 0. Attach and fixed values need
// m_atcVal, positions and angles need m_posVal, sizes need neither.
void CEditFrame::GotFocus(QObject* object) {
  auto* tool = qobject_cast<CBarTool*>(object);
  if (tool == nullptr || !tool->IsEnabled()) return;
  const QString name = ToolName(*tool);
  const ValueKind* kind = nullptr;
  bool allowed = false;
  if (OneOf(name, {"ValAtc"})) {
    kind = &kAttachValue;
    allowed = m_atcVal;
  } else if (name == "ValStc") {
    kind = &kFixedValue;
    allowed = m_atcVal;
  } else if (OneOf(name, {"ValSX", "ValSY", "ValSZ"})) {
    kind = &kSizeValue;
    allowed = true;
  } else if (OneOf(name, {"ValPX", "ValPY", "ValPZ"})) {
    kind = &kPositionValue;
    allowed = m_posVal;
  } else if (OneOf(name, {"ValHor", "ValVer", "ValRot"})) {
    kind = &kAngleValue;
    allowed = m_posVal;
  }
  if (kind == nullptr) return;
  if (allowed) m_valCmd = kind->command;
  // The text is selected even when entry isn't allowed; only the command is held back.
  if (auto* edit = qobject_cast<QLineEdit*>(tool->Widget())) edit->selectAll();
  if (!allowed) return;
  const QString before = m_curCmd;
  m_curCmd = EditView(0).Command(kind->start);
  // Moving to another field of the same kind usually leaves the command as it was, and the bands
  // then need no update.
  if (m_curCmd != before) UpdateBands();
}

void CEditFrame::TextChange(QObject* object) {
  auto* tool = qobject_cast<CBarTool*>(object);
  if (tool == nullptr) return;
  const QString name = ToolName(*tool);
  for (const char* field : kTypedFields) {
    if (name != field) continue;
    // A text that is no number within the field's range reaches the view as
    // an empty field, so that nothing is built from it.
    const std::string typed = tool->Text();
    // This is the plain range: "400" in ValHor exceeds 360 and is sent as empty, while "0.5" in
    // ValSX is passed on here and refused only by RefuseField.
    const FieldRange* range = RangeOf(field);
    CEditCtrl& first = EditView(0);
    first.SetValue(name, range == nullptr || Accepts(*range, typed) ? QString::fromStdString(typed) : QString());
    // Must follow SetValue, so that the view works with the new text.
    first.UpdateValue(name);
    return;
  }
}

namespace {

// The index of the tool with the keyboard focus in the page; -1 for none.
int FocusedIndex(const CBarPage& page) {
  const QWidget* focus = QApplication::focusWidget();
  if (focus == nullptr) return -1;
  const std::vector<CBarTool*> tools = page.Tools();
  for (std::size_t k = 0; k < tools.size(); ++k) {
    const QWidget* widget = tools[k]->Widget();
    // The focus may be on a child inside the tool's widget, so ancestors count too.
    if (widget != nullptr && (widget == focus || widget->isAncestorOf(focus))) return static_cast<int>(k);
  }
  return -1;
}

void MoveFocus(const CBarPage& page, int step) {
  const int index = FocusedIndex(page);
  // Without a focused tool on the page, or on a page without a cycle, the focus stays where it is.
  if (index < 0 || page.Index() < kSizePage || page.Index() > kAnglePage) return;
  const auto& cycle = kFieldCycles[static_cast<std::size_t>(page.Index() - kSizePage)];
  const std::string focused = page.Tools()[static_cast<std::size_t>(index)]->Name();
  const int count = static_cast<int>(cycle.size());
  for (int k = 0; k < count; ++k) {
    if (focused != cycle[static_cast<std::size_t>(k)]) continue;
    // Adding count keeps the index from going negative, as % keeps the sign in C++. Stepping back
    // from ValPX gives (0 - 1 + 3) % 3 = 2, which is ValPZ; stepping on from ValPZ gives (2 + 1 +
    // 3) % 3 = 0, ValPX.
    const CBarTool* next = page.Tool(cycle[static_cast<std::size_t>((k + step + count) % count)]);
    if (next != nullptr && next->Widget() != nullptr) next->Widget()->setFocus(Qt::TabFocusReason);
    return;
  }
}

}  // namespace

// Tab and Shift+Tab leave a field only when it is empty or holds a number
// within its range.
void CEditFrame::NextValue() {
  CBarBand* edit = Bar().Band("Edit");
  // RefuseFocusedField stands last because it can show a message; the band and page are known to
  // exist by then.
  if (edit == nullptr || edit->Page(edit->CurrentPage()) == nullptr || RefuseFocusedField()) return;
  MoveFocus(*edit->Page(edit->CurrentPage()), 1);
}

void CEditFrame::PrevValue() {
  CBarBand* edit = Bar().Band("Edit");
  if (edit == nullptr || edit->Page(edit->CurrentPage()) == nullptr || RefuseFocusedField()) return;
  MoveFocus(*edit->Page(edit->CurrentPage()), -1);
}

// False when no tool of the current page has the focus. True means the user has already been told.
bool CEditFrame::RefuseFocusedField() {
  CBarBand* edit = Bar().Band("Edit");
  const CBarPage* page = edit != nullptr ? edit->Page(edit->CurrentPage()) : nullptr;
  const int index = page != nullptr ? FocusedIndex(*page) : -1;
  return index >= 0 && RefuseField(*page->Tools()[static_cast<std::size_t>(index)]);
}

// Returns true when the text is refused, after showing the message and putting the focus back.
// Disabled fields, empty fields and tools without a range pass.
bool CEditFrame::RefuseField(CBarTool& tool) {
  const FieldRange* found = RangeOf(tool.Name());
  const std::string text = tool.Text();
  if (found == nullptr || !tool.IsEnabled() || text.empty()) return false;
  FieldRange range = *found;
  // A size typed by the user is one the part is to be given.
  const auto* typed = qobject_cast<QLineEdit*>(tool.Widget());
  const bool isSize = std::any_of(kFieldCycles[0].begin(), kFieldCycles[0].end(),
                                  [&tool](const char* size) { return tool.Name() == size; });
  // QLineEdit counts only the user's edits as modified; setText clears the flag. A flat part's 0
  // set by the program therefore passes with minimum 0, while a typed 0 or 0.5 is refused with
  // minimum 1.
  if (isSize && typed != nullptr && typed->isModified()) range.min = kLeastSize;
  if (Accepts(range, text)) return false;
  orv::MessageBox(orv::FieldRangeMessage(LabelOf(tool), range.min, range.max, orv::kDoubleDigits), {},
                  orv::MB_OK | orv::MB_ICONWARNING);
  // Done after the message closes, so that the focus ends in the field and the next key replaces
  // the selected text.
  if (tool.Widget() != nullptr) tool.Widget()->setFocus(Qt::TabFocusReason);
  if (auto* field = qobject_cast<QLineEdit*>(tool.Widget())) field->selectAll();
  return true;
}

// Checks the whole current page, not just the focused field: a bad ValPZ also stops an Enter given
// in ValPX. It ends at the first refusal, so one message appears at most.
bool CEditFrame::RefuseEntry() {
  CBarBand* edit = Bar().Band("Edit");
  const CBarPage* page = edit != nullptr ? edit->Page(edit->CurrentPage()) : nullptr;
  if (page == nullptr) return false;
  for (CBarTool* tool : page->Tools()) {
    if (RefuseField(*tool)) return true;
  }
  return false;
}

void CEditFrame::EnterValue() {
  if (RefuseEntry()) return;
  CEditCtrl& first = EditView(0);
  // Adding a fixed area goes before m_valCmd, here and in UpdateValueTools and UpdateEnterTools,
  // because the value then belongs to ValStc whatever kind was focused last.
  if (FixedAreaAdding()) {
    const CBarTool* enter = PageTool(1, "EntStc");
    if (enter == nullptr || !enter->IsEnabled()) return;
    first.EnterValue({});
    UpdateBands();
    return;
  }
  for (const ValueKind& kind : kValueKinds) {
    if (m_valCmd != kind.command) continue;
    const CBarTool* enter = nullptr;
    if (CBarBand* band = Bar().Band("Edit")) enter = band->Tool(kind.enter);
    // Enter works only while the kind's button is enabled: with m_valCmd "EdtSizMov" that is
    // EntSiz. UpdateEnterTools switches the button when a view asks for it.
    if (enter == nullptr || !enter->IsEnabled()) return;
    first.EnterValue({});
    // With no kind left, a further Enter commits nothing until a field gets the focus or
    // UpdateActive picks a kind.
    m_valCmd.clear();
    UpdateBands();
    return;
  }
}

// Turns the element a view reports as active into a value kind: "PrtAtc" with "PrtRot" gives
// "EdtPrtRot". For other elements the command stays empty and m_valCmd is kept, but m_selType is
// stored either way.
void CEditFrame::UpdateActive(const QString& typ, const QString& prt) {
  QString command;
  if (typ == "AtcPnl") {
    command = kAttachValue.command;
  } else if (OneOf(typ, {"StcBX", "StcBY", "StcBZ"})) {
    command = kFixedValue.command;
  } else if (OneOf(typ, {"SizAX", "SizAY", "SizAZ"})) {
    command = kSizeValue.command;
  } else if (typ == "PrtAtc" && prt == "PrtMov") {
    command = kPositionValue.command;
  } else if (typ == "PrtAtc" && prt == "PrtRot") {
    command = kAngleValue.command;
  }
  if (!command.isEmpty()) {
    EditView(0).Command(command);
    m_valCmd = command;
  }
  m_selType = typ;
  UpdateBands();
}

void CEditFrame::UpdateSelect(const QString& typ, const QString& /*prt*/) {
  m_selType = typ;
  // The current command is forgotten on a new selection unless view 0 is still in its command
  // mode.
  if (!EditView(0).cmdMode()) m_curCmd.clear();
  UpdateBands();
  UpdateValueTools(false);
  Bar().Refresh();
}

void CEditFrame::ReleaseToolFocus() {
  const QWidget* focus = QApplication::focusWidget();
  // Only a focus outside this window, such as one in a bar field, is taken back to the active
  // view. A focus already inside stays put.
  if (focus != nullptr && !isAncestorOf(focus)) ActiveView().setFocus();
}

void CEditFrame::SetFieldFromView(int page, const char* name) {
  if (CBarTool* tool = PageTool(page, name)) tool->SetText(EditView(0).Value(name).toStdString());
}

void CEditFrame::UpdateValueTools(bool enter) {
  if (enter) ReleaseToolFocus();
  // The size fields are refilled on each call, whichever kind is being entered.
  for (const char* name : kFieldCycles[0]) SetFieldFromView(kSizePage, name);
  if (FixedAreaAdding()) {
    SetFieldFromView(1, "ValStc");
    RedrawBand("Edit");
    return;
  }
  // The attach and fixed fields take the view's value only while their own kind is being entered.
  if (m_valCmd == kAttachValue.command) SetFieldFromView(0, "ValAtc");
  if (m_valCmd == kFixedValue.command) SetFieldFromView(1, "ValStc");
  for (int page : {kPositionPage, kAnglePage}) {
    for (const char* name : kFieldCycles[static_cast<std::size_t>(page - kSizePage)]) {
      const CBarTool* tool = PageTool(page, name);
      // Disabled position and angle fields keep the text they have.
      if (tool != nullptr && tool->IsEnabled()) SetFieldFromView(page, name);
    }
  }
  RedrawBand("Edit");
}

// Switches the button that EnterValue later tests, choosing it in the same order: EntStc while a
// fixed area is being added, otherwise the button of the kind in m_valCmd. With no kind set, no
// button changes.
void CEditFrame::UpdateEnterTools(bool enter) {
  if (FixedAreaAdding()) {
    SetPageEnabled(1, "EntStc", enter);
    RedrawBand("Edit");
    return;
  }
  for (const ValueKind& kind : kValueKinds) {
    if (m_valCmd != kind.command) continue;
    if (CBarBand* band = Bar().Band("Edit")) {
      if (CBarTool* button = band->Tool(kind.enter)) button->SetEnabled(enter);
    }
    RedrawBand("Edit");
    return;
  }
}
