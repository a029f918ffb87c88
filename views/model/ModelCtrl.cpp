/*
 * Serves a shell that shows a model document in a view: it reads and writes values, sends commands
 * and input to the engine, and reports back by signals. SetEnable comes first, since it finds the
 * document; without one, getters give empty or false and setters do nothing. Most members work on
 * the state record that State() returns. Input goes to the engine, which leaves flags in that
 * record, and the Poll methods and the timer turn the flags into signals. Signal handlers may call
 * back into the control, so the order of clearing, emitting and re-reading matters.
 */
#include "views/model/ModelCtrl.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "core/scene/attach/Attach.h"
#include "core/scene/element/ElementType.h"
#include "core/scene/render/context/LightScale.h"
#include "core/scene/render/context/RenderContext.h"
#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Material.h"
#include "edit/app/EditApp.h"
#include "model/app/ModelApp.h"
#include "model/document/state/ModelState.h"
#include "platform/dialogs/controls/PopupMenu.h"
#include "platform/ui/MessageBox.h"
#include "views/control/EngineCtrlImpl.h"
#include "views/control/ValueText.h"
#include "views/doc/DocList.h"
#include "views/doc/ElmFlags.h"
#include "views/model/ModelEngine.h"
#include "views/model/ModelTools.h"
#include "views/model/ModelViewDoc.h"
#include "views/model/ModelViewGUI.h"
#include "views/module/UniqueFileName.h"

namespace {

using orv::DispKind;
using vw::Get;
using vw::Put;
using vw::RoundToStep;
using vw::TypeName;

// The background of a view of a model.
constexpr CColor kModelBackground{0.25f, 0.25f, 0.5f};
// The fifth default material is the floor's; under a transparent floor it
// lets this much through.
constexpr int kFloorMaterial = 4;
constexpr float kFloorTransparency = 0.5f;
// Goes into the faceFlags of the pick that a menu paste hands to the engine.
constexpr uint8_t kHitBack = 2;

}  // namespace

// Builds the table once, on the first call. Properties and methods share one run of numbers while
// events start again at 1, so a number names a member only together with its kind: 1 is both
// ViewID and LButtonDown. Event 15 carries a fourth entry, the signal name Activated, because
// Activate is already method 34 and a C++ method here.
const orv::DispatchTable& CModelCtrl::Dispatch() {
  static const orv::DispatchTable table = {
      {1, "ViewID", DispKind::property},
      {2, "docName", DispKind::property},
      {3, "mode", DispKind::property},
      {4, "Enable", DispKind::property},
      {5, "Shade", DispKind::property},
      {6, "ViewMode", DispKind::property},
      {7, "undo", DispKind::property},
      {8, "redo", DispKind::property},
      {9, "ValueX0", DispKind::property},
      {10, "ValueY0", DispKind::property},
      {11, "ValueX1", DispKind::property},
      {12, "ValueY1", DispKind::property},
      {13, "ValueZ0", DispKind::property},
      {14, "ValueZ1", DispKind::property},
      {15, "Info", DispKind::property},
      {16, "GridX", DispKind::property},
      {17, "GridY", DispKind::property},
      {18, "GridFree", DispKind::property},
      {19, "GridWall", DispKind::property},
      {20, "GridPole", DispKind::property},
      {21, "Measure", DispKind::property},
      {22, "Angle", DispKind::property},
      {23, "ValueMsr", DispKind::property},
      {24, "ValueAgl", DispKind::property},
      {25, "Value", DispKind::property},
      {26, "Texture", DispKind::property},
      {27, "Trans", DispKind::property},
      {28, "cmdMode", DispKind::property},
      {29, "WalkMode", DispKind::property},
      {30, "IWP", DispKind::property},
      {31, "DspIWP", DispKind::property},
      {32, "FlrTrn", DispKind::property},
      {33, "DeleteDocument", DispKind::method},
      {34, "Activate", DispKind::method},
      {35, "NewDoc", DispKind::method},
      {36, "Command", DispKind::method},
      {37, "UpdateValue", DispKind::method},
      {38, "EnterValue", DispKind::method},
      {39, "SaveDoc", DispKind::method},
      {40, "CloseDoc", DispKind::method},
      {41, "OpenDoc", DispKind::method},
      {42, "GetFB", DispKind::method},
      {43, "doubleValue", DispKind::method},
      {44, "longValue", DispKind::method},
      {orv::DISPID_ABOUTBOX, "AboutBox", DispKind::method},
      {1, "LButtonDown", DispKind::event},
      {2, "ExitCommand", DispKind::event},
      {3, "Update", DispKind::event},
      {4, "UpdateValue", DispKind::event},
      {5, "UpdateEnter", DispKind::event},
      {6, "UpdateMsrValue", DispKind::event},
      {7, "UpdateMenu", DispKind::event},
      {8, "EditParts", DispKind::event},
      {9, "OpenLight", DispKind::event},
      {10, "UpdateRatio", DispKind::event},
      {11, "UpdateSelect", DispKind::event},
      {12, "UpdateActive", DispKind::event},
      {13, "UpdateInfo", DispKind::event},
      {14, "UpdateVisible", DispKind::event},
      {15, "Activate", DispKind::event, "Activated"},
      {16, "UpdateName", DispKind::event},
  };
  return table;
}

// Instantiates the base's code for this control here, where both EngineCtrlImpl.h and the full
// document class are included.
template class CEngineCtrl<CModelCtrl, CModelViewDoc>;

CModelCtrl::CModelCtrl(QWidget* parent) : CModelCtrlBase(parent) {}

CModelCtrl::~CModelCtrl() = default;

// Properties.

void CModelCtrl::SetEnable(bool enable) {
  // Setting the value it already has must not create a second view or take down one that is gone.
  if (enable == m_enabled) return;
  m_enabled = enable;
  if (enable) {
    CRC* rc = CreateView(kModelBackground);
    if (rc == nullptr) return;
    // Materials show their own colours: the fixed lights add up to more
    // than white on faces turned to the strongest.
    ScaleLightsToStrongest(*rc);
    // The document may not exist yet. The view and its timer then run without it, and the handlers
    // return early on a null m_doc.
    m_doc = static_cast<CModelViewDoc*>(FindDocument(m_docName, CViewDoc::kModel, CViewDoc::kNoId));
    if (m_doc != nullptr) AttachView(rc);
    rc->viewNumber = m_viewId;
    // View 0 also sets up the IWP before it takes its camera; the other views only take theirs.
    // The 1 passed to UpdateView loads the camera into the context, and the 0 used on disabling
    // stores it.
    if (m_viewId == 0 && m_doc != nullptr) {
      COrvModelApp::InitIWP(m_doc->m_engine, rc, 1, 1);
      COrvModelApp::UpdateView(m_doc->m_engine, 1, rc);
      SetupFrame(rc);
    } else if (m_doc != nullptr) {
      // A further view that a layout shows again takes the view it had, as
      // the document saved it or as it was when the layout hid it.
      COrvModelApp::UpdateView(m_doc->m_engine, 1, rc);
      SetupFrame(rc);
    }
    m_timers.SetTimer(kTimerId, kTimerPeriodMs);
    return;
  }
  if (CRC* rc = GetRC()) {
    // A texture name is valid only in its own GL context, so that context has to be current before
    // the delete. Zeroing the name keeps a later pass from deleting it again.
    if (rc->sharedTexture != 0 && rc->MakeCurrent(1)) {
      glDeleteTextures(1, &rc->sharedTexture);
      rc->sharedTexture = 0;
    }
    // The document keeps this view's camera for when the view comes back.
    if (m_doc != nullptr) COrvModelApp::UpdateView(m_doc->m_engine, 0, rc);
  }
  // Comes last because the steps above still work on this view's context.
  DisableView();
}

bool CModelCtrl::undo() const { return State() != nullptr && State()->m_canUndo; }

bool CModelCtrl::redo() const { return State() != nullptr && State()->m_canRedo; }

// Indexes 0, 1 and 2 pick X, Y and Z, of the start point for the names ending in 0 and of the end
// point for those ending in 1. Without a document the text is empty.
QString CModelCtrl::ValueX0() const { return State() != nullptr ? Get(State()->m_start, 0) : QString(); }
QString CModelCtrl::ValueY0() const { return State() != nullptr ? Get(State()->m_start, 1) : QString(); }
QString CModelCtrl::ValueZ0() const { return State() != nullptr ? Get(State()->m_start, 2) : QString(); }
QString CModelCtrl::ValueX1() const { return State() != nullptr ? Get(State()->m_end, 0) : QString(); }
QString CModelCtrl::ValueY1() const { return State() != nullptr ? Get(State()->m_end, 1) : QString(); }
QString CModelCtrl::ValueZ1() const { return State() != nullptr ? Get(State()->m_end, 2) : QString(); }

// This and the setters after it only store the value in the record. The engine is told by a later
// UpdateValue or EnterValue, so a shell can fill in several fields first.
void CModelCtrl::SetValueX0(const QString& text) {
  if (CModelState* state = State()) Put(state->m_start, 0, text);
}
void CModelCtrl::SetValueY0(const QString& text) {
  if (CModelState* state = State()) Put(state->m_start, 1, text);
}
void CModelCtrl::SetValueZ0(const QString& text) {
  if (CModelState* state = State()) Put(state->m_start, 2, text);
}
void CModelCtrl::SetValueX1(const QString& text) {
  if (CModelState* state = State()) Put(state->m_end, 0, text);
}
void CModelCtrl::SetValueY1(const QString& text) {
  if (CModelState* state = State()) Put(state->m_end, 1, text);
}
void CModelCtrl::SetValueZ1(const QString& text) {
  if (CModelState* state = State()) Put(state->m_end, 2, text);
}

// Reading the text leaves the info flag alone; PollInfo and OnTimer clear it before they emit
// UpdateInfo, whose handler can then read the text here.
QString CModelCtrl::Info() const {
  return State() != nullptr ? QString::fromStdString(State()->m_statusText) : QString();
}

bool CModelCtrl::GridX() const { return State() != nullptr && State()->m_snapAxisX; }
bool CModelCtrl::GridY() const { return State() != nullptr && State()->m_snapAxisY; }
bool CModelCtrl::GridFree() const { return State() != nullptr && State()->m_snapAxisFree; }
bool CModelCtrl::GridWall() const { return State() != nullptr && State()->m_snapWall; }
// The record's byte after the wall snap: the polar input switch.
bool CModelCtrl::GridPole() const { return State() != nullptr && State()->m_polar; }

// The snap setters change just the switch in the record: no input is sent and nothing is redrawn.
void CModelCtrl::SetGridX(bool on) {
  if (CModelState* state = State()) state->m_snapAxisX = on;
}
void CModelCtrl::SetGridY(bool on) {
  if (CModelState* state = State()) state->m_snapAxisY = on;
}
void CModelCtrl::SetGridFree(bool on) {
  if (CModelState* state = State()) state->m_snapAxisFree = on;
}
void CModelCtrl::SetGridWall(bool on) {
  if (CModelState* state = State()) state->m_snapWall = on;
}
void CModelCtrl::SetGridPole(bool on) {
  if (CModelState* state = State()) state->m_polar = on;
}

// Also decides whether ValueMsr has text to give: while this is false it returns an empty string.
// Angle does the same for ValueAgl.
bool CModelCtrl::Measure() const { return State() != nullptr && State()->m_valueShown; }

bool CModelCtrl::Angle() const { return State() != nullptr && State()->m_angleShown; }

// Not const, since reading the length also rounds the stored one.
QString CModelCtrl::ValueMsr() {
  CModelState* state = State();
  if (state == nullptr || !state->m_valueShown) return {};
  // The shown length is what the engine keeps from now on.
  state->m_lengthValue.value = RoundToStep(state->m_lengthValue.value);
  return Get(state->m_lengthValue);
}

void CModelCtrl::SetValueMsr(const QString& text) {
  if (CModelState* state = State()) Put(state->m_lengthValue, text);
}

// Unlike ValueMsr, this leaves the stored value as it is.
QString CModelCtrl::ValueAgl() const {
  const CModelState* state = State();
  if (state == nullptr || !state->m_angleShown) return {};
  return Get(state->m_angleValue);
}

void CModelCtrl::SetValueAgl(const QString& text) {
  if (CModelState* state = State()) Put(state->m_angleValue, text);
}

QString CModelCtrl::Value() const { return State() != nullptr ? Get(State()->m_typedValue) : QString(); }

void CModelCtrl::SetValue(const QString& text) {
  if (CModelState* state = State()) Put(state->m_typedValue, text);
}

bool CModelCtrl::IWP() const { return State() != nullptr && State()->m_hasImage; }

bool CModelCtrl::DspIWP() const { return State() != nullptr && State()->m_showImage; }

// The switch sits in the document's record, not in this view, so the redraw goes through the
// document too.
void CModelCtrl::SetDspIWP(bool on) {
  CModelState* state = State();
  if (state == nullptr) return;
  state->m_showImage = on;
  m_doc->RedrawAll();
}

bool CModelCtrl::FlrTrn() const { return State() != nullptr && State()->m_floorTransparent; }

// Keeps the switch in the record and carries it over to the floor's material. The switch is stored
// even if that material is missing, and turning it off sets the transparency back to 0.
void CModelCtrl::SetFlrTrn(bool on) {
  CModelState* state = State();
  if (state == nullptr) return;
  state->m_floorTransparent = on;
  CMaterialAry* materials = COrvModelApp::GetMaterialAry(m_doc->m_engine);
  // The size must be above the index: with five materials index 4 is the last one, with four there
  // is no floor material to change.
  if (materials != nullptr && materials->GetSize() > kFloorMaterial) {
    if (CMaterial* floor = materials->GetAt(kFloorMaterial)) {
      floor->m_transparencyOn = on;
      floor->m_transparency = on ? kFloorTransparency : 0.0f;
    }
  }
  m_doc->RedrawAll();
}

// Methods.

int CModelCtrl::DeleteDocument(const QString& documentName) {
  if (m_doc == nullptr) return 0;
  // Never under the document's own load or picture output.
  if (m_doc->IsBusy()) return 0;
  // Has to run before the delete, as it needs the engine document.
  COrvModelApp::InitIWP(m_doc->m_engine, GetRC(), 0, 0);
  if (!m_doc->DeleteEngineDoc(documentName.toStdString(), CViewDoc::kNoId)) return 0;
  delete m_doc;
  // Later calls and timer ticks test this pointer, so it must not outlive the object.
  m_doc = nullptr;
  return 1;
}

// Keeps the name the document class returns, not the one asked for, because SetEnable and OpenDoc
// look the document up by m_docName. The view is not attached here.
QString CModelCtrl::NewDoc(const QString& docType, const QString& docName) {
  m_docName = CModelViewDoc::NewDoc(docType.toStdString(), docName.toStdString());
  return QString::fromStdString(m_docName);
}

// Runs a named command and returns the mode that holds afterwards. With mode "A" and command "B",
// a command that sets the mode gives "B", one that keeps it gives "A" while a tool is running, and
// any other outcome gives an empty string. The result is stored in both the control and the
// document.
QString CModelCtrl::Command(const QString& command) {
  if (m_doc == nullptr) return {};
  // The command clears the info flag: a status text not yet reported goes first.
  PollInfo();
  CModelViewGUI* gui = GUI();
  // The GUI object belongs to the document, so before the command runs it is pointed at this
  // view's context, and the mode is taken from the document rather than from this control's older
  // copy.
  gui->m_pRC = GetRC();
  m_mode = m_doc->m_mode;
  const std::string name = command.toStdString();
  std::string result;
  switch (gui->Command(name)) {
    case kCommandKeepsMode:
      // The running tool, unless the command ended it (an undo that takes
      // back typed values ends the tool that held them).
      if (gui->m_tool != 0) result = m_mode;
      break;
    case kCommandSetsMode:
      result = name;
      break;
    default:
      break;
  }
  m_mode = result;
  // The engine may have lost the document under a nested call.
  if (m_doc == nullptr) return QString::fromStdString(result);
  m_doc->m_mode = result;
  CModelState* state = State();
  if (state != nullptr) {
    // Type 0 means nothing is selected, as in SelectedElement, so the type goes out as "Unk" and
    // only the sub-kind is named.
    if (state->m_selectionChanged && state->m_selType == 0) {
      emit UpdateActive("Unk", TypeName(state->m_selSubKind), false);
    }
    PollValues();
    if (state->m_openLight) emit OpenLight();
  }
  return QString::fromStdString(result);
}

// Tells the engine that a value is being typed. It answers with UpdateEnter alone, while
// EnterValue, for a finished entry, polls the whole set of value signals.
void CModelCtrl::UpdateValue() {
  if (m_doc == nullptr) return;
  // The input clears the info flag: a status text not yet reported goes first.
  PollInfo();
  SendInput(kInputValueTyped, 0, 0, 0);
  // The record is fetched after the input, so the flag is the one this input left.
  if (const CModelState* state = State()) emit UpdateEnter(state->m_entryChanged != 0);
}

void CModelCtrl::EnterValue() {
  if (m_doc == nullptr) return;
  PollInfo();
  SendInput(kInputValueEntered, 0, 0, 0);
  PollValues();
}

// Looks the document up by name if the view has none attached. Only a result of 1 from
// SaveModified counts as closed; any other value returns false and leaves a running tool alone.
bool CModelCtrl::CloseDoc(const QString& docName) {
  const std::string name = docName.toStdString();
  const bool had = m_doc != nullptr;
  if (!had) m_doc = static_cast<CModelViewDoc*>(FindDocument(name, CViewDoc::kModel, CViewDoc::kNoId));
  if (m_doc == nullptr) return false;
  const int result = m_doc->SaveModified(name, CViewDoc::kNoId);
  // A tool is ended only if the view was attached before the call. The pointer is tested again
  // because saving may have changed it.
  if (result == 1 && had && m_doc != nullptr) {
    CModelViewGUI* gui = GUI();
    if (gui->m_tool != 0) {
      gui->m_input = kInputEnd;
      EngineCallFailed([&] { gui->Execute(); });
    }
  }
  return result == 1;
}

// Finds the document by name instead of using m_doc, so it does not depend on the view being
// attached.
bool CModelCtrl::OpenDoc() {
  auto* doc = static_cast<CModelViewDoc*>(FindDocument(m_docName, CViewDoc::kModel, CViewDoc::kNoId));
  // Nothing to read is no success.
  if (doc == nullptr) return false;
  const int result = doc->OpenDoc();
  // Reading can change the context's display switches, so the control's copies are refreshed
  // before UpdateMenu lets the shell read them.
  if (const CRC* rc = GetRC()) {
    m_shade = rc->solid;
    m_texture = rc->texturing;
    m_transparency = rc->transparency;
  }
  emit UpdateMenu();
  return result != 0;
}

double CModelCtrl::doubleValue(const QString& /*mode*/, int /*id*/) const { return 0.0; }

// Returns -1 when there is no document; otherwise the engine's answer is cut to an int.
int CModelCtrl::longValue(const QString& mode, int id) const {
  if (m_doc == nullptr) return -1;
  return static_cast<int>(COrvModelApp::GetLongValue(m_doc->m_engine, mode.toStdString().c_str(), id));
}

void CModelCtrl::AboutBox() {
  orv::MessageBox("Model Control, Version 1.2", "About Model Control", orv::MB_OK | orv::MB_ICONINFORMATION);
}

// Input and polling.

void CModelCtrl::PollInfo() {
  CModelState* state = State();
  if (state != nullptr && state->m_info) {
    state->m_info = 0;
    emit UpdateInfo();
  }
}

// Only the info flag is cleared on this path; the value, measure and menu flags are just read.
// Passing false holds back UpdateInfo for a caller that reports it later or not at all.
void CModelCtrl::PollValues(bool withInfo) {
  CModelState* state = State();
  if (state == nullptr) return;
  // The overload with a bool is the signal; the one without arguments is the method the shell
  // calls.
  if (state->m_valueChanged) emit UpdateValue(state->m_entryChanged != 0);
  if (state->m_measureChanged) emit UpdateMsrValue(state->m_entryChanged != 0);
  if (state->m_menu) emit UpdateMenu();
  if (withInfo) PollInfo();
}

void CModelCtrl::FireActive(bool menu) {
  if (const CModelState* state = State())
    emit UpdateActive(TypeName(state->m_selType), TypeName(state->m_selSubKind), menu);
}

void CModelCtrl::FireSelect() {
  if (const CModelState* state = State()) emit UpdateSelect(TypeName(state->m_selType), TypeName(state->m_selSubKind));
}

// Uses m_doc without a test, so a document must be attached when this is called. A negative
// identifier means nothing was opened.
void CModelCtrl::FireEditParts(void* attach, void* part) {
  const int id = COrvEditApp::Open(m_doc->m_engine, static_cast<CAttach*>(attach), static_cast<CParts*>(part));
  // No edit document was opened: there is nothing for the shell to show.
  if (id >= 0) emit EditParts(id);
}

// Both tests are needed: a type can be set while the list is empty, and front() on an empty vector
// is undefined.
CElement* CModelCtrl::SelectedElement() const {
  const CModelState* state = State();
  if (state == nullptr || state->m_selType == 0 || state->m_selection.empty()) return nullptr;
  return state->m_selection.front();
}

// Picks up flags that no input of this view has reported, such as progress. One-shot flags are
// cleared before their action, so a request raised during the action waits for the next tick.
void CModelCtrl::OnTimer(unsigned /*id*/) {
  if (m_doc == nullptr) return;
  CModelState* state = State();
  if (state == nullptr) return;
  if (state->m_redraw) {
    state->m_redraw = 0;
    m_doc->RedrawAll();
  }
  if (state->m_info) {
    state->m_info = 0;
    emit UpdateInfo();
  }
  // A rebuild request is used up even when the document has no tree, since there is nothing to
  // rebuild.
  if (state->m_treeRebuild) {
    state->m_treeRebuild = 0;
    if (m_doc->m_tree) m_doc->m_tree->ApplyDisplay();
  }
  if (state->m_treeUpdate && m_doc->m_tree) m_doc->m_tree->ApplyChanges();
  if (state->m_ratio) {
    state->m_ratio = 0;
    ReportRatio(state->m_progress);
  }
  if (state->m_visible) {
    state->m_visible = 0;
    emit UpdateVisible(state->m_progressShown != 0);
  }
}

// Makes this the active view before the input is sent. The base handler runs at the end with or
// without a document.
void CModelCtrl::OnLButtonDown(unsigned flags, int x, int y) {
  TakeFocus();
  if (m_doc != nullptr) {
    m_doc->SetActiveView(this);
    SendInput(kInputLButtonDown, flags, x, y);
    CModelState* state = State();
    bool fired = false;
    if (state != nullptr && state->m_selectionChanged) {
      FireActive(true);
      fired = true;
    }
    // A handler of the shell may have run a command meanwhile, which
    // cleared the flags: then the status text is its own to report.
    state = State();
    // UpdateInfo is held back only if FireActive ran and the selection flag is now gone. Flag
    // still set after FireActive: info is polled. Flag cleared by a handler's command: it is not.
    // No FireActive at all: info is polled.
    PollValues(!(fired && (state == nullptr || !state->m_selectionChanged)));
  }
  COleOpenGL::OnLButtonDown(flags, x, y);
}

void CModelCtrl::OnMouseMove(unsigned flags, int x, int y) {
  // Stored even when the move itself is ignored, because PasteAtPointer needs the latest place.
  m_pointerX = x;
  m_pointerY = y;
  if (m_doc == nullptr || !m_doc->IsActiveDocument()) return;
  SendInput(kInputMove, flags, x, y);
  PollValues();
}

void CModelCtrl::OnLButtonUp(unsigned flags, int x, int y) {
  if (m_doc == nullptr) return;
  SendInput(kInputLButtonUp, flags, x, y);
  PollValues();
  emit Update();
}

void CModelCtrl::OnLButtonDblClk(unsigned flags, int x, int y) {
  if (m_doc == nullptr) return;
  SendInput(kInputDoubleClick, flags, x, y);
  // The info signal waits until the part editor has been opened, so it can cover a status text
  // that opening leaves behind.
  PollValues(false);
  CModelState* state = State();
  if (state != nullptr && state->m_pEditParts != nullptr) FireEditParts(state->m_pEditAttach, state->m_pEditParts);
  PollInfo();
}

// Selects what is under the pointer through TempSelect and marks the button as pressed;
// OnRButtonUp opens no menu without that mark.
void CModelCtrl::OnRButtonDown(unsigned flags, int x, int y) {
  if (m_doc == nullptr || !m_doc->IsActiveDocument()) return;
  CModelViewGUI* gui = GUI();
  gui->m_input = kInputRButtonDown;
  gui->TempSelect(kToolSelect, flags, x, y, GetRC());
  m_rightButton = 1;
  FireSelect();
  PollInfo();
}

void CModelCtrl::OnRButtonUp(unsigned /*flags*/, int x, int y) {
  if (m_doc == nullptr || !m_doc->IsActiveDocument() || !m_rightButton || SelectedElement() == nullptr) return;
  // Kept apart from the moving pointer, so a paste chosen later lands where the menu was opened.
  m_menuX = x;
  m_menuY = y;
  ShowPopupMenu(x, y);
}

void CModelCtrl::ShowPopupMenu(int x, int y) {
  CElement* element = SelectedElement();
  CElmFlags flags;
  flags.Set(element);
  // Stays false unless the engine's query says that a paste onto this element is possible. The
  // query passes no point and the later paste does.
  bool paste = false;
  if (flags.pasteTarget) {
    EngineCallFailed(
        [&] { paste = COrvModelApp::Paste(m_doc->m_engine, nullptr, element, nullptr, kPasteQuery) != 0; });
  }
  std::vector<orv::MenuItem> items = ElementItems(flags, paste);
  items.insert(items.end(), {
                                {0, {}, true},
                                {kPopupHideOthers, "その他を非表示(&H)", flags.hideable != 0},
                                {kPopupFitView, "視点の最適化(&S)", true},
                                {kPopupShowAll, "全て表示(&A)", true},
                                {0, {}, true},
                                {kPopupSettings, "設定(&R)", flags.hasSettings != 0},
                            });
  RunPopupMenu(items, x, y);
}

// Fetches the selection anew and it may be null, so cases that look into the element test it
// first.
void CModelCtrl::OnPopupCommand(unsigned id) {
  if (m_doc == nullptr) return;
  void* engine = m_doc->m_engine;
  CElement* element = SelectedElement();
  const auto redrawAndTree = [this] {
    m_doc->RedrawAll();
    if (m_doc->m_tree) m_doc->m_tree->ApplyChanges();
  };
  switch (id) {
    case kPopupPaste: {
      CPC pc = MenuPick();
      pc.faceFlags = kHitBack;
      pc.refSnap = 1;
      if (COrvModelApp::Paste(engine, nullptr, element, &pc, kPasteAtPoint)) {
        redrawAndTree();
        emit Update();
        emit UpdateInfo();
      }
      break;
    }
    case kPopupCopy:
      COrvModelApp::Copy(engine, element);
      break;
    case kPopupDelete:
      // The engine deletes its own selection, so the element pointer fetched above must not be
      // used after this call.
      if (COrvModelApp::DeleteElm(engine)) {
        redrawAndTree();
        FireActive(true);
        emit UpdateInfo();
      }
      break;
    case kPopupSelectInTree:
    case kPopupSelectMaterial:
      if (m_doc->m_tree && element != nullptr) {
        m_doc->m_tree->SelectItem(COrvModelApp::GetEnableItem(element, id == kPopupSelectMaterial ? 1 : 0));
      }
      break;
    case kPopupUnselect:
      COrvModelApp::UnSelect(engine);
      m_doc->RedrawAll();
      FireSelect();
      break;
    case kPopupHideOthers:
    case kPopupShowAll: {
      std::vector<CTreeElm*> changed;
      // A null element means show everything; otherwise all but the given element are hidden. The
      // call fills in the tree entries it changed.
      COrvModelApp::SetDisplayEx(engine, id == kPopupHideOthers ? element : nullptr, &changed);
      if (CModelState* state = State()) {
        // The list and its flag must be in the record before redrawAndTree, which has the tree
        // apply the changes.
        state->m_treeUpdate = 1;
        state->m_treeUpdateList = std::move(changed);
      }
      redrawAndTree();
      break;
    }
    case kPopupFitView:
      FitView(COrvModelApp::GetActiveBB(engine));
      break;
    case kPopupSettings:
      // The type is checked before the cast to CAttach. Such an element opens its part in the
      // parts editor, while others get the engine's own settings, with a redraw only if that call
      // reports success.
      if (element != nullptr && element->m_type == kTypePnlAtc) {
        auto* attach = static_cast<CAttach*>(element);
        FireEditParts(attach, attach->m_pElm);
      } else if (COrvModelApp::OpenPrp(engine, element, nullptr)) {
        redrawAndTree();
        emit UpdateInfo();
        emit Update();
      }
      break;
    default:
      break;
  }
}

// Reuses the menu's paste by setting the menu position to the pointer's. The target test is done
// here because no menu has filtered the choice.
void CModelCtrl::PasteAtPointer() {
  CElement* element = SelectedElement();
  if (m_doc == nullptr || element == nullptr) return;
  CElmFlags flags;
  flags.Set(element);
  if (!flags.pasteTarget) return;
  m_menuX = m_pointerX;
  m_menuY = m_pointerY;
  OnPopupCommand(kPopupPaste);
}

void CModelCtrl::OnKeyDown(unsigned key, int repeat, unsigned flags) {
  // Key codes for letters are the capital's code, so 'V' matches with or without Shift.
  if (m_controlDown && key == 'V') {
    PasteAtPointer();
    return;
  }
  if (key != VK_ESCAPE) {
    // Keys other than Escape are passed on even when m_doc is null; only the Escape path tests it
    // first.
    KeyMove(m_doc, key, repeat, flags);
    return;
  }
  if (m_doc == nullptr) return;
  SendInput(kInputEscape, flags, 0, 0);
  PollValues();
  emit Update();
}
