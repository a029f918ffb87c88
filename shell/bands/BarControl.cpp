/*
 * Builds the main window's menus, menu bar and tool bars from the layout tables and turns what the
 * user does there into signals. The control owns the bands, which own their pages and tools; Qt
 * actions and widgets are held as plain pointers. Setters such as SetEnabled and SetVisible store
 * the wanted state, then an Apply method copies it to the action or widget if there is one.
 * Clicks, edits and keys come back through ClickTool, the field connections and eventFilter as
 * ToolClick, TextChange, GotFocus and ToolKeyDown.
 */
#include "shell/bands/BarControl.h"

#include <algorithm>
#include <utility>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDataStream>
#include <QEvent>
#include <QFocusEvent>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>

#include "shell/bands/ToolPicture.h"

namespace {

// Widths of the fields and spacers in a tool bar, in pixels.
constexpr int kTextFieldWidth = 64;
constexpr int kBlankWidth = 12;
// The sizes the pictures are drawn at, for the disabled picture's copies.
constexpr int kPictureSizes[] = {16, 24, 32};
// The combo styles.
constexpr int kComboEditable = 0;
constexpr int kComboList = 1;
// The picture shown while the tool is disabled.
constexpr int kDisabledPicture = 3;

// Marks a combo's line edit whose edits and keys are reported.
constexpr char kWatchedProperty[] = "vessaroWatched";

// The stored layout: a mark, the format's version and the main window's state.
constexpr quint32 kLayoutMark = 0x56424c59;  // "VBLY"
// Written into the layout and also handed to saveState and restoreState. Raising it makes
// RestoreLayout refuse the layouts stored before.
constexpr int kLayoutVersion = 1;

QString ToQString(const std::string& text) { return QString::fromStdString(text); }

// The bars the program shows and hides by document kind; the user may move
// them but not show them.
bool IsDocumentBar(const CBarBand& band) { return band.PageCount() > 0; }

// The pointers keep the owners' order and own nothing: they are good for as long as the items stay
// in the vector.
template <typename T>
std::vector<T*> Pointers(const std::vector<std::unique_ptr<T>>& owned) {
  std::vector<T*> pointers;
  for (const auto& item : owned) pointers.push_back(item.get());
  return pointers;
}

// The first item of the name; null when there is none.
template <typename T>
T* FindNamed(const std::vector<std::unique_ptr<T>>& owned, const std::string& name) {
  for (const auto& item : owned) {
    if (item->Name() == name) return item.get();
  }
  return nullptr;
}

}  // namespace

// Copies the layout entry; action and widget come later, when the control builds the band. The
// leading :: picks the free IsSpacer function, which the member of that name would otherwise hide.
// m_layoutDescription starts equal to m_description and is not touched by SetDescription.
CBarTool::CBarTool(const BarToolEntry& entry, CBarControl* control, CBarBand* band, CBarPage* page)
    : m_control(control),
      m_name(entry.name),
      m_toolId(entry.toolId),
      m_kind(entry.kind),
      m_spacer(::IsSpacer(entry)),
      m_caption(entry.caption),
      m_tip(entry.tip),
      m_description(entry.description),
      m_layoutDescription(entry.description),
      m_opens(entry.opens),
      m_band(band),
      m_page(page),
      m_picture(ToolPicture(entry.name, entry.icon)) {}

// A label shows its caption in its own widget, a button or menu entry in its action. For a combo,
// a text field or a blank the caption is just stored.
void CBarTool::SetCaption(const std::string& caption) {
  m_caption = caption;
  if (m_label != nullptr) {
    m_label->setText(ToQString(caption));
  } else if (m_action != nullptr && m_widget == nullptr) {
    m_action->setText(ToQString(caption));
  }
}

void CBarTool::SetDescription(const std::string& description) {
  m_description = description;
  if (m_action != nullptr) m_action->setStatusTip(ToQString(description));
  if (m_widget != nullptr) m_widget->setStatusTip(ToQString(description));
}

void CBarTool::SetEnabled(bool enabled) {
  m_enabled = enabled;
  ApplyState();
}

void CBarTool::SetChecked(bool checked) {
  m_checked = checked;
  ApplyState();
}

// Index 3 is the disabled picture; any other index gives the normal one.
QIcon CBarTool::Picture(int index) const { return index == kDisabledPicture ? m_disabledPicture : m_picture; }

void CBarTool::SetPicture(int index, const QIcon& picture) {
  (index == kDisabledPicture ? m_disabledPicture : m_picture) = picture;
  ApplyPicture();
}

// Combos and text fields are read from the live widget, so the answer includes what the user has
// typed so far.
std::string CBarTool::Text() const {
  if (m_combo != nullptr) return m_combo->currentText().toStdString();
  if (m_edit != nullptr) return m_edit->text().toStdString();
  return m_kind == BarToolKind::Label ? m_caption : std::string();
}

void CBarTool::SetText(const std::string& text) {
  if (m_combo != nullptr) {
    // The blocker keeps a change made by the program from sending the combo's signals.
    const QSignalBlocker blocker(m_combo);
    m_combo->setCurrentText(ToQString(text));
  } else if (m_edit != nullptr) {
    // TextChange hangs on textEdited, which setText does not send, so no blocker is needed here.
    m_edit->setText(ToQString(text));
  } else if (m_kind == BarToolKind::Label) {
    SetCaption(text);
  }
}

void CBarTool::AddItem(const std::string& item) {
  if (m_combo != nullptr) {
    const QSignalBlocker blocker(m_combo);
    m_combo->addItem(ToQString(item));
  }
}

void CBarTool::ClearItems() {
  if (m_combo != nullptr) {
    const QSignalBlocker blocker(m_combo);
    m_combo->clear();
  }
}

int CBarTool::ItemCount() const { return m_combo != nullptr ? m_combo->count() : 0; }

int CBarTool::ListIndex() const { return m_combo != nullptr ? m_combo->currentIndex() : -1; }

void CBarTool::SetListIndex(int index) {
  // -1 is let through to clear the selection; with three items -1 to 2 are accepted and 3 is
  // ignored.
  if (m_combo != nullptr && index >= -1 && index < m_combo->count()) {
    const QSignalBlocker blocker(m_combo);
    m_combo->setCurrentIndex(index);
  }
}

void CBarTool::SetStyle(int style) {
  m_style = style;
  if (m_combo != nullptr) {
    const QSignalBlocker blocker(m_combo);
    // Any style but kComboList makes the combo editable.
    m_combo->setEditable(style != kComboList);
    // A typed number stays as typed: "500" is not completed to the entry "5000mm".
    if (m_combo->isEditable()) m_combo->setCompleter(nullptr);
    // A combo that becomes editable gets a new line edit, which has neither event filter nor
    // connection until it is watched here.
    m_control->WatchComboEdits(*this);
  }
}

void CBarTool::ApplyState() {
  if (m_action != nullptr) {
    m_action->setEnabled(m_enabled);
    // An action turns checkable when its tool is first checked and stays so, which lets a later
    // uncheck reach it. Tools that were not checked remain plain buttons.
    if (m_widget == nullptr && (m_checked || m_action->isCheckable())) {
      m_action->setCheckable(true);
      m_action->setChecked(m_checked);
    }
  }
  if (m_widget != nullptr) {
    m_widget->setEnabled(m_enabled);
  }
}

void CBarTool::ApplyPicture() {
  // The menu bar shows its entries as text only.
  if (m_action == nullptr || m_widget != nullptr || (m_band != nullptr && m_band->Kind() == BarBandKind::MenuBar)) {
    return;
  }
  // With no disabled picture set, Qt derives the greyed look from the normal one.
  if (m_disabledPicture.isNull()) {
    m_action->setIcon(m_picture);
    return;
  }
  QIcon shown;
  // An icon chooses its pixmap by mode and size, so both pictures are entered at the same three
  // sizes.
  for (const int size : kPictureSizes) {
    shown.addPixmap(m_picture.pixmap(size, size), QIcon::Normal);
    shown.addPixmap(m_disabledPicture.pixmap(size, size), QIcon::Disabled);
  }
  m_action->setIcon(shown);
}

CBarTool* CBarPage::Tool(const std::string& name) const { return FindNamed(m_tools, name); }

std::vector<CBarTool*> CBarPage::Tools() const { return Pointers(m_tools); }

void CBarBand::SetVisible(bool visible) {
  m_visible = visible;
  ApplyVisible();
}

CBarPage* CBarBand::Page(int index) const {
  return index >= 0 && index < PageCount() ? m_pages[static_cast<std::size_t>(index)].get() : nullptr;
}

// An index out of range leaves the current page as it is.
void CBarBand::SetCurrentPage(int index) {
  if (index >= 0 && index < PageCount()) {
    m_currentPage = index;
    ApplyPage();
  }
}

// The band's own tools are searched before those of its pages, in page order, and the first match
// wins. Names that repeat, such as Separator, therefore lead to the first one.
CBarTool* CBarBand::Tool(const std::string& name) const {
  for (CBarTool* tool : Tools()) {
    if (tool->Name() == name) return tool;
  }
  return nullptr;
}

std::vector<CBarTool*> CBarBand::Tools() const {
  std::vector<CBarTool*> tools = Pointers(m_tools);
  for (const auto& page : m_pages) {
    for (CBarTool* tool : page->Tools()) tools.push_back(tool);
  }
  return tools;
}

// A drop-down band has none of these three widgets, so for it the flag is merely stored.
void CBarBand::ApplyVisible() {
  if (m_toolBar != nullptr) m_toolBar->setVisible(m_visible);
  if (m_valueBar != nullptr) m_valueBar->setVisible(m_visible);
  if (m_menuBar != nullptr) m_menuBar->setVisible(m_visible);
}

void CBarBand::ApplyPage() {
  for (const auto& page : m_pages) {
    for (CBarTool* tool : page->Tools()) {
      // A widget in a QToolBar is hidden through the action that addWidget returned, so this one
      // call covers buttons and fields, on the tool bar and on the value bar alike.
      if (tool->Action() != nullptr) tool->Action()->setVisible(page->Index() == m_currentPage);
    }
  }
  if (m_pageTabs != nullptr) {
    // Without the blocker, moving the tab would call the tab handler, which would enter ApplyPage
    // again.
    const QSignalBlocker blocker(m_pageTabs);
    m_pageTabs->setCurrentIndex(m_currentPage);
  }
}

// Works in stages that depend on one another: first all bands, pages and tools as plain data, then
// the empty menus, then the bars and menu contents, the value bars, the shortcuts and at last the
// stored state.
CBarControl::CBarControl(QMainWindow* window) : QObject(window), m_window(window) {
  for (const BarBandEntry& entry : BarLayoutBands()) {
    auto band = std::make_unique<CBarBand>(std::string(entry.name), std::string(entry.caption), entry.kind);
    for (const BarToolEntry& tool : entry.tools) {
      band->m_tools.push_back(std::make_unique<CBarTool>(tool, this, band.get(), nullptr));
    }
    for (const BarPageEntry& pageEntry : entry.pages) {
      // The page's index is the number of pages before it, so the first gets 0; this holds because
      // the page is added to the band after its tools are made.
      auto page = std::make_unique<CBarPage>(std::string(pageEntry.caption), band->PageCount());
      for (const BarToolEntry& tool : pageEntry.tools) {
        page->m_tools.push_back(std::make_unique<CBarTool>(tool, this, band.get(), page.get()));
      }
      band->m_pages.push_back(std::move(page));
    }
    // Moving the unique_ptr leaves the band itself in place, so the band pointers already given to
    // its tools and pages stay good.
    m_bands.push_back(std::move(band));
  }
  for (const BarToolEntry& tool : BarLayoutToolsInNoBand()) {
    // These tools get no action or widget here; their setters keep the values and have nothing to
    // show them on.
    m_noBand.push_back(std::make_unique<CBarTool>(tool, this, nullptr, nullptr));
  }
  // The drop-down menus first, so that every tool finds the band it opens.
  for (const auto& band : m_bands) {
    if (band->Kind() == BarBandKind::DropDown) {
      band->m_menu = new QMenu(ToQString(band->Caption()), m_window);
      band->m_menu->setObjectName(ToQString(band->Name()));
    }
  }
  bool documentRow = false;
  for (const auto& band : m_bands) {
    switch (band->Kind()) {
      case BarBandKind::DropDown:
        BuildMenu(*band);
        break;
      case BarBandKind::MenuBar:
        BuildMenuBar(*band);
        break;
      case BarBandKind::Bar:
        // The document bars take a row of their own below the program's bars.
        if (IsDocumentBar(*band) && !documentRow) {
          m_window->addToolBarBreak(Qt::TopToolBarArea);
          documentRow = true;
        }
        BuildToolBar(*band);
        break;
    }
  }
  // The value fields of the document bars on the row below theirs.
  bool valueRow = false;
  for (const auto& band : m_bands) {
    if (band->m_valueBar == nullptr) continue;
    if (!valueRow) m_window->addToolBarBreak(Qt::TopToolBarArea);
    valueRow = true;
    m_window->addToolBar(Qt::TopToolBarArea, band->m_valueBar);
  }
  // A bar without tools holds the value row open while the band shown has no
  // fields (lighting, viewer), so that the windows below the bars keep their place.
  if (valueRow) {
    m_valueRow = new QToolBar(m_window);
    m_valueRow->setObjectName("ValueRow");
    m_valueRow->setMovable(false);
    // Hiding the toggle action keeps this helper bar out of the window's menu of tool bars.
    m_valueRow->toggleViewAction()->setVisible(false);
    m_window->addToolBar(Qt::TopToolBarArea, m_valueRow);
  }
  for (const BarShortcutEntry& shortcut : BarLayoutShortcuts()) {
    // An entry whose band, tool or action does not exist is passed over.
    CBarBand* band = Band(std::string(shortcut.band));
    CBarTool* tool = band != nullptr ? band->Tool(std::string(shortcut.tool)) : nullptr;
    if (tool != nullptr && tool->m_action != nullptr) {
      tool->m_action->setShortcut(QKeyCombination::fromCombined(
          QtKeyOfToolKey(shortcut.key) | ((shortcut.shift & kCtrlKey) ? Qt::ControlModifier : Qt::NoModifier) |
          ((shortcut.shift & kShiftKey) ? Qt::ShiftModifier : Qt::NoModifier) |
          ((shortcut.shift & kAltKey) ? Qt::AltModifier : Qt::NoModifier)));
      // The menus are not in the window until they open: the window holds the keys.
      m_window->addAction(tool->m_action);
    }
  }
  // The widgets were made with Qt's default states, so the stored visibility, pages and tool
  // states are applied once everything exists.
  Refresh();
}

CBarControl::~CBarControl() = default;

CBarBand* CBarControl::Band(const std::string& name) const { return FindNamed(m_bands, name); }

std::vector<CBarBand*> CBarControl::Bands() const { return Pointers(m_bands); }

std::vector<CBarTool*> CBarControl::ToolsInNoBand() const { return Pointers(m_noBand); }

// Makes the action for a button or menu entry and ties it to its tool. A drop-down gets the menu
// of the band it opens and no click connection; the others report through ClickTool. The
// connection holds the tool by reference, which works because tools live on the heap and do not
// move.
QAction* CBarControl::MakeAction(CBarTool& tool, QObject* parent) {
  auto* action = new QAction(ToQString(tool.Caption()), parent);
  action->setObjectName(ToQString(tool.Name()));
  action->setToolTip(ToQString(tool.Tip()));
  action->setStatusTip(ToQString(tool.Description()));
  if (tool.Kind() == BarToolKind::DropDown) {
    if (CBarBand* opens = Band(tool.Opens()); opens != nullptr && opens->m_menu != nullptr) {
      action->setMenu(opens->m_menu);
    }
  } else {
    connect(action, &QAction::triggered, this, [this, &tool] { ClickTool(tool); });
  }
  // ApplyPicture returns at once while m_action is null, so the pointer has to be set first.
  tool.m_action = action;
  tool.ApplyPicture();
  return action;
}

void CBarControl::BuildMenu(CBarBand& band) {
  // Combos, text fields and labels other than Separator have no place in a menu and keep a null
  // action.
  for (const auto& tool : band.m_tools) {
    if (tool->Name() == "Separator") {
      tool->m_action = band.m_menu->addSeparator();
    } else if (tool->Kind() == BarToolKind::Button || tool->Kind() == BarToolKind::DropDown) {
      band.m_menu->addAction(MakeAction(*tool, band.m_menu));
    }
  }
}

void CBarControl::BuildMenuBar(CBarBand& band) {
  QMenuBar* bar = m_window->menuBar();
  band.m_menuBar = bar;
  for (const auto& tool : band.m_tools) {
    bar->addAction(MakeAction(*tool, bar));
  }
}

// A band without pages becomes one tool bar. A band with pages gets a tab bar in front and puts
// the tools of all its pages into the same bars, where ApplyPage shows those of the current page.
// Its value entries go to a second bar, which the constructor places in the window later.
void CBarControl::BuildToolBar(CBarBand& band) {
  auto* bar = new QToolBar(ToQString(band.Caption()), m_window);
  bar->setObjectName(ToQString(band.Name()));
  band.m_toolBar = bar;
  m_window->addToolBar(Qt::TopToolBarArea, bar);
  if (IsDocumentBar(band)) {
    bar->toggleViewAction()->setVisible(false);
    auto* tabs = new QTabBar(bar);
    tabs->setObjectName(ToQString(band.Name() + "Pages"));
    tabs->setDrawBase(false);
    tabs->setExpanding(false);
    tabs->setUsesScrollButtons(false);
    tabs->setFocusPolicy(Qt::NoFocus);
    // The tabs are added before the connection is made, because adding the first one makes it
    // current and would already call the handler.
    for (const auto& page : band.m_pages) tabs->addTab(ToQString(page->Caption()));
    connect(tabs, &QTabBar::currentChanged, this, [this, &band](int index) {
      // The old page is read before the change so that PageChange can name the page that was left;
      // no signal goes out when the page stays the same.
      const int left = band.CurrentPage();
      band.SetCurrentPage(index);
      if (band.CurrentPage() != left) emit PageChange(&band, left);
    });
    band.m_pageTabs = tabs;
    bar->addWidget(tabs);
    bar->addSeparator();
    auto* values = new QToolBar(ToQString(band.Caption()), m_window);
    values->setObjectName(ToQString(band.Name() + "Values"));
    values->toggleViewAction()->setVisible(false);
    bool anyValue = false;
    for (const auto& page : band.m_pages) {
      // A page's tools from its first label on are its value entry.
      bool value = false;
      for (const auto& tool : page->m_tools) {
        // Once true, value stays true to the end of the page. Button, Label, Text, Button puts the
        // first button on the tool bar and the other three on the value bar; the next page starts
        // again on the tool bar.
        value = value || (tool->Kind() == BarToolKind::Label && !tool->IsSpacer());
        anyValue = anyValue || value;
        AddToToolBar(*tool, value ? *values : *bar);
      }
    }
    if (anyValue) {
      band.m_valueBar = values;
    } else {
      // No tool was added to it in this case, so no action or widget is lost with it.
      delete values;
    }
    band.ApplyPage();
  } else {
    // triggered comes from the user's choice in the menu, not from setVisible, so m_visible
    // follows the user here without an echo of the program's own calls.
    connect(bar->toggleViewAction(), &QAction::triggered, this, [&band](bool shown) { band.m_visible = shown; });
    for (const auto& tool : band.m_tools) AddToToolBar(*tool, *bar);
  }
}

// Buttons, drop-downs and separators return early because they have no m_widget; the other kinds
// go on to the shared lines at the end, which need one.
void CBarControl::AddToToolBar(CBarTool& tool, QToolBar& bar) {
  switch (tool.Kind()) {
    case BarToolKind::Button:
      bar.addAction(MakeAction(tool, &bar));
      return;
    case BarToolKind::DropDown: {
      bar.addAction(MakeAction(tool, &bar));
      if (auto* button = qobject_cast<QToolButton*>(bar.widgetForAction(tool.m_action))) {
        // A click anywhere on the button opens the menu at once.
        button->setPopupMode(QToolButton::InstantPopup);
      }
      return;
    }
    case BarToolKind::Combo: {
      auto* combo = new QComboBox(&bar);
      // Otherwise Enter would add the typed text to the list as a new entry.
      combo->setInsertPolicy(QComboBox::NoInsert);
      combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
      tool.m_combo = combo;
      tool.m_widget = combo;
      tool.m_action = bar.addWidget(combo);
      connect(combo, &QComboBox::activated, this, [this, &tool] { emit TextChange(&tool); });
      WatchField(tool, *combo);
      // Comes after m_combo is set, since SetStyle does nothing to a tool without a combo; it also
      // starts the watch on the line edit.
      tool.SetStyle(kComboEditable);
      break;
    }
    case BarToolKind::Text: {
      auto* edit = new QLineEdit(&bar);
      edit->setFixedWidth(kTextFieldWidth);
      tool.m_edit = edit;
      tool.m_widget = edit;
      tool.m_action = bar.addWidget(edit);
      connect(edit, &QLineEdit::textEdited, this, [this, &tool] { emit TextChange(&tool); });
      WatchField(tool, *edit);
      break;
    }
    case BarToolKind::Label:
      if (tool.Name() == "Separator") {
        tool.m_action = bar.addSeparator();
        return;
      }
      if (tool.Name() == "Blank") {
        auto* blank = new QWidget(&bar);
        blank->setFixedWidth(kBlankWidth);
        tool.m_widget = blank;
      } else {
        tool.m_label = new QLabel(ToQString(tool.Caption()), &bar);
        tool.m_widget = tool.m_label;
      }
      tool.m_action = bar.addWidget(tool.m_widget);
      break;
  }
  tool.m_widget->setObjectName(ToQString(tool.Name()));
  tool.m_widget->setToolTip(ToQString(tool.Tip()));
  tool.m_widget->setStatusTip(ToQString(tool.Description()));
}

void CBarControl::WatchField(CBarTool& tool, QWidget& widget) {
  widget.installEventFilter(this);
  // eventFilter looks up the tool by widget in this list. An editable combo has two entries for
  // one tool: the combo and its line edit.
  m_fields.emplace_back(&widget, &tool);
}

void CBarControl::WatchComboEdits(CBarTool& tool) {
  QLineEdit* edit = tool.m_combo != nullptr ? tool.m_combo->lineEdit() : nullptr;
  // A list-style combo has no line edit. The property marks one that is already connected, so that
  // repeated SetStyle calls do not make an edit send TextChange twice.
  if (edit == nullptr || edit->property(kWatchedProperty).toBool()) {
    return;
  }
  edit->setProperty(kWatchedProperty, true);
  connect(edit, &QLineEdit::textEdited, this, [this, &tool] { emit TextChange(&tool); });
  // The combo passes its keys on to its line edit, which reports them only
  // when it holds the focus itself.
  WatchField(tool, *edit);
}

void CBarControl::ClickTool(CBarTool& tool) {
  // A click does not change a tool's state: the program sets it.
  tool.ApplyState();
  emit ToolClick(&tool);
}

namespace {

// The key pressed is the shortcut of one of the bar's tools (Ctrl+Z, Ctrl+Y ...).
bool IsBarShortcut(const QKeyEvent& press) {
  const int key = ToolKeyCode(press.key());
  const int shift = ToolShiftState(press.modifiers());
  const auto shortcuts = BarLayoutShortcuts();
  // A key without a code of its own gives 0 and matches nothing. Otherwise key and modifiers must
  // both agree exactly: Ctrl+Shift+Z is no match for a Ctrl+Z entry.
  return key != 0 && std::any_of(shortcuts.begin(), shortcuts.end(), [key, shift](const BarShortcutEntry& entry) {
           return entry.key == key && entry.shift == shift;
         });
}

// The focus comes back to a field with its window (a message box or another
// program closed) or after a popup closed: the entry goes on, none begins.
bool FocusComesBack(const QEvent& event) {
  const Qt::FocusReason reason = static_cast<const QFocusEvent&>(event).reason();
  return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

}  // namespace

// Handles three event types of the watched fields: focus gained becomes GotFocus, a key press
// becomes ToolKeyDown, and ShortcutOverride decides between the bar's shortcut and the field.
// Returning true keeps the event from the field; false lets the field have it.
bool CBarControl::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::KeyPress && type != QEvent::FocusIn && type != QEvent::ShortcutOverride) {
    return QObject::eventFilter(watched, event);
  }
  const auto field =
      std::find_if(m_fields.begin(), m_fields.end(), [watched](const auto& entry) { return entry.first == watched; });
  if (field == m_fields.end()) {
    return QObject::eventFilter(watched, event);
  }
  // True for a combo's line edit that does not hold the focus itself. The combo has then reported
  // the key already, and a second report would count it twice.
  if (field->first != field->second->m_widget && QApplication::focusWidget() != watched) {
    return false;
  }
  if (type == QEvent::FocusIn) {
    if (!FocusComesBack(*event)) emit GotFocus(field->second);
    return false;
  }
  // The program's shortcuts go before a field's own use of the keys: Ctrl+Z
  // in a field undoes the document's last step, not the field's typing.
  if (type == QEvent::ShortcutOverride) return IsBarShortcut(*static_cast<QKeyEvent*>(event));
  const auto* press = static_cast<QKeyEvent*>(event);
  const int key = ToolKeyCode(press->key());
  // A key that the tools have no code for is left to the field and not reported.
  if (key == 0) {
    return false;
  }
  emit ToolKeyDown(key, ToolShiftState(press->modifiers()));
  // Tab and Enter belong to the value entry, not to the focus chain or the field.
  return key == kKeyTab || key == kKeyEnter;
}

void CBarControl::Refresh() {
  int valueRowHeight = 0;
  for (const auto& band : m_bands) {
    band->ApplyVisible();
    band->ApplyPage();
    for (CBarTool* tool : band->Tools()) tool->ApplyState();
    // Takes the tallest value bar, so that the row keeps its height whichever band is showing.
    if (band->m_valueBar != nullptr) valueRowHeight = std::max(valueRowHeight, band->m_valueBar->sizeHint().height());
  }
  if (m_valueRow != nullptr) m_valueRow->setMinimumHeight(valueRowHeight);
}

void CBarControl::SetFont(const std::string& family, int points) {
  const QFont font(ToQString(family), points);
  m_window->menuBar()->setFont(font);
  for (const auto& band : m_bands) {
    if (band->m_menu != nullptr) band->m_menu->setFont(font);
    if (band->m_toolBar != nullptr) band->m_toolBar->setFont(font);
  }
}

// Looks for the caption's access mark: key 'F' finds the first enabled entry whose caption
// contains "&F" or "&f". Disabled entries are passed over, so a later one with the same letter can
// still answer.
bool CBarControl::OpenMenuByAccessKey(int key) {
  CBarBand* main = Band("mnuMain");
  // A menu opens only from a menu bar on the screen.
  if (main == nullptr || !main->IsVisible() || !m_window->menuBar()->isVisible()) {
    return false;
  }
  const QString accessKey = QStringLiteral("&") + QChar(key);
  for (const auto& tool : main->m_tools) {
    if (tool->IsEnabled() && ToQString(tool->Caption()).contains(accessKey, Qt::CaseInsensitive)) {
      m_window->menuBar()->setActiveAction(tool->m_action);
      return true;
    }
  }
  return false;
}

// Entries are tried in table order. When the tool of a matching entry is missing or disabled the
// search goes on, so the same keys can serve several bands and reach whichever tool is enabled.
bool CBarControl::ClickShortcut(int key, int shift) {
  for (const BarShortcutEntry& shortcut : BarLayoutShortcuts()) {
    if (shortcut.key != key || shortcut.shift != shift) continue;
    CBarBand* band = Band(std::string(shortcut.band));
    CBarTool* tool = band != nullptr ? band->Tool(std::string(shortcut.tool)) : nullptr;
    if (tool != nullptr && tool->IsEnabled()) {
      ClickTool(*tool);
      return true;
    }
  }
  return false;
}

bool CBarControl::KeyDown(int& key, int& shift) {
  const bool letter = (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9');
  // Alt alone with a letter or digit goes to the menu bar and is not tried as a shortcut
  // afterwards. Other combinations, Alt+Shift+F among them, go to the shortcut table.
  const bool used = (shift == kAltKey && letter) ? OpenMenuByAccessKey(key) : ClickShortcut(key, shift);
  if (used) {
    // Zeroed key and shift tell the caller that the key has been used up; an unused key is left
    // unchanged.
    key = 0;
    shift = 0;
  }
  return used;
}

QByteArray CBarControl::SaveLayout() const {
  QByteArray layout;
  QDataStream out(&layout, QIODevice::WriteOnly);
  // The order and the integer widths must match what RestoreLayout reads; the state goes in as a
  // byte array with its own length.
  out << kLayoutMark << qint32(kLayoutVersion) << m_window->saveState(kLayoutVersion);
  return layout;
}

bool CBarControl::RestoreLayout(const QByteArray& layout) {
  QDataStream in(layout);
  quint32 mark = 0;
  qint32 version = 0;
  QByteArray state;
  in >> mark >> version >> state;
  // The tests run from left to right, so restoreState is not called for an empty, cut-off or
  // foreign layout, and the bars stay as they are.
  if (in.status() != QDataStream::Ok || mark != kLayoutMark || version != kLayoutVersion ||
      !m_window->restoreState(state, kLayoutVersion)) {
    return false;
  }
  for (const auto& band : m_bands) {
    // Drop-down bands and the menu bar have no tool bar, so the restored state says nothing about
    // them.
    if (band->m_toolBar == nullptr) continue;
    // The document bars show as the program says; a bar the user hid stays hidden.
    if (!IsDocumentBar(*band) && band->m_visible) band->m_visible = !band->m_toolBar->isHidden();
    // restoreState may have shown or hidden bars against the program's wish, so the stored flag is
    // applied again. For other bars the flag was just taken from isHidden, which also answers
    // correctly before the window itself is shown, when isVisible would be false.
    band->ApplyVisible();
  }
  return true;
}
