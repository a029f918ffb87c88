/*
 * Ties one view of a lighting document to the shell: properties and methods come in by name, mouse
 * and key input goes on to the document's GUI, and the engine's news goes out as events. The
 * engine side talks back through flags in CLightState, which OnTimer turns into events and
 * PollInfo checks sooner, straight after input or a command. SetEnable creates the view and finds
 * the document by m_docName, so the name has to be set before the view is enabled. A command or an
 * event handler can run nested calls that free the document, which is why m_doc and State() are
 * tested again after such steps.
 */
#include "views/light/LightCtrl.h"

#include <algorithm>
#include <vector>

#include "core/scene/element/TreeElm.h"
#include "core/scene/render/context/RenderContext.h"
#include "core/scene/viewerfile/KvvState.h"
#include "light/app/LightApp.h"
#include "light/doc/LightState.h"
#include "platform/dialogs/controls/PopupMenu.h"
#include "platform/ui/MessageBox.h"
#include "views/control/EngineCtrlImpl.h"
#include "views/doc/DocList.h"
#include "views/doc/ElmFlags.h"
#include "views/light/LightEngine.h"
#include "views/light/LightViewDoc.h"
#include "views/light/LightViewGUI.h"
#include "views/model/ModelViewDoc.h"
#include "views/module/Messages.h"
#include "views/module/UniqueFileName.h"

namespace {

using orv::DispKind;

// The background of a view of a lighting document.
constexpr CColor kLightBackground{0.0f, 0.0f, 0.0f};
constexpr unsigned kMsgInformation = 11;
constexpr uint8_t kHitBack = 2;
// Stop requests: after the current shooter, at once.
constexpr uint8_t kStopAfterShooter = 1;
// Satisfies both stop() and calcBreak(), and keeps OnTimer from showing an end message;
// kStopAfterShooter satisfies stop() alone.
constexpr uint8_t kStopAtOnce = 2;

}  // namespace

// Ids are unique only within their group: 1 is the property ViewID and also the event Update. The
// optional fourth field gives the C++ member where it differs from the public name, as for
// "break", a C++ keyword, and for the event "Activate", whose name the method already has.
const orv::DispatchTable& CLightCtrl::Dispatch() {
  static const orv::DispatchTable table = {
      {1, "ViewID", DispKind::property},
      {2, "docName", DispKind::property},
      {3, "mode", DispKind::property},
      {4, "Enable", DispKind::property},
      {5, "Shade", DispKind::property},
      {6, "ViewMode", DispKind::property},
      {7, "undo", DispKind::property},
      {8, "redo", DispKind::property},
      {9, "Texture", DispKind::property},
      {10, "Trans", DispKind::property},
      {11, "calc", DispKind::property},
      {12, "stop", DispKind::property},
      {13, "ambient", DispKind::property},
      {14, "WalkMode", DispKind::property},
      {15, "Info", DispKind::property},
      {16, "break", DispKind::property, "calcBreak"},
      {17, "DeleteDocument", DispKind::method},
      {18, "Activate", DispKind::method},
      {19, "NewDoc", DispKind::method},
      {20, "Command", DispKind::method},
      {21, "SaveDoc", DispKind::method},
      {22, "CloseDoc", DispKind::method},
      {23, "OpenDoc", DispKind::method},
      {24, "GetFB", DispKind::method},
      {25, "SetDspTyp", DispKind::method},
      {26, "SetColTyp", DispKind::method},
      {orv::DISPID_ABOUTBOX, "AboutBox", DispKind::method},
      {1, "Update", DispKind::event},
      {2, "UpdateCalc", DispKind::event},
      {3, "UpdateRatio", DispKind::event},
      {4, "UpdateVisible", DispKind::event},
      {5, "UpdateInfo", DispKind::event},
      {6, "UpdateMenu", DispKind::event},
      {7, "UpdateStop", DispKind::event},
      {8, "Activate", DispKind::event, "Activated"},
      {9, "OpenKVV", DispKind::event},
      {10, "UpdateName", DispKind::event},
  };
  return table;
}

template class CEngineCtrl<CLightCtrl, CLightViewDoc>;

CLightCtrl::CLightCtrl(QWidget* parent) : CLightCtrlBase(parent) {}

CLightCtrl::~CLightCtrl() = default;

// Properties.

void CLightCtrl::SetEnable(bool enable) {
  // Setting the same value twice must not create a second view or restart the timer.
  if (enable == m_enabled) return;
  m_enabled = enable;
  if (!enable) {
    DisableView();
    return;
  }
  CRC* rc = CreateView(kLightBackground);
  if (rc == nullptr) return;
  // The cast relies on the search being limited to kLight documents. Finding none is no error: the
  // view and its timer still start, and OnTimer returns early as long as there is no state.
  m_doc = static_cast<CLightViewDoc*>(FindDocument(m_docName, CViewDoc::kLight, CViewDoc::kNoId));
  m_dropTarget.SetDocument(m_doc, rc);
  if (m_doc != nullptr) AttachDocument();
  m_timers.SetTimer(kTimerId, kTimerPeriodMs);
}

// Needs m_doc set, which SetEnable checks. A view whose id is not 0 is done after AttachView; only
// view 0 hands its context to the engine and sets up the frame.
void CLightCtrl::AttachDocument() {
  CRC* rc = GetRC();
  AttachView(rc);
  if (m_viewId != 0) return;
  COrvLightApp::UpdateView(m_doc->m_engine, 1, rc);
  SetupFrame(rc);
}

void CLightCtrl::SetShade(bool shade) {
  // The member is a number taken over from the render context, so it is compared as zero or
  // non-zero. The base setter runs only on a real change; SetTexture and SetTrans work the same
  // way.
  if ((m_shade != 0) != shade) CLightCtrlBase::SetShade(shade);
}

bool CLightCtrl::undo() const { return State() != nullptr && State()->canUndo != 0; }

bool CLightCtrl::redo() const { return State() != nullptr && State()->canRedo != 0; }

void CLightCtrl::SetTexture(bool on) {
  if ((m_texture != 0) != on) CLightCtrlBase::SetTexture(on);
}

void CLightCtrl::SetTrans(bool on) {
  if ((m_transparency != 0) != on) CLightCtrlBase::SetTrans(on);
}

bool CLightCtrl::calc() const { return State() != nullptr && State()->calculating != 0; }

// True when there is nothing left to stop or a stop is already requested. During a running
// calculation, stopRequest 1 makes this true while calcBreak() stays false, so an immediate break
// can still be asked for; stopRequest 2 makes both true.
bool CLightCtrl::stop() const {
  const CLightState* state = State();
  if (state == nullptr) return false;
  return state->calculating == 0 || state->stopRequest != 0 || state->running == 0;
}

bool CLightCtrl::calcBreak() const {
  const CLightState* state = State();
  if (state == nullptr) return false;
  return state->calculating == 0 || state->stopRequest == kStopAtOnce || state->running == 0;
}

bool CLightCtrl::ambient() const { return m_doc != nullptr && COrvLightApp::GetAmbient(m_doc->m_engine) != 0; }

QString CLightCtrl::Info() const { return State() != nullptr ? QString::fromStdString(State()->info) : QString(); }

// Methods.

int CLightCtrl::DeleteDocument(const QString& /*documentName*/) {
  if (m_doc == nullptr) return 0;
  // The engine's document goes first; if that is refused, the view document is kept and 0
  // returned. The name deleted is m_docName, whatever the caller passed.
  if (!m_doc->DeleteEngineDoc(m_docName, CViewDoc::kNoId)) return 0;
  delete m_doc;
  m_doc = nullptr;
  return 1;
}

QString CLightCtrl::NewDoc(const QString& docType, const QString& docName) {
  // The name that Create returns is kept, not the one asked for, because OpenDoc and SetEnable
  // later look the document up by it.
  m_docName = CLightViewDoc::Create(docType.toStdString(), docName.toStdString());
  return QString::fromStdString(m_docName);
}

// Copies the context's switches directly into the members, bypassing the setters, since the
// context already has these values. One UpdateMenu then covers all three.
void CLightCtrl::TakeDisplaySwitches() {
  const CRC* rc = GetRC();
  if (rc == nullptr) return;
  m_shade = rc->solid;
  m_texture = rc->texturing;
  m_transparency = rc->transparency;
  emit UpdateMenu();
}

bool CLightCtrl::OpenDoc() {
  const int result = CLightViewDoc::Load(m_docName);
  TakeDisplaySwitches();
  return result != 0;
}

bool CLightCtrl::CloseDoc(const QString& docName) {
  if (m_doc == nullptr) return false;
  if (m_doc->SaveModified(docName.toStdString(), CViewDoc::kNoId) == 0) return false;
  // Tested again because the document can go while SaveModified runs.
  if (m_doc != nullptr) SendInput(kInputEnd, 0, 0, 0);
  return true;
}

QString CLightCtrl::Command(const QString& command) {
  if (m_doc == nullptr) return {};
  const std::string name = command.toStdString();
  if (name == "OpnStt") TakeDisplaySwitches();
  CLightViewGUI* gui = GUI();
  gui->m_pRC = GetRC();
  // Refreshed from the document first, so that kCommandKeepsMode answers with the document's mode
  // and not with an older one held by this view.
  m_mode = m_doc->m_mode;
  std::string result;
  switch (gui->Command(name)) {
    case kCommandKeepsMode:
      result = m_mode;
      break;
    case kCommandSetsMode:
      result = name;
      m_mode = name;
      break;
    case kCommandClearsMode:
      m_mode.clear();
      break;
    default:
      break;
  }
  // The calculation runs inside the command: a nested call may have freed the document.
  if (m_doc == nullptr) return QString::fromStdString(result);
  // The document keeps the same text the caller gets: the old mode, the command's own name, or an
  // empty string.
  m_doc->m_mode = result;
  PollInfo();
  return QString::fromStdString(result);
}

bool CLightCtrl::SetDspTyp(short dspTyp) {
  CLightState* state = State();
  if (state == nullptr) return false;
  // Only the low byte is kept, with no range check: 257 is stored as 1. SetColTyp does the same.
  state->displayType = static_cast<uint8_t>(dspTyp);
  return true;
}

bool CLightCtrl::SetColTyp(short colTyp) {
  CLightState* state = State();
  if (state == nullptr) return false;
  state->colorType = static_cast<uint8_t>(colTyp);
  return true;
}

void CLightCtrl::AboutBox() {
  orv::MessageBox("Light Control, Version 1.2", "About Light Control", orv::MB_OK | orv::MB_ICONINFORMATION);
}

// Input and polling.

void CLightCtrl::PollInfo() {
  // Shares infoChanged with OnTimer: whichever comes first clears it, so one change gives one
  // event.
  CLightState* state = State();
  if (state != nullptr && state->infoChanged != 0) {
    state->infoChanged = 0;
    emit UpdateInfo();
  }
}

void CLightCtrl::OnTimer(unsigned /*id*/) {
  // Each flag is read and cleared before its event: a handler of the shell
  // may run nested and raise it again. The document may go meanwhile.
  CLightState* state = State();
  if (state == nullptr) return;
  if (state->redrawRequest != 0) {
    state->redrawRequest = 0;
    m_doc->RedrawAll();
  }
  // The state is fetched anew before each flag, as the earlier pointer may be stale once a redraw
  // or a handler has run.
  if ((state = State()) != nullptr && state->infoChanged != 0) {
    state->infoChanged = 0;
    emit UpdateInfo();
  }
  if ((state = State()) != nullptr && state->calcChanged != 0) {
    state->calcChanged = 0;
    emit UpdateCalc(state->calculating != 0);
  }
  if ((state = State()) != nullptr && state->stopChanged != 0) {
    state->stopChanged = 0;
    // False only while a stop after the current shooter is pending; requests 0 and 2 both send
    // true.
    emit UpdateStop(state->stopRequest != kStopAfterShooter);
  }
  // With progress 30 and overallProgress 50, a running calculation reports 50 and one that is not
  // running reports 30.
  if ((state = State()) != nullptr && state->ratioChanged != 0) {
    state->ratioChanged = 0;
    // A running calculation shows how far it has come to its end condition.
    ReportRatio(state->running != 0 ? std::max(state->progress, state->overallProgress) : state->progress);
  }
  if ((state = State()) != nullptr && state->visibleChanged != 0) {
    state->visibleChanged = 0;
    emit UpdateVisible(state->calculating != 0);
  }
  if ((state = State()) != nullptr && state->calcFinished != 0) {
    state->calcFinished = 0;
    // The engine's end text tells also how much light is left and how to go on.
    if (state->stopRequest != kStopAtOnce) {
      // Without a text from the engine, the stock message is shown instead.
      if (state->endText.empty()) {
        ShowMsgID(kMsgInformation, IDS_CALC_FINISHED);
      } else {
        ShowMsg(kMsgInformation, state->endText);
      }
    }
  }
  // CLgtCnv::Run sets this flag after storing outputName, so the path is ready here. The first
  // view to tick clears it, which gives one OpenKVV per export.
  if (m_doc != nullptr && m_doc->m_kvvWritten != 0) {
    m_doc->m_kvvWritten = 0;
    const CKvvState* kvv = m_doc->GetKvvState();
    emit OpenKVV(kvv != nullptr ? QString::fromStdString(kvv->outputName) : QString());
  }
}

void CLightCtrl::OnLButtonDown(unsigned flags, int x, int y) {
  TakeFocus();
  if (m_doc != nullptr) {
    // Activation comes before the input, because the move, double-click and right-button handlers
    // ignore a document that is not active.
    m_doc->SetActiveView(this);
    SendInput(kInputLButtonDown, flags, x, y);
    PollInfo();
  }
  COleOpenGL::OnLButtonDown(flags, x, y);
}

void CLightCtrl::OnMouseMove(unsigned flags, int x, int y) {
  if (m_doc == nullptr || !m_doc->IsActiveDocument()) return;
  SendInput(kInputMove, flags, x, y);
  PollInfo();
}

void CLightCtrl::OnLButtonUp(unsigned flags, int x, int y) {
  // Unlike a move, a release is passed on even if the document is no longer active, so that a
  // press already sent still gets its end.
  if (m_doc == nullptr) return;
  SendInput(kInputLButtonUp, flags, x, y);
  PollInfo();
}

void CLightCtrl::OnLButtonDblClk(unsigned flags, int x, int y) {
  if (m_doc == nullptr || !m_doc->IsActiveDocument()) return;
  SendInput(kInputDoubleClick, flags, x, y);
  PollInfo();
}

void CLightCtrl::OnRButtonDown(unsigned flags, int x, int y) {
  if (m_doc == nullptr || !m_doc->IsActiveDocument()) return;
  CLightViewGUI* gui = GUI();
  gui->m_input = kInputRButtonDown;
  gui->TempSelect(kLightToolSelect, flags, x, y, GetRC());
  PollInfo();
  m_rightButton = 1;
  // Kept for OnRButtonUp, which ignores its own coordinates.
  m_menuX = x;
  m_menuY = y;
}

void CLightCtrl::OnRButtonUp(unsigned /*flags*/, int /*x*/, int /*y*/) {
  if (m_doc == nullptr || !m_rightButton || SelectedElement() == nullptr) return;
  // The menu opens where the button went down, which the paste also uses.
  ShowPopupMenu(m_menuX, m_menuY);
}

void CLightCtrl::OnKeyDown(unsigned key, int repeat, unsigned flags) {
  // Escape goes to the document as input; every other key is left to KeyMove.
  if (key != VK_ESCAPE) {
    KeyMove(m_doc, key, repeat, flags);
    return;
  }
  if (m_doc == nullptr) return;
  SendInput(kInputEscape, 0, 0, 0);
}

// The popup menu.

CElement* CLightCtrl::SelectedElement() const {
  // With several elements selected, the first one stands for the selection; an empty selection
  // gives null.
  const CLightState* state = State();
  if (state == nullptr || state->selection.empty()) return nullptr;
  return state->selection.front();
}

void CLightCtrl::ShowPopupMenu(int x, int y) {
  CElement* element = SelectedElement();
  CMenuFlags flags;
  flags.SetForElement(element);
  bool paste = false;
  if (flags.pasteTarget) {
    // This call only asks whether a paste is possible, to enable the item; the paste itself is
    // done in OnPopupCommand with kPasteAtPoint.
    paste = COrvLightApp::Paste(m_doc->m_engine, nullptr, element, nullptr, kPasteQuery) != 0;
  }
  std::vector<orv::MenuItem> items = ElementItems(flags, paste);
  items.insert(items.end(), {
                                {0, {}, true},
                                {kPopupHideOthers, "その他の部屋を非表示(&H)", flags.hideable != 0},
                                {kPopupFitView, "視点の最適化(&S)", true},
                                {kPopupShowAll, "全て表示(&A)", true},
                                {0, {}, true},
                                {kPopupSettings, "設定(&R)", flags.hasSettings != 0},
                            });
  RunPopupMenu(items, x, y);
}

void CLightCtrl::OnPopupCommand(unsigned id) {
  if (m_doc == nullptr) return;
  void* engine = m_doc->m_engine;
  // Read again rather than handed over by ShowPopupMenu, so it may be null; the one case that
  // dereferences it checks first.
  CElement* element = SelectedElement();
  const auto applyTree = [this] {
    if (m_doc->m_tree) m_doc->m_tree->ApplyChanges();
  };
  switch (id) {
    case kPopupPaste: {
      CPC pc = MenuPick();
      pc.faceFlags = kHitBack;
      // A paste that returns 0 causes no redraw, no tree update and no events.
      if (COrvLightApp::Paste(engine, nullptr, element, &pc, kPasteAtPoint) != 0) {
        m_doc->RedrawAll();
        applyTree();
        emit UpdateInfo();
        emit Update();
      }
      break;
    }
    case kPopupCopy:
      COrvLightApp::Copy(engine, element);
      break;
    case kPopupSelectInTree:
      if (m_doc->m_tree && element != nullptr && element->GetTreeInfo() != nullptr) {
        m_doc->m_tree->SelectItem(element->GetTreeInfo()->GetItem());
      }
      break;
    case kPopupSelectMaterial:
      if (m_doc->m_tree) m_doc->m_tree->SelectItem(COrvLightApp::GetMaterialItem(dynamic_cast<CTreeElm*>(element)));
      break;
    case kPopupUnselect:
      COrvLightApp::UnSelect(engine);
      m_doc->RedrawAll();
      break;
    case kPopupHideOthers:
    case kPopupShowAll: {
      std::vector<CTreeElm*> changed;
      // Null means that no element is singled out, which is how "show all" shares this call. An
      // element that is not a CTreeElm would also give null here.
      CTreeElm* kept = id == kPopupHideOthers ? dynamic_cast<CTreeElm*>(element) : nullptr;
      COrvLightApp::SetDisplayEx(engine, kept, &changed);
      if (CLightState* state = State()) {
        state->treeChanged = 1;
        // The list is moved into the state, so it must not be read after this.
        state->treeUpdated = std::move(changed);
      }
      m_doc->RedrawAll();
      applyTree();
      break;
    }
    case kPopupFitView:
      FitView(COrvLightApp::GetActiveBB(engine));
      break;
    case kPopupSettings:
      COrvLightApp::OpenShapePrp(engine, element);
      break;
    default:
      // "削除(&D)" deletes nothing in a lighting view.
      break;
  }
}
