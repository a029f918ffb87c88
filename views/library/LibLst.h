#pragma once

#include <QListWidget>
#include <QPixmap>
#include <filesystem>
#include <string>
#include <vector>

class CBMP;
class CImageCtrl;

// The common base of the library browser's four lists: one list box that
// shows the sub-folders of its current folder (in the order of the folder's
// order file) and then the library items stored there, each with its picture.
// It walks the folder tree, recognises the press-and-drag gesture, shows the
// popup menu and ends every reload. Captions, kinds, pictures and file paths
// sit in vectors indexed like the list's rows.
class CLibLst : public QListWidget {
  Q_OBJECT
 public:
  // Entries of `kinds`.
  static constexpr int kFolder = 1;
  static constexpr int kItem = 2;
  // Row heights in pixels.
  static constexpr int kItemHeight = 76;
  static constexpr int kFolderHeight = 20;
  // The area a picture is drawn into.
  static constexpr int kPictureWidth = 73;
  static constexpr int kPictureHeight = 60;
  // A press must move further than this (pixels) to start a drag.
  static constexpr int kDragDistance = 5;

  // The command numbers of a list's popup menu.
  struct MenuCommands {
    unsigned newItem;
    unsigned settings;
    unsigned copy;
    unsigned remove;
  };

  CLibLst(CImageCtrl& control, int listKind, const char* subFolder, MenuCommands commands, QWidget* parent = nullptr);
  ~CLibLst() override;

  // Rebuilds the list from the current folder and selects the first library
  // item captioned `select`; 1 when item files were found, 0 otherwise (and,
  // with the list unchanged, when the folder cannot be searched).
  virtual int Load(const std::string& select = {});
  // The New command; 1 when an item was made (or, for parts, asked for).
  virtual int NewItem() = 0;
  // The row whose rectangle holds the point; -1 for none.
  virtual int ItemFromPoint(int x, int y) const;
  // The file of the selected library item; "" when none is selected.
  virtual std::string GetSelectedPath() const;

  int UpPath();
  int HomePath();
  int ChangePath();

  int ListKind() const { return m_listKind; }
  const std::string& CurPath() const { return m_curPath; }
  // The current folder on disk. Its names are compared without regard to
  // case, as the system the library comes from looks folders up: an order
  // file may show a folder's name in another case than the disk holds.
  std::filesystem::path Folder() const;
  const std::string& HomePathName() const { return m_homePath; }
  void SetCurPath(std::string path) { m_curPath = std::move(path); }
  // The selected row, -1 for none.
  int Selected() const;
  void Select(int row);
  int MenuItem() const { return m_menuItem; }
  // The caption of a row; a library item is read for it when not read yet.
  const std::string& Caption(int row);
  // Every row's caption, each item read.
  std::vector<std::string> Names();
  const std::vector<int>& Kinds() const { return m_kinds; }
  const std::vector<std::string>& Paths() const { return m_paths; }
  // The picture of a row, read when it is first needed; null for none.
  const CBMP* Picture(int row);

  // The text after a path's last "."; "" when it has none.
  static std::string ExtensionOf(const std::string& path);

  // The popup-menu command handler; the result of New, else 1 when handled.
  int OnCommand(unsigned command);

 protected:
  // The list's items: appended after the folders by the subclass's Load.
  void AddItem(const std::string& name, const std::string& path);
  // The base listing of sub-folders; 0, the list unchanged, when the folder
  // cannot be searched. Drawing stays locked until EndLoad.
  int ListFolders();
  // The common end of a reload: select or scroll, unlock drawing, redraw.
  int EndLoad(const std::string& select, bool found);
  // The picture of a library item, read on first use; the list or the item
  // owns it. Null when the item has none.
  virtual const CBMP* ReadPicture(int row) = 0;
  // The caption read from an item's file.
  void SetCaption(int row, std::string caption) { m_names[static_cast<size_t>(row)] = std::move(caption); }
  // Replaces the picture a row shows (its owner changed it).
  void KeepPicture(int row, const CBMP* picture);
  // Forgets the previous contents' own data (called after ListFolders).
  virtual void ClearItems() = 0;
  // Settings of a library item (double-click and the menu).
  virtual void EditItem(int row) = 0;
  // The word before the caption in the delete question.
  virtual std::string ItemNoun() const = 0;
  // The file extension of the kind's items, with the dot.
  virtual const char* Extension() const = 0;
  // The open dialog of a New command, starting in `folder`: the file chosen,
  // "" on Cancel.
  static std::string ChooseSourceFile(const char* filter, const std::string& folder);
  // Files of the kind in the current folder, sorted without regard to case.
  std::vector<std::string> ItemFiles() const;

  CImageCtrl& m_control;

  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  class Delegate;
  friend class Delegate;
  void OnSelChange(int row);
  void OpenFolder(int row);
  void ShowMenu(const QPoint& point);
  void Reported();
  void DeleteItem(int row);

  int m_listKind;
  int m_scrollPos = 0;
  MenuCommands m_commands;
  std::string m_homePath;
  std::string m_curPath;
  bool m_pressed = false;
  QPoint m_press;
  int m_menuItem = -1;
  bool m_loading = false;
  bool m_locked = false;
  std::vector<std::string> m_names;
  std::vector<int> m_kinds;
  std::vector<const CBMP*> m_pictures;
  std::vector<bool> m_pictureRead;
  // The file each library item was listed from; "" for folders.
  std::vector<std::string> m_paths;
  QPixmap m_folderBitmap;
  QPixmap m_openFolderBitmap;
};
