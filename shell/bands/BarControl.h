#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QByteArray>
#include <QIcon>
#include <QObject>

#include "shell/bands/BarLayout.h"
#include "shell/bands/ToolKeys.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMainWindow;
class QMenu;
class QTabBar;
class QToolBar;
class QWidget;
class CBarBand;
class CBarControl;
class CBarPage;

// One placement of a tool: its name, ToolID and state, and the Qt object
// that shows it (an action, a combo box, a line edit or a label).
class CBarTool : public QObject {
  Q_OBJECT

 public:
  CBarTool(const BarToolEntry& entry, CBarControl* control, CBarBand* band, CBarPage* page);

  const std::string& Name() const { return m_name; }
  std::int32_t ToolId() const { return m_toolId; }
  BarToolKind Kind() const { return m_kind; }
  // The spacer labels `Blank` and `Separator`.
  bool IsSpacer() const { return m_spacer; }
  const std::string& Caption() const { return m_caption; }
  void SetCaption(const std::string& caption);
  const std::string& Tip() const { return m_tip; }
  const std::string& Description() const { return m_description; }
  // The status text shown for the tool in place of the layout's, which
  // LayoutDescription keeps.
  void SetDescription(const std::string& description);
  const std::string& LayoutDescription() const { return m_layoutDescription; }
  // The band a drop-down tool opens; "" for other tools.
  const std::string& Opens() const { return m_opens; }
  CBarBand* Band() const { return m_band; }
  CBarPage* Page() const { return m_page; }

  bool IsEnabled() const { return m_enabled; }
  void SetEnabled(bool enabled);
  bool IsChecked() const { return m_checked; }
  void SetChecked(bool checked);

  // Picture 0 is the tool's picture; picture 3 the one it shows while disabled
  // (a null icon shows picture 0 greyed).
  QIcon Picture(int index = 0) const;
  void SetPicture(int index, const QIcon& picture);

  // Text and combo tools.
  std::string Text() const;
  void SetText(const std::string& text);
  void AddItem(const std::string& item);
  void ClearItems();
  int ItemCount() const;
  int ListIndex() const;
  void SetListIndex(int index);
  // 0: the text may be typed as well as chosen; 1: a list to choose from only.
  int Style() const { return m_style; }
  void SetStyle(int style);

  // The Qt objects of the placement (null where the kind has none).
  QAction* Action() const { return m_action; }
  QWidget* Widget() const { return m_widget; }

 private:
  friend class CBarControl;
  void ApplyState();
  void ApplyPicture();

  CBarControl* m_control;
  std::string m_name;
  std::int32_t m_toolId;
  BarToolKind m_kind;
  bool m_spacer;
  std::string m_caption;
  std::string m_tip;
  std::string m_description;
  std::string m_layoutDescription;
  std::string m_opens;
  CBarBand* m_band;
  CBarPage* m_page;
  bool m_enabled = true;
  bool m_checked = false;
  int m_style = 0;
  QIcon m_picture;
  QIcon m_disabledPicture;
  QAction* m_action = nullptr;
  QWidget* m_widget = nullptr;
  QComboBox* m_combo = nullptr;
  QLineEdit* m_edit = nullptr;
  QLabel* m_label = nullptr;
};

// A page of a document bar.
class CBarPage {
 public:
  CBarPage(std::string caption, int index) : m_caption(std::move(caption)), m_index(index) {}
  const std::string& Caption() const { return m_caption; }
  int Index() const { return m_index; }
  CBarTool* Tool(const std::string& name) const;
  std::vector<CBarTool*> Tools() const;

 private:
  friend class CBarControl;
  std::string m_caption;
  int m_index;
  std::vector<std::unique_ptr<CBarTool>> m_tools;
};

// A band: the menu bar, a tool bar (with or without pages) or a drop-down menu.
class CBarBand {
 public:
  CBarBand(std::string name, std::string caption, BarBandKind kind)
      : m_name(std::move(name)), m_caption(std::move(caption)), m_kind(kind) {}
  const std::string& Name() const { return m_name; }
  const std::string& Caption() const { return m_caption; }
  BarBandKind Kind() const { return m_kind; }
  bool IsVisible() const { return m_visible; }
  void SetVisible(bool visible);
  int PageCount() const { return static_cast<int>(m_pages.size()); }
  // Pages from 0; null when the band has no such page.
  CBarPage* Page(int index) const;
  int CurrentPage() const { return m_currentPage; }
  void SetCurrentPage(int index);
  // The first placement of the name in the band, its pages included.
  CBarTool* Tool(const std::string& name) const;
  // Every placement of the band in order, its pages' tools included.
  std::vector<CBarTool*> Tools() const;

  // The Qt objects of the band (null where the kind has none).
  QToolBar* ToolBar() const { return m_toolBar; }
  // A document bar's value fields, labels and buttons after them: a bar on a
  // row of its own, so that a narrow window never puts them out of reach.
  QToolBar* ValueBar() const { return m_valueBar; }
  QMenu* Menu() const { return m_menu; }

 private:
  friend class CBarControl;
  void ApplyVisible();
  void ApplyPage();

  std::string m_name;
  std::string m_caption;
  BarBandKind m_kind;
  bool m_visible = true;
  int m_currentPage = 0;
  std::vector<std::unique_ptr<CBarTool>> m_tools;
  std::vector<std::unique_ptr<CBarPage>> m_pages;
  QWidget* m_menuBar = nullptr;
  QToolBar* m_toolBar = nullptr;
  QToolBar* m_valueBar = nullptr;
  QMenu* m_menu = nullptr;
  QTabBar* m_pageTabs = nullptr;
};

// The program's menus and tool bars: builds the menu bar, the tool bars and
// the drop-down menus of a main window from the stored layout, addresses
// them by band, page and tool name and reports the tools' events.
class CBarControl : public QObject {
  Q_OBJECT

 public:
  explicit CBarControl(QMainWindow* window);
  ~CBarControl() override;

  CBarBand* Band(const std::string& name) const;
  std::vector<CBarBand*> Bands() const;
  // The tools that stand in no band: they exist, but are never shown.
  std::vector<CBarTool*> ToolsInNoBand() const;

  // Brings the Qt objects up to the bands' and tools' state.
  void Refresh();
  void SetFont(const std::string& family, int points);
  // Offers a key (code and shift state) to the menus' access keys and the
  // tools' shortcuts; when one uses it, both become 0 and the result is true.
  bool KeyDown(int& key, int& shift);

  // The docking, positions and user visibility of the tool bars.
  QByteArray SaveLayout() const;
  bool RestoreLayout(const QByteArray& layout);

 signals:
  void ToolClick(CBarTool* tool);
  void TextChange(CBarTool* tool);
  void GotFocus(CBarTool* tool);
  void ToolKeyDown(int key, int shift);
  // The user turned a document bar to another page; `left` was current.
  void PageChange(CBarBand* band, int left);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class CBarTool;
  void BuildMenu(CBarBand& band);
  void BuildMenuBar(CBarBand& band);
  void BuildToolBar(CBarBand& band);
  void AddToToolBar(CBarTool& tool, QToolBar& bar);
  QAction* MakeAction(CBarTool& tool, QObject* parent);
  void WatchField(CBarTool& tool, QWidget& widget);
  void WatchComboEdits(CBarTool& tool);
  void ClickTool(CBarTool& tool);
  bool OpenMenuByAccessKey(int key);
  bool ClickShortcut(int key, int shift);

  QMainWindow* m_window;
  std::vector<std::unique_ptr<CBarBand>> m_bands;
  std::vector<std::unique_ptr<CBarTool>> m_noBand;
  // The bar that keeps the value row when no band with fields is shown.
  QToolBar* m_valueRow = nullptr;
  // The value fields' widgets with their tools, for their key and focus events.
  std::vector<std::pair<QObject*, CBarTool*>> m_fields;
};
