#include "player/desktop/dialogs/OrvKvvCtrl.h"

#include <QUrl>
#include <cmath>
#include <numbers>

#include "core/scene/viewerfile/KvvHeader.h"
#include "platform/os/DesktopOpen.h"
#include "platform/os/FolderServer.h"
#include "platform/ui/MessageBox.h"
#include "player/core/mode/PlayerMode.h"
#include "player/core/render/RenderContext.h"
#include "player/desktop/dialogs/PageSettingsDlg.h"
#include "player/desktop/dialogs/PlayerDlg.h"
#include "player/desktop/dialogs/PlayerWnd.h"
#include "player/desktop/dialogs/ToolPanelDlg.h"
#include "player/desktop/doc/KvvDoc.h"
#include "player/desktop/page/InstalledPageFiles.h"
#include "player/desktop/page/PageWriter.h"

namespace kvv {

namespace {

constexpr char kMessageTitle[] = "Velmarodine/Viewer";
// Followed by the page's address, for the user to open by hand.
constexpr char kNoBrowserText[] = "ﾌﾞﾗｳｻﾞを起動できませんでした。\nﾌﾞﾗｳｻﾞで次のｱﾄﾞﾚｽを開いてください。\n";
constexpr double kDegreesPerRadian = 57.29577951308232;
// This control's text for a file of a newer version: it gives no advice to
// update, as the program's viewer is updated with the program.
constexpr char kNewerVersionText[] = "このViewerでは対応できないﾊﾞｰｼﾞｮﾝのﾌｧｲﾙが指定されました。";

}  // namespace

// The settings the module read at its start (or its Default button wrote since).
COrvKvvCtrl::COrvKvvCtrl(QWidget* parent) : QWidget(parent), m_settings(PlayerApp().m_settings) {}

COrvKvvCtrl::~COrvKvvCtrl() { delete m_player.data(); }

CPlayerDlg* COrvKvvCtrl::Player() const { return m_player; }

CPlayerWnd* COrvKvvCtrl::AliveView() const {
  if (m_player == nullptr || m_player->View() == nullptr || !m_player->View()->created) return nullptr;
  return m_player->View()->Document() != nullptr ? m_player->View() : nullptr;
}

QString COrvKvvCtrl::Info() const {
  const CPlayerWnd* view = AliveView();
  return view != nullptr ? QString::fromStdString(view->statusText) : QString();
}

void COrvKvvCtrl::SetDspMenu(bool on) {
  m_menu = on;
  if (m_player != nullptr) m_player->Layout();
}

void COrvKvvCtrl::SetViewID(int viewID) {
  if (AliveView() != nullptr) m_player->Panel().SelectView(viewID - 1);
}

int COrvKvvCtrl::GetViewX() const {
  const CPlayerWnd* view = AliveView();
  return view != nullptr ? static_cast<int>(view->Renderer()->camera.m_target.x) : 0;
}

int COrvKvvCtrl::GetViewY() const {
  const CPlayerWnd* view = AliveView();
  return view != nullptr ? static_cast<int>(view->Renderer()->camera.m_target.y) : 0;
}

int COrvKvvCtrl::GetViewZ() const {
  const CPlayerWnd* view = AliveView();
  return view != nullptr ? static_cast<int>(view->Renderer()->camera.m_target.z) : 0;
}

int COrvKvvCtrl::GetViewAngle() const {
  const CPlayerWnd* view = AliveView();
  if (view == nullptr) return 0;
  const CCamera& camera = view->Renderer()->camera;
  const double dx = camera.m_eye.x - camera.m_target.x;
  const double dy = camera.m_eye.y - camera.m_target.y;
  if (dx == 0.0 && dy == 0.0) return 0;
  double angle = std::atan2(dy, dx);
  if (angle < 0.0) angle += 2.0 * std::numbers::pi;
  return static_cast<int>(angle * kDegreesPerRadian);
}

void COrvKvvCtrl::ChangeView(int viewID, int FOVY, bool height) {
  if (AliveView() != nullptr) m_player->Panel().ChangeView(viewID - 1, FOVY, height ? 1 : 0);
}

bool COrvKvvCtrl::SetCommand(const QString& command) {
  if (AliveView() == nullptr) return false;
  CToolPanelDlg& panel = m_player->Panel();
  if (command == "move") {
    panel.OnMoveButton();
  } else if (command == "zoom") {
    panel.OnZoomButton();
  } else if (command == "height") {
    panel.OnHeightButton();
  } else if (command == "property") {
    panel.OnProperty();
  } else {
    return false;
  }
  return true;
}

QString COrvKvvCtrl::GetMode() const {
  const CPlayerWnd* view = AliveView();
  if (view == nullptr) return {};
  switch (view->ControllerMode()) {
    case CPlayerMode::kOrbit:
    case CPlayerMode::kWalk:
      return "move";
    case CPlayerMode::kZoomWindow:
    case CPlayerMode::kZoom:
      return "zoom";
    default:
      return {};
  }
}

bool COrvKvvCtrl::GetWalk() const {
  const CPlayerWnd* view = AliveView();
  return view != nullptr && view->IsWalkCamera();
}

bool COrvKvvCtrl::GetHeight() const {
  const CPlayerWnd* view = AliveView();
  return view != nullptr && view->EyeHigh();
}

QString COrvKvvCtrl::NewDoc(const QString& name) {
  // One file per control: a second call is refused.
  if (m_player != nullptr || !m_name.isEmpty()) return {};
  m_name = name;
  m_player = new CPlayerDlg(*this, name.toStdString(), this);
  m_player->show();
  return QString(name);
}

void COrvKvvCtrl::OpenPageProp() {
  if (CPlayerWnd* view = AliveView()) EditPageSettings(view->Document()->page);
}

bool COrvKvvCtrl::OpenIE(bool bCheck) {
  CPlayerWnd* view = AliveView();
  if (view == nullptr) return false;
  // The page needs the page control's files beside it, from the installed suite.
  const std::string pageFiles = bCheck ? std::string() : InstalledPageFiles();
  if (!bCheck && pageFiles.empty()) return false;
  // A browser refuses a page opened from the disk the viewer's module and
  // the viewer file beside it: the page goes to the desktop at the address of
  // the program's server of its folder, as a web server would serve it, and
  // as a file URL only when no server can listen. Nothing runs through a
  // shell. When no browser starts, the user is given the address.
  const auto open = [](const std::string& page) {
    const std::string served = orv::FolderServerUrl(page);
    const std::string address =
        served.empty() ? QUrl::fromLocalFile(QString::fromStdString(page)).toString(QUrl::FullyEncoded).toStdString()
                       : served;
    orv::OpenOnDesktop(address, [address] {
      // The user reads the address to type or paste it: decoded, as a
      // browser's address bar shows it.
      const QString readable = QUrl(QString::fromStdString(address)).toDisplayString();
      orv::MessageBox(kNoBrowserText + readable.toStdString(), kMessageTitle, orv::MB_OK | orv::MB_ICONWARNING);
    });
  };
  return WritePage(view->Document()->page, view->Document()->source, bCheck, open, pageFiles);
}

int COrvKvvCtrl::GetPickID(bool bDrag) {
  CPlayerWnd* view = AliveView();
  if (view == nullptr) return -1;
  if (bDrag) return view->hoverId;
  const int id = view->clickedId;
  view->clickedId = -1;
  return id;
}

void COrvKvvCtrl::Break() {
  if (m_player != nullptr && m_player->View() != nullptr) m_player->View()->stop = 1;
}

QStringList COrvKvvCtrl::GetViewNames() const {
  QStringList names;
  if (m_player == nullptr) return names;
  for (const std::string& label : m_player->Viewpoints().labels) names << QString::fromStdString(label);
  return names;
}

void COrvKvvCtrl::OnIconsRead(int count) {
  m_menu = false;
  emit CreateTree(count);
}

void COrvKvvCtrl::OnLoaded(int /*stop*/) {
  emit UpdateMenu();
  if (CPlayerWnd* view = AliveView()) {
    view->UpdateInfo();
    emit UpdateInfo();
  }
}

void COrvKvvCtrl::OnCameraSwitched() { emit UpdateMenu(); }

void COrvKvvCtrl::OnShapePicked() {
  // The status text is not rebuilt while the file loads: the shell hears of
  // no new text then.
  const CPlayerWnd* view = AliveView();
  if (m_pick && view != nullptr && view->Document()->loadState == CPlayerDoc::kReady) emit UpdateInfo();
}

void COrvKvvCtrl::ShowMessage(const std::string& message) {
  const std::string text = message == kKvvMessageNewer ? kNewerVersionText : message;
  orv::MessageBox(text, kMessageTitle, orv::MB_OK | orv::MB_ICONERROR);
}

void COrvKvvCtrl::resizeEvent(QResizeEvent* /*event*/) {
  if (m_player != nullptr) m_player->setGeometry(rect());
}

}  // namespace kvv
