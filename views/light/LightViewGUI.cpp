/*
 * Turns command names and pointer input into calls on the lighting engine. DoCommand tries a name
 * as the selection tool, then in a table of single engine calls, then as one of a few special
 * cases, and passes what is left to the camera base. Input stores the pointer data, lets Execute
 * run the current tool and falls back to the base when that answers 0. Command, Input and
 * TempSelect wrap their work in LightCallFailed, so an engine error leads to the document's
 * RecoverFromError and a result of 0.
 */
#include "views/light/LightViewGUI.h"

#include "core/scene/render/context/RenderContext.h"
#include "light/app/LightApp.h"
#include "light/calc/LightSetup.h"
#include "light/doc/LightState.h"
#include "platform/ui/MessageBox.h"
#include "views/light/LightEngine.h"
#include "views/light/LightViewDoc.h"
#include "views/module/Messages.h"

namespace {

// Message kind of the abort question (warning, yes and no).
constexpr unsigned kMsgAskBreak = 5;
// Stop requests of the running calculation.
constexpr uint8_t kStopAfterShooter = 1;
constexpr uint8_t kStopAtOnce = 2;
// The colour channels and the directions of SetColor and SetDisplay.
constexpr int kRed = 0;
constexpr int kGreen = 1;
constexpr int kBlue = 2;
constexpr int kUp = 1;
constexpr int kDown = 0;

// The commands that call the engine once and redraw.
struct EngineCall {
  const char* name;
  int (*call)(void* doc);
};

// The wrappers fix the extra arguments at compile time, so that every table entry is a plain
// function taking just the engine document.
template <int Start, int Mode>
int Calc(void* doc) {
  return COrvLightApp::Calc(doc, Start, Mode);
}
template <int Up>
int StepDisplay(void* doc) {
  return COrvLightApp::SetDisplay(doc, Up);
}
template <int Channel, int Up>
int StepColor(void* doc) {
  return COrvLightApp::SetColor(doc, Channel, Up);
}
int SwitchAmbient(void* doc) { return COrvLightApp::SetAmbient(doc, 1); }
int OpenDimming(void* doc) { return COrvLightApp::OpenControll(doc, 1); }
// Returns 1 only to fit the table's signature; EngineCommand drops the value.
int OpenSettings(void* doc) {
  COrvLightApp::OpenLgtPrp(doc);
  return 1;
}

// clang-format off
constexpr EngineCall kEngineCalls[] = {
    {"ClcClr", &Calc<1, -1>},            // clears the computed light
    {"ClcStt", &Calc<1, 0>},             // calculates from the beginning
    {"ClcCnt", &Calc<0, 0>},             // continues
    {"ClcStp", &Calc<0, 1>},             // one step
    {"BrtAdj", &COrvLightApp::AdjustDisplay},
    {"DspUp", &StepDisplay<kUp>},        {"DspDwn", &StepDisplay<kDown>},
    {"RedUp", &StepColor<kRed, kUp>},    {"RedDwn", &StepColor<kRed, kDown>},
    {"GrnUp", &StepColor<kGreen, kUp>},  {"GrnDwn", &StepColor<kGreen, kDown>},
    {"BleUp", &StepColor<kBlue, kUp>},   {"BleDwn", &StepColor<kBlue, kDown>},
    {"AmbSwt", &SwitchAmbient},
    {"DspPrp", &COrvLightApp::OpenDisplay},
    {"ColPrp", &COrvLightApp::OpenColorAdjust},
    {"LgtCtl", &OpenDimming},
    {"LgtPrp", &OpenSettings},
    {"LgtCnvPrp", &COrvLightApp::OpenCnvPrp},
    {"UnSelect", &COrvLightApp::UnSelect},
    {"Undo", &COrvLightApp::Undo},
    {"Redo", &COrvLightApp::Redo},
};
// clang-format on

}  // namespace

CLightViewGUI::CLightViewGUI(CLightViewDoc* doc) : CCamGUI(doc) {}

// The cast holds because the constructor accepts only a CLightViewDoc.
CLightViewDoc* CLightViewGUI::Doc() const { return static_cast<CLightViewDoc*>(m_pDoc); }

// Null without an engine document, so callers test it before use.
CLightState* CLightViewGUI::State() const { return Doc()->GetState(); }

void CLightViewGUI::RedrawWithTree() {
  m_pDoc->RedrawAll();
  if (m_pDoc->m_tree) m_pDoc->m_tree->ApplyChanges();
}

int CLightViewGUI::Command(const std::string& name) {
  int result = 0;
  if (LightCallFailed([&] { result = DoCommand(name); })) {
    m_pDoc->RecoverFromError(0);
    return 0;
  }
  return result;
}

// Names must match exactly, case included: "DspUp" ends in SetDisplay with 1, "DspDwn" with 0.
// True says only that the name is in the table.
bool CLightViewGUI::EngineCommand(const std::string& name) {
  void* engine = m_pDoc->m_engine;
  for (const EngineCall& entry : kEngineCalls) {
    if (name != entry.name) continue;
    // A refusal (a calculation already running) only redraws.
    entry.call(engine);
    return true;
  }
  return false;
}

// Uses m_pRC untested; DoCommand checks it before calling.
bool CLightViewGUI::FitToActive() {
  const CBox3D box = COrvLightApp::GetActiveBB(m_pDoc->m_engine);
  if (!box.IsValid()) return false;
  m_pRC->camera.Fit(box);
  // The camera is already changed here. If the context cannot be made current, only loading the
  // matrices is skipped, and the result is still true so that the caller redraws.
  if (m_pRC->MakeCurrent(1)) {
    m_pRC->SetProjection();
    m_pRC->LookAt();
  }
  return true;
}

int CLightViewGUI::DoCommand(const std::string& name) {
  CLightState* state = State();
  // Drops a status-text change still pending from before this command.
  if (state != nullptr) state->infoChanged = 0;
  void* engine = m_pDoc->m_engine;
  if (name == "Select") return SetTool(kLightToolSelect);
  // Returns 0 for a command that ran, the same value as after an engine error, so the result does
  // not tell them apart.
  if (EngineCommand(name)) {
    RedrawWithTree();
    return 0;
  }
  if (name == "ClcPas") {
    if (state != nullptr) state->stopRequest = kStopAfterShooter;
    RedrawWithTree();
    return 0;
  }
  if (name == "ClcBrk") {
    if (ShowMsgID(kMsgAskBreak, IDS_CONFIRM_BREAK) != orv::IDYES) return 0;
    // The view's state may have gone while the question was open.
    if (CLightState* now = State()) now->stopRequest = kStopAtOnce;
    RedrawWithTree();
    return 0;
  }
  if (name == "LgtCnv") {
    Doc()->ExportViewer();
    return 0;
  }
  // In any other window mode the name falls through to the camera base.
  if (name == "OpnStt" && state != nullptr && state->setup.windowMode == CLightSetup::kOpenAndCalculate) {
    COrvLightApp::Calc(engine, 1, 0);
    RedrawWithTree();
    return 0;
  }
  if (name == "CamSnp" && m_pRC != nullptr) {
    if (!FitToActive()) return 0;
    RedrawWithTree();
    return 0;
  }
  if (name == "CamSav" && m_pRC != nullptr) {
    COrvLightApp::AddCamera(engine, &m_pRC->camera);
    RedrawWithTree();
    return 0;
  }
  return CCamGUI::Command(name);
}

int CLightViewGUI::Input(unsigned keyFlags, int x, int y, CRC* rc) {
  int result = 0;
  if (LightCallFailed([&] {
        // The tools take no arguments and read the input from members, so it has to be stored
        // before Execute runs.
        StoreInput(keyFlags, x, y, rc);
        m_pc.SetPoint(x, y);
        if (CLightState* state = State()) state->infoChanged = 0;
        if (Execute() == 0) {
          result = CCamGUI::Input(keyFlags, x, y, rc);
          return;
        }
        if (m_pDoc->m_tree) m_pDoc->m_tree->ApplyChanges();
        result = 1;
      })) {
    // Pointer moves come in streams and may repeat the same error, so throttle is 1 here and 0 in
    // the other two callers.
    m_pDoc->RecoverFromError(1);
    return 0;
  }
  return result;
}

// The light tools' own results are dropped: a drop that did nothing for want of a source still
// counts as handled, and the camera base does not get that input.
int CLightViewGUI::Execute() {
  switch (m_tool) {
    case kLightToolSelect:
      SelectTool();
      return 1;
    case kLightToolDropMaterial:
    case kLightToolDropTexture:
      DropTool();
      return 1;
    default:
      return CCamGUI::Execute();
  }
}

int CLightViewGUI::SetTool(int code) {
  // Saved before the base changes the tool, since DropTool returns to it when it finishes: going
  // from selection to a material drop saves 101.
  m_previousTool = m_tool;
  return CCamGUI::SetTool(code);
}

int CLightViewGUI::TempSelect(int tool, unsigned keyFlags, int x, int y, CRC* rc) {
  int result = 0;
  if (LightCallFailed([&] { result = TempSelectWith(tool, kLightToolSelect, keyFlags, x, y, rc); })) {
    m_pDoc->RecoverFromError(0);
    return 0;
  }
  return result;
}
