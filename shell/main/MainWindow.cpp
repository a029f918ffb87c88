/*
 * Builds the main window once, ties its toolbar, panes and document area to a dispatcher, and
 * stores its placement when it closes. Show runs Load, which makes the controls first because the
 * panes' callbacks, the title and the band procedures need them. Toolbar signals go straight to
 * the dispatcher's handlers, while the commands to open, edit, save or import go through its Trap.
 * Closing asks the documents first, then closes their windows, and writes the settings only when
 * no window is left.
 */
#include "shell/main/MainWindow.h"

#include <QCloseEvent>
#include <QDate>
#include <QDockWidget>
#include <QFrame>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QStatusBar>
#include <QTime>
#include <QTimer>
#include <algorithm>
#include <vector>

#include "platform/dialogs/DialogFont.h"
#include "platform/ui/MessageBox.h"
#include "shell/app/AboutBox.h"
#include "shell/app/HostStart.h"
#include "shell/app/ProgramIcon.h"
#include "shell/app/ProgramVersion.h"
#include "shell/app/Twips.h"
#include "shell/app/UserSettings.h"
#include "shell/bands/BandProcedures.h"
#include "shell/bands/BarControl.h"
#include "shell/dispatch/Dispatcher.h"
#include "shell/dispatch/LateBound.h"
#include "shell/main/ComboTools.h"
#include "shell/main/MainTitle.h"
#include "shell/main/MdiDocumentArea.h"
#include "shell/main/WindowListMenu.h"
#include "shell/main/WindowSwitchKeys.h"
#include "shell/panes/LibraryPane.h"
#include "shell/panes/ScenePane.h"
#include "shell/print/Manual.h"
#include "shell/print/PrintView.h"
#include "views/library/ImageCtrl.h"
#include "views/module/SettingsStore.h"
#include "views/tree/ETreeCtrl.h"

namespace {

// Per-user settings of the window's placement, in twips.
constexpr char kSettings[] = "Settings";
constexpr char kMainLeft[] = "MainLeft";
constexpr char kMainTop[] = "MainTop";
constexpr char kMainWidth[] = "MainWidth";
constexpr char kMainHeight[] = "MainHeight";
// In twips, 1440 to the inch: at 96 dpi the defaults make a window of 800 by 640 pixels.
constexpr float kDefaultWidth = 12000.0f;
constexpr float kDefaultHeight = 9600.0f;
// Where the toolbar's docking is kept.
constexpr char kToolbarSection[] = "Toolbar";
constexpr char kToolbarLayout[] = "Layout";

// At 96 dpi the panes come to 150 and 113 pixels in width and the status bar to 18 in height.
constexpr double kTreePaneWidth = 2250.0;
constexpr double kLibraryPaneWidth = 1695.0;
constexpr double kStatusBarHeight = 270.0;

constexpr char kToolbarFont[] = "ＭＳ ゴシック";
constexpr int kToolbarPoints = 9;
constexpr int kClockPeriodMs = 1000;

// How a pane's width may change: kept, or widened by the user from the
// width it opens with.
enum class PaneWidth { kFixed, kWidens };

// Docks a framed content widget that the user can neither move, float nor close. The width limit
// sits on the content rather than on the dock, and callers reach the content later through the
// dock's widget().
QDockWidget* MakePane(QMainWindow& window, const char* name, Qt::DockWidgetArea side, double widthTwips,
                      PaneWidth widens) {
  auto* pane = new QDockWidget(&window);
  pane->setObjectName(name);
  pane->setFeatures(QDockWidget::NoDockWidgetFeatures);
  // An empty widget takes the place of the title bar, which would otherwise still be drawn for a
  // dock without features.
  pane->setTitleBarWidget(new QWidget(pane));
  auto* content = new QFrame(pane);
  content->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  content->setObjectName(QString(name) + "Content");
  const int width = TwipsToPixels(widthTwips, ScreenDpi(&window));
  if (widens == PaneWidth::kWidens) {
    content->setMinimumWidth(width);
  } else {
    content->setFixedWidth(width);
  }
  pane->setWidget(content);
  window.addDockWidget(side, pane);
  // A minimum width does not settle how wide the dock opens, so the layout is asked for that width
  // here.
  window.resizeDocks({pane}, {width}, Qt::Horizontal);
  return pane;
}

// Every placement of a tool name, in every band.
template <typename Apply>
void ForEachPlacement(CBarControl& bar, const std::string& name, Apply apply) {
  for (CBarBand* band : bar.Bands()) {
    for (CBarTool* tool : band->Tools()) {
      if (tool->Name() == name) apply(*tool);
    }
  }
}

}  // namespace

CMainWindow::CMainWindow() {
  setObjectName("frmMain");
  setWindowIcon(ProgramIcon());
}

CMainWindow::~CMainWindow() {
  // The document windows go before the dispatcher and the area they use.
  if (m_mdi != nullptr) {
    // The list is a copy, so deleting a window, which takes it out of the area, does not disturb
    // the loop. Left alone, the windows would be deleted with the area in the base class's
    // destructor, after the members are gone.
    for (QMdiSubWindow* window : m_mdi->subWindowList()) delete window;
  }
}

void CMainWindow::Show() {
  Load();
  show();
}

void CMainWindow::Load() {
  if (m_loaded) return;
  // Set before the work, so that a call of Load made during loading returns at once. closeEvent
  // reads the same flag.
  m_loaded = true;
  SetHostDialogOwner(this);
  StartControlModule();
  BuildControls();
  HostLibraryControl();
  HostTreeControl();

  // A Qt child of this window, which deletes it; no member needs to hold it.
  new CMainTitle(
      *this, *m_mdi,
      QString::fromUtf8(orv::kApplicationTitle.data(), static_cast<qsizetype>(orv::kApplicationTitle.size())) +
          " Version " + kProgramVersion);
  // The system's toolbar face, as the installed font that stands in for it.
  m_bar->SetFont(orv::DialogFont(kToolbarFont, kToolbarPoints).family().toStdString(), kToolbarPoints);
  ::FillComboTools(*m_bar);
  for (const char* band : {"Model", "Edit", "Light"}) {
    if (CBarBand* found = m_bar->Band(band)) found->SetVisible(false);
  }
  m_bar->Refresh();
  RestorePlacement();
  m_childCount = 0;
  ::UpdateEditBand(*m_bar, false);
  ::UpdateLightBand(*m_bar, false);
  ::UpdateKvvBand(*m_bar, false);
  ::UpdateModelBand(*m_bar, true);
  DisableBand(*m_bar);
  // Comes after HostLibraryControl, since it asks m_library what it can do, and after the band
  // procedures, so that what it switches off here is not changed by them.
  DisableMissingTools();
  m_bar->Refresh();
  SetStatusText({});
}

void CMainWindow::BuildControls() {
  m_mdi = new QMdiArea(this);
  m_mdi->setObjectName("MDIClient");
  m_mdi->setBackground(palette().brush(QPalette::Dark));
  setCentralWidget(m_mdi);
  m_area = std::make_unique<CMdiDocumentArea>(*m_mdi);
  new CWindowSwitchKeys(*this, *m_mdi);

  m_libraryPane = MakePane(*this, "ImageBox", Qt::RightDockWidgetArea, kLibraryPaneWidth, PaneWidth::kFixed);
  // The tree pane widens, so that long names of rooms and surfaces can be told apart.
  m_treePane = MakePane(*this, "ETreeBox", Qt::LeftDockWidgetArea, kTreePaneWidth, PaneWidth::kWidens);

  QStatusBar* status = statusBar();
  status->setObjectName("sbStatusBar");
  status->setSizeGripEnabled(true);
  // The margins are added on top, so that the panels keep the full height meant for them.
  status->setFixedHeight(TwipsToPixels(kStatusBarHeight, ScreenDpi(this)) + status->contentsMargins().top() +
                         status->contentsMargins().bottom());
  m_statusText = new QLabel(status);
  m_statusText->setObjectName("Panel1");
  m_statusDate = new QLabel(status);
  m_statusDate->setObjectName("Panel2");
  m_statusTime = new QLabel(status);
  m_statusTime->setObjectName("Panel3");
  status->addWidget(m_statusText, 1);
  status->addPermanentWidget(m_statusDate);
  status->addPermanentWidget(m_statusTime);
  // The timer first fires after a whole period; without this call the date and time would stay
  // blank for the first second.
  UpdateClock();
  auto* clock = new QTimer(this);
  connect(clock, &QTimer::timeout, this, &CMainWindow::UpdateClock);
  clock->start(kClockPeriodMs);

  m_bar = std::make_unique<CBarControl>(this);
  // The stored layout is applied before the bands are looked up and before the bar's signals are
  // connected.
  m_bar->RestoreLayout(GetSettingBytes(kToolbarSection, kToolbarLayout));
  if (CBarBand* windowMenu = m_bar->Band("mnuWindow"); windowMenu != nullptr && windowMenu->Menu() != nullptr) {
    new CWindowListMenu(*windowMenu->Menu(), *m_mdi);
  }
  // Made before the connections below, whose handlers use it unchecked. The last action ends in
  // closeEvent, so leaving by a command asks the documents just as closing the window does.
  m_dispatcher = std::make_unique<CDispatcher>(
      *m_area, m_kinds, m_library,
      MainActions{[this] { PrintView(); }, [] { ShowManual(); }, [this] { ShowAboutBox(this); }, [this] { close(); }});
  connect(m_bar.get(), &CBarControl::ToolClick, this,
          [this](CBarTool* tool) { m_dispatcher->ToolClick(*tool, QString::fromStdString(tool->Name())); });
  connect(m_bar.get(), &CBarControl::TextChange, this, [this](CBarTool* tool) { m_dispatcher->TextChange(*tool); });
  connect(m_bar.get(), &CBarControl::GotFocus, this, [this](CBarTool* tool) { m_dispatcher->GotFocus(*tool); });
  connect(m_bar.get(), &CBarControl::PageChange, this,
          [this](CBarBand* band, int left) { m_dispatcher->PageChange(QString::fromStdString(band->Name()), left); });
  connect(m_bar.get(), &CBarControl::ToolKeyDown, this,
          [this](int key, int shift) { m_dispatcher->ToolKeyDown(key, shift); });
}

void CMainWindow::HostLibraryControl() {
  auto* pane = new CLibraryPane(LibraryPane(), [this](int& key, int& shift) { ForwardKeyDown(key, shift); });
  CImageCtrl* control = &pane->Control();
  // Keeps the control together with its dispatch table, through which DisableMissingTools asks by
  // name for the calls it offers.
  m_library = CLibraryControl(*control, CImageCtrl::Dispatch());
  connect(control, &CImageCtrl::UpdateInfo, this, &CMainWindow::SetStatusText);
  connect(control, &CImageCtrl::OpenEditView, this,
          [this](const QString& type) { m_dispatcher->Trap([this, &type] { m_dispatcher->OpenEditView(type); }); });
  connect(control, &CImageCtrl::OpenLightView, this,
          [this](const QString& name) { m_dispatcher->Trap([this, &name] { m_dispatcher->OpenLightFile(name); }); });
}

void CMainWindow::HostTreeControl() {
  // Functions rather than pointers, so that the pane gets the window active when it asks, not the
  // one active now.
  CScenePane::Host host{[this] { return m_area->Active(); }, [this] { return ActiveKvv(); },
                        [this](int id) { EditParts(id); }};
  new CScenePane(TreePane(), std::move(host), [this](int& key, int& shift) { ForwardKeyDown(key, shift); });
}

void CMainWindow::RestorePlacement() {
  const double dpi = ScreenDpi(this);
  const auto px = [dpi](float twips) { return TwipsToPixels(twips, dpi); };
  QRect placed(px(GetSettingNumber(kSettings, kMainLeft, 0.0f)), px(GetSettingNumber(kSettings, kMainTop, 0.0f)),
               px(GetSettingNumber(kSettings, kMainWidth, kDefaultWidth)),
               px(GetSettingNumber(kSettings, kMainHeight, kDefaultHeight)));
  // A placement larger than the screen, or off it (stored on a larger or
  // another screen), comes onto the screen whole.
  if (const QScreen* shown = screen()) {
    const QRect free = shown->availableGeometry();
    // The size is cut first: for a window wider than the screen the upper limit of the clamp below
    // would fall under the lower one, which std::clamp does not allow.
    placed.setSize(placed.size().boundedTo(free.size()));
    // QRect's right() is the last pixel inside, hence the 1. With a free area from 0 to 1919 and a
    // width of 800, a stored left of 1500 becomes 1120 and one of -50 becomes 0.
    placed.moveLeft(std::clamp(placed.left(), free.left(), free.right() + 1 - placed.width()));
    placed.moveTop(std::clamp(placed.top(), free.top(), free.bottom() + 1 - placed.height()));
  }
  move(placed.topLeft());
  resize(placed.size());
}

// Switches off the tools whose document kind or library call is not there. It only ever disables:
// a tool that is available keeps the state it has.
void CMainWindow::DisableMissingTools() {
  const bool canOpen = m_library.Has("OpenDoc");
  const std::pair<const char*, bool> available[] = {
      {"new", m_kinds.Has(DocumentKind::model)},
      {"open", canOpen},
      {"EdtNew", canOpen && m_kinds.Has(DocumentKind::partsEditor)},
      {"saveall", m_library.Has("SaveAll")},
      {"EnvPrp", m_library.Has("OpenPrp")},
      {"IniEnv", m_library.Has("InitEnv")},
  };
  for (const auto& [name, present] : available) {
    if (!present) ForEachPlacement(*m_bar, name, [](CBarTool& tool) { tool.SetEnabled(false); });
  }
}

void CMainWindow::UpdateClock() {
  m_statusDate->setText(QDate::currentDate().toString("yyyy/MM/dd"));
  // Shown to the minute but refreshed every second, so the display lags a change of minute by
  // about a second at most.
  m_statusTime->setText(QTime::currentTime().toString("H:mm"));
}

// Valid only once BuildControls has made the panes; the pointer is not checked here.
QWidget& CMainWindow::TreePane() const { return *m_treePane->widget(); }

QWidget& CMainWindow::LibraryPane() const { return *m_libraryPane->widget(); }

QObject* CMainWindow::ElementTree() const {
  // Searched for by type at any depth below the pane, and null as long as the window is not
  // loaded.
  return m_treePane != nullptr ? TreePane().findChild<CETreeCtrl*>() : nullptr;
}

QSize CMainWindow::ClientSize() const { return m_mdi->viewport()->size(); }

QString CMainWindow::StatusText() const { return m_statusText != nullptr ? m_statusText->text() : QString(); }

void CMainWindow::SetStatusText(const QString& text) {
  if (m_statusText != nullptr) m_statusText->setText(text);
}

// Offers a key pressed in a pane to the toolbar. If the bar takes it, both references are set to
// 0, which tells the caller that the key is used up.
void CMainWindow::ForwardKeyDown(int& key, int& shift) {
  if (m_bar->KeyDown(key, shift)) {
    key = 0;
    shift = 0;
  }
}

void CMainWindow::LinkExecute(const QString& command) { OpenFile(command); }

void CMainWindow::OpenFile(const QString& path) {
  // The path is captured by reference, so this relies on Trap running the function before it
  // returns; the same holds for the other commands that pass a name or path.
  m_dispatcher->Trap([this, &path] { m_dispatcher->OpenFile(path); });
}

void CMainWindow::OpenDocument() {
  m_dispatcher->Trap([this] { m_dispatcher->OpenDocument(); });
}

void CMainWindow::NewModel() {
  m_dispatcher->Trap([this] { m_dispatcher->NewModel(); });
}

void CMainWindow::OpenLightView(const QString& modelName) {
  m_dispatcher->Trap([this, &modelName] { m_dispatcher->OpenLightView(modelName); });
}

void CMainWindow::OpenViewer(const QString& path) {
  m_dispatcher->Trap([this, &path] { m_dispatcher->OpenViewer(path); });
}

void CMainWindow::EditParts(int id) {
  m_dispatcher->Trap([this, id] { m_dispatcher->EditParts(id); });
}

void CMainWindow::SaveAllDocuments() {
  m_dispatcher->Trap([this] { m_dispatcher->SaveAllDocuments(); });
}

void CMainWindow::ImportParts() {
  m_dispatcher->Trap([this] { m_dispatcher->ImportParts(); });
}

void CMainWindow::ImportLibrary() {
  m_dispatcher->Trap([this] { m_dispatcher->ImportLibrary(); });
}

// The leading :: is needed: without it the name would find this method, which takes one argument,
// and hide the free function.
void CMainWindow::UpdateModelBand(bool active) { ::UpdateModelBand(*m_bar, active); }

void CMainWindow::UpdateEditBand(bool active) { ::UpdateEditBand(*m_bar, active); }

void CMainWindow::UpdateLightBand(bool active) { ::UpdateLightBand(*m_bar, active); }

void CMainWindow::UpdateKvvBand(bool active) { ::UpdateKvvBand(*m_bar, active); }

void CMainWindow::PrintView() { PrintActiveView(this, m_area->Active(), m_printer); }

// Asks the windows in turn and stops at the first refusal. Those that had agreed are then told
// that the closing is off: if the third of three refuses, the first two get CancelUnload and the
// third does not. A window without QueryUnload counts as willing.
bool CMainWindow::DocumentsMayClose() {
  std::vector<QWidget*> asked;
  for (QWidget* window : m_area->Windows()) {
    const std::optional<QVariant> answer = CallIfPresent(*window, "QueryUnload");
    if (answer && !answer->toBool()) {
      for (QWidget* willing : asked) CallIfPresent(*willing, "CancelUnload");
      return false;
    }
    asked.push_back(window);
  }
  return true;
}

void CMainWindow::closeEvent(QCloseEvent* event) {
  // A window never loaded has no area or bar to ask or save, and no placement worth keeping.
  if (!m_loaded) {
    event->accept();
    return;
  }
  if (!DocumentsMayClose()) {
    event->ignore();
    return;
  }
  m_mdi->closeAllSubWindows();
  // A sub-window can still turn down its own close event after agreeing; as long as one remains,
  // the main window stays open and nothing is stored.
  if (!m_mdi->subWindowList().isEmpty()) {
    event->ignore();
    return;
  }
  Unload();
  event->accept();
}

void CMainWindow::Unload() {
  SaveSettingBytes(kToolbarSection, kToolbarLayout, m_bar->SaveLayout());
  // The toolbar layout is stored in any case. A minimized window's position and size are not those
  // it was given by the user, so the placement stored earlier stands.
  if (isMinimized()) return;
  const double dpi = ScreenDpi(this);
  const auto twips = [dpi](int pixels) { return static_cast<float>(PixelsToTwips(pixels, dpi)); };
  // pos() is the corner of the frame and width() excludes the frame, matching the move and resize
  // in RestorePlacement; mixing in other measures would make the window creep or grow from one run
  // to the next.
  SaveSettingNumber(kSettings, kMainLeft, twips(pos().x()));
  SaveSettingNumber(kSettings, kMainTop, twips(pos().y()));
  SaveSettingNumber(kSettings, kMainWidth, twips(width()));
  SaveSettingNumber(kSettings, kMainHeight, twips(height()));
}
