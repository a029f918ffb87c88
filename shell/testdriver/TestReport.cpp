#include "shell/testdriver/TestReport.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QProgressBar>
#include <QSaveFile>
#include <QScreen>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <cstdio>
#include <optional>
#include <vector>

#include "core/scene/render/camera/Camera.h"
#include "core/scene/render/context/RenderContext.h"
#include "platform/dialogs/Modal.h"
#include "platform/dialogs/testing/Screenshot.h"
#include "platform/os/DesktopOpen.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/MessageBox.h"
#include "shell/app/Twips.h"
#include "shell/bands/BarControl.h"
#include "shell/dispatch/LateBound.h"
#include "shell/frame/FrameLayout.h"
#include "shell/main/MainWindow.h"
#include "shell/main/MdiDocumentArea.h"
#include "shell/testdriver/DocumentQuery.h"
#include "shell/testdriver/DocumentWindows.h"
#include "shell/testdriver/SettleProgram.h"
#include "views/control/OleOpenGL.h"
#include "views/library/ImageCtrl.h"
#include "views/library/LibLst.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The class of the program's message boxes, as "dialog <class> live" names it.
constexpr char kMessageBoxClass[] = "QMessageBox";

// Takes the files and addresses the program hands to the desktop in place of
// the desktop, so that no browser or viewer starts under a test: a file by
// its path, an address whole.
class CDesktopRecorder : public QObject {
  Q_OBJECT

 public:
  explicit CDesktopRecorder(QStringList& opened) : m_opened(opened) {
    for (const char* scheme : kSchemes) QDesktopServices::setUrlHandler(scheme, this, "Open");
  }
  ~CDesktopRecorder() override {
    for (const char* scheme : kSchemes) QDesktopServices::unsetUrlHandler(scheme);
  }

 public slots:
  void Open(const QUrl& url) { m_opened << (url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded)); }

 private:
  static constexpr const char* kSchemes[] = {"file", "http"};
  QStringList& m_opened;
};

// The whole screen once the dialog is drawn: the main window with the dialog over it.
void SaveScreen(QWidget& dialog, const QString& file) {
  orv::SaveScreenshot(dialog, file.toStdString());
  if (QScreen* screen = QGuiApplication::primaryScreen()) screen->grabWindow(0).save(file);
}

QJsonArray Rect(const QRect& rect) { return {rect.x(), rect.y(), rect.width(), rect.height()}; }

// The views of a four-view window, view 1 first.
std::vector<QWidget*> Views(const QWidget& frame, const char* prefix) {
  std::vector<QWidget*> views;
  for (int k = 1; k <= kFrameViews; ++k) {
    if (QWidget* view = FrameView(frame, prefix, k)) views.push_back(view);
  }
  return views;
}

// A window's or control's automation property as the report gives it.
QJsonValue Property(const QObject& object, const char* name) { return QJsonValue::fromVariant(Get(object, name)); }

// The state of the window that every four-view kind has, by its automation members.
QJsonObject FrameState(const QWidget& frame) {
  return QJsonObject{{"caption", frame.windowTitle()},
                     {"eblDoc", Property(frame, "EblDoc")},
                     {"layout", Property(frame, "MltMod")},
                     {"curCmd", Property(frame, "CurCmd")},
                     {"active", Property(frame, "AtvFrm")}};
}

// A view's shown state, its Enable and ViewMode, whether it is its window's
// active view (AtvViw), and where it lies in the main window's pictures.
QJsonObject ViewState(const QWidget& frame, const QWidget& view) {
  return QJsonObject{{"shown", view.isVisible()},
                     {"enabled", Property(view, "Enable")},
                     {"mode", Property(view, "ViewMode")},
                     {"active", Get(frame, "AtvViw").value<QObject*>() == &view},
                     {"place", Rect(QRect(view.mapTo(view.window(), QPoint(0, 0)), view.size()))}};
}

// A modelling window: its state, its views and the walls and rooms of its document.
QJsonObject DescribeModelWindow(const QWidget& frame) {
  QJsonObject state = FrameState(frame);
  state["selTyp"] = Property(frame, "SelTyp");
  state["selPrt"] = Property(frame, "SelPrt");
  QJsonArray views;
  const std::vector<QWidget*> controls = Views(frame, kModelViews);
  for (const QWidget* view : controls) {
    QJsonObject described = ViewState(frame, *view);
    described["cell"] = Rect(view->geometry());
    views.append(described);
  }
  state["views"] = views;
  if (!controls.empty()) AddModelDocument(*controls.front(), state);
  return state;
}

// A viewer window: its tree number, the viewer's status, its file's cameras
// and the eye and target of the camera it shows.
QJsonObject DescribeKvvWindow(const QWidget& frame) {
  const QObject* viewer = ViewerControl(frame);
  QJsonObject state{{"kind", "viewer"},
                    {"caption", frame.windowTitle()},
                    {"eblDoc", Property(frame, "EblDoc")},
                    {"treeId", Property(frame, "TreeID")},
                    {"active", Property(frame, "AtvFrm")},
                    {"info", viewer != nullptr ? Property(*viewer, "Info") : QJsonValue()}};
  if (viewer != nullptr) AddViewerState(*viewer, state);
  return state;
}

// A parts-editor window: its state, its views, view 1's typed sizes and the
// display bar's checks.
QJsonObject DescribeEditWindow(const QWidget& frame) {
  QJsonObject state = FrameState(frame);
  state["valCmd"] = Property(frame, "ValCmd");
  state["selTyp"] = Property(frame, "SelTyp");
  QJsonArray views;
  const std::vector<QWidget*> controls = Views(frame, kEditViews);
  for (const QWidget* view : controls) views.append(ViewState(frame, *view));
  state["views"] = views;
  if (controls.empty()) return state;
  QWidget& first = *controls.front();
  QJsonObject values;
  for (const char* name : {"ValSX", "ValSY", "ValSZ"}) values[name] = Call(first, "Value", {QString(name)}).toString();
  state["values"] = values;
  QJsonObject display;
  if (const auto* bar = frame.findChild<QToolBar*>("EditBar")) {
    for (const QAction* button : bar->actions()) display[button->objectName()] = button->isChecked();
  }
  state["display"] = display;
  // The edited part's lamps, by name, and its size as drawn.
  if (const std::optional<QJsonArray> lamps = EditedPartLamps(first)) state["lamps"] = *lamps;
  if (const std::optional<QJsonArray> size = EditedPartSize(first)) state["partSize"] = *size;
  if (const std::optional<QJsonArray> faces = EditedSelectedFaces(first)) state["selFaces"] = *faces;
  return state;
}

// A lighting window: its state, its views and view 1's calculation state.
QJsonObject DescribeLightWindow(const QWidget& frame) {
  QJsonObject state = FrameState(frame);
  state["adjTyp"] = Property(frame, "AdjTyp");
  state["colRng"] = Property(frame, "ColRng");
  const auto* progress = frame.findChild<QProgressBar*>("ClcPgsBar");
  state["progress"] = progress != nullptr && progress->isVisible();
  QJsonArray views;
  const std::vector<QWidget*> controls = Views(frame, kLightViews);
  for (const QWidget* view : controls) views.append(ViewState(frame, *view));
  state["views"] = views;
  if (!controls.empty()) {
    const QWidget& first = *controls.front();
    state["calc"] = Property(first, "calc");
    state["stop"] = Property(first, "stop");
    state["break"] = Property(first, "calcBreak");
    state["ambient"] = Property(first, "ambient");
    state["info"] = Property(first, "Info");
    if (const std::optional<int> rooms = LightDocumentRooms(first)) state["rooms"] = *rooms;
    if (const std::optional<QJsonArray> tops = LightRoomTops(first)) state["roomTops"] = *tops;
  }
  // The names of the dimming panel's rows, when the panel is open.
  state["dimming"] = DimmingRows();
  return state;
}

}  // namespace

std::unique_ptr<CTestReport> CTestReport::FromEnvironment() {
  const QString folder = qEnvironmentVariable("VESSARO_TEST_REPORT");
  if (folder.isEmpty()) return nullptr;
  return std::unique_ptr<CTestReport>(new CTestReport(folder));
}

CTestReport::CTestReport(QString folder)
    : m_folder(std::move(folder)), m_desktop(std::make_unique<CDesktopRecorder>(m_opened)) {
  QDir().mkpath(m_folder);
  orv::SetMessageBoxResponder([this](const std::string& text, const std::string& caption, unsigned flags) {
    m_messages << Q(text);
    if (m_liveDialogs.contains(kMessageBoxClass)) {
      // Shown as the program shows it without a test: the box runs modally
      // (through the modal hook, as a live dialog), worked by the commands
      // that follow.
      const orv::MessageBoxBackend backend = orv::SetMessageBoxBackend({});
      orv::SetMessageBoxBackend(backend);
      if (backend) return backend(text, caption, flags);
    }
    return m_messageAnswers.isEmpty() ? orv::DefaultButton(flags) : m_messageAnswers.takeFirst();
  });
  orv::SetModalHook([this](QDialog& dialog) {
    const QString name = dialog.metaObject()->className();
    m_dialogs << name;
    SaveScreen(dialog, QDir(m_folder).filePath("dialog_" + name + ".png"));
    if (m_liveDialogs.contains(name)) {
      // Run as the program runs it without a hook; the commands read
      // meanwhile work it, the first report telling that it is shown.
      dialog.hide();
      QTimer::singleShot(0, &dialog, [this] {
        if (m_liveShown) m_liveShown();
      });
      dialog.exec();
      return;
    }
    // The shown button of the number: pages not shown may reuse it.
    for (const int id : m_dialogClicks.value(name)) {
      for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>(QString::number(id))) {
        if (!button->isVisibleTo(&dialog)) continue;
        button->click();
        break;
      }
    }
    if (dialog.isVisible()) dialog.done(m_dialogAnswers.value(name, QDialog::Rejected));
  });
  orv::SetDesktopResponder([this](const std::string& address) {
    const QUrl url(Q(address));
    m_opened << (url.isLocalFile() ? url.toLocalFile() : Q(address));
    return true;
  });
  orv::SetFileDialogResponder([this](const orv::FileDialogRequest& request) {
    m_fileNames << Q(request.fileName);
    if (!m_filesInTurn.isEmpty()) return orv::FileDialogResult{true, m_filesInTurn.takeFirst().toStdString(), 1};
    return orv::FileDialogResult{!m_file.isEmpty(), m_file.toStdString(), 1};
  });
}

CTestReport::~CTestReport() {
  orv::SetMessageBoxResponder({});
  orv::SetModalHook({});
  orv::SetFileDialogResponder({});
  orv::SetDesktopResponder({});
}

void CTestReport::UseSystemDesktop() { orv::SetDesktopResponder({}); }

void CTestReport::AnswerDialogs(const QString& className, int code, const QList<int>& clicks) {
  m_dialogAnswers[className] = code;
  m_dialogClicks[className] = clicks;
}

void CTestReport::AnswerFiles(const QString& path) { m_file = path; }

namespace {

// Runs `each` with the library pane on each of its tabs in turn, then shows
// the tab shown before again. Each tab shown puts its folder into the status
// bar: the text shown before comes back, so that reading the lists leaves
// the program as the user left it.
template <typename Each>
void ForEachLibraryTab(CMainWindow& window, Each each) {
  auto* tabs = window.LibraryPane().findChild<QTabBar*>("ImageTab");
  auto* control = window.LibraryPane().findChild<CImageCtrl*>("ImageList");
  if (tabs == nullptr || control == nullptr) return;
  const int shown = tabs->currentIndex();
  const QString status = window.StatusText();
  for (int tab = 0; tab < tabs->count(); ++tab) {
    tabs->setCurrentIndex(tab);
    each(tab, *control->CurrentList());
  }
  tabs->setCurrentIndex(shown);
  window.SetStatusText(status);
}

// The captions each of the library pane's lists shows, tab by tab.
QJsonArray LibraryLists(CMainWindow& window) {
  QJsonArray lists;
  ForEachLibraryTab(window, [&](int, CLibLst& list) {
    QJsonArray names;
    for (const std::string& name : list.Names()) names.append(QString::fromStdString(name));
    lists.append(names);
  });
  return lists;
}

// Where the points show in the main window's picture through the camera of a
// view whose GL window is `surface`: [x, y], or null outside the view or
// behind the eye.
QJsonArray ProbeView(CMainWindow& window, QWidget* surface, const CCamera& camera,
                     const std::vector<CVector3D>& points) {
  QJsonArray places;
  for (const CVector3D& point : points) {
    const CVector3D at = camera.WorldToScreen(point);
    const bool inside = surface != nullptr && at.x >= 0.0 && at.y >= 0.0 && at.x < surface->width() &&
                        at.y < surface->height() && (!camera.m_perspective || (at.z > 0.0 && at.z < 1.0));
    if (!inside) {
      places.append(QJsonValue());
      continue;
    }
    const QPointF shown = QPointF(surface->mapTo(&window, QPoint(0, 0))) + QPointF(at.x, at.y);
    places.append(QJsonArray{shown.x(), shown.y()});
  }
  return places;
}

// The probes of each document window, in the order of the report's windows.
QJsonArray ProbeWindows(CMainWindow& window, const std::vector<CVector3D>& points) {
  QJsonArray windows;
  for (QWidget* document : window.Area().Windows()) {
    QJsonArray places;
    if (document->objectName() == kLightWindow) {
      auto* view = dynamic_cast<COleOpenGL*>(Get(*document, "AtvViw").value<QObject*>());
      if (view == nullptr) view = dynamic_cast<COleOpenGL*>(FrameView(*document, kLightViews, 1));
      // The control's one child is its GL window.
      if (view != nullptr && view->GetRC() != nullptr) {
        places = ProbeView(window, view->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly),
                           view->GetRC()->camera, points);
      }
    }
    if (document->objectName() == kViewerWindow) {
      const QObject* viewer = ViewerControl(*document);
      const CCamera* camera = viewer != nullptr ? ViewerCamera(*viewer) : nullptr;
      if (camera != nullptr) places = ProbeView(window, ViewerSurface(*viewer), *camera, points);
    }
    windows.append(places);
  }
  return windows;
}

}  // namespace

void CTestReport::Write(CMainWindow& window) {
  if (m_reports++ == 0) {
    QObject::connect(&window.Mdi(), &QMdiArea::subWindowActivated, m_desktop.get(), [this](QMdiSubWindow* active) {
      if (active != nullptr) ++m_activations;
    });
  }
  SettleProgram();
  QJsonObject state = DescribeMainWindow(window);
  state["activations"] = m_activations;
  if (m_library) state["library"] = LibraryLists(window);
  state["messages"] = QJsonArray::fromStringList(m_messages);
  state["dialogs"] = QJsonArray::fromStringList(m_dialogs);
  state["notes"] = m_notes;
  state["opened"] = QJsonArray::fromStringList(m_opened);
  if (!m_probes.empty()) state["probes"] = ProbeWindows(window, m_probes);
  state["fileNames"] = QJsonArray::fromStringList(m_fileNames);
  state["report"] = m_reports;
  QSaveFile file(QDir(m_folder).filePath("state.json"));
  if (file.open(QIODevice::WriteOnly)) {
    file.write(QJsonDocument(state).toJson());
    file.commit();
  }
  std::printf("report %d\n", m_reports);
  std::fflush(stdout);
}

bool CTestReport::SaveLibraryPictures(CMainWindow& window) const {
  SettleProgram();
  bool saved = true;
  ForEachLibraryTab(window, [&](int tab, CLibLst&) {
    const QString file = QDir(m_folder).filePath(QString("library%1.png").arg(tab + 1));
    saved = orv::SaveScreenshot(window.LibraryPane(), file.toStdString()) && saved;
  });
  return saved;
}

QJsonObject DescribeMainWindow(CMainWindow& window) {
  QJsonObject state;
  state["caption"] = window.windowTitle();
  const double dpi = ScreenDpi(&window);
  state["placement"] = QJsonObject{{"left", PixelsToTwips(window.pos().x(), dpi)},
                                   {"top", PixelsToTwips(window.pos().y(), dpi)},
                                   {"width", PixelsToTwips(window.width(), dpi)},
                                   {"height", PixelsToTwips(window.height(), dpi)}};
  QJsonObject bands;
  QJsonObject tools;
  QJsonObject combos;
  QJsonObject texts;  // the value fields that show a text, by band and name
  for (CBarBand* band : window.Bar().Bands()) {
    bands[Q(band->Name())] = band->IsVisible();
    QJsonObject enabled;
    for (CBarTool* tool : band->Tools()) {
      if (tool->Name().empty()) continue;
      enabled[Q(tool->Name())] = tool->IsEnabled();
      if (tool->Kind() == BarToolKind::Combo) {
        combos[Q(tool->Name())] = QJsonObject{{"index", tool->ListIndex()}, {"text", Q(tool->Text())}};
      }
      if (tool->Kind() == BarToolKind::Text && !tool->Text().empty())
        texts[Q(band->Name() + "/" + tool->Name())] = Q(tool->Text());
    }
    tools[Q(band->Name())] = enabled;
  }
  state["bands"] = bands;
  state["tools"] = tools;
  state["combos"] = combos;
  state["texts"] = texts;
  state["status"] = window.StatusText();
  // The toolbar tool that has the keyboard focus ("" for none).
  const QWidget* focus = QApplication::focusWidget();
  QString focused;
  for (CBarBand* band : window.Bar().Bands()) {
    for (CBarTool* tool : band->Tools()) {
      const QWidget* widget = tool->Widget();
      if (focus != nullptr && widget != nullptr && (widget == focus || widget->isAncestorOf(focus))) {
        focused = Q(tool->Name());
      }
    }
  }
  state["focus"] = focused;
  state["childCount"] = window.ChildCount();
  state["area"] = Rect(window.Mdi().geometry());
  state["treePane"] = Rect(window.TreePane().geometry());
  QJsonObject checked;
  for (const char* band : {"Standard", "Cam", "Model", "Edit", "Light", "Kvv"}) {
    QJsonObject tools;
    for (CBarTool* tool : window.Bar().Band(band)->Tools()) {
      if (!tool->Name().empty() && tool->IsChecked()) tools[Q(tool->Name())] = true;
    }
    checked[band] = tools;
  }
  state["checked"] = checked;
  QJsonArray windows;
  const QList<QMdiSubWindow*> stacked = window.Mdi().subWindowList(QMdiArea::StackingOrder);
  for (QWidget* document : window.Area().Windows()) {
    QJsonObject described;
    const QString kind = document->objectName();
    if (kind == kModelWindow) described = DescribeModelWindow(*document);
    if (kind == kEditWindow) described = DescribeEditWindow(*document);
    if (kind == kLightWindow) described = DescribeLightWindow(*document);
    if (kind == kViewerWindow) described = DescribeKvvWindow(*document);
    // Its frame in the document area, and whether it lies on top of the others.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(document->parentWidget())) {
      described["frame"] = Rect(sub->geometry());
      described["front"] = !stacked.isEmpty() && stacked.back() == sub;
      described["maximized"] = sub->isMaximized();
    }
    windows.append(described);
  }
  state["windows"] = windows;
  return state;
}

#include "TestReport.moc"
