#include "views/light/LightCtrl.h"

#include "platform/ui/MessageBox.h"

namespace {

using orv::DispKind;

}  // namespace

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

CLightCtrl::CLightCtrl(QWidget* parent) : COleOpenGL(parent), m_timers([this](unsigned id) { OnTimer(id); }) {}

CLightCtrl::~CLightCtrl() { m_timers.KillAll(); }

CLightState* CLightCtrl::State() const { return nullptr; }

CLightViewGUI* CLightCtrl::GUI() const { return nullptr; }

void CLightCtrl::ForgetDocument(CViewDoc* /*doc*/) {}

void CLightCtrl::RedrawThis() {}

void CLightCtrl::SetMode(const QString& mode) { m_mode = mode.toStdString(); }

void CLightCtrl::SetEnable(bool enable) { m_enabled = enable; }

void CLightCtrl::AttachDocument() {}

void CLightCtrl::SetShade(bool shade) { m_shade = shade ? 1 : 0; }

int CLightCtrl::ViewMode() const { return m_viewMode; }

void CLightCtrl::SetViewMode(int mode) { m_viewMode = mode; }

bool CLightCtrl::undo() const { return false; }
bool CLightCtrl::redo() const { return false; }
void CLightCtrl::SetTexture(bool on) { SwitchTexture(on); }
void CLightCtrl::SetTrans(bool on) { SwitchTransparency(on); }
bool CLightCtrl::calc() const { return false; }
bool CLightCtrl::stop() const { return false; }
bool CLightCtrl::ambient() const { return false; }
bool CLightCtrl::WalkMode() const { return false; }
QString CLightCtrl::Info() const { return {}; }
bool CLightCtrl::calcBreak() const { return false; }

int CLightCtrl::DeleteDocument(const QString& /*documentName*/) { return 0; }
void CLightCtrl::Activate() {}
QString CLightCtrl::NewDoc(const QString& /*docType*/, const QString& /*docName*/) { return {}; }
QString CLightCtrl::Command(const QString& /*command*/) { return {}; }
QString CLightCtrl::SaveDoc(bool /*saveAs*/) { return {}; }
bool CLightCtrl::CloseDoc(const QString& /*docName*/) { return false; }
bool CLightCtrl::OpenDoc() { return false; }
QString CLightCtrl::GetFB() { return {}; }
bool CLightCtrl::SetDspTyp(short /*dspTyp*/) { return false; }
bool CLightCtrl::SetColTyp(short /*colTyp*/) { return false; }

void CLightCtrl::AboutBox() {
  orv::MessageBox("Light Control, Version 1.2", "About Light Control", orv::MB_OK | orv::MB_ICONINFORMATION);
}

void CLightCtrl::OnTimer(unsigned /*id*/) {}
void CLightCtrl::OnPopupCommand(unsigned /*id*/) {}
void CLightCtrl::SendInput(int /*code*/, unsigned /*flags*/, int /*x*/, int /*y*/) {}
void CLightCtrl::PollInfo() {}
void CLightCtrl::TakeDisplaySwitches() {}
void CLightCtrl::ShowPopupMenu(int /*x*/, int /*y*/) {}
CElement* CLightCtrl::SelectedElement() const { return nullptr; }

void CLightCtrl::OnPaint() {}
void CLightCtrl::OnLButtonDown(unsigned flags, int x, int y) { COleOpenGL::OnLButtonDown(flags, x, y); }
void CLightCtrl::OnLButtonUp(unsigned flags, int x, int y) { COleOpenGL::OnLButtonUp(flags, x, y); }
void CLightCtrl::OnMouseMove(unsigned flags, int x, int y) { COleOpenGL::OnMouseMove(flags, x, y); }
void CLightCtrl::OnLButtonDblClk(unsigned /*flags*/, int /*x*/, int /*y*/) {}
void CLightCtrl::OnRButtonDown(unsigned /*flags*/, int /*x*/, int /*y*/) {}
void CLightCtrl::OnRButtonUp(unsigned /*flags*/, int /*x*/, int /*y*/) {}
void CLightCtrl::OnKeyDown(unsigned key, int repeat, unsigned flags) { COleOpenGL::OnKeyDown(key, repeat, flags); }
