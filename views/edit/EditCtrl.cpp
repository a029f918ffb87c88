/*
 * Connects the shell, one OpenGL view and the edit engine for a part under edit. NewDoc and
 * OpenDoc only record a document name; SetEnable(true) then creates the view, finds that document,
 * attaches it and starts the timer. Shell commands, typed values, mouse and keys go into the
 * engine, which leaves its answers as flag bytes in the CEditState shared by all these methods.
 * The Poll methods and OnTimer turn those flags into signals. m_doc is null before the view is
 * attached and after a deletion, so the entry points test it or State() first.
 */
#include "views/edit/EditCtrl.h"

#include <GL/gl.h>

#include <utility>

#include "core/scene/attach/Attach.h"
#include "core/scene/element/ElementType.h"
#include "core/scene/mesh/Polygon.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/render/context/LightScale.h"
#include "core/scene/render/context/RenderContext.h"
#include "core/scene/render/pick/PickContext.h"
#include "edit/app/EditApp.h"
#include "edit/state/EditState.h"
#include "platform/dialogs/controls/PopupMenu.h"
#include "platform/ui/MessageBox.h"
#include "views/control/EngineCtrlImpl.h"
#include "views/control/ValueText.h"
#include "views/doc/DocList.h"
#include "views/doc/ElmFlags.h"
#include "views/edit/EditEngine.h"
#include "views/edit/EditViewDoc.h"
#include "views/edit/EditViewGUI.h"
#include "views/module/UniqueFileName.h"
#include "views/tree/ElmTreeCtrl.h"

namespace {

using orv::DispKind;
using vw::TypeName;

// The background of a view of a part.
constexpr CColor kEditBackground{0.25f, 0.5f, 0.5f};
// A stored view mode outside the presets gives this one.
constexpr int kFirstViewMode = 1;
constexpr int kLastViewMode = 5;
// Replaces a stored mode outside 1 to 5 when a view is attached.
constexpr int kDefaultViewMode = 2;
constexpr unsigned kKeyEscape = 27;

// The typed values by name: the one shared value, or a coordinate of the
// position, angles or size.
struct ValueName {
  const char* name;
  COptVector3D CEditState::*group;  // null: the shared value
  // Component of the vector, 0 to 2; not used when group is null.
  int index;
};
// clang-format off
constexpr ValueName kValueNames[] = {
    {"ValAtc", nullptr, 0}, {"ValStc", nullptr, 0},
    {"ValPX", &CEditState::m_position, 0}, {"ValPY", &CEditState::m_position, 1}, {"ValPZ", &CEditState::m_position, 2},
    {"ValHor", &CEditState::m_angles, 0},  {"ValVer", &CEditState::m_angles, 1},  {"ValRot", &CEditState::m_angles, 2},
    {"ValSX", &CEditState::m_size, 0},     {"ValSY", &CEditState::m_size, 1},     {"ValSZ", &CEditState::m_size, 2},
};
// clang-format on

const ValueName* FindValue(const QString& type) {
  // The match is exact, case included. An unknown name gives null, on which Value returns an empty
  // string and SetValue does nothing.
  const std::string name = type.toStdString();
  for (const ValueName& entry : kValueNames) {
    if (name == entry.name) return &entry;
  }
  return nullptr;
}

// The second name of UpdateActive: how a selected placement is dragged.
QString SecondName(const CEditState& state) {
  // Only a kTypePrtAtc selection has a drag name; for it a nonzero m_selSub means turning and zero
  // means moving.
  if (state.m_selKind != kTypePrtAtc) return "Unk";
  return state.m_selSub != 0 ? "PrtRot" : "PrtMov";
}

}  // namespace

const orv::DispatchTable& CEditCtrl::Dispatch() {
  // Events are numbered apart from properties and methods, so 1 is both ViewID and ExitCommand.
  // Event 15 carries a fourth field because its signal is called Activated here: the class already
  // has a method Activate. A member added to the class needs its row here as well.
  static const orv::DispatchTable table = {
      {1, "ViewID", DispKind::property},
      {2, "docName", DispKind::property},
      {3, "mode", DispKind::property},
      {4, "ActivePanel", DispKind::property},
      {5, "PanelStatus", DispKind::property},
      {6, "undo", DispKind::property},
      {7, "redo", DispKind::property},
      {8, "Enable", DispKind::property},
      {9, "Shade", DispKind::property},
      {10, "ViewMode", DispKind::property},
      {11, "Info", DispKind::property},
      {12, "DspBox", DispKind::property},
      {13, "DspAtc", DispKind::property},
      {14, "DspStcX", DispKind::property},
      {15, "DspStcY", DispKind::property},
      {16, "DspStcZ", DispKind::property},
      {17, "DspSiz", DispKind::property},
      {18, "ModelEdit", DispKind::property},
      {19, "Texture", DispKind::property},
      {20, "Trans", DispKind::property},
      {21, "SavImg", DispKind::property},
      {22, "docID", DispKind::property},
      {23, "DspPnl", DispKind::property},
      {24, "cmdMode", DispKind::property},
      {25, "AtcMod", DispKind::property},
      {26, "DeleteDocument", DispKind::method},
      {27, "Activate", DispKind::method},
      {28, "NewDoc", DispKind::method},
      {29, "Command", DispKind::method},
      {30, "OpenDoc", DispKind::method},
      {31, "CloseDoc", DispKind::method},
      {32, "SaveDoc", DispKind::method},
      {33, "UpdateValue", DispKind::method},
      {34, "EnterValue", DispKind::method},
      {35, "OpenFile", DispKind::method},
      {36, "GetFB", DispKind::method},
      {37, "Value", DispKind::method},
      {orv::DISPID_ABOUTBOX, "AboutBox", DispKind::method},
      {1, "ExitCommand", DispKind::event},
      {2, "LButtonDown", DispKind::event},
      {3, "Update", DispKind::event},
      {4, "UpdateActive", DispKind::event},
      {5, "UpdateValue", DispKind::event},
      {6, "UpdateEnter", DispKind::event},
      {7, "UpdateMenu", DispKind::event},
      {8, "EditParts", DispKind::event},
      {9, "OpenLight", DispKind::event},
      {10, "UpdateList", DispKind::event},
      {11, "UpdateRatio", DispKind::event},
      {12, "UpdateSelect", DispKind::event},
      {13, "UpdateInfo", DispKind::event},
      {14, "UpdateVisible", DispKind::event},
      {15, "Activate", DispKind::event, "Activated"},
      {16, "UpdateName", DispKind::event},
  };
  return table;
}

// Emits the base template's members for this control and document pair in this translation unit.
template class CEngineCtrl<CEditCtrl, CEditViewDoc>;

CEditCtrl::CEditCtrl(QWidget* parent) : CEditCtrlBase(parent) {}

CEditCtrl::~CEditCtrl() = default;

// Properties.

void CEditCtrl::SetActivePanel(int /*value*/) {
  // The value is not kept: a write only redraws, and ActivePanel() goes on reporting 0 with a
  // document and -1 without.
  if (m_doc != nullptr) m_doc->RedrawAll();
}

void CEditCtrl::SetPanelStatus(int /*value*/) {
  if (m_doc != nullptr) m_doc->RedrawAll();
}

bool CEditCtrl::undo() const { return State() != nullptr && State()->m_canUndo != 0; }

bool CEditCtrl::redo() const { return State() != nullptr && State()->m_canRedo != 0; }

void CEditCtrl::SetEnable(bool enable) {
  // Setting the same value again must not build a second view or start the timer twice.
  if (enable == m_enabled) return;
  m_enabled = enable;
  if (!enable) {
    DisableView();
    return;
  }
  // The view comes first because the lights, the drop target and AttachDocument all work on its
  // render context.
  CRC* rc = CreateView(kEditBackground);
  if (rc == nullptr) return;
  // Materials show their own colours: the fixed lights add up to more
  // than white on faces turned to the strongest.
  ScaleLightsToStrongest(*rc);
  // The name and id must be in place before enabling, from NewDoc, OpenDoc or the docName and
  // docID properties. The cast relies on asking for kEdit documents only.
  m_doc = static_cast<CEditViewDoc*>(FindDocument(m_docName, CViewDoc::kEdit, m_docId));
  m_dropTarget.SetDocument(m_doc, rc);
  if (m_doc != nullptr) AttachDocument();
  // The timer starts even when no document was found; OnTimer then returns at once as long as
  // State() is null.
  m_timers.SetTimer(kTimerId, kTimerPeriodMs);
}

void CEditCtrl::AttachDocument() {
  // Needs m_doc and a render context; SetEnable has checked both before it calls this.
  CRC* rc = GetRC();
  AttachView(rc);
  if (CParts* part = m_doc->GetParts()) {
    const CBox3D box = part->GetBox();
    // The stored view is used only if this control made or opened the document and the part has a
    // view number. Otherwise the camera is fitted to the part's box, and a part without a valid
    // box leaves the camera as it is.
    if (m_restoreView != 0 && part->m_view.m_viewNumber != CViewState::kNoView) {
      part->m_view.Apply(rc);
    } else if (box.IsValid()) {
      rc->camera.Fit(box);
      part->m_view.m_viewNumber = m_viewId;
    }
    if (m_restoreView != 0) {
      // Copies the context's settings into the control, so that its properties report what is
      // drawn. This happens after a fit too, since only m_restoreView is tested.
      m_shade = rc->solid;
      m_texture = rc->texturing;
      m_transparency = rc->transparency;
      m_viewMode = rc->viewMode;
      // A stored 0 or 9 becomes 2, while 5 stays 5. The result goes back to the context so that
      // both hold the same mode.
      if (m_viewMode < kFirstViewMode || m_viewMode > kLastViewMode) m_viewMode = kDefaultViewMode;
      rc->viewMode = m_viewMode;
    }
  }
  int width = Width();
  int height = Height();
  rc->camera.SetSize(&width, &height);
  // OpenGL calls act on the current context, so the projection and camera are loaded only once
  // this one is current, and after the size has been set.
  if (rc->MakeCurrent(1)) {
    rc->SetProjection();
    rc->LookAt();
  }
  m_doc->m_ownerWindow = this;
}

void CEditCtrl::SetViewMode(int mode) {
  // Kept before the checks, so ViewMode() returns the value set even when there is no context yet.
  // The part's stored view changes only when the context accepts the mode and a document is
  // attached.
  m_viewMode = mode;
  CRC* rc = GetRC();
  if (rc == nullptr || !rc->SetViewMode(mode) || m_doc == nullptr) return;
  rc->viewMode = mode;
  if (CParts* part = m_doc->GetParts()) part->m_view.SetFromRC(rc);
  RedrawThis();
}

QString CEditCtrl::Info() const { return State() != nullptr ? QString::fromStdString(State()->m_info) : QString(); }

// The member pointer picks the switch, so one getter and one setter serve all the Dsp properties.
// Without a state every switch reads as off.
bool CEditCtrl::GetDisplay(uint8_t CEditState::*field) const { return State() != nullptr && State()->*field != 0; }

void CEditCtrl::SetDisplay(uint8_t CEditState::*field, bool on) {
  CEditState* state = State();
  if (state == nullptr) return;
  state->*field = on ? 1 : 0;
  m_doc->RedrawAll();
}

bool CEditCtrl::DspBox() const { return GetDisplay(&CEditState::m_dspBox); }
void CEditCtrl::SetDspBox(bool on) { SetDisplay(&CEditState::m_dspBox, on); }
bool CEditCtrl::DspAtc() const { return GetDisplay(&CEditState::m_dspAtc); }
void CEditCtrl::SetDspAtc(bool on) { SetDisplay(&CEditState::m_dspAtc, on); }
bool CEditCtrl::DspStcX() const { return GetDisplay(&CEditState::m_dspStcX); }
void CEditCtrl::SetDspStcX(bool on) { SetDisplay(&CEditState::m_dspStcX, on); }
bool CEditCtrl::DspStcY() const { return GetDisplay(&CEditState::m_dspStcY); }
void CEditCtrl::SetDspStcY(bool on) { SetDisplay(&CEditState::m_dspStcY, on); }
bool CEditCtrl::DspStcZ() const { return GetDisplay(&CEditState::m_dspStcZ); }
void CEditCtrl::SetDspStcZ(bool on) { SetDisplay(&CEditState::m_dspStcZ, on); }
bool CEditCtrl::DspSiz() const { return GetDisplay(&CEditState::m_dspSiz); }
void CEditCtrl::SetDspSiz(bool on) { SetDisplay(&CEditState::m_dspSiz, on); }
bool CEditCtrl::DspPnl() const { return GetDisplay(&CEditState::m_dspPnl); }
void CEditCtrl::SetDspPnl(bool on) { SetDisplay(&CEditState::m_dspPnl, on); }
bool CEditCtrl::SavImg() const { return GetDisplay(&CEditState::m_savImg); }

void CEditCtrl::SetSavImg(bool on) {
  // Unlike the Dsp switches, this one triggers no redraw.
  if (CEditState* state = State()) state->m_savImg = on ? 1 : 0;
}

// Only the low byte counts: 0x100 reads as false, 0x101 as true.
bool CEditCtrl::ModelEdit() const { return State() != nullptr && (State()->m_modelEdit & 0xFF) != 0; }

int CEditCtrl::AtcMod() const {
  const CParts* part = m_doc != nullptr ? m_doc->GetParts() : nullptr;
  // -1 stands for no document or no part.
  return part != nullptr ? part->m_sizeBoxMode : -1;
}

// Methods.

int CEditCtrl::DeleteDocument(const QString& documentName) {
  // A busy document is refused. The engine's document goes first, and the view document is deleted
  // only if that succeeded; m_doc is then cleared so that later calls see no document. The result
  // is 1 only after a real deletion.
  if (m_doc == nullptr || m_doc->IsBusy()) return 0;
  if (!m_doc->DeleteEngineDoc(documentName.toStdString(), m_docId)) return 0;
  delete m_doc;
  m_doc = nullptr;
  return 1;
}

void CEditCtrl::Activate() {
  if (m_doc == nullptr) return;
  ActivateView();
  COrvEditApp::UpdateActive(m_doc->m_engine);
}

QString CEditCtrl::NewDoc(const QString& docType, const QString& docName) {
  // Nothing is shown yet: the name is looked up when the view is enabled. An empty name means that
  // no document was made, and m_restoreView then keeps its value.
  m_docName = CEditViewDoc::Create(docType.toStdString(), docName.toStdString());
  if (!m_docName.empty()) m_restoreView = 1;
  return QString::fromStdString(m_docName);
}

QString CEditCtrl::OpenDoc(int id) {
  m_docName = CEditViewDoc::OpenAttached(id);
  if (m_docName.empty()) return {};
  // The id changes only after a successful open, because SetEnable and CloseDoc use it together
  // with the name to find the document.
  m_docId = id;
  m_restoreView = 1;
  return QString::fromStdString(m_docName);
}

bool CEditCtrl::OpenFile() {
  const int result = CEditViewDoc::LoadImport(m_docName);
  // Fires whether or not the import succeeded.
  emit UpdateMenu();
  return result != 0;
}

QString CEditCtrl::Command(const QString& command) {
  if (m_doc == nullptr) return {};
  CEditViewGUI* gui = GUI();
  // The GUI must have this view's context before the command runs, as the command itself gets only
  // a name.
  gui->m_pRC = GetRC();
  m_mode = m_doc->m_mode;
  const std::string name = command.toStdString();
  std::string result;
  int answer = 0;
  // An engine error leaves answer at 0 and is recovered from before the mode is worked out.
  if (EditCallFailed([&] { answer = gui->Command(name); })) m_doc->RecoverFromError(0);
  // If the mode was "A" and the command is "B", kCommandKeepsMode gives "A", kCommandSetsMode
  // gives "B", and any other answer gives an empty mode. The shell gets the same string back.
  if (answer == kCommandKeepsMode) result = m_mode;
  if (answer == kCommandSetsMode) result = name;
  m_mode = result;
  // Tested again because the document may have gone while the command ran.
  if (m_doc == nullptr) return QString::fromStdString(result);
  m_doc->m_mode = result;
  if (CEditState* state = State()) {
    // A command that emptied the selection is reported as "Unk"; a new selection made by a click
    // is reported in OnLButtonDown.
    if (state->m_selChanged != 0 && state->m_selKind == 0) emit UpdateActive("Unk", "Unk");
    PollValues();
  }
  return QString::fromStdString(result);
}

bool CEditCtrl::CloseDoc(const QString& docName) {
  const std::string name = docName.toStdString();
  const bool had = m_doc != nullptr;
  // Without an attached document, the one to close is looked up by name and id, so a control that
  // was never enabled can close it too.
  CEditViewDoc* doc = had ? m_doc : static_cast<CEditViewDoc*>(FindDocument(name, CViewDoc::kEdit, m_docId));
  if (doc == nullptr) return false;
  CParts* part = doc->GetParts();
  // The camera goes into the part before SaveModified, so that a save includes the current view.
  if (part != nullptr && GetRC() != nullptr) part->m_view.SetFromRC(GetRC());
  const int result = doc->SaveModified(name, m_docId);
  // A running tool is ended only once closing is agreed. m_doc is tested again because
  // SaveModified may have changed it.
  if (result == 1 && had && m_doc != nullptr && GUI()->m_tool != 0) SendInput(kInputEnd, 0, 0, 0);
  return result == 1;
}

QString CEditCtrl::SaveDoc(bool saveAs) {
  if (m_doc == nullptr) return {};
  // SaveDoc takes the path by reference and may change it. The path is returned even when nothing
  // was saved; only a nonzero result fires UpdateList.
  std::string path = m_doc->m_name;
  if (m_doc->SaveDoc(saveAs, 0, path) != 0) emit UpdateList();
  return QString::fromStdString(path);
}

bool CEditCtrl::UpdateValue(const QString& /*type*/) {
  if (m_doc == nullptr) return true;
  // The input carries no value and the type is ignored: the engine can find the number only in the
  // state, so SetValue has to come first. EnterValue works the same way with its own input code.
  SendInput(kInputValueTyped, 0, 0, 0);
  if (const CEditState* state = State()) emit UpdateEnter(state->m_valueEnter != 0);
  PollInfo();
  return true;
}

bool CEditCtrl::EnterValue(const QString& /*type*/) {
  if (m_doc == nullptr) return true;
  SendInput(kInputValueEntered, 0, 0, 0);
  PollValues();
  return true;
}

QString CEditCtrl::Value(const QString& type) const {
  const CEditState* state = State();
  const ValueName* entry = FindValue(type);
  if (state == nullptr || entry == nullptr) return {};
  // "ValVer", for example, has the group m_angles and index 1, so it reads the second angle with
  // the typed record m_typed[1]. "ValAtc" and "ValStc" have no group and both read m_value.
  if (entry->group == nullptr) return vw::Get(state->m_value);
  return vw::Get(state->*(entry->group), entry->index, TypedOf(entry->group));
}

void CEditCtrl::SetValue(const QString& type, const QString& value) {
  CEditState* state = State();
  const ValueName* entry = FindValue(type);
  if (state == nullptr || entry == nullptr) return;
  // Only stores the value; the engine reacts when UpdateValue or EnterValue sends the input.
  if (entry->group == nullptr) {
    vw::Put(state->m_value, value);
  } else {
    vw::Put(state->*(entry->group), entry->index, value, TypedOf(entry->group));
  }
}

const vw::TypedPoint& CEditCtrl::TypedOf(COptVector3D CEditState::*group) const {
  if (group == &CEditState::m_position) return m_typed[0];
  if (group == &CEditState::m_angles) return m_typed[1];
  // Whatever is neither position nor angles lands here, so a fourth group in kValueNames would
  // share the size's record until it gets a slot of its own.
  return m_typed[2];
}

vw::TypedPoint& CEditCtrl::TypedOf(COptVector3D CEditState::*group) {
  // Casting const away is legal because this overload runs on a non-const object.
  return const_cast<vw::TypedPoint&>(std::as_const(*this).TypedOf(group));
}

void CEditCtrl::AboutBox() {
  orv::MessageBox("Edit Control, Version 1.2", "About Edit Control", orv::MB_OK | orv::MB_ICONINFORMATION);
}

// Input and polling.

void CEditCtrl::SendInput(int code, unsigned flags, int x, int y) {
  // The qualified call reaches the base's version instead of recursing. Callers must have checked
  // m_doc, which the recovery uses.
  if (EditCallFailed([&] { CEditCtrlBase::SendInput(code, flags, x, y); })) m_doc->RecoverFromError(1);
}

void CEditCtrl::PollInfo() {
  CEditState* state = State();
  if (state != nullptr && state->m_infoChanged != 0) {
    // Cleared before the signal, so a change made by a handler raises the flag again and is not
    // lost.
    state->m_infoChanged = 0;
    emit UpdateInfo();
  }
}

void CEditCtrl::PollValues(bool clearInfo) {
  CEditState* state = State();
  if (state == nullptr) return;
  // The bool argument selects the signal; the overload taking a QString is the method that sends
  // typed input. The value and menu flags are read here but not cleared.
  if (state->m_valueChanged != 0) emit UpdateValue(state->m_valueEnter != 0);
  if (state->m_menuChanged != 0) emit UpdateMenu();
  if (clearInfo) {
    PollInfo();
  } else if (state->m_infoChanged != 0) {
    // The flag stays set, so the next PollInfo or timer tick reports the text once more and then
    // clears it.
    emit UpdateInfo();
  }
}

void CEditCtrl::OnTimer(unsigned /*id*/) {
  CEditState* state = State();
  if (state == nullptr) return;
  // Each flag is cleared before it is acted on, so one raised again by a redraw or a handler is
  // seen on the next tick. The value and menu flags are left to PollValues.
  if (state->m_redraw != 0) {
    state->m_redraw = 0;
    m_doc->RedrawAll();
  }
  if (state->m_infoChanged != 0) {
    state->m_infoChanged = 0;
    emit UpdateInfo();
  }
  if (state->m_ratioChanged != 0) {
    state->m_ratioChanged = 0;
    ReportRatio(state->m_progress);
  }
  if (state->m_visibleChanged != 0) {
    state->m_visibleChanged = 0;
    emit UpdateVisible(state->m_progressVisible != 0);
  }
}

void CEditCtrl::OnLButtonDown(unsigned flags, int x, int y) {
  TakeFocus();
  if (m_doc != nullptr) {
    // The view becomes the active one before the click is sent, and the selection flag is read
    // only afterwards, when the click has had its effect.
    m_doc->SetActiveView(this);
    SendInput(kInputLButtonDown, flags, x, y);
    if (const CEditState* state = State(); state != nullptr && state->m_selChanged != 0) {
      emit UpdateActive(TypeName(state->m_selKind), SecondName(*state));
    }
    PollValues(false);
  }
  // The base handler runs last, and also when there is no document.
  COleOpenGL::OnLButtonDown(flags, x, y);
}

void CEditCtrl::OnMouseMove(unsigned flags, int x, int y) {
  if (m_doc == nullptr || !m_doc->IsActiveDocument()) return;
  SendInput(kInputMove, flags, x, y);
  PollValues();
}

void CEditCtrl::OnLButtonUp(unsigned flags, int x, int y) {
  if (m_doc == nullptr) return;
  SendInput(kInputLButtonUp, flags, x, y);
  PollValues(false);
  emit Update();
}

void CEditCtrl::OnLButtonDblClk(unsigned flags, int x, int y) {
  if (m_doc == nullptr) return;
  SendInput(kInputDoubleClick, flags, x, y);
  PollValues(false);
  const CEditState* state = State();
  // The list must be known to hold something before front() is called, which is undefined on an
  // empty container.
  if (state == nullptr || state->m_selKind == 0 || state->m_selList.empty()) return;
  CElement* element = state->m_selList.front();
  // Stays null when the element was selected directly. Otherwise it holds the placement, while
  // element moves on to what is placed; Open gets both.
  CAttach* placement = nullptr;
  if (element != nullptr && element->m_type == kTypePnlAtc) {
    placement = static_cast<CAttach*>(element);
    element = placement->m_pElm;
  }
  if (element == nullptr) return;
  if (element->m_type == kTypePrt) {
    const int id = COrvEditApp::Open(m_doc->m_engine, placement, static_cast<CParts*>(element));
    // A negative id means that no part was opened for editing, and no event is fired.
    if (id >= 0) emit EditParts(id);
    return;
  }
  // A double click does nothing more for a lamp; its dialog is reached through the popup menu's
  // settings command.
  if (element->m_type == kTypeLmp) return;
  // Any other element opens its settings, whatever tool is current; a
  // selection tool has opened them already on the double click it got.
  if (element->m_type != kTypePgn && element->m_type != kTypeGrp && !GUI()->IsSelectTool()) {
    COrvEditApp::OpenPrp(m_doc->m_engine, element, nullptr);
  }
  m_doc->RedrawAll();
  PollInfo();
  emit Update();
}

void CEditCtrl::OnRButtonDown(unsigned flags, int x, int y) {
  if (m_doc == nullptr || !m_doc->IsActiveDocument()) return;
  CEditViewGUI* gui = GUI();
  // The right button bypasses SendInput: the input code is set by hand and TempSelect does the
  // picking with the tool kEditToolTemp.
  gui->m_input = kInputRButtonDown;
  gui->TempSelect(kEditToolTemp, flags, x, y, GetRC());
  // Arms the popup menu: OnRButtonUp shows none unless the press was seen here.
  m_rightButton = 1;
  COrvEditApp::UpdateActive(m_doc->m_engine);
  if (const CEditState* state = State()) emit UpdateSelect(TypeName(state->m_selKind), TypeName(state->m_selSub));
  PollInfo();
}

CElement* CEditCtrl::SelectedElement() const {
  const CEditState* state = State();
  if (state == nullptr || state->m_selKind == 0 || state->m_selList.empty()) return nullptr;
  return state->m_selList.front();
}

void CEditCtrl::OnRButtonUp(unsigned /*flags*/, int x, int y) {
  if (m_doc == nullptr || !m_rightButton || SelectedElement() == nullptr) return;
  // The point is stored because OnPopupCommand receives only an id and no coordinates.
  m_menuX = x;
  m_menuY = y;
  ShowPopupMenu(x, y);
}

void CEditCtrl::ShowPopupMenu(int x, int y) {
  CElement* element = SelectedElement();
  CElmFlags flags;
  flags.Set(element);
  bool paste = false;
  if (flags.pasteTarget) {
    // Asks with kPasteQuery and no point, just to set the paste item's state. If the call fails,
    // paste stays false and the menu still opens.
    EditCallFailed([&] { paste = COrvEditApp::Paste(m_doc->m_engine, nullptr, element, nullptr, kPasteQuery) != 0; });
  }
  std::vector<orv::MenuItem> items = ElementItems(flags, paste);
  items.insert(items.end(), {
                                {0, {}, true},
                                {kPopupFitView, "視点の最適化(&S)", true},
                                {0, {}, true},
                                {kPopupSettings, "設定(&R)", flags.hasSettings != 0},
                            });
  RunPopupMenu(items, x, y);
}

namespace {

// The tree item that "階層の選択" shows: a shape's group, else the element's own.
HTREEITEM TreeItemOf(CElement* element) {
  if (element != nullptr && element->m_type == kTypePgn) {
    CElement* owner = static_cast<CPolygon*>(element)->GetOwner();
    // A shape owned by anything but a group stands for itself.
    if (owner != nullptr && owner->m_type == kTypeGrp) element = owner;
  }
  const CTreeInfo* info = element != nullptr ? element->GetTreeInfo() : nullptr;
  return info != nullptr ? info->GetItem() : nullptr;
}

// The tree item that "材質の選択" shows: the shape's texture, else its material.
HTREEITEM MaterialItemOf(CElement* element) {
  // Only shapes have a look to show; for other elements the null item leaves the tree's selection
  // alone.
  if (element == nullptr || element->m_type != kTypePgn) return nullptr;
  const auto* shape = static_cast<CPolygon*>(element);
  CElement* look = shape->m_pTexture != nullptr ? static_cast<CElement*>(shape->m_pTexture) : shape->m_pMaterial;
  const CTreeInfo* info = look != nullptr ? look->GetTreeInfo() : nullptr;
  return info != nullptr ? info->GetItem() : nullptr;
}

}  // namespace

void CEditCtrl::OnPopupCommand(unsigned id) {
  if (m_doc == nullptr) return;
  void* engine = m_doc->m_engine;
  CElement* element = SelectedElement();
  // The common end of commands that altered the document. The tree is brought up to date only on
  // request and if there is one, and Update is fired last.
  const auto changed = [this](bool tree) {
    m_doc->RedrawAll();
    if (tree && m_doc->m_tree) m_doc->m_tree->ApplyChanges();
    PollInfo();
    emit Update();
  };
  switch (id) {
    case kPopupPaste: {
      // The paste position comes from the place where the menu was opened.
      CPC pc = MenuPick();
      if (COrvEditApp::Paste(engine, nullptr, element, &pc, kPasteAtPoint)) changed(true);
      break;
    }
    case kPopupCopy:
      COrvEditApp::Copy(engine, element);
      break;
    case kPopupDelete:
      // The engine deletes its own selection and is not given the element, so element must not be
      // used after this call.
      if (COrvEditApp::DeleteElm(engine)) changed(true);
      break;
    case kPopupSelectInTree:
    case kPopupSelectMaterial:
      if (m_doc->m_tree) {
        const HTREEITEM item = id == kPopupSelectInTree ? TreeItemOf(element) : MaterialItemOf(element);
        if (item != nullptr) m_doc->m_tree->SelectItem(item);
      }
      break;
    case kPopupUnselect:
      COrvEditApp::UnSelect(engine);
      // Clearing the selection alters no data, so a redraw is enough and Update is not fired.
      m_doc->RedrawAll();
      break;
    case kPopupFitView:
      FitView(COrvEditApp::GetActiveBB(engine));
      break;
    case kPopupSettings: {
      // A placement stands for what it places.
      CAttach* placement = element != nullptr && element->m_type == kTypePnlAtc ? static_cast<CAttach*>(element)
                                                                                : nullptr;
      CElement* target = placement != nullptr ? placement->m_pElm : element;
      if (target == nullptr) break;
      if (target->m_type == kTypePrt) {
        const int edited = COrvEditApp::Open(engine, placement, static_cast<CParts*>(target));
        // Same path as a double click on a part: the shell hears the id and nothing is redrawn
        // here.
        if (edited >= 0) emit EditParts(edited);
        break;
      }
      // Stays null for everything but a lamp, so OpenPrp gets an edited element only for lamps. If
      // the dialog returns null, the command ends with nothing changed.
      std::unique_ptr<CElement> lamp;
      if (target->m_type == kTypeLmp) {
        lamp = CElmTreeCtrl::RunItemDialog(target);
        if (lamp == nullptr) break;
      }
      // The engine takes the edited lamp over.
      if (COrvEditApp::OpenPrp(engine, target, lamp.release())) changed(target->m_type == kTypePrj);
      break;
    }
    default:
      break;
  }
}

void CEditCtrl::OnKeyDown(unsigned key, int repeat, unsigned flags) {
  if (m_doc == nullptr) return;
  // Escape goes to the engine as an input code, followed by a poll for its effects; the other keys
  // are handed to KeyMove.
  if (key == kKeyEscape) {
    SendInput(kInputEscape, 0, 0, 0);
    PollValues();
    return;
  }
  KeyMove(m_doc, key, repeat, flags);
}
