/*
 * Lets a test outside the program work the main window through lines of text on standard input. A
 * socket notifier wakes ReadInput, which collects bytes until a line is complete, and Run chooses
 * the action by the first word and the number of words. Input goes to the widgets as events sent
 * within the process, or straight to an action. After each line that is not blank, recognized or
 * not, queued events are processed and a report is written, so the sender can wait for one report
 * per command.
 */
#include "shell/main/TestDriver.h"

#include <unistd.h>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QSocketNotifier>
#include <QToolBar>
#include <QTreeView>
#include <cstdio>

#include "core/scene/render/RenderContext.h"
#include "platform/dialogs/controls/PopupMenu.h"
#include "platform/dialogs/testing/Screenshot.h"
#include "shell/bands/BarControl.h"
#include "shell/main/MainWindow.h"
#include "shell/main/TestReport.h"
#include "shell/modelling/ModelFrame.h"
#include "views/model/ModelCtrl.h"

namespace {

constexpr int kStandardInput = 0;
// Bounds one read, not one command: a longer line builds up in m_pending over several calls.
constexpr std::size_t kReadChunk = 4096;

// A press and a release of the left button in the middle of a widget.
void ClickWidget(QWidget& widget) {
  const QPointF at = QRectF(widget.rect()).center();
  const QPointF global = widget.mapToGlobal(at);
  QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&widget, &press);
  // The released button is named as the cause but is no longer among the buttons held, as Qt
  // describes a release.
  QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&widget, &release);
}

// Null for any other widget, for a null pointer, and for a combo box that is not editable, which
// has no line edit.
QLineEdit* EditOf(QWidget* widget) {
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) return edit;
  if (auto* combo = qobject_cast<QComboBox*>(widget)) return combo->lineEdit();
  return nullptr;
}

// Typed characters come with key 0 and the character as text, which is what a line edit inserts;
// named keys such as Tab come with their code and no text.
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
}

// The responder is installed outside this object and would otherwise outlast it.
CTestDriver::~CTestDriver() { orv::SetPopupMenuResponder({}); }

void CTestDriver::ReadInput() {
  char chunk[kReadChunk];
  const ssize_t read = ::read(kStandardInput, chunk, sizeof chunk);
  // Zero is the end of input, less than zero a failed read. At the end of input the descriptor
  // stays readable, so an enabled notifier would fire without pause.
  if (read <= 0) {
    // The test has gone: no more commands.
    m_input->setEnabled(false);
    return;
  }
  m_pending.append(chunk, static_cast<qsizetype>(read));
  qsizetype end = 0;
  // One read may bring several lines or part of one: after "key tab\nkey en" the first command
  // runs and "key en" waits for its rest. Decoding whole lines also keeps a UTF-8 character split
  // between two reads intact.
  while ((end = m_pending.indexOf('\n')) >= 0) {
    const QString line = QString::fromUtf8(m_pending.left(end)).trimmed();
    // Taken out before it runs, so that a command which starts an event loop of its own, and so
    // comes back here, does not run the line twice.
    m_pending.remove(0, end + 1);
    // Run takes the first word unchecked, so a blank line must not reach it.
    if (line.isEmpty()) continue;
    if (!Run(line)) std::fprintf(stderr, "unknown command: %s\n", line.toUtf8().constData());
    QApplication::processEvents();
    m_report.Write(m_main);
  }
}

// False covers a wrong number of words and a target that is not there as well as an unknown word;
// ReadInput reports them all alike.
bool CTestDriver::Run(const QString& line) {
  const QStringList words = line.split(' ', Qt::SkipEmptyParts);
  const QString& command = words.front();
  m_main.activateWindow();
  if (command == "click" && words.size() == 3) return Click(words[1], words[2]);
  if (command == "page" && words.size() == 3) {
    CBarBand* band = m_main.Bar().Band(words[1].toStdString());
    if (band == nullptr) return false;
    band->SetCurrentPage(words[2].toInt());
    return true;
  }
  if (command == "type" && words.size() >= 4) return Type(words);
  if (command == "key" && words.size() == 2) return Key(words[1]);
  if (command == "keys" && words.size() >= 2) {
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr) return false;
    // The line was split at spaces and is joined with single ones, so a run of spaces is typed as
    // one. All characters go to the widget that had the focus at the start.
    for (const QChar character : words.mid(1).join(' ')) SendKey(*focus, 0, Qt::NoModifier, QString(character));
    return true;
  }
  if (command == "mouse" && words.size() == 5) return Mouse(words);
  if (command == "popup" && words.size() == 2) {
    const std::string wanted = words[1].toStdString();
    // The text is captured by value because menus open after this call has returned. The answer
    // stays in force until the next "popup" command or the destructor.
    orv::SetPopupMenuResponder([wanted](const std::vector<orv::MenuItem>& items) -> unsigned {
      for (const orv::MenuItem& item : items) {
        // A match at position 0 is a prefix test: "Del" chooses "Delete". Items with id 0 are
        // passed over, since 0 is the answer when nothing matches.
        if (item.id != 0 && item.text.rfind(wanted, 0) == 0) return item.id;
      }
      return 0;
    });
    return true;
  }
  if (command == "dialog" && words.size() == 3) {
    m_report.AnswerDialogs(words[1], words[2].toInt());
    return true;
  }
  if (command == "file") {
    m_report.AnswerFiles(words.size() > 1 ? words.mid(1).join(' ') : QString());
    return true;
  }
  if (command == "shot" && words.size() == 2) {
    return orv::SaveScreenshot(m_main, QDir(m_report.Folder()).filePath(words[1] + ".png").toStdString());
  }
  if (command == "expand") {
    for (QTreeView* tree : m_main.TreePane().findChildren<QTreeView*>()) tree->expandAll();
    return true;
  }
  if (command == "close") {
    // The window may refuse to close; with no active window the command still counts as done.
    if (QMdiSubWindow* active = m_main.Mdi().activeSubWindow()) active->close();
    return true;
  }
  // Needs no action of its own, because ReadInput writes a report after each command.
  return command == "report";
}

bool CTestDriver::Click(const QString& bandName, const QString& toolName) {
  CBarBand* band = m_main.Bar().Band(bandName.toStdString());
  CBarTool* tool = band != nullptr ? band->Tool(toolName.toStdString()) : nullptr;
  if (tool == nullptr || tool->Action() == nullptr) return false;
  // A button on a shown bar is clicked; an entry of a drop-down menu chosen.
  QWidget* button = band->ToolBar() != nullptr ? band->ToolBar()->widgetForAction(tool->Action()) : nullptr;
  if (button != nullptr && button->isVisible()) {
    ClickWidget(*button);
  } else {
    tool->Action()->trigger();
  }
  // True says that the tool was found, not that it reacted: a disabled button or action ignores
  // the request.
  return true;
}

// The words after the command are band, page, tool and text: "type view 1 zoom 50 %" enters "50 %"
// in the field of tool zoom on page 1 of band view.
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
    // Qt delivers Shift+Tab as a key of its own, with Shift still set.
    SendKey(*focus, Qt::Key_Backtab, Qt::ShiftModifier);
  } else if (key == "enter") {
    SendKey(*focus, Qt::Key_Return, Qt::NoModifier);
  } else if (key == "escape") {
    SendKey(*focus, Qt::Key_Escape, Qt::NoModifier);
  } else {
    return false;
  }
  return true;
}

// The words are view, action, x and y. Views count from 1, so view 1 is ModelView(0). The point
// lies in the world plane z = 0 and goes through that view's camera, so the sender need not know
// its zoom.
bool CTestDriver::Mouse(const QStringList& words) {
  QMdiSubWindow* active = m_main.Mdi().activeSubWindow();
  auto* frame = active != nullptr ? qobject_cast<CModelFrame*>(active->widget()) : nullptr;
  const int view = words[1].toInt();
  if (frame == nullptr || view < 1 || view > kFrameViews) return false;
  CModelCtrl& control = frame->ModelView(view - 1);
  // The control's one child is its GL window.
  QWidget* surface = control.findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
  if (surface == nullptr || control.GetRC() == nullptr) return false;
  const CVector3D screen = control.GetRC()->camera.WorldToScreen({words[3].toDouble(), words[4].toDouble(), 0.0});
  const QPointF at(screen.x, screen.y);
  const QPointF global = surface->mapToGlobal(at);
  const QString& action = words[2];
  const bool right = action.startsWith('r');
  const Qt::MouseButton button = right ? Qt::RightButton : Qt::LeftButton;
  QEvent::Type type = QEvent::MouseMove;
  Qt::MouseButtons held = Qt::NoButton;
  if (action == "down" || action == "rdown") {
    type = QEvent::MouseButtonPress;
    held = button;
  } else if (action == "up" || action == "rup") {
    type = QEvent::MouseButtonRelease;
  } else if (action != "move") {
    return false;
  }
  // A move names no button as its cause; a press counts its button as held, a release does not.
  QMouseEvent event(type, at, global, type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
  QApplication::sendEvent(surface, &event);
  return true;
}
