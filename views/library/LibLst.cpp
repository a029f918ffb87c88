/*
 * Shows one library folder as rows of sub-folders and items, with the behaviour that the library
 * lists share. The row data sits in parallel vectors indexed by row number, while the Qt items
 * themselves are blank and the delegate draws from the vectors. A reload runs ListFolders, then
 * AddItem for each item, then EndLoad, which lifts the lock that ListFolders set. Moving to
 * another folder changes m_curPath, reports it and reloads. Item files are read late, when a row
 * is first drawn or its caption is asked for.
 */
#include "views/library/LibLst.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/scene/surface/Bmp.h"
#include "platform/dialogs/DialogFont.h"
#include "platform/dialogs/controls/PopupMenu.h"
#include "platform/dialogs/controls/StaticControls.h"
#include "platform/io/FileException.h"
#include "platform/io/Path.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/MessageBox.h"
#include "views/library/FolderOrder.h"
#include "views/library/ImageCtrl.h"
#include "views/module/FolderChooser.h"
#include "views/module/Messages.h"
#include "views/module/OrvViewApp.h"

namespace fs = std::filesystem;

namespace {

constexpr unsigned kMsgDeleteQuestion = 1;
constexpr char kFont[] = "ＭＳ ゴシック";
constexpr int kFontPoints = 9;
const QColor kTextColor(40, 40, 40);
// Where a row's content starts inside its button face.
constexpr int kInset = 2;
constexpr int kPictureLeft = 3;
constexpr int kFolderLeft = 2;
constexpr int kFolderCaptionLeft = 19;
constexpr int kFolderCaptionTop = 4;
constexpr int kFolderSize = 16;
constexpr int kFolderBitmapWidth = 16;
constexpr int kFolderBitmapHeight = 15;
const QColor kFolderBack(192, 192, 192);
const QColor kFolderYellow(255, 255, 0);
const QColor kFolderEdge(128, 128, 0);

// A yellow folder on light grey, closed or open.
QPixmap FolderBitmap(bool open) {
  QPixmap pixmap(kFolderBitmapWidth, kFolderBitmapHeight);
  pixmap.fill(kFolderBack);
  QPainter painter(&pixmap);
  painter.setPen(kFolderEdge);
  painter.setBrush(kFolderYellow);
  painter.drawRect(1, 2, 5, 2);   // the tab
  painter.drawRect(1, 4, 13, 9);  // the body
  if (open) {
    const QPoint flap[] = {{4, 7}, {15, 7}, {12, 13}, {1, 13}};
    painter.setBrush(kFolderYellow.darker(110));
    painter.drawPolygon(flap, 4);
  }
  return pixmap;
}

}  // namespace

// Measures and draws the rows from the list's vectors.
class CLibLst::Delegate : public QStyledItemDelegate {
 public:
  // The list is also the Qt parent and deletes the delegate, so the reference to it stays valid
  // for the delegate's life.
  explicit Delegate(CLibLst& list) : QStyledItemDelegate(&list), m_list(list) {}

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const size_t row = static_cast<size_t>(index.row());
    // A row without an entry in the vectors is measured as an item rather than read out of range.
    const bool folder = row < m_list.m_kinds.size() && m_list.m_kinds[row] == kFolder;
    return {option.rect.width(), folder ? kFolderHeight : kItemHeight};
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const int row = index.row();
    // Rows and vectors can differ in length for a moment during a reload, which clears the widget
    // before the vectors.
    if (row < 0 || static_cast<size_t>(row) >= m_list.m_kinds.size()) return;
    painter->save();
    // An item is read when it is first shown: its caption may come from it.
    const CBMP* picture = m_list.Picture(row);
    const QRect rect = option.rect;
    // Every repaint draws the selected row pressed (and a selected folder
    // open), also the whole redraws that end a reload or uncover the window:
    // the item that a reload selected and that a drag takes stays marked.
    const bool selected = option.state & QStyle::State_Selected;
    QStyleOptionButton face;
    face.rect = rect;
    face.palette = option.palette;
    face.state = QStyle::State_Enabled | (selected ? QStyle::State_Sunken : QStyle::State_Raised);
    m_list.style()->drawControl(QStyle::CE_PushButtonBevel, &face, painter, &m_list);
    painter->setPen(kTextColor);
    painter->setFont(m_list.font());
    const int top = rect.top() + kInset;
    // Fetched only after the Picture() call above, since reading the item may still change its
    // caption.
    const std::string& name = m_list.m_names[static_cast<size_t>(row)];
    const QString caption = QString::fromStdString(name);
    const QFontMetrics metrics(m_list.font());
    if (m_list.m_kinds[static_cast<size_t>(row)] == kFolder) {
      const QPixmap& bitmap = selected ? m_list.m_openFolderBitmap : m_list.m_folderBitmap;
      // The bitmap is 16 by 15 and is stretched by one row to fill the 16 by 16 square.
      painter->drawPixmap(QRect(rect.left() + kFolderLeft, top, kFolderSize, kFolderSize), bitmap);
      painter->drawText(rect.left() + kFolderCaptionLeft, rect.top() + kFolderCaptionTop + metrics.ascent(), caption);
    } else if (picture != nullptr && picture->HasPixels()) {
      const QImage image = orv::ImageFromDib(*picture->m_pInfoHeader, picture->m_pBits.data());
      // A larger picture shows its centre part.
      const int w = std::min(image.width(), kPictureWidth);
      const int h = std::min(image.height(), kPictureHeight);
      // Half of the surplus is cut from each side: if the limit were 64, a picture 100 wide would
      // be drawn from column 18. A picture within the limits starts at 0.
      const QRect part((image.width() - w) / 2, (image.height() - h) / 2, w, h);
      painter->drawImage(QPoint(rect.left() + kPictureLeft, top), image, part);
      painter->drawText(rect.left() + kPictureLeft, top + picture->m_height + metrics.ascent(), caption);
    } else {
      painter->drawText(rect.left() + kPictureLeft, top + metrics.ascent(), caption);
    }
    painter->restore();
  }

  // The narrow pane cuts long captions at its edge: the pointer shows them whole.
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override {
    const int row = index.row();
    if (event->type() != QEvent::ToolTip || row < 0 || static_cast<size_t>(row) >= m_list.m_names.size()) {
      return QStyledItemDelegate::helpEvent(event, view, option, index);
    }
    // Caption() reads the item first if that has not happened yet, so the tip shows the final
    // name.
    QToolTip::showText(event->globalPos(), QString::fromStdString(m_list.Caption(row)), view);
    return true;
  }

 private:
  CLibLst& m_list;
};

CLibLst::CLibLst(CImageCtrl& control, int listKind, const char* subFolder, MenuCommands commands, QWidget* parent)
    : QListWidget(parent),
      m_control(control),
      m_listKind(listKind),
      m_commands(commands),
      m_folderBitmap(FolderBitmap(false)),
      m_openFolderBitmap(FolderBitmap(true)) {
  // Appending an empty component leaves a trailing separator. m_curPath has to keep it as well:
  // OpenFolder appends names directly and UpPath cuts off the last character.
  m_homePath = (fs::path(theApp.m_installDirectory) / subFolder / "").string();
  m_curPath = m_homePath;
  setFont(orv::DialogFont(kFont, kFontPoints));
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  setSelectionMode(QAbstractItemView::SingleSelection);
  // A bar that is always there keeps the row width the same whether or not the rows fit.
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setMouseTracking(true);
  setItemDelegate(new Delegate(*this));
  // Opening a folder hangs on the change of the current row, so the arrow keys open one just as a
  // click does.
  connect(this, &QListWidget::currentRowChanged, this, &CLibLst::OnSelChange);
}

CLibLst::~CLibLst() = default;

// Resolved again on each call, because m_curPath may be written in another letter case than the
// names on disk.
fs::path CLibLst::Folder() const { return orv::FindFileNoCase(orv::NativePath(m_curPath)); }

// Qt can keep a current row that is not selected; such a row counts as no selection here.
int CLibLst::Selected() const {
  const int row = currentRow();
  return row >= 0 && item(row) != nullptr && item(row)->isSelected() ? row : -1;
}

void CLibLst::Select(int row) {
  if (row < 0) {
    clearSelection();
    // The current row is reset along with the selection. Otherwise choosing the same row again
    // would be no change, and OnSelChange would not run.
    setCurrentRow(-1);
    return;
  }
  setCurrentRow(row);
}

// Reads the directory completely before it touches the rows. On success the list is left locked
// with m_loading set, so the caller must finish with EndLoad, or the list stays frozen and ignores
// selections.
int CLibLst::ListFolders() {
  std::error_code error;
  fs::directory_iterator entries(Folder(), error);
  // An unreadable folder ends the call with the old rows still in place and nothing locked.
  if (error) return 0;
  const std::string order = ReadFolderOrder(m_curPath);
  // Sorted insertion keeps folders of equal keys in the order they were found.
  std::vector<std::string> keys;
  for (const fs::directory_entry& entry : entries) {
    if (!entry.is_directory(error)) continue;
    std::string key = FolderSortKey(order, entry.path().filename().string());
    const auto at = std::upper_bound(keys.begin(), keys.end(), key, [](const std::string& a, const std::string& b) {
      return CompareFolderKeys(a, b) < 0;
    });
    keys.insert(at, std::move(key));
  }

  // Must be taken before clear(), which throws the scroll position away.
  m_scrollPos = verticalScrollBar()->value();
  if (!m_locked) setUpdatesEnabled(false);
  m_locked = true;
  // Clearing and filling move the current row; this flag stops OnSelChange from opening a folder
  // because of it.
  m_loading = true;
  clear();
  m_names.clear();
  m_kinds.clear();
  m_pictures.clear();
  m_pictureRead.clear();
  m_paths.clear();
  for (const std::string& key : keys) {
    // The vectors are filled before addItem, so a size query for the new row finds its kind.
    m_kinds.push_back(kFolder);
    // Cuts off the group and rank bytes: a key of those two bytes and "Wood" gives the caption
    // "Wood".
    m_names.push_back(key.substr(2));
    m_pictures.push_back(nullptr);
    // Marked as read from the start, since a folder row has no picture to load.
    m_pictureRead.push_back(true);
    m_paths.emplace_back();
    addItem(QString());
  }
  return 1;
}

// Belongs between ListFolders and EndLoad. The item file is not opened here: the row is marked
// unread, and Picture() loads it when it is needed.
void CLibLst::AddItem(const std::string& name, const std::string& path) {
  m_kinds.push_back(kItem);
  m_names.push_back(name);
  m_pictures.push_back(nullptr);
  m_pictureRead.push_back(false);
  m_paths.push_back(path);
  addItem(QString());
}

// Ends the reload in any case. With `found` false, neither a selection nor the old scroll position
// is restored.
int CLibLst::EndLoad(const std::string& select, bool found) {
  if (found) {
    int match = -1;
    for (size_t row = 0; row < m_names.size(); ++row) {
      // The order of the tests matters: Caption() may read the item's file, so folders and an
      // empty `select` are ruled out first. With a name given, items are read one by one up to the
      // first match.
      if (m_kinds[row] == kItem && !select.empty() && Caption(static_cast<int>(row)) == select) {
        match = static_cast<int>(row);
        break;
      }
    }
    if (match >= 0) {
      // Done while m_loading is still set, so selecting the row triggers nothing.
      setCurrentRow(match);
    } else {
      verticalScrollBar()->setValue(m_scrollPos);
    }
  }
  m_loading = false;
  m_locked = false;
  setUpdatesEnabled(true);
  // Drawn once and before the reload returns, with the scroll position set.
  viewport()->repaint();
  return found ? 1 : 0;
}

// Lists the sub-folders alone and returns 0 whether or not the folder could be read, since it
// passes `found` as false.
int CLibLst::Load(const std::string& select) {
  if (!ListFolders()) return 0;
  ClearItems();
  return EndLoad(select, false);
}

std::vector<std::string> CLibLst::ItemFiles() const {
  std::vector<std::string> files;
  std::error_code error;
  const std::string extension = Extension();
  // If the folder cannot be opened, the iterator equals the end and the result is simply empty.
  for (const fs::directory_entry& entry : fs::directory_iterator(Folder(), error)) {
    const std::string name = entry.path().filename().string();
    // Something must stand before the extension: for ".abc" a file named just ".abc" is skipped,
    // while "a.ABC" passes the case-blind test below.
    if (name.size() <= extension.size() || !entry.is_regular_file(error)) continue;
    if (!EqualNoCase(std::string_view(name).substr(name.size() - extension.size()), extension)) continue;
    files.push_back(entry.path().string());
  }
  // A directory is walked in no fixed order, so the files are sorted. They share one folder, which
  // makes this an order by file name.
  std::stable_sort(files.begin(), files.end(),
                   [](const std::string& a, const std::string& b) { return CompareFolderKeys(a, b) < 0; });
  return files;
}

const CBMP* CLibLst::Picture(int row) {
  const auto at = static_cast<size_t>(row);
  if (row < 0 || at >= m_kinds.size() || m_kinds[at] != kItem) return nullptr;
  if (!m_pictureRead[at]) {
    // Marked before the read, so a picture that cannot be loaded is tried once and not again at
    // each repaint.
    m_pictureRead[at] = true;
    m_pictures[at] = ReadPicture(row);
  }
  return m_pictures[at];
}

// Gives the part after the last dot without the dot: "photo.JPG" gives "JPG", and a name without a
// dot gives "".
std::string CLibLst::ExtensionOf(const std::string& path) {
  const size_t dot = path.rfind('.');
  return dot == std::string::npos ? std::string() : path.substr(dot + 1);
}

std::string CLibLst::ChooseSourceFile(const char* filter, const std::string& folder) {
  orv::FileDialogRequest request;
  request.filter = filter;
  request.flags = orv::OFN_HIDEREADONLY | orv::OFN_OVERWRITEPROMPT;
  request.initialDir = folder;
  const orv::FileDialogResult chosen = orv::RunFileDialog(request);
  return chosen.ok ? chosen.path : std::string();
}

// The row must exist, as it is not checked here. The reference points into m_names and is void
// after the next reload.
const std::string& CLibLst::Caption(int row) {
  Picture(row);
  return m_names[static_cast<size_t>(row)];
}

std::vector<std::string> CLibLst::Names() {
  // Forces each unread item to load, so the names are final; in a large folder this opens many
  // files.
  for (int row = 0; row < static_cast<int>(m_names.size()); ++row) Picture(row);
  return m_names;
}

void CLibLst::KeepPicture(int row, const CBMP* picture) {
  const auto at = static_cast<size_t>(row);
  if (row < 0 || at >= m_kinds.size()) return;
  m_pictureRead[at] = true;
  // Only the pointer is stored, so the picture must outlive the row's use of it.
  m_pictures[at] = picture;
}

// The point is in viewport coordinates, as mouse events deliver them. Empty space below the last
// row gives -1.
int CLibLst::ItemFromPoint(int x, int y) const {
  for (int row = 0; row < count(); ++row) {
    if (visualItemRect(item(row)).contains(x, y)) return row;
  }
  return -1;
}

std::string CLibLst::GetSelectedPath() const {
  const int row = Selected();
  // A selected folder gives an empty path too, which CImageCtrl takes as nothing to drag, copy or
  // edit.
  if (row < 0 || m_kinds[static_cast<size_t>(row)] != kItem) return {};
  return m_paths[static_cast<size_t>(row)];
}

void CLibLst::Reported() { m_control.ShowFolderInfo(QString::fromStdString(m_curPath)); }

void CLibLst::OnSelChange(int row) {
  // The row is -1 when the selection is cleared, and during a reload the vectors may not match the
  // widget.
  if (m_loading || row < 0 || static_cast<size_t>(row) >= m_kinds.size()) return;
  if (m_kinds[static_cast<size_t>(row)] == kFolder) OpenFolder(row);
}

void CLibLst::OpenFolder(int row) {
  // The caption may differ in letter case from the name on disk; this still works because Folder()
  // looks the path up without regard to case.
  m_curPath += m_names[static_cast<size_t>(row)] + "/";
  emit m_control.UpdateDirUp(m_curPath != m_homePath);
  Reported();
  // Comes last, since it discards the rows and makes `row` meaningless.
  Load();
}

int CLibLst::UpPath() {
  // Stops at the root: "/" has no separator after its first character. "/lib/parts/" is trimmed to
  // "/lib/parts" and cut to "/lib/", and "/lib/" in turn becomes "/". The home folder is no
  // barrier, so the list can climb above it.
  if (m_curPath.find('/', 1) == std::string::npos) return 0;
  const std::string trimmed = m_curPath.substr(0, m_curPath.size() - 1);
  const size_t slash = trimmed.rfind('/');
  if (slash == std::string::npos) return 0;
  m_curPath = trimmed.substr(0, slash + 1);
  Reported();
  return Load();
}

int CLibLst::HomePath() {
  m_curPath = m_homePath;
  Reported();
  return Load();
}

int CLibLst::ChangePath() {
  std::error_code ignored;
  // Changes the working directory of the whole process to the list's folder before the chooser
  // opens; a failure is ignored.
  fs::current_path(Folder(), ignored);
  const std::string chosen = ChooseFolder(m_curPath);
  if (chosen.empty()) return 0;
  // Restores the trailing separator: "/a/b" becomes "/a/b/", and a path that already ends in one
  // stays as it is.
  m_curPath = (fs::path(chosen) / "").string();
  Reported();
  return Load();
}

void CLibLst::mousePressEvent(QMouseEvent* event) {
  // The right button only opens the popup menu on its release: selecting the
  // row under it would open a folder, and a new item would then be filed there
  // rather than in the folder the list shows.
  if (event->button() == Qt::RightButton) {
    event->accept();
    return;
  }
  if (event->button() == Qt::LeftButton) {
    // Recorded before the base class handles the press, because that may select a folder and
    // reload the list at once.
    m_pressed = true;
    m_press = event->position().toPoint();
  }
  QListWidget::mousePressEvent(event);
}

void CLibLst::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) m_pressed = false;
  if (event->button() == Qt::RightButton) ShowMenu(event->position().toPoint());
  QListWidget::mouseReleaseEvent(event);
}

void CLibLst::mouseMoveEvent(QMouseEvent* event) {
  const QPoint moved = event->position().toPoint() - m_press;
  const int squared = moved.x() * moved.x() + moved.y() * moved.y();
  // Squares are compared to avoid a root, and the limit itself does not count: for a distance of
  // 4, a move by (4,0) gives 16 and waits, while (3,3) gives 18 and starts the drag.
  if (m_pressed && (event->buttons() & Qt::LeftButton) && Selected() >= 0 && squared > kDragDistance * kDragDistance) {
    // Cleared before the drag, which runs its own event loop, so that later moves do not start a
    // second one.
    m_pressed = false;
    m_control.StartDrag(m_listKind);
    return;
  }
  QListWidget::mouseMoveEvent(event);
}

void CLibLst::mouseDoubleClickEvent(QMouseEvent* event) {
  const int row = Selected();
  // Only items are edited; a double click elsewhere keeps Qt's normal handling.
  if (row >= 0 && m_kinds[static_cast<size_t>(row)] == kItem) {
    EditItem(row);
    return;
  }
  QListWidget::mouseDoubleClickEvent(event);
}

void CLibLst::ShowMenu(const QPoint& point) {
  // Kept in a member because OnCommand acts on the row under the pointer, which need not be the
  // selected one.
  m_menuItem = ItemFromPoint(point.x(), point.y());
  const bool onItem = m_menuItem >= 0 && m_kinds[static_cast<size_t>(m_menuItem)] == kItem;
  const std::vector<orv::MenuItem> items = {
      {m_commands.newItem, "新規作成(&N)", true}, {0, "", true},
      {m_commands.settings, "設定(&R)", onItem},  {m_commands.copy, "ｺﾋﾟｰ(&C)", onItem},
      {m_commands.remove, "削除(&D)", onItem},
  };
  const QPoint screen = mapToGlobal(point);
  // Waits until the menu closes; 0 means that there is no command to run.
  const unsigned chosen = orv::TrackPopupMenu(items, screen.x(), screen.y());
  if (chosen != 0) OnCommand(chosen);
}

int CLibLst::OnCommand(unsigned command) {
  // Needs no row, so it comes before the row checks and also works on empty space or a folder.
  if (command == m_commands.newItem) return NewItem();
  const int row = m_menuItem;
  if (row < 0 || static_cast<size_t>(row) >= m_kinds.size() || m_kinds[static_cast<size_t>(row)] != kItem) return 1;
  if (command != m_commands.settings && command != m_commands.copy && command != m_commands.remove) return 0;
  m_loading = true;  // selecting an item opens nothing
  // Needed because CopyItem takes no row: it reads whichever item is selected.
  setCurrentRow(row);
  m_loading = false;
  if (command == m_commands.settings) {
    EditItem(row);
  } else if (command == m_commands.copy) {
    m_control.CopyItem(m_listKind);
  } else {
    DeleteItem(row);
  }
  return 1;
}

void CLibLst::DeleteItem(int row) {
  const auto at = static_cast<size_t>(row);
  // Any answer but Yes leaves the file alone.
  if (ShowMsg(kMsgDeleteQuestion, ItemNoun() + " 『" + Caption(row) + "』") != orv::IDYES) return;
  std::error_code error;
  if (!fs::remove(m_paths[at], error)) {
    const CFileException failure(CFileException::CauseFromErrno(error.value()), error.value(), m_paths[at]);
    orv::MessageBox(failure.what(), std::string(orv::kApplicationTitle), orv::MB_OK | orv::MB_ICONWARNING);
    // The rows stay as they were, since the file has not been removed by this call.
    return;
  }
  // Rebuilds the rows from the disk instead of removing one, which keeps the parallel vectors in
  // step.
  Load();
}
