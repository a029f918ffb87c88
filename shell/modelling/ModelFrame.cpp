/*
 * Turns toolbar tools, typed values and view events into commands, and the views' answers back
 * into toolbar state. A tool arrives in Execute and runs on view 1 or on the command view; the
 * command's result is kept in m_curCmd, on which the band refreshes and value limits depend. Typed
 * text goes through TextChange to properties of view 1, and Enter passes RefuseEntry before the
 * view enters it. View events return through WireEvents and refill the fields. The selection and
 * m_curCmd must be up to date before UpdateBands runs, since it reads both.
 */
#include "shell/modelling/ModelFrame.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <algorithm>
#include <iterator>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ui/FieldCheck.h"
#include "platform/ui/MessageBox.h"
#include "shell/bands/BandProcedures.h"
#include "shell/bands/BarControl.h"
#include "views/model/ModelCtrl.h"

namespace {

bool InGroup(const QString& name, const char* lower, const char* upper) {
  return InNameGroup(name.toStdString(), lower, upper);
}

// The line edit of a text tool or of an editable combo tool.
QLineEdit* EditOf(const CBarTool& tool) {
  if (auto* edit = qobject_cast<QLineEdit*>(tool.Widget())) return edit;
  if (auto* combo = qobject_cast<QComboBox*>(tool.Widget())) return combo->lineEdit();
  return nullptr;
}

constexpr int kModelBandPages = 9;
constexpr char kDegree[] = "°";

}  // namespace

CModelFrame::CModelFrame(CFrameHost& main) : CDocFrame(main) {
  setObjectName("frmModel");
  std::array<QWidget*, kFrameViews> views{};
  for (int k = 0; k < kFrameViews; ++k) {
    auto* view = new CModelCtrl(this);
    view->setObjectName(QString("ModelView%1").arg(k + 1));
    views[static_cast<std::size_t>(k)] = view;
    WireEvents(*view);
  }
  AddViews(views);
  // The name is taken from view 1 alone, while WireEvents connects the other events for each view.
  connect(&ModelView(0), &CModelCtrl::UpdateName, this, [this](const QString& name) { OnUpdateName(name); });
  // The measure slots keep their tools for the window's life.
  if (CBarPage* page = ModelPage(6)) {
    m_slots.Bind(ValueSlot::ValueMsr, page->Tool("ValMsr"));
    m_slots.Bind(ValueSlot::ValueAgl, page->Tool("ValAgl"));
    m_slots.Bind(ValueSlot::EntMsr, page->Tool("EntMsr"));
    m_slots.Bind(ValueSlot::EntAgl, page->Tool("EntAgl"));
  }
}

// Called here while the members and overrides of this class still exist; in the base destructor
// they would already be gone.
CModelFrame::~CModelFrame() { Unload(); }

CModelCtrl& CModelFrame::ModelView(int index) const { return static_cast<CModelCtrl&>(View(index)); }

std::array<CFrameHost::BandSwitch, kFrameViews> CModelFrame::BandSwitches() const {
  return {&CFrameHost::UpdateEditBand, &CFrameHost::UpdateLightBand, &CFrameHost::UpdateKvvBand,
          &CFrameHost::UpdateModelBand};
}

void CModelFrame::LoadDocument(const QString& docType, const QString& /*docName*/) {
  if (docType != "Open") return;
  bool loaded = false;
  // The result comes back through the captured reference and is read on the next line, so the step
  // must have run when UnderProgress returns.
  UnderProgress([this, &loaded] { loaded = ModelView(0).OpenDoc(); });
  if (!loaded) DiscardDocument();
}

void CModelFrame::WireEvents(CModelCtrl& view) {
  connect(&view, &CModelCtrl::Update, this, &CModelFrame::RefreshStdBands);
  // This event and UpdateEnter both carry the Enter flag. NoteEntry keeps it because a band
  // refresh disables the Enter tools and needs the flag to enable them again.
  connect(&view, qOverload<bool>(&CModelCtrl::UpdateValue), this, [this](bool enter) {
    NoteEntry(enter);
    UpdateValueTools(enter);
  });
  connect(&view, &CModelCtrl::UpdateEnter, this, [this](bool enter) {
    NoteEntry(enter);
    UpdateEnterTools(enter);
  });
  connect(&view, &CModelCtrl::UpdateMsrValue, this, &CModelFrame::UpdateMsrTools);
  connect(&view, &CModelCtrl::UpdateMenu, this, &CModelFrame::UpdateBands);
  connect(&view, &CModelCtrl::EditParts, this, [this](int id) { Main().EditParts(id); });
  connect(&view, &CModelCtrl::OpenLight, this, [this] { Main().OpenLightView(windowTitle()); });
  connect(&view, &CModelCtrl::UpdateRatio, this, [this](float ratio) { OnUpdateRatio(ratio); });
  connect(&view, &CModelCtrl::UpdateSelect, this, &CModelFrame::UpdateSelect);
  connect(&view, &CModelCtrl::UpdateActive, this, &CModelFrame::UpdateActive);
  connect(&view, &CModelCtrl::UpdateInfo, this, &CModelFrame::UpdateInfo);
  connect(&view, &CModelCtrl::UpdateVisible, this, [this](bool visible) { OnUpdateVisible(visible); });
  connect(&view, &CModelCtrl::Activated, this, [this, &view] { OnViewActivate(view); });
}

// Sends the command to the command view, unlike the axis tools and value entry, which go to view
// 1. What the view returns, not the name sent, becomes the running command.
void CModelFrame::RunCommandOnActive(const QString& name) {
  m_curCmd = static_cast<CModelCtrl&>(CommandView()).Command(name);
}

void CModelFrame::Execute(QObject* object) {
  auto* tool = qobject_cast<CBarTool*>(object);
  if (tool == nullptr) return;
  const QString name = ToolName(*tool);
  CModelCtrl& first = ModelView(0);
  // Asked first, because a true result means that the tool has already been carried out and only
  // the refresh at the end remains.
  if (ExecuteViewTool(name)) {
    // A camera, view or display tool: the bands follow.
  } else if (InGroup(name, "AxsAdd", "AxsAddZ")) {
    // The plain "AxsAdd" tool repeats the last direction chosen: after "AxsAddY" it sends
    // "AxsAddY" again, and before any choice "AxsAddX".
    if (name != "AxsAdd") m_axsAddCmd = name;
    m_curCmd = first.Command(m_axsAddCmd);
  } else if (InGroup(name, "AxsMov", "AxsMovZ")) {
    // Works like the add tools, but RefreshAxisPage also sets m_axsMovCmd from the type of the
    // selected line.
    if (name != "AxsMov") m_axsMovCmd = name;
    m_curCmd = first.Command(m_axsMovCmd);
  } else if (name == "GrdX") {
    first.SetGridX(!first.GridX());
  } else if (name == "GrdY") {
    first.SetGridY(!first.GridY());
  } else if (name == "GrdFre") {
    first.SetGridFree(!first.GridFree());
  } else if (name == "GrdWal") {
    first.SetGridWall(!first.GridWall());
  } else if (name == "GrdPol") {
    first.SetGridPole(!first.GridPole());
  } else if (name == "DspImg") {
    first.SetDspIWP(!first.DspIWP());
  } else if (name == "FlrTrn") {
    first.SetFlrTrn(!first.FlrTrn());
  } else if (OneOf(name, {"Ent", "EntMsr", "EntAgl"})) {
    const ValueSlot enter = name == "EntMsr"   ? ValueSlot::EntMsr
                            : name == "EntAgl" ? ValueSlot::EntAgl
                                               : ValueSlot::Ent;
    // A refused entry returns without UpdateBands, so the focus and the selected text that
    // RefuseField has just set stay as they are.
    if (RefuseEntry(enter)) return;
    first.EnterValue();
  } else if (name == "MdlLgt") {
    UnderProgress([this] { Main().OpenLightView(windowTitle()); });
    return;
  } else if (OneOf(name, {"MdlLgtWiz", "MdlSavStg"})) {
    // The result is not kept and the bands are not refreshed, so the running tool stays the
    // current one.
    first.Command(name);
    return;
  } else {
    RunCommandOnActive(name);
  }
  UpdateBands();
}

void CModelFrame::LeavePage(const QString& band, int page) {
  const CBarPage* left = band == "Model" ? ModelPage(page) : nullptr;
  // A command has the name of its tool, so the running tool belongs to the page just left when
  // that page holds a tool named m_curCmd. With no running command there is nothing to end.
  if (left == nullptr || m_curCmd.isEmpty() || left->Tool(m_curCmd.toStdString()) == nullptr) return;
  // The running tool's command again switches it off.
  RunCommandOnActive(m_curCmd);
  UpdateBands();
}

// Starts the move command that fits the element on view 1 and notes the selection. A type without
// a move command still becomes the selection. m_curCmd is not changed here, and the bands follow
// only when mnu is set.
void CModelFrame::UpdateActive(const QString& typ, const QString& prt, bool mnu) {
  QString command;
  if (typ == "Wal") {
    command = "MdlWalMov";
  } else if (typ == "Clm") {
    command = "MdlClmMov";
  } else if (typ == "Bem") {
    command = "MdlBemMov";
  } else if (OneOf(typ, {"RomPlt", "EvnSlp", "ZigSlp", "UneSlp"})) {
    // An edge is moved only when the part is known; for "Unk" the command stays empty and nothing
    // is sent.
    if (prt != "Unk") command = "MdlEdgMov";
  } else if (typ == "AxsX") {
    command = "AxsMovX";
  } else if (typ == "AxsY") {
    command = "AxsMovY";
  } else if (typ == "AxsFre") {
    command = "AxsMovFre";
  } else if (typ == "PnlAtc") {
    command = "MdlPrtMov";
  }
  if (!command.isEmpty()) ModelView(0).Command(command);
  m_selType = typ;
  m_selPart = prt;
  if (mnu) UpdateBands();
}

void CModelFrame::UpdateSelect(const QString& typ, const QString& prt) {
  m_selType = typ;
  m_selPart = prt;
  // The stale command must go before the refreshes below: they check tools by it, and
  // TypingContext builds its key from it and the selection.
  if (!ModelView(0).cmdMode()) m_curCmd.clear();
  UpdateBands();
  FillValueTools();
  RedrawBand("Model");
  FillMsrTools();
  RefreshMeasurePage();
  RedrawBand("Model");
  Bar().Refresh();
}

// Value entry.

void CModelFrame::GotFocus(QObject* object) {
  auto* tool = qobject_cast<CBarTool*>(object);
  if (tool == nullptr || m_refocusing) return;
  const QString before = m_curCmd;
  // Taken before the command runs, because the command may change m_curCmd and with it the context
  // under which the other fields were typed.
  const std::string typedFor = TypingContext();
  const QString name = ToolName(*tool);
  CModelCtrl& first = ModelView(0);
  if (OneOf(name, {"Val0", "Val1", "Val2", "Val3"})) {
    // Val0 to Val3 begin an entry only when a refresh has set m_valSel, which means that they show
    // a selected element. While a drawing tool uses the same fields, that tool keeps running.
    if (tool->IsEnabled() && m_valSel) m_curCmd = first.Command("MdlValBgn");
  } else if (name == "ValMsr") {
    if (tool->IsEnabled()) m_curCmd = first.Command("MdlMsrBgn");
  } else if (name == "ValAgl") {
    if (tool->IsEnabled()) m_curCmd = first.Command("MdlAglBgn");
  }
  if (QLineEdit* edit = EditOf(*tool)) edit->selectAll();
  // With the command unchanged, the context is unchanged too, so there is nothing to carry over
  // and no band to refresh.
  if (m_curCmd == before) return;
  // The entry begun in this field goes on with what was typed in the others.
  m_slots.CarryTyped(typedFor, TypingContext());
  UpdateBands();
}

void CModelFrame::TextChange(QObject* object) {
  auto* tool = qobject_cast<CBarTool*>(object);
  if (tool == nullptr) return;
  CModelCtrl& first = ModelView(0);
  // A text that is no number within the field's range reaches the view as
  // an empty field, so that nothing is built from it.
  const auto fieldText = [this](ValueSlot slot) {
    // The tool is used without a null test, so only bound slots may be passed: the loop below
    // passes the slot that matched the tool, and the point's other slots after asking Bound.
    const std::string typed = m_slots.Tool(slot)->Text();
    return FieldAccepts(slot, typed, Limits(slot)) ? QString::fromStdString(typed) : QString();
  };
  bool changed = false;
  for (ValueSlot slot :
       {ValueSlot::Value, ValueSlot::ValueX0, ValueSlot::ValueX1, ValueSlot::ValueY0, ValueSlot::ValueY1,
        ValueSlot::ValueZ0, ValueSlot::ValueZ1, ValueSlot::ValueMsr, ValueSlot::ValueAgl}) {
    if (m_slots.Tool(slot) != tool) continue;
    const QString text = fieldText(slot);
    // A text that the view already holds ends here, so filling a field from the view does not send
    // the same value back.
    if (text == first.property(SlotProperty(slot)).toString()) continue;
    changed = true;
    // The view keeps one set mark for the three coordinates of a point: the
    // point is set only while every field of it holds a number, so that an
    // end whose x is typed and whose y is still empty is not taken at y 0.
    // The fields with a number go first, each setting the point, and an
    // empty one last, which leaves it unset.
    std::vector<std::pair<ValueSlot, QString>> fields{{slot, text}};
    for (ValueSlot coordinate : PointSlotsOf(slot)) {
      if (coordinate != slot && m_slots.Bound(coordinate)) fields.emplace_back(coordinate, fieldText(coordinate));
    }
    // Example: x holds an accepted 1200 and y is changed to a refused text. The list starts as y
    // empty, x 1200 and becomes x 1200, y empty. After this step the last entry is empty exactly
    // when some field of the point is, which is what NoteTypedPoint is told below.
    std::stable_partition(fields.begin(), fields.end(), [](const auto& field) { return !field.second.isEmpty(); });
    for (const auto& [field, fieldValue] : fields) first.setProperty(SlotProperty(field), fieldValue);
    // The view then shows none of the point's coordinates: its fields keep
    // what the user typed.
    m_slots.NoteTypedPoint(slot, fields.back().second.isEmpty(), TypingContext());
  }
  // Called once after all properties are set, so the view does not work with a point that is only
  // partly handed over.
  if (changed) first.UpdateValue();
}

namespace {

// The tool of the current page of the band that has the keyboard focus.
CBarTool* FocusedTool(const CBarBand& band) {
  const CBarPage* page = band.Page(band.CurrentPage());
  const QWidget* focus = QApplication::focusWidget();
  if (page == nullptr || focus == nullptr) return nullptr;
  for (CBarTool* tool : page->Tools()) {
    // In an editable combo box the inner line edit has the focus, not the combo itself, hence the
    // test for an ancestor.
    if (tool->Widget() != nullptr && (tool->Widget() == focus || tool->Widget()->isAncestorOf(focus))) return tool;
  }
  return nullptr;
}

void FocusTool(CBarTool* tool) {
  // With the Tab reason a line edit selects its whole text, so that typing replaces it. A null
  // tool is accepted, and the focus then stays where it is.
  if (tool != nullptr && tool->Widget() != nullptr) tool->Widget()->setFocus(Qt::TabFocusReason);
}

}  // namespace

// Tab and Shift+Tab leave a field only when it is empty or holds a number
// within its range.
void CModelFrame::NextValue() {
  CBarBand* model = Bar().Band("Model");
  if (model == nullptr) return;
  CBarTool* focused = FocusedTool(*model);
  // A focused tool that is bound to no value slot is not checked, and the focus simply moves on.
  if (const std::optional<ValueSlot> slot = SlotOf(focused); slot && RefuseField(*slot, true)) return;
  FocusTool(m_slots.NextOf(focused));
}

void CModelFrame::PrevValue() {
  CBarBand* model = Bar().Band("Model");
  if (model == nullptr) return;
  CBarTool* focused = FocusedTool(*model);
  if (const std::optional<ValueSlot> slot = SlotOf(focused); slot && RefuseField(*slot, true)) return;
  FocusTool(m_slots.PreviousOf(focused));
}

void CModelFrame::EnterSlot(ValueSlot slot) {
  const CBarTool* tool = m_slots.Tool(slot);
  if (tool == nullptr || !tool->IsEnabled()) return;
  // Cleared before the view is called, because its events may note a new waiting entry during the
  // call, and clearing afterwards would lose that. Left set, it would make UpdateBands enable the
  // Enter tools again.
  m_entryWaits = false;
  ModelView(0).EnterValue();
  UpdateBands();
}

// Enter in the measure or angle field enters that field; anywhere else the
// fields of the page, each of which must hold a number within its range.
void CModelFrame::EnterValue() {
  ValueSlot enter = ValueSlot::Ent;
  if (CBarBand* model = Bar().Band("Model")) {
    const std::optional<ValueSlot> focused = SlotOf(FocusedTool(*model));
    // An empty optional equals no slot, so without a focused value field the choice stays with
    // Ent.
    if (focused == ValueSlot::ValueMsr) enter = ValueSlot::EntMsr;
    if (focused == ValueSlot::ValueAgl) enter = ValueSlot::EntAgl;
  }
  if (RefuseEntry(enter)) return;
  // EnterSlot tests its tool anew each time. When the first entry's refresh has disabled the Enter
  // tools, the remaining slots do nothing.
  for (ValueSlot slot : {ValueSlot::Ent, ValueSlot::EntMsr, ValueSlot::EntAgl}) EnterSlot(slot);
}

void CModelFrame::EnterMsr() {
  if (!RefuseEntry(ValueSlot::EntMsr)) EnterSlot(ValueSlot::EntMsr);
}

void CModelFrame::EnterAgl() {
  if (!RefuseEntry(ValueSlot::EntAgl)) EnterSlot(ValueSlot::EntAgl);
}

// The Enter slots are not searched, so an Enter button gives none and is not checked as a field.
std::optional<ValueSlot> CModelFrame::SlotOf(const CBarTool* tool) const {
  if (tool == nullptr) return std::nullopt;
  for (ValueSlot slot :
       {ValueSlot::Value, ValueSlot::ValueX0, ValueSlot::ValueY0, ValueSlot::ValueZ0, ValueSlot::ValueX1,
        ValueSlot::ValueY1, ValueSlot::ValueZ1, ValueSlot::ValueMsr, ValueSlot::ValueAgl}) {
    if (m_slots.Tool(slot) == tool) return slot;
  }
  return std::nullopt;
}

ValueLimits CModelFrame::Limits(ValueSlot slot) const {
  const CModelCtrl& first = ModelView(0);
  const auto extent = [&first](int which) { return static_cast<double>(first.longValue("MdlPln", which)); };
  // A chosen line is moved, else a line is added: the command named for the
  // direction a line runs in adds one at the other coordinate.
  LinePlace place = LinePlace::Either;
  // The selected line decides before the command does: with "AxsX" selected and "AxsAddX" running,
  // the place is X. Without a selected line, "AxsAddY" gives X and "AxsAddX" gives Y. The two
  // conditions exclude each other, so their order does not matter.
  if (m_selType == "AxsX" || (m_selType != "AxsY" && m_curCmd == "AxsAddY")) place = LinePlace::X;
  if (m_selType == "AxsY" || (m_selType != "AxsX" && m_curCmd == "AxsAddX")) place = LinePlace::Y;
  return SlotLimits(slot, {extent(0), extent(1), extent(2), extent(3)}, place);
}

namespace {

// A label's caption without the blanks that align it.
std::string Trimmed(std::string caption) {
  constexpr std::string_view kWideBlank = "　";
  for (bool trimmed = true; trimmed;) {
    trimmed = false;
    if (caption.rfind(kWideBlank, 0) == 0) {
      caption.erase(0, kWideBlank.size());
      trimmed = true;
    } else if (!caption.empty() && caption.front() == ' ') {
      caption.erase(0, 1);
      trimmed = true;
    }
  }
  return caption;
}

}  // namespace

std::string CModelFrame::FieldName(ValueSlot slot) const {
  const CBarTool* tool = m_slots.Tool(slot);
  if (tool == nullptr || tool->Page() == nullptr) return {};
  const std::vector<CBarTool*> tools = tool->Page()->Tools();
  const auto at = std::find(tools.begin(), tools.end(), tool);
  // Searches backwards from the tool for the nearest label before it. In the order Lbl0, Val0,
  // Val1, the search for Val1 passes Val0 and stops at Lbl0.
  const auto label = std::find_if(std::make_reverse_iterator(at), tools.rend(),
                                  [](const CBarTool* t) { return t->Kind() == BarToolKind::Label; });
  if (label == tools.rend()) return tool->Name();
  // The bound fields that the label heads.
  std::vector<const CBarTool*> fields;
  // base() of the reverse iterator is the element after the label, so the loop starts at the
  // label's first field and ends at the next label.
  for (auto it = label.base(); it != tools.end() && (*it)->Kind() != BarToolKind::Label; ++it) {
    if (SlotOf(*it)) fields.push_back(*it);
  }
  std::string name = Trimmed((*label)->Caption());
  // In the example above Val0 becomes " X" and Val1 " Y". A label with one field or with three
  // gives its caption alone.
  if (fields.size() == 2) name += fields.front() == tool ? " X" : " Y";
  return name;
}

bool CModelFrame::RefuseField(ValueSlot slot, bool emptyAllowed) {
  CBarTool* tool = m_slots.Tool(slot);
  // An unbound or disabled field is not in use and is never refused, so RefuseEntry can go through
  // all slots whatever page is in use.
  if (tool == nullptr || !tool->IsEnabled()) return false;
  const std::string text = tool->Text();
  const ValueLimits limits = Limits(slot);
  if ((emptyAllowed && text.empty()) || FieldAccepts(slot, text, limits)) return false;
  orv::MessageBox(orv::FieldRangeMessage(FieldName(slot), limits.min, limits.max, orv::kDoubleDigits), {},
                  orv::MB_OK | orv::MB_ICONWARNING);
  FocusTool(tool);
  if (QLineEdit* edit = EditOf(*tool)) edit->selectAll();
  return true;
}

bool CModelFrame::RefuseEntry(ValueSlot enter) {
  if (enter == ValueSlot::EntMsr) return RefuseField(ValueSlot::ValueMsr, false);
  if (enter == ValueSlot::EntAgl) return RefuseField(ValueSlot::ValueAgl, false);
  // The first refusal ends the loop, so one message appears at a time and the focus stays in the
  // field it names.
  for (ValueSlot slot : {ValueSlot::Value, ValueSlot::ValueX0, ValueSlot::ValueY0, ValueSlot::ValueZ0,
                         ValueSlot::ValueX1, ValueSlot::ValueY1, ValueSlot::ValueZ1}) {
    if (RefuseField(slot, false)) return true;
  }
  return false;
}

void CModelFrame::ReleaseToolFocus() {
  const QWidget* focus = QApplication::focusWidget();
  // Acts only when the focus lies outside this window, as in the toolbar. A focus already inside
  // the window is left alone.
  if (focus != nullptr && !isAncestorOf(focus)) CommandView().setFocus();
}

void CModelFrame::FillValueTools() {
  const CModelCtrl& first = ModelView(0);
  const auto shown = [&first](ValueSlot slot) { return first.property(SlotProperty(slot)).toString(); };
  for (ValueSlot slot : {ValueSlot::Value, ValueSlot::ValueX0, ValueSlot::ValueY0, ValueSlot::ValueZ0,
                         ValueSlot::ValueX1, ValueSlot::ValueY1, ValueSlot::ValueZ1}) {
    CBarTool* tool = m_slots.Tool(slot);
    if (tool == nullptr) continue;
    const QString text = shown(slot);
    // A point typed with a field refused or not yet typed shows no
    // coordinate in the view and waits for that field: its fields keep what
    // was typed. A point the tools set shows its values.
    if (text.isEmpty() && m_slots.KeepsTyped(slot, TypingContext())) continue;
    // The view shows this coordinate now, so the point is no longer noted as waiting for a field.
    if (!text.isEmpty()) m_slots.NoteTypedPoint(slot, false, {});
    tool->SetText(text.toStdString());
  }
}

// The key that tells whether typed text still belongs to the present work: "MdlWalDrw" with a
// selected "WalPln" gives "MdlWalDrw WalPln". A change of either part makes a different key.
std::string CModelFrame::TypingContext() const { return (m_curCmd + ' ' + m_selType).toStdString(); }

void CModelFrame::FillMsrTools() {
  CModelCtrl& first = ModelView(0);
  if (CBarTool* measure = m_slots.Tool(ValueSlot::ValueMsr)) measure->SetText(first.ValueMsr().toStdString());
  if (CBarTool* angle = m_slots.Tool(ValueSlot::ValueAgl)) {
    angle->SetText((first.ValueAgl() + QString::fromUtf8(kDegree)).toStdString());
  }
}

// The command is stored with the flag, so EntryWaits turns false as soon as another command runs,
// without the flag being cleared.
void CModelFrame::NoteEntry(bool enter) {
  m_entryWaits = enter;
  m_entryCommand = m_curCmd;
}

void CModelFrame::UpdateValueTools(bool enter) {
  if (enter) ReleaseToolFocus();
  FillValueTools();
  RedrawBand("Model");
}

void CModelFrame::UpdateMsrTools(bool enter) {
  if (enter) ReleaseToolFocus();
  FillMsrTools();
  RefreshMeasurePage();
  RedrawBand("Model");
}

void CModelFrame::UpdateEnterTools(bool enter) {
  if (CBarTool* ent = m_slots.Tool(ValueSlot::Ent)) ent->SetEnabled(enter);
  const auto follow = [enter](CBarTool* field, CBarTool* button) {
    // An Enter button follows only while its field is enabled; otherwise its state is left as it
    // is, also when enter is false.
    if (field != nullptr && button != nullptr && field->IsEnabled()) button->SetEnabled(enter);
  };
  follow(m_slots.Tool(ValueSlot::ValueMsr), m_slots.Tool(ValueSlot::EntMsr));
  follow(m_slots.Tool(ValueSlot::ValueAgl), m_slots.Tool(ValueSlot::EntAgl));
  RedrawBand("Model");
}

CBarPage* CModelFrame::ModelPage(int page) const {
  CBarBand* model = Bar().Band("Model");
  // Null when the band is missing or the index is past the last page, so callers test the result.
  return model != nullptr && page < kModelBandPages ? model->Page(page) : nullptr;
}
