#pragma once

#include <QByteArray>
#include <QEvent>
#include <QModelIndex>
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <vector>

class CElmTreeCtrl;
class CLibLst;
class CMainWindow;
class CTestReport;
class QMenu;
class QSocketNotifier;
class QWidget;

// The whole-program tests' hands: with a test report, the program reads
// commands from its standard input, one a line, works its windows with
// synthetic input as a user would, and writes a report after each command.
//   click <band> <tool>            a toolbar button, or a drop-down menu's entry
//   start <band> <tool>            the same click, made after this command's
//                                  report, so that the commands after it run
//                                  while its work goes on; a report of its
//                                  own follows when the work has ended
//   page <band> <index>            a page of a band with pages, turned by
//                                  its tab as a click on the tab turns it
//   type <band> <page> <tool> <text>  the field gets the focus, then the keys
//   key tab|backtab|ctrl+tab|ctrl+shift+tab|ctrl+a|space|enter|escape|up|down|left|right
//                                  a key to the widget with the focus
//   keys <text>                    the text's keys to the widget with the focus
//   userkey [ctrl+][shift+]<tab|enter|escape|up|down|left|right|f2|delete|letter|digit>
//                                  the key pressed and let go as the window
//                                  system delivers a user's: to the window
//                                  with the focus, the program's shortcuts
//                                  tried first, then the focused widget
//   mouse <view> [shift+]<down|up|move|rdown|rup|double> <x> <y> [<z>] [<dx> <dy>]
//                                  the left or right button (double: two
//                                  clicks of the left) over the point
//                                  (millimetres) in view 1-4 of the active
//                                  modelling, parts-editor or lighting
//                                  window, or that many pixels off it, Shift
//                                  held with shift+, as the window system
//                                  delivers a user's: to what lies there, a
//                                  press giving the focus as Qt gives it; the
//                                  left button is held from down to up
//   pointer <down|move|up|rclick> <x> <y>
//                                  the left button at the pixel of the active
//                                  window's active view (a viewer window's 3-D
//                                  view), held from down to up; rclick presses
//                                  and lets go the right button there
//   where <view> <x> <y> [<z>]     the main window's pixel of the point of the
//                                  view, reported as "notes": {"where": [x, y]}
//   drag <tab> <folder/.../caption> <view> <x> <y> [<z>] [over <x> <y> <z> ...]
//                                  the library pane's tab 1-4: its folders
//                                  clicked open, the item pressed and dragged
//                                  onto the point (millimetres) of the view
//                                  of the active modelling, parts-editor or
//                                  lighting window, passing over the points
//                                  after "over" in turn on its way, and let
//                                  go there; a path that begins with "/"
//                                  starts at the tab's home folder
//   droptree <tab> <folder/.../caption> <label/.../label>
//                                  the same drag onto the node of the scene
//                                  tree pane with these labels from the root
//                                  down, let go there; a label "name#n" is
//                                  the n-th sibling of that name (from 1)
//   treeclick <left|right> <label/.../label>
//                                  a click of that button on the node of the
//                                  scene tree pane with these labels
//   rename <label/.../label> <text>  the scene tree pane's node with these
//                                  labels clicked, and its label edited to
//                                  the text
//   splitter <dx>                  the splitter beside the scene tree
//                                  pressed, dragged that many pixels
//                                  sideways and let go
//   open <tab> <folder/.../caption>  the library pane's item double-clicked
//   folder <tab> <folder/...>      the library pane's tab 1-4 with these
//                                  folders clicked open; a path that begins
//                                  with "/" starts at the tab's home folder
//   popup <text>                   popup menus choose the entry that begins so
//   menu <band> [<entry>]          the drop-down menu of the band opened, its
//                                  entries reported as "notes": {"menu":
//                                  [{text, checked, enabled, hint}, ...]}
//                                  (hint: the status bar's text), the
//                                  entry of that text (access keys left out)
//                                  chosen, or none
//   choose [<entry>]               the same for the popup menu that is shown
//   dialog <class> <code> [<id> ...]  how dialogs of the class end (1 OK, 0
//                                  Cancel), after their controls of these
//                                  ids are clicked in turn
//   answer <button> ...            the buttons (IDYES 6, IDNO 7, IDCANCEL 2 ...)
//                                  the next message boxes are answered with
//   file <path>                    what file dialogs answer
//   files <path>|<path>...         what the next file dialogs answer, in
//                                  turn, before <path> of file again
//   desktop system                 addresses go to the desktop's real opener
//                                  from now on, no longer recorded
//   shot <name> [<class>]          a picture of the main window, or of a shown
//                                  window of the class, <name>.png
//   tab <class> <index>            the tab of a shown window of the class chosen
//   press <class> <id> [<n>]       the n-th (from 0) shown button of that id in
//                                  a shown window of the class clicked
//   clickon <class> <id> [<n>]     the same button, or a field, clicked with
//                                  the mouse: the press gives the focus first
//   dialog <class> live            dialogs of the class run modally as for a
//                                  user, worked by the commands that follow
//                                  (QMessageBox: the message boxes, shown as
//                                  the program shows them, still recorded);
//                                  the command that opened one is answered
//                                  once it shows, and a report of its own
//                                  follows when it has ended
//   expand                         every node of the scene tree pane opened
//   repaint                        the views of the active modelling window
//                                  draw their frames afresh
//   maximize                       the active document window is maximized
//   close                          the active document window is closed
//   camera <ex> <ey> <ez> <tx> <ty> <tz>
//                                  the active lighting window's view looks
//                                  from the eye at the target, up along z
//   probe <x>,<y>,<z> ...          the reports say where these world points
//                                  show in the main window's picture, through
//                                  each lighting and viewer window's camera
//   library on|off                 whether the reports list the library
//                                  pane's items
//   library pictures               pictures of the library pane on each tab,
//                                  library1.png to library4.png
//   report                         nothing but the report
//   poll                           the report once the views have polled
//                                  their documents again, the program
//                                  working on meanwhile (a calculation, a
//                                  file loading)
// Every report, and every picture, waits for the program to come to rest:
// the events that are ready delivered and the views' polls made.
class CTestDriver : public QObject {
  Q_OBJECT

 public:
  CTestDriver(CMainWindow& main, CTestReport& report);
  ~CTestDriver() override;

  // Runs one command line; false for a command it does not know.
  bool Run(const QString& line);

 private:
  void ReadInput();
  bool Click(const QString& band, const QString& tool);
  bool Type(const QStringList& words);
  bool Key(const QString& key);
  bool UserKey(const QString& key);
  bool Mouse(const QStringList& words);
  // A mouse event at a point of a widget as the window system delivers a
  // user's: through the widget's top-level window. False without one.
  bool UserMouse(QWidget& widget, QEvent::Type type, const QPointF& at, Qt::MouseButton button, Qt::MouseButtons held,
                 Qt::KeyboardModifiers keys);
  bool Pointer(const QStringList& words);
  bool Where(const QStringList& words);
  bool Drag(const QStringList& words);
  bool DragSplitter(int dx);
  bool DropOnTree(const QStringList& words);
  bool ClickTreeNode(const QStringList& words);
  bool Rename(const QStringList& words);
  // The scene tree pane's shown tree with the node of these labels from the
  // root down opened into view; null when a label is missing.
  CElmTreeCtrl* ShownTreeNode(const QString& labels, QModelIndex& found);
  // The library pane's item dragged over the target's points in turn and
  // let go at the last.
  bool DragItem(int tab, const QString& item, QWidget& target, const std::vector<QPoint>& path);
  bool OpenItem(const QStringList& words);
  bool Press(const QStringList& words);
  bool Camera(const QStringList& words);
  bool ChooseFromMenu(const QString& band, const QString& entry);
  // The open menu's entries reported, the menu closed and the entry of that
  // text chosen; false when the entry is not there or not enabled.
  bool ChooseEntry(QMenu& menu, const QString& entry);
  // Makes the click that "start" asked for once its report is written.
  void StartClick();
  // The library pane's tab 1-4 with the folders clicked open; its list, null
  // when a folder is missing.
  CLibLst* OpenLibraryFolders(int tab, const QString& folders);
  // The library pane's tab 1-4 with its folders clicked open down to the
  // item; its list and the item's row, null when either is missing.
  CLibLst* ShowLibraryItem(int tab, const QString& item, int& row);

  CMainWindow& m_main;
  CTestReport& m_report;
  QSocketNotifier* m_input = nullptr;
  QByteArray m_pending;
  // The band and tool that "start" clicks after its report.
  QStringList m_started;
  // The left button that "pointer down" or "mouse <view> down" holds until its up.
  bool m_pointerHeld = false;
  // The time (ms) of the last mouse event UserMouse delivered.
  int m_mouseTime = 0;
};
