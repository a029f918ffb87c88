#include "shell/testdriver/TestDriver.h"

#include "views/tree/ETreeCtrl.h"
#include "views/tree/KvvTreeCtrl.h"

#include <unistd.h>
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QSocketNotifier>
#include <QStyleHints>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QWindow>
#include <cstdio>
#include <utility>

#include "core/scene/render/context/RenderContext.h"
#include "platform/dialogs/controls/PopupMenu.h"
#include "platform/dialogs/dragdrop/DragSession.h"
#include "platform/dialogs/testing/Screenshot.h"
#include "shell/bands/BarControl.h"
#include "shell/dispatch/LateBound.h"
#include "shell/frame/FrameLayout.h"
#include "shell/main/MainWindow.h"
#include "shell/main/MdiDocumentArea.h"
#include "shell/testdriver/DocumentQuery.h"
#include "shell/testdriver/DocumentWindows.h"
#include "shell/testdriver/SettleProgram.h"
#include "shell/testdriver/TestReport.h"
#include "views/control/OleOpenGL.h"
#include "views/library/ImageCtrl.h"
#include "views/library/LibLst.h"
#include "views/model/ModelCtrl.h"
#include "views/tree/ElmTreeCtrl.h"

// Qt GUI's entry for a mouse event of the window system, exported for Qt's
// test library: the event takes the way a user's takes, from the top-level
// window to the widget under the pointer, with Qt's click focus, pointer
// grab and enter and leave on the way.
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers mods, int timestamp);
// The same for a key: the window system's way to the widget with the focus,
// the program's shortcuts tried first.
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* window, QEvent::Type type, int key, Qt::KeyboardModifiers mods,
                                    const QString& text, bool repeat, ushort count);

namespace {

constexpr int kStandardInput = 0;
constexpr std::size_t kReadChunk = 4096;

// A mouse event at a point of a widget: `button` changed, `held` down after it.
void SendMouse(QWidget& widget, QEvent::Type type, const QPointF& at, Qt::MouseButton button, Qt::MouseButtons held,
               Qt::KeyboardModifiers keys = Qt::NoModifier) {
  QMouseEvent event(type, at, widget.mapToGlobal(at), button, held, keys);
  QApplication::sendEvent(&widget, &event);
}

// A press and a release of the left button at a point of a widget.
void ClickAt(QWidget& widget, const QPointF& at) {
  SendMouse(widget, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
  SendMouse(widget, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

// The same in the middle of a widget.
void ClickWidget(QWidget& widget) { ClickAt(widget, QRectF(widget.rect()).center()); }

// A click in the middle of a widget as the window system delivers a user's:
// the press first gives the keyboard focus to the widget, or the nearest
// one around it, that takes the focus on a click.
void ClickLikeUser(QWidget& widget) {
  for (QWidget* taker = &widget; taker != nullptr; taker = taker->parentWidget()) {
    if (taker->isEnabled() && (taker->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus) {
      taker->setFocus(Qt::MouseFocusReason);
      break;
    }
    if (taker->isWindow()) break;
  }
  ClickWidget(widget);
}

// A shown top-level window of the class; null for none.
QWidget* ShownWindow(const QString& className) {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->isVisible() && className == window->metaObject()->className()) return window;
  }
  return nullptr;
}

// The active document window; null for none.
QWidget* ActiveDocument(CMainWindow& main) {
  QMdiSubWindow* active = main.Mdi().activeSubWindow();
  return active != nullptr ? active->widget() : nullptr;
}

// The active window's active view (its AtvViw); null for none.
QWidget* ActiveView(CMainWindow& main) {
  QWidget* document = ActiveDocument(main);
  if (document == nullptr || !HasMember(*document, "AtvViw")) return nullptr;
  return qobject_cast<QWidget*>(Get(*document, "AtvViw").value<QObject*>());
}

// View 1-4, the control <prefix>1 to <prefix>4, of the active window when
// it is the named kind, once the view has its render context; else null.
COleOpenGL* ActiveKindView(CMainWindow& main, const char* window, const char* prefix, int view) {
  QWidget* document = ActiveDocument(main);
  if (document == nullptr || document->objectName() != window || view < 1 || view > kFrameViews) return nullptr;
  auto* control = dynamic_cast<COleOpenGL*>(FrameView(*document, prefix, view));
  return control != nullptr && control->GetRC() != nullptr ? control : nullptr;
}

// View 1-4 of the active modelling window, once it has its render context; else null.
COleOpenGL* ActiveModelView(CMainWindow& main, int view) {
  return ActiveKindView(main, kModelWindow, kModelViews, view);
}

// The GL window of the active document window's active view: its 3-D view
// for a viewer window; null while there is none.
QWidget* ActiveSurface(CMainWindow& main) {
  QWidget* document = ActiveDocument(main);
  if (document != nullptr && document->objectName() == kViewerWindow) {
    const QObject* viewer = ViewerControl(*document);
    return viewer != nullptr ? ViewerSurface(*viewer) : nullptr;
  }
  QWidget* view = ActiveView(main);
  // A control's one child is its GL window.
  return view != nullptr ? view->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

// View 1-4 of the active modelling, parts-editor or lighting window, once it
// has its render context; else null.
COleOpenGL* ActiveDropView(CMainWindow& main, int view) {
  if (COleOpenGL* model = ActiveModelView(main, view)) return model;
  if (COleOpenGL* edit = ActiveKindView(main, kEditWindow, kEditViews, view)) return edit;
  return ActiveKindView(main, kLightWindow, kLightViews, view);
}

// The row of the list whose caption is `caption`; -1 for none.
int RowOf(CLibLst& list, const QString& caption) {
  const std::string wanted = caption.toStdString();
  for (int row = 0; row < list.count(); ++row) {
    if (list.Caption(row) == wanted) return row;
  }
  return -1;
}

// The middle of a list's row on its viewport, scrolled into view.
QPointF RowPoint(CLibLst& list, int row) {
  list.scrollToItem(list.item(row));
  return QRectF(list.visualItemRect(list.item(row))).center();
}

QLineEdit* EditOf(QWidget* widget) {
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) return edit;
  if (auto* combo = qobject_cast<QComboBox*>(widget)) return combo->lineEdit();
  return nullptr;
}

// A menu entry's text as shown: access-key marks left out, "&&" shown as "&".
QString ShownText(const QString& text) {
  QString shown;
  for (qsizetype k = 0; k < text.size(); ++k) {
    if (text[k] == '&' && k + 1 < text.size()) ++k;
    shown += text[k];
  }
  return shown;
}

void SendKey(QWidget& widget, int key, Qt::KeyboardModifiers modifiers, const QString& text = {}) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  QApplication::sendEvent(&widget, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
  QApplication::sendEvent(&widget, &release);
}

}  // namespace

CTestDriver::CTestDriver(CMainWindow& main, CTestReport& report) : m_main(main), m_report(report) {
  m_input = new QSocketNotifier(kStandardInput, QSocketNotifier::Read, this);
  connect(m_input, &QSocketNotifier::activated, this, &CTestDriver::ReadInput);
  // The command that opened a live dialog is answered once it shows; its
  // own report follows when the dialog has ended and its work is done.
  m_report.OnLiveDialogShown([this] { m_report.Write(m_main); });
}

CTestDriver::~CTestDriver() { orv::SetPopupMenuResponder({}); }

void CTestDriver::ReadInput() {
  char chunk[kReadChunk];
  const ssize_t read = ::read(kStandardInput, chunk, sizeof chunk);
  if (read <= 0) {
    // The test has gone: no more commands.
    m_input->setEnabled(false);
    return;
  }
  m_pending.append(chunk, static_cast<qsizetype>(read));
  qsizetype end = 0;
  while ((end = m_pending.indexOf('\n')) >= 0) {
    const QString line = QString::fromUtf8(m_pending.left(end)).trimmed();
    m_pending.remove(0, end + 1);
    if (line.isEmpty()) continue;
    if (!Run(line)) std::fprintf(stderr, "unknown command: %s\n", line.toUtf8().constData());
    if (line == "poll") {
      // The program works on meanwhile: the report follows the views' next
      // poll, whose period the engine controls share.
      QTimer::singleShot(CModelCtrl::kTimerPeriodMs, this, [this] { m_report.Write(m_main); });
      continue;
    }
    m_report.Write(m_main);
    if (!m_started.isEmpty()) StartClick();
  }
}

bool CTestDriver::Run(const QString& line) {
  const QStringList words = line.split(' ', Qt::SkipEmptyParts);
  const QString& command = words.front();
  // A dialog that runs modally over the program keeps the keys.
  if (QWidget* modal = QApplication::activeModalWidget()) {
    modal->activateWindow();
  } else {
    m_main.activateWindow();
  }
  if (command == "click" && words.size() == 3) return Click(words[1], words[2]);
  if (command == "start" && words.size() == 3) {
    if (m_main.Bar().Band(words[1].toStdString()) == nullptr) return false;
    m_started = words.mid(1);
    return true;
  }
  if (command == "page" && words.size() == 3) {
    CBarBand* band = m_main.Bar().Band(words[1].toStdString());
    if (band == nullptr) return false;
    // Through the band's page tabs, as a click on a tab turns it.
    if (auto* tabs = m_main.findChild<QTabBar*>(words[1] + "Pages")) {
      tabs->setCurrentIndex(words[2].toInt());
    } else {
      band->SetCurrentPage(words[2].toInt());
    }
    return true;
  }
  if (command == "type" && words.size() >= 4) return Type(words);
  if (command == "key" && words.size() == 2) return Key(words[1]);
  if (command == "userkey" && words.size() == 2) return UserKey(words[1]);
  if (command == "keys" && words.size() >= 2) {
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr) return false;
    for (const QChar character : words.mid(1).join(' ')) SendKey(*focus, 0, Qt::NoModifier, QString(character));
    return true;
  }
  if (command == "mouse" && words.size() >= 5 && words.size() <= 8) return Mouse(words);
  if (command == "pointer" && words.size() == 4) return Pointer(words);
  if (command == "where" && (words.size() == 4 || words.size() == 5)) return Where(words);
  if (command == "drag" && words.size() >= 6) return Drag(words);
  if (command == "splitter" && words.size() == 2) return DragSplitter(words[1].toInt());
  if (command == "droptree" && words.size() >= 4) return DropOnTree(words);
  if (command == "treeclick" && words.size() >= 3) return ClickTreeNode(words);
  if (command == "open" && words.size() == 3) return OpenItem(words);
  if (command == "folder" && words.size() == 3) return OpenLibraryFolders(words[1].toInt(), words[2]) != nullptr;
  if (command == "popup" && words.size() == 2) {
    const std::string wanted = words[1].toStdString();
    orv::SetPopupMenuResponder([wanted](const std::vector<orv::MenuItem>& items) -> unsigned {
      for (const orv::MenuItem& item : items) {
        if (item.id != 0 && item.text.rfind(wanted, 0) == 0) return item.id;
      }
      return 0;
    });
    return true;
  }
  if (command == "dialog" && words.size() == 3 && words[2] == "live") {
    m_report.RunDialogsLive(words[1]);
    return true;
  }
  if (command == "menu" && words.size() >= 2) return ChooseFromMenu(words[1], words.mid(2).join(' '));
  if (command == "choose") {
    auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    return shown != nullptr && ChooseEntry(*shown, words.mid(1).join(' '));
  }
  if (command == "dialog" && words.size() >= 3) {
    QList<int> clicks;
    for (const QString& id : words.mid(3)) clicks << id.toInt();
    m_report.AnswerDialogs(words[1], words[2].toInt(), clicks);
    return true;
  }
  if (command == "answer") {
    QList<int> buttons;
    for (const QString& button : words.mid(1)) buttons << button.toInt();
    m_report.AnswerMessages(buttons);
    return true;
  }
  if (command == "desktop" && words.size() == 2 && words[1] == "system") {
    m_report.UseSystemDesktop();
    return true;
  }
  if (command == "file") {
    m_report.AnswerFiles(words.size() > 1 ? words.mid(1).join(' ') : QString());
    return true;
  }
  if (command == "files" && words.size() > 1) {
    // Paths separated by '|', answered in turn.
    m_report.AnswerFilesInTurn(words.mid(1).join(' ').split('|'));
    return true;
  }
  if (command == "shot" && (words.size() == 2 || words.size() == 3)) {
    SettleProgram();
    QWidget* window = words.size() == 3 ? ShownWindow(words[2]) : &m_main;
    return window != nullptr &&
           orv::SaveScreenshot(*window, QDir(m_report.Folder()).filePath(words[1] + ".png").toStdString());
  }
  if (command == "tab" && words.size() == 3) {
    QWidget* window = ShownWindow(words[1]);
    auto* tabs = window != nullptr ? window->findChild<QTabBar*>() : nullptr;
    if (tabs == nullptr || words[2].toInt() >= tabs->count()) return false;
    tabs->setCurrentIndex(words[2].toInt());
    return true;
  }
  if ((command == "press" || command == "clickon") && (words.size() == 3 || words.size() == 4)) return Press(words);
  if (command == "kvvcamera" && words.size() == 2) {
    // A click on the node of camera N of the camera tree the element tree
    // shows: the node so labelled in a document's tree, the Nth under the
    // root in a viewer window's, whose nodes bear the viewpoints' names.
    auto* tree = m_main.TreePane().findChild<CETreeCtrl*>();
    CElmTreeCtrl* shown = tree != nullptr ? tree->ShownTree() : nullptr;
    if (shown == nullptr || shown->model() == nullptr) return false;
    QModelIndex found;
    if (dynamic_cast<CKvvTreeCtrl*>(shown) != nullptr) {
      found = shown->model()->index(words[1].toInt() - 1, 0, shown->model()->index(0, 0));
    } else {
      const QModelIndexList labelled = shown->model()->match(shown->model()->index(0, 0), Qt::DisplayRole,
                                                             QString::fromUtf8("視点-") + words[1], 1,
                                                             Qt::MatchExactly | Qt::MatchRecursive);
      if (!labelled.isEmpty()) found = labelled[0];
    }
    if (!found.isValid()) return false;
    shown->scrollTo(found);
    ClickAt(*shown->viewport(), QRectF(shown->visualRect(found)).center());
    return true;
  }
  if (command == "rename" && words.size() >= 3) return Rename(words);
  if (command == "expand") {
    for (QTreeView* tree : m_main.TreePane().findChildren<QTreeView*>()) tree->expandAll();
    return true;
  }
  if (command == "repaint" && words.size() == 1) {
    // As when the window is uncovered: each view draws its frame afresh.
    for (int view = 1; view <= kFrameViews; ++view) {
      if (COleOpenGL* control = ActiveModelView(m_main, view)) control->InvalidateFrame();
    }
    return true;
  }
  if (command == "maximize") {
    if (QMdiSubWindow* active = m_main.Mdi().activeSubWindow()) active->showMaximized();
    return true;
  }
  if (command == "close") {
    if (QMdiSubWindow* active = m_main.Mdi().activeSubWindow()) active->close();
    return true;
  }
  if (command == "activate" && words.size() == 2) {
    // The document window of that number, counted as the report lists them.
    const std::vector<QWidget*> windows = m_main.Area().Windows();
    const int index = words[1].toInt();
    if (index < 0 || index >= static_cast<int>(windows.size())) return false;
    auto* sub = qobject_cast<QMdiSubWindow*>(windows[static_cast<size_t>(index)]->parentWidget());
    if (sub == nullptr) return false;
    m_main.Mdi().setActiveSubWindow(sub);
    return true;
  }
  if (command == "library" && words.size() == 2 && words[1] == "pictures") return m_report.SaveLibraryPictures(m_main);
  if (command == "library" && words.size() == 2) {
    m_report.ShowLibrary(words[1] == "on");
    return true;
  }
  if (command == "camera" && words.size() == 7) return Camera(words);
  if (command == "probe") {
    std::vector<CVector3D> points;
    for (const QString& word : words.mid(1)) {
      const QStringList xyz = word.split(',');
      if (xyz.size() != 3) return false;
      points.push_back({xyz[0].toDouble(), xyz[1].toDouble(), xyz[2].toDouble()});
    }
    m_report.SetProbes(std::move(points));
    return true;
  }
  return command == "report" || command == "poll";
}

bool CTestDriver::Camera(const QStringList& words) {
  QWidget* document = ActiveDocument(m_main);
  auto* view = document != nullptr && document->objectName() == kLightWindow
                   ? dynamic_cast<COleOpenGL*>(ActiveView(m_main))
                   : nullptr;
  CRC* rc = view != nullptr ? view->GetRC() : nullptr;
  if (rc == nullptr || !HasLightDocument(*view)) return false;
  CCamera& camera = rc->camera;
  camera.m_eye = {words[1].toDouble(), words[2].toDouble(), words[3].toDouble()};
  camera.m_target = {words[4].toDouble(), words[5].toDouble(), words[6].toDouble()};
  camera.m_up = {0.0, 0.0, 1.0};
  camera.m_eyeDistance = (camera.m_target - camera.m_eye).Length();
  if (rc->MakeCurrent(1)) {
    rc->SetProjection();
    rc->LookAt();
  }
  RedrawLightDocument(*view);
  return true;
}

bool CTestDriver::ChooseFromMenu(const QString& bandName, const QString& entry) {
  CBarBand* band = m_main.Bar().Band(bandName.toStdString());
  QMenu* menu = band != nullptr ? band->Menu() : nullptr;
  if (menu == nullptr) return false;
  // Opened as from the menu bar: what the menu fills in as it opens is there.
  menu->popup(m_main.mapToGlobal(QPoint(0, 0)));
  return ChooseEntry(*menu, entry);
}

bool CTestDriver::ChooseEntry(QMenu& menu, const QString& entry) {
  QJsonArray entries;
  QAction* chosen = nullptr;
  for (QAction* action : menu.actions()) {
    if (action->isSeparator() || !action->isVisible()) continue;
    const QString text = ShownText(action->text());
    entries.append(QJsonObject{{"text", text},
                               {"checked", action->isChecked()},
                               {"enabled", action->isEnabled()},
                               {"hint", action->statusTip()}});
    if (!entry.isEmpty() && text == entry && action->isEnabled()) chosen = action;
  }
  m_report.Note("menu", entries);
  menu.hide();
  if (chosen != nullptr) chosen->trigger();
  return entry.isEmpty() || chosen != nullptr;
}

void CTestDriver::StartClick() {
  const QStringList started = std::exchange(m_started, {});
  // The next command is read only once the click has begun, so that it runs
  // inside the click's work; the end of the work is reported of its own.
  m_input->setEnabled(false);
  QTimer::singleShot(0, this, [this, started] {
    m_input->setEnabled(true);
    Click(started[0], started[1]);
    m_report.Write(m_main);
  });
}

bool CTestDriver::Press(const QStringList& words) {
  QWidget* window = ShownWindow(words[1]);
  if (window == nullptr) return false;
  int skip = words.size() == 4 ? words[3].toInt() : 0;
  for (QAbstractButton* button : window->findChildren<QAbstractButton*>(words[2])) {
    if (!button->isVisibleTo(window)) continue;
    if (skip-- > 0) continue;
    if (words[0] == "clickon") {
      ClickLikeUser(*button);
    } else {
      button->click();
    }
    return true;
  }
  // A control other than a button (a field) takes only the click.
  QWidget* control = words[0] == "clickon" && skip == 0 ? window->findChild<QWidget*>(words[2]) : nullptr;
  if (control == nullptr || !control->isVisibleTo(window)) return false;
  ClickLikeUser(*control);
  return true;
}

bool CTestDriver::Click(const QString& bandName, const QString& toolName) {
  CBarBand* band = m_main.Bar().Band(bandName.toStdString());
  CBarTool* tool = band != nullptr ? band->Tool(toolName.toStdString()) : nullptr;
  if (tool == nullptr || tool->Action() == nullptr) return false;
  // A button on a shown bar is clicked; an entry of a drop-down menu chosen.
  QWidget* button = nullptr;
  for (QToolBar* bar : {band->ToolBar(), band->ValueBar()}) {
    if (bar != nullptr && button == nullptr) button = bar->widgetForAction(tool->Action());
  }
  if (button != nullptr && button->isVisible()) {
    ClickWidget(*button);
  } else {
    tool->Action()->trigger();
  }
  return true;
}

bool CTestDriver::Type(const QStringList& words) {
  CBarBand* band = m_main.Bar().Band(words[1].toStdString());
  if (band == nullptr) return false;
  CBarPage* page = band->Page(words[2].toInt());
  CBarTool* tool = page != nullptr ? page->Tool(words[3].toStdString()) : nullptr;
  QLineEdit* edit = tool != nullptr ? EditOf(tool->Widget()) : nullptr;
  if (edit == nullptr) return false;
  edit->setFocus(Qt::MouseFocusReason);
  QApplication::processEvents();
  // The field's whole text is selected when it gets the focus; the keys replace it.
  edit->selectAll();
  const QString text = words.size() > 4 ? words.mid(4).join(' ') : QString();
  for (const QChar character : text) SendKey(*edit, 0, Qt::NoModifier, QString(character));
  return true;
}

bool CTestDriver::Key(const QString& key) {
  QWidget* focus = QApplication::focusWidget();
  if (focus == nullptr) return false;
  if (key == "tab") {
    SendKey(*focus, Qt::Key_Tab, Qt::NoModifier);
  } else if (key == "backtab") {
    SendKey(*focus, Qt::Key_Backtab, Qt::ShiftModifier);
  } else if (key == "ctrl+tab" || key == "ctrl+shift+tab") {
    // Held Ctrl around the Tab, as a hand presses them.
    const bool shift = key == "ctrl+shift+tab";
    const Qt::KeyboardModifiers held = shift ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier;
    QKeyEvent control(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    QApplication::sendEvent(focus, &control);
    SendKey(*focus, shift ? Qt::Key_Backtab : Qt::Key_Tab, held);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    QApplication::sendEvent(QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : focus, &release);
  } else if (key == "ctrl+a") {
    SendKey(*focus, Qt::Key_A, Qt::ControlModifier);
  } else if (key == "space") {
    SendKey(*focus, Qt::Key_Space, Qt::NoModifier, " ");
  } else if (key == "enter") {
    SendKey(*focus, Qt::Key_Return, Qt::NoModifier);
  } else if (key == "escape") {
    SendKey(*focus, Qt::Key_Escape, Qt::NoModifier);
  } else if (key == "up") {
    SendKey(*focus, Qt::Key_Up, Qt::NoModifier);
  } else if (key == "down") {
    SendKey(*focus, Qt::Key_Down, Qt::NoModifier);
  } else if (key == "left") {
    SendKey(*focus, Qt::Key_Left, Qt::NoModifier);
  } else if (key == "right") {
    SendKey(*focus, Qt::Key_Right, Qt::NoModifier);
  } else {
    return false;
  }
  return true;
}

namespace {

// The window that takes the keys: the one with the focus, else a modal one
// shown over the program, else the active one.
QWindow* KeyWindow() {
  QWidget* taker = QApplication::focusWidget();
  if (taker == nullptr) taker = QApplication::activeModalWidget();
  if (taker == nullptr) taker = QApplication::activeWindow();
  return taker != nullptr ? taker->window()->windowHandle() : nullptr;
}

}  // namespace

bool CTestDriver::UserKey(const QString& key) {
  QWindow* window = KeyWindow();
  if (window == nullptr) return false;
  static const QHash<QString, int> kKeys = {
      {"tab", Qt::Key_Tab},     {"enter", Qt::Key_Return}, {"escape", Qt::Key_Escape},
      {"up", Qt::Key_Up},       {"down", Qt::Key_Down},    {"left", Qt::Key_Left},
      {"right", Qt::Key_Right}, {"f2", Qt::Key_F2},        {"delete", Qt::Key_Delete}};
  Qt::KeyboardModifiers held;
  QString name = key;
  for (const auto& [prefix, modifier] : {std::pair<QString, Qt::KeyboardModifier>{"ctrl+", Qt::ControlModifier},
                                         std::pair<QString, Qt::KeyboardModifier>{"shift+", Qt::ShiftModifier}}) {
    if (name.startsWith(prefix)) {
      held |= modifier;
      name.remove(0, prefix.size());
    }
  }
  int code = kKeys.value(name, 0);
  QString text;
  if (code == 0 && name.size() == 1 && name[0].isLetterOrNumber()) {
    code = name[0].toUpper().unicode();
    text = name;
    // A letter typed with Ctrl gives its control character, as a keyboard's does.
    if (held.testFlag(Qt::ControlModifier)) text = name[0].isLetter() ? QString(QChar(code - 'A' + 1)) : QString();
  }
  if (code == Qt::Key_Return) text = "\r";
  if (code == 0) return false;
  qt_handleKeyEvent(window, QEvent::KeyPress, code, held, text, false, 1);
  // The press may have closed the window or moved the focus: the release
  // goes where the focus is now.
  if (QWindow* now = KeyWindow()) qt_handleKeyEvent(now, QEvent::KeyRelease, code, held, text, false, 1);
  return true;
}

bool CTestDriver::Mouse(const QStringList& words) {
  COleOpenGL* control = ActiveDropView(m_main, words[1].toInt());
  // The control's one child is its GL window.
  QWidget* surface = control != nullptr ? control->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
  if (surface == nullptr) return false;
  // x y, x y z, x y dx dy or x y z dx dy.
  const bool withZ = words.size() == 6 || words.size() == 8;
  const double z = withZ ? words[5].toDouble() : 0.0;
  const CVector3D screen = control->GetRC()->camera.WorldToScreen({words[3].toDouble(), words[4].toDouble(), z});
  // Pixels given after the point move the pointer off it.
  const int dx = withZ ? 6 : 5;
  const QPointF off = words.size() == dx + 2 ? QPointF(words[dx].toDouble(), words[dx + 1].toDouble()) : QPointF();
  const QPointF at = QPointF(screen.x, screen.y) + off;
  QString action = words[2];
  const QString shift = "shift+";
  const Qt::KeyboardModifiers keys = action.startsWith(shift) ? Qt::ShiftModifier : Qt::NoModifier;
  if (keys != Qt::NoModifier) action.remove(0, shift.size());
  const bool right = action.startsWith('r');
  const Qt::MouseButton button = right ? Qt::RightButton : Qt::LeftButton;
  // The left button stays held from its press to its release, as in a drag.
  if (action == "down" || action == "rdown") {
    if (!right) m_pointerHeld = true;
    return UserMouse(*surface, QEvent::MouseButtonPress, at, button, button, keys);
  }
  if (action == "up" || action == "rup") {
    if (!right) m_pointerHeld = false;
    return UserMouse(*surface, QEvent::MouseButtonRelease, at, button, Qt::NoButton, keys);
  }
  if (action == "move") {
    return UserMouse(*surface, QEvent::MouseMove, at, Qt::NoButton, m_pointerHeld ? Qt::LeftButton : Qt::NoButton,
                     keys);
  }
  if (action == "double") {
    // Two clicks within the double-click interval: Qt makes the second press
    // a double click.
    for (int click = 0; click < 2; ++click) {
      if (!UserMouse(*surface, QEvent::MouseButtonPress, at, button, button, keys)) return false;
      if (click == 0) m_mouseTime -= QGuiApplication::styleHints()->mouseDoubleClickInterval();
      UserMouse(*surface, QEvent::MouseButtonRelease, at, button, Qt::NoButton, keys);
    }
    return true;
  }
  return false;
}

bool CTestDriver::UserMouse(QWidget& widget, QEvent::Type type, const QPointF& at, Qt::MouseButton button,
                            Qt::MouseButtons held, Qt::KeyboardModifiers keys) {
  QWidget& top = *widget.window();
  QWindow* window = top.windowHandle();
  if (window == nullptr) return false;
  const QPointF local = widget.mapTo(&top, at);
  ++m_mouseTime;
  qt_handleMouseEvent(window, local, widget.mapToGlobal(at), held, button, type, keys, m_mouseTime);
  // A press comes long after the last one: Qt makes no double click of two.
  if (type == QEvent::MouseButtonPress) m_mouseTime += QGuiApplication::styleHints()->mouseDoubleClickInterval();
  return true;
}

bool CTestDriver::DragSplitter(int dx) {
  auto* splitter = m_main.TreePane().findChild<QWidget*>("imgSplitter");
  if (splitter == nullptr) return false;
  const QPointF from(splitter->width() / 2.0, splitter->height() / 2.0);
  const QPointF to = from + QPointF(dx, 0.0);
  return UserMouse(*splitter, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier) &&
         UserMouse(*splitter, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, Qt::NoModifier) &&
         UserMouse(*splitter, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
}

bool CTestDriver::Pointer(const QStringList& words) {
  QWidget* surface = ActiveSurface(m_main);
  if (surface == nullptr) return false;
  const QPointF at(words[2].toDouble(), words[3].toDouble());
  const QString& action = words[1];
  if (action == "down") {
    m_pointerHeld = true;
    SendMouse(*surface, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
  } else if (action == "move") {
    SendMouse(*surface, QEvent::MouseMove, at, Qt::NoButton, m_pointerHeld ? Qt::LeftButton : Qt::NoButton);
  } else if (action == "up") {
    m_pointerHeld = false;
    SendMouse(*surface, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
  } else if (action == "rclick") {
    SendMouse(*surface, QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
    SendMouse(*surface, QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton);
  } else {
    return false;
  }
  return true;
}

bool CTestDriver::Where(const QStringList& words) {
  COleOpenGL* control = ActiveModelView(m_main, words[1].toInt());
  QWidget* surface = control != nullptr ? control->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
  if (surface == nullptr) return false;
  const double z = words.size() == 5 ? words[4].toDouble() : 0.0;
  const CVector3D screen = control->GetRC()->camera.WorldToScreen({words[2].toDouble(), words[3].toDouble(), z});
  const QPoint at = surface->mapTo(&m_main, QPointF(screen.x, screen.y).toPoint());
  m_report.Note("where", QJsonArray{at.x(), at.y()});
  return true;
}

CLibLst* CTestDriver::OpenLibraryFolders(int tab, const QString& folders) {
  auto* tabs = m_main.LibraryPane().findChild<QTabBar*>("ImageTab");
  auto* control = m_main.LibraryPane().findChild<CImageCtrl*>("ImageList");
  if (tabs == nullptr || control == nullptr || tab < 1 || tab > tabs->count()) return nullptr;
  tabs->setCurrentIndex(tab - 1);
  CLibLst& list = *control->CurrentList();
  // A path from the top starts at the kind's home folder, as its button goes there.
  QString relative = folders;
  if (relative.startsWith('/')) {
    relative.remove(0, 1);
    if (auto* home = m_main.LibraryPane().findChild<QToolButton*>("DirHome")) home->click();
  }
  for (const QString& folder : relative.split('/', Qt::SkipEmptyParts)) {
    const int folderRow = RowOf(list, folder);
    if (folderRow < 0) return nullptr;
    ClickAt(*list.viewport(), RowPoint(list, folderRow));
  }
  return &list;
}

CLibLst* CTestDriver::ShowLibraryItem(int tab, const QString& item, int& row) {
  const qsizetype slash = item.lastIndexOf('/');
  CLibLst* list = OpenLibraryFolders(tab, slash < 0 ? QString() : item.left(slash + 1));
  if (list == nullptr) return nullptr;
  row = RowOf(*list, item.mid(slash + 1));
  return row >= 0 ? list : nullptr;
}

bool CTestDriver::OpenItem(const QStringList& words) {
  int row = -1;
  CLibLst* list = ShowLibraryItem(words[1].toInt(), words[2], row);
  if (list == nullptr) return false;
  const QPointF at = RowPoint(*list, row);
  ClickAt(*list->viewport(), at);
  SendMouse(*list->viewport(), QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
  SendMouse(*list->viewport(), QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
  return true;
}

bool CTestDriver::Drag(const QStringList& words) {
  COleOpenGL* view = ActiveDropView(m_main, words[3].toInt());
  QWidget* target = view != nullptr ? view->m_dropTarget.GetWindow() : nullptr;
  if (target == nullptr) return false;
  const auto pixel = [view](double x, double y, double z) {
    const CVector3D screen = view->GetRC()->camera.WorldToScreen({x, y, z});
    return QPoint(static_cast<int>(screen.x), static_cast<int>(screen.y));
  };
  const qsizetype over = words.indexOf("over");
  const qsizetype end = over < 0 ? words.size() : over;
  if (end != 6 && end != 7) return false;
  std::vector<QPoint> path;
  if (over >= 0) {
    const QStringList points = words.mid(over + 1);
    if (points.isEmpty() || points.size() % 3 != 0) return false;
    for (qsizetype k = 0; k < points.size(); k += 3) {
      path.push_back(pixel(points[k].toDouble(), points[k + 1].toDouble(), points[k + 2].toDouble()));
    }
  }
  path.push_back(pixel(words[4].toDouble(), words[5].toDouble(), end == 7 ? words[6].toDouble() : 0.0));
  return DragItem(words[1].toInt(), words[2], *target, path);
}

CElmTreeCtrl* CTestDriver::ShownTreeNode(const QString& labels, QModelIndex& found) {
  auto* tree = m_main.TreePane().findChild<CETreeCtrl*>();
  CElmTreeCtrl* shown = tree != nullptr ? tree->ShownTree() : nullptr;
  if (shown == nullptr || shown->model() == nullptr) return nullptr;
  // The node's labels from the root down; "label#n" is the n-th node of
  // that label among its siblings (from 1), for nodes of one name.
  found = QModelIndex();
  for (const QString& step : labels.split('/')) {
    const QAbstractItemModel& model = *shown->model();
    const qsizetype hash = step.lastIndexOf('#');
    bool numbered = false;
    int nth = hash > 0 ? step.mid(hash + 1).toInt(&numbered) : 0;
    const QString label = numbered ? step.left(hash) : step;
    if (!numbered) nth = 1;
    QModelIndex child;
    for (int row = 0; row < model.rowCount(found) && !child.isValid(); ++row) {
      if (model.index(row, 0, found).data(Qt::DisplayRole).toString() == label && --nth == 0)
        child = model.index(row, 0, found);
    }
    if (!child.isValid()) return nullptr;
    found = child;
  }
  shown->expand(found.parent());
  shown->scrollTo(found);
  return shown;
}

bool CTestDriver::DropOnTree(const QStringList& words) {
  QModelIndex found;
  CElmTreeCtrl* shown = ShownTreeNode(words.mid(3).join(' '), found);
  auto* tree = m_main.TreePane().findChild<CETreeCtrl*>();
  if (shown == nullptr || tree == nullptr) return false;
  const QPoint node = shown->visualRect(found).center();
  return DragItem(words[1].toInt(), words[2], *tree, {shown->viewport()->mapTo(tree, node)});
}

bool CTestDriver::ClickTreeNode(const QStringList& words) {
  QModelIndex found;
  CElmTreeCtrl* shown = ShownTreeNode(words.mid(2).join(' '), found);
  if (shown == nullptr) return false;
  const QPoint node = shown->visualRect(found).center();
  const Qt::MouseButton button = words[1] == "right" ? Qt::RightButton : Qt::LeftButton;
  QWidget& viewport = *shown->viewport();
  // A click on the tree gives it the keys, as a hand's click does.
  shown->setFocus(Qt::MouseFocusReason);
  SendMouse(viewport, QEvent::MouseButtonPress, node, button, button);
  SendMouse(viewport, QEvent::MouseButtonRelease, node, button, Qt::NoButton);
  return true;
}

bool CTestDriver::Rename(const QStringList& words) {
  QModelIndex found;
  CElmTreeCtrl* shown = ShownTreeNode(words[1], found);
  if (shown == nullptr) return false;
  // Clicked, it is chosen; its label edited, the edit ends with the new text.
  ClickAt(*shown->viewport(), QRectF(shown->visualRect(found)).center());
  if (!(shown->model()->flags(found) & Qt::ItemIsEditable)) return false;
  shown->model()->setData(found, words.mid(2).join(' '), Qt::EditRole);
  return true;
}

bool CTestDriver::DragItem(int tab, const QString& item, QWidget& target, const std::vector<QPoint>& path) {
  int row = -1;
  CLibLst* shown = ShowLibraryItem(tab, item, row);
  if (shown == nullptr) return false;
  CLibLst& list = *shown;
  // The drag the press starts moves over the target's points and lets go at the last.
  bool dragged = false;
  const CImageCtrl::DragLoop previous = CImageCtrl::SetDragLoop([&](QWidget&, const COleDataSource& data, DROPEFFECT) {
    dragged = true;
    orv::DragSession drag(data);
    DROPEFFECT shown = DROPEFFECT_NONE;
    for (const QPoint& at : path) shown = drag.MoveTo(target, at.x(), at.y());
    return drag.Drop() ? shown : DROPEFFECT_NONE;
  });
  const QPointF pressed = RowPoint(list, row);
  const QPointF away = pressed + QPointF(CLibLst::kDragDistance + 1, 0);
  SendMouse(*list.viewport(), QEvent::MouseButtonPress, pressed, Qt::LeftButton, Qt::LeftButton);
  SendMouse(*list.viewport(), QEvent::MouseMove, away, Qt::NoButton, Qt::LeftButton);
  SendMouse(*list.viewport(), QEvent::MouseButtonRelease, away, Qt::LeftButton, Qt::NoButton);
  CImageCtrl::SetDragLoop(previous);
  return dragged;
}
