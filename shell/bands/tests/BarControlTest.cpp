#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <utility>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>

#include "shell/bands/BandProcedures.h"
#include "shell/bands/BarControl.h"

namespace {

// A main window with the bars, and what the bars reported.
class BarControlTest : public testing::Test {
 protected:
  BarControlTest() : bar(new CBarControl(&window)) {
    QObject::connect(bar, &CBarControl::ToolClick, [this](CBarTool* tool) { clicked.push_back(tool); });
    QObject::connect(bar, &CBarControl::TextChange, [this](CBarTool* tool) { changed.push_back(tool); });
    QObject::connect(bar, &CBarControl::GotFocus, [this](CBarTool* tool) { focused.push_back(tool); });
    QObject::connect(bar, &CBarControl::ToolKeyDown, [this](int key, int shift) { keys.emplace_back(key, shift); });
  }

  CBarTool* Tool(const std::string& band, const std::string& name) { return bar->Band(band)->Tool(name); }

  // Sends a key press to a widget; true when a handler took it.
  static bool Press(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                    const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(widget, &press);
    return press.isAccepted();
  }

  QMainWindow window;
  CBarControl* bar;
  std::vector<CBarTool*> clicked;
  std::vector<CBarTool*> changed;
  std::vector<CBarTool*> focused;
  std::vector<std::pair<int, int>> keys;
};

TEST_F(BarControlTest, BandsPagesAndToolsAreAddressedByNameAndIndex) {
  EXPECT_EQ(bar->Bands().size(), 38u);
  EXPECT_EQ(bar->Band("Nothing"), nullptr);
  CBarBand* model = bar->Band("Model");
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->Name(), "Model");
  EXPECT_EQ(model->PageCount(), 9);
  EXPECT_EQ(model->Page(9), nullptr);
  EXPECT_EQ(model->Page(-1), nullptr);
  EXPECT_EQ(bar->Band("Standard")->Page(0), nullptr);
  // The band finds a page's tool; Lbl0 stands on every page, the band finds the first.
  CBarTool* valMsr = model->Page(6)->Tool("ValMsr");
  ASSERT_NE(valMsr, nullptr);
  EXPECT_EQ(model->Tool("ValMsr"), valMsr);
  EXPECT_EQ(valMsr->ToolId(), 37800);
  EXPECT_EQ(valMsr->Kind(), BarToolKind::Combo);
  EXPECT_EQ(valMsr->Page(), model->Page(6));
  EXPECT_EQ(model->Tool("Lbl0"), model->Page(0)->Tool("Lbl0"));
  EXPECT_EQ(model->Page(1)->Tool("Lbl0")->Caption(), "　位置");
  EXPECT_EQ(model->Tools().size(), 109u);
  EXPECT_EQ(model->Page(6)->Tools().size(), 11u);
  // Each placement is its own object.
  EXPECT_NE(Tool("Standard", "new"), Tool("mnuFile", "new"));
  EXPECT_EQ(Tool("mnuFile", "new")->Caption(), "新規作成(&N)");
  EXPECT_EQ(bar->ToolsInNoBand().size(), 12u);
  EXPECT_EQ(bar->ToolsInNoBand()[0]->Action(), nullptr);
}

TEST_F(BarControlTest, TheMenuBarAndMenusAreBuiltFromTheBands) {
  const QList<QAction*> entries = window.menuBar()->actions();
  ASSERT_EQ(entries.size(), 9);
  EXPECT_EQ(entries[0]->text(), "ﾌｧｲﾙ(&F)");
  EXPECT_EQ(entries[0]->menu(), bar->Band("mnuFile")->Menu());
  EXPECT_EQ(entries[3]->menu(), bar->Band("mnuModel")->Menu());
  EXPECT_EQ(bar->Band("mnuFile")->Menu()->actions().size(), 11);
  // Menus nest: the model menu's wall entry opens the wall menu.
  EXPECT_EQ(Tool("mnuModel", "MdlWal")->Action()->menu(), bar->Band("mnuMdlWal")->Menu());
  // A drop-down button of a bar opens its band as a menu.
  CBarTool* camPrj = Tool("Cam", "CamPrj");
  EXPECT_EQ(camPrj->Action()->menu(), bar->Band("CamPrj")->Menu());
  auto* button = qobject_cast<QToolButton*>(bar->Band("Cam")->ToolBar()->widgetForAction(camPrj->Action()));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->popupMode(), QToolButton::InstantPopup);
}

TEST_F(BarControlTest, ClickingAToolReportsThatPlacement) {
  CBarTool* standardNew = Tool("Standard", "new");
  auto* button = qobject_cast<QToolButton*>(bar->Band("Standard")->ToolBar()->widgetForAction(standardNew->Action()));
  ASSERT_NE(button, nullptr);
  button->click();
  Tool("mnuFile", "new")->Action()->trigger();
  ASSERT_EQ(clicked.size(), 2u);
  EXPECT_EQ(clicked[0], standardNew);
  EXPECT_EQ(clicked[1], Tool("mnuFile", "new"));
  // A disabled tool reports nothing.
  standardNew->SetEnabled(false);
  EXPECT_FALSE(button->isEnabled());
  button->click();
  EXPECT_EQ(clicked.size(), 2u);
}

TEST_F(BarControlTest, CheckedAndEnabledFollowTheProgramNotTheClicks) {
  CBarTool* shade = Tool("Cam", "DspShd");
  shade->SetChecked(true);
  EXPECT_TRUE(shade->Action()->isChecked());
  shade->Action()->trigger();
  EXPECT_TRUE(shade->IsChecked());
  EXPECT_TRUE(shade->Action()->isChecked());
  shade->SetChecked(false);
  EXPECT_FALSE(shade->Action()->isChecked());
  // Fields and labels are disabled as widgets.
  CBarTool* label = bar->Band("Model")->Page(0)->Tool("Lbl0");
  label->SetEnabled(false);
  EXPECT_FALSE(label->Widget()->isEnabled());
  label->SetCaption("　位置");
  EXPECT_EQ(qobject_cast<QLabel*>(label->Widget())->text(), "　位置");
  EXPECT_EQ(label->Text(), "　位置");
}

TEST_F(BarControlTest, ComboToolsTakeItemsAndASelection) {
  CBarTool* combo = bar->Band("Model")->Page(6)->Tool("ValMsr");
  for (const char* item : {"   0mm", "  10mm", "  50mm", " 100mm", " 500mm", "1000mm", "5000mm"}) combo->AddItem(item);
  combo->SetListIndex(0);
  EXPECT_EQ(combo->ItemCount(), 7);
  EXPECT_EQ(combo->ListIndex(), 0);
  EXPECT_EQ(combo->Text(), "   0mm");
  combo->SetListIndex(3);
  EXPECT_EQ(combo->Text(), " 100mm");
  combo->SetListIndex(7);  // out of range: unchanged
  EXPECT_EQ(combo->ListIndex(), 3);
  // The typed text of an editable combo is its text, not an entry it begins.
  combo->SetText("250");
  EXPECT_EQ(combo->Text(), "250");
  auto* typed = qobject_cast<QComboBox*>(combo->Widget());
  typed->lineEdit()->clear();
  for (const char* key : {"5", "0", "0"}) Press(typed->lineEdit(), Qt::Key_0 + (key[0] - '0'), Qt::NoModifier, key);
  EXPECT_EQ(combo->Text(), "500");
  changed.clear();

  CBarTool* list = bar->Band("Light")->Page(1)->Tool("DspTyp");
  for (const char* item : {"明るさ", "ｺﾝﾄﾗｽﾄ", "ｶﾞﾝﾏ", "周囲光"}) list->AddItem(item);
  list->SetListIndex(0);
  list->SetStyle(1);
  auto* box = qobject_cast<QComboBox*>(list->Widget());
  EXPECT_FALSE(box->isEditable());
  EXPECT_EQ(list->Style(), 1);
  list->SetText("ｶﾞﾝﾏ");
  EXPECT_EQ(list->ListIndex(), 2);
  // Setting by program reports no change; a choice by the user does.
  EXPECT_TRUE(changed.empty());
  emit box->activated(1);
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(changed[0], list);
  list->ClearItems();
  EXPECT_EQ(list->ItemCount(), 0);
  EXPECT_EQ(list->ListIndex(), -1);
}

TEST_F(BarControlTest, ValueFieldsReportTabEnterFocusAndEdits) {
  CBarTool* val0 = bar->Band("Model")->Page(0)->Tool("Val0");
  QWidget* edit = val0->Widget();
  ASSERT_NE(qobject_cast<QLineEdit*>(edit), nullptr);
  EXPECT_TRUE(Press(edit, Qt::Key_Tab));
  EXPECT_TRUE(Press(edit, Qt::Key_Backtab, Qt::ShiftModifier));
  EXPECT_TRUE(Press(edit, Qt::Key_Return));
  const std::vector<std::pair<int, int>> expected = {{kKeyTab, 0}, {kKeyTab, kShiftKey}, {kKeyEnter, 0}};
  EXPECT_EQ(keys, expected);
  // Typing reaches the field and reports a text change.
  Press(edit, Qt::Key_5, Qt::NoModifier, "5");
  EXPECT_EQ(val0->Text(), "5");
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(changed[0], val0);
  // Setting the text by program reports nothing.
  val0->SetText("1200");
  EXPECT_EQ(val0->Text(), "1200");
  EXPECT_EQ(changed.size(), 1u);
  QFocusEvent focusIn(QEvent::FocusIn);
  QApplication::sendEvent(edit, &focusIn);
  ASSERT_EQ(focused.size(), 1u);
  EXPECT_EQ(focused[0], val0);
  // A combo tool reports its keys once, also where its line edit has the focus.
  CBarTool* combo = bar->Band("Edit")->Page(5)->Tool("EdtSmtAgl");
  EXPECT_TRUE(Press(combo->Widget(), Qt::Key_Tab));
  EXPECT_EQ(keys.back(), std::make_pair(kKeyTab, 0));
  bar->Band("Edit")->SetCurrentPage(5);
  UpdateModelBand(*bar, false);
  window.resize(1200, 400);
  window.show();
  QApplication::setActiveWindow(&window);
  QApplication::processEvents();
  // Focused as a click focuses it: the focus the window's activation gave
  // begins no entry.
  combo->Widget()->clearFocus();
  combo->Widget()->setFocus(Qt::MouseFocusReason);
  QApplication::processEvents();
  ASSERT_NE(QApplication::focusWidget(), nullptr);
  EXPECT_EQ(focused.back(), combo) << QApplication::focusWidget()->metaObject()->className() << " "
                                   << QApplication::focusWidget()->objectName().toStdString();
  keys.clear();
  Press(QApplication::focusWidget(), Qt::Key_7, Qt::NoModifier, "7");
  EXPECT_TRUE(Press(QApplication::focusWidget(), Qt::Key_Return));
  const std::vector<std::pair<int, int>> comboKeys = {{'7', 0}, {kKeyEnter, 0}};
  EXPECT_EQ(keys, comboKeys);
  EXPECT_EQ(combo->Text(), "7");
  EXPECT_EQ(changed.back(), combo);
}

// Ctrl+Z and Ctrl+Y in a field are the program's undo and redo, not the
// field's; the field keeps its other keys. A focus that comes back with the
// window (a message box closed) or after a popup begins no new entry.
TEST_F(BarControlTest, AFieldLeavesTheProgramItsShortcutsAndBeginsNothingWhenItsFocusComesBack) {
  QWidget* edit = bar->Band("Model")->Page(0)->Tool("Val0")->Widget();
  const auto claimed = [edit](int key) {
    QKeyEvent shortcut(QEvent::ShortcutOverride, key, Qt::ControlModifier);
    shortcut.ignore();
    QApplication::sendEvent(edit, &shortcut);
    return shortcut.isAccepted();
  };
  EXPECT_FALSE(claimed(Qt::Key_Z));
  EXPECT_FALSE(claimed(Qt::Key_Y));
  EXPECT_TRUE(claimed(Qt::Key_A)) << "Ctrl+A still selects the field's text";
  for (const Qt::FocusReason back : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason}) {
    QFocusEvent focusIn(QEvent::FocusIn, back);
    QApplication::sendEvent(edit, &focusIn);
  }
  EXPECT_TRUE(focused.empty());
  QFocusEvent clicked(QEvent::FocusIn, Qt::MouseFocusReason);
  QApplication::sendEvent(edit, &clicked);
  EXPECT_EQ(focused.size(), 1u);
}

TEST_F(BarControlTest, TheDocumentBarsShowOnePageAtATime) {
  CBarBand* model = bar->Band("Model");
  EXPECT_EQ(model->CurrentPage(), 0);
  CBarTool* wallSelect = model->Page(0)->Tool("MdlWalSel");
  CBarTool* valMsr = model->Page(6)->Tool("ValMsr");
  EXPECT_TRUE(wallSelect->Action()->isVisible());
  EXPECT_FALSE(valMsr->Action()->isVisible());
  model->SetCurrentPage(6);
  EXPECT_FALSE(wallSelect->Action()->isVisible());
  EXPECT_TRUE(valMsr->Action()->isVisible());
  EXPECT_EQ(model->ToolBar()->findChild<QTabBar*>()->currentIndex(), 6);
  // Choosing a tab turns the page.
  model->ToolBar()->findChild<QTabBar*>()->setCurrentIndex(2);
  EXPECT_EQ(model->CurrentPage(), 2);
  // The page's tools stay addressable while it is not shown.
  valMsr->SetEnabled(false);
  EXPECT_FALSE(valMsr->IsEnabled());
}

TEST_F(BarControlTest, EveryValueFieldOfAPageIsInReachAtTheFirstStartWidth) {
  constexpr int kFirstStartWidth = 800;
  window.resize(kFirstStartWidth, 600);
  window.show();
  QApplication::processEvents();
  CBarBand* model = bar->Band("Model");
  for (const int page : {0, 3}) {
    model->SetCurrentPage(page);
    QApplication::processEvents();
    for (const char* name : {"Lbl0", "Val0", "Val1", "Lbl1", "Val2", "Val3", "Ent"}) {
      CBarTool* tool = model->Page(page)->Tool(name);
      QWidget* widget = tool->Widget() != nullptr ? tool->Widget() : model->ValueBar()->widgetForAction(tool->Action());
      ASSERT_NE(widget, nullptr) << page << " " << name;
      // A tool that the bar puts in its overflow menu is hidden.
      EXPECT_TRUE(widget->isVisible()) << page << " " << name;
      EXPECT_LE(widget->mapTo(&window, QPoint(widget->width(), 0)).x(), kFirstStartWidth) << page << " " << name;
    }
  }
  model->SetVisible(false);
  EXPECT_TRUE(model->ValueBar()->isHidden()) << "the fields go with their band";
}

// Switching between windows of different kinds shows another document bar;
// the windows below the bars stay where they were.
TEST_F(BarControlTest, TheBarsKeepTheirRowsWhenTheDocumentKindChanges) {
  window.setCentralWidget(new QWidget);
  window.resize(800, 600);
  window.show();
  const auto showOnly = [this](void (*own)(CBarControl&, bool)) {
    for (auto* update : {&UpdateModelBand, &UpdateEditBand, &UpdateLightBand, &UpdateKvvBand}) update(*bar, false);
    own(*bar, true);
    bar->Refresh();
    QApplication::processEvents();
    return window.centralWidget()->geometry().top();
  };
  const int model = showOnly(&UpdateModelBand);
  EXPECT_EQ(showOnly(&UpdateLightBand), model) << "lighting";
  EXPECT_EQ(showOnly(&UpdateKvvBand), model) << "viewer";
  EXPECT_EQ(showOnly(&UpdateEditBand), model) << "parts editor";
  EXPECT_EQ(showOnly(&UpdateModelBand), model) << "modelling again";
}

TEST_F(BarControlTest, BandVisibilityShowsAndHidesTheBars) {
  CBarBand* model = bar->Band("Model");
  model->SetVisible(false);
  EXPECT_FALSE(model->IsVisible());
  EXPECT_TRUE(model->ToolBar()->isHidden());
  model->SetVisible(true);
  EXPECT_FALSE(model->ToolBar()->isHidden());
  bar->Band("mnuMain")->SetVisible(false);
  EXPECT_TRUE(window.menuBar()->isHidden());
}

TEST_F(BarControlTest, KeyDownClicksShortcutsAndOpensMenusByAccessKey) {
  // The same keys are the menu entries' shortcuts in the window.
  EXPECT_EQ(Tool("mnuFile", "save")->Action()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
  EXPECT_EQ(Tool("mnuHelp", "miHContents")->Action()->shortcut(), QKeySequence(Qt::Key_F1));
  EXPECT_TRUE(window.actions().contains(Tool("mnuFile", "save")->Action()));
  int key = 'S';
  int shift = kCtrlKey;
  EXPECT_TRUE(bar->KeyDown(key, shift));
  EXPECT_EQ(key, 0);
  EXPECT_EQ(shift, 0);
  ASSERT_EQ(clicked.size(), 1u);
  EXPECT_EQ(clicked[0], Tool("mnuFile", "save"));
  // A disabled tool's shortcut is not used.
  Tool("mnuFile", "save")->SetEnabled(false);
  key = 'S';
  shift = kCtrlKey;
  EXPECT_FALSE(bar->KeyDown(key, shift));
  EXPECT_EQ(key, 'S');
  EXPECT_EQ(shift, kCtrlKey);
  // Keys the bars do not know stay with the caller.
  key = 'Q';
  shift = 0;
  EXPECT_FALSE(bar->KeyDown(key, shift));
  EXPECT_EQ(key, 'Q');
  // Alt and an access key of the menu bar open that menu; a disabled entry does not.
  key = 'F';
  shift = kAltKey;
  EXPECT_FALSE(bar->KeyDown(key, shift)) << "no menu opens before the window shows";
  window.show();
  key = 'F';
  shift = kAltKey;
  EXPECT_TRUE(bar->KeyDown(key, shift));
  EXPECT_EQ(key, 0);
  EXPECT_EQ(window.menuBar()->activeAction(), window.menuBar()->actions()[0]);
  bar->Band("mnuFile")->Menu()->hide();
  UpdateModelBand(*bar, false);
  key = 'M';
  shift = kAltKey;
  EXPECT_FALSE(bar->KeyDown(key, shift));
  EXPECT_EQ(clicked.size(), 1u);
}

TEST_F(BarControlTest, TheStoredLayoutBringsBackPositionsButNoHiddenBand) {
  window.resize(1000, 600);
  window.show();
  QToolBar* cam = bar->Band("Cam")->ToolBar();
  window.addToolBar(Qt::LeftToolBarArea, cam);
  const QByteArray layout = bar->SaveLayout();
  window.addToolBar(Qt::TopToolBarArea, cam);
  ASSERT_EQ(window.toolBarArea(cam), Qt::TopToolBarArea);
  // The program hides the Model band after the layout was stored.
  UpdateModelBand(*bar, false);
  ASSERT_TRUE(bar->RestoreLayout(layout));
  EXPECT_EQ(window.toolBarArea(cam), Qt::LeftToolBarArea);
  EXPECT_TRUE(bar->Band("Model")->ToolBar()->isHidden());
  EXPECT_FALSE(bar->Band("Model")->IsVisible());
  EXPECT_FALSE(bar->Band("Cam")->ToolBar()->isHidden());
  // A bar the user hid stays hidden, and the program may show a document bar again.
  bar->Band("Standard")->ToolBar()->toggleViewAction()->trigger();
  EXPECT_FALSE(bar->Band("Standard")->IsVisible());
  const QByteArray hidden = bar->SaveLayout();
  bar->Band("Standard")->SetVisible(true);
  ASSERT_TRUE(bar->RestoreLayout(hidden));
  EXPECT_TRUE(bar->Band("Standard")->ToolBar()->isHidden());
  UpdateModelBand(*bar, true);
  EXPECT_FALSE(bar->Band("Model")->ToolBar()->isHidden());
  // A layout stored while a document bar was hidden does not hide the one the program shows.
  UpdateModelBand(*bar, false);
  const QByteArray modelHidden = bar->SaveLayout();
  UpdateModelBand(*bar, true);
  ASSERT_TRUE(bar->RestoreLayout(modelHidden));
  EXPECT_TRUE(bar->Band("Model")->IsVisible());
  EXPECT_FALSE(bar->Band("Model")->ToolBar()->isHidden());
  // Bytes that are no stored layout change nothing.
  EXPECT_FALSE(bar->RestoreLayout(QByteArray("not a layout")));
  EXPECT_FALSE(bar->RestoreLayout(QByteArray()));
}

TEST_F(BarControlTest, EveryToolHasAPictureThatDraws) {
  std::vector<CBarTool*> tools = bar->ToolsInNoBand();
  for (CBarBand* band : bar->Bands()) {
    for (CBarTool* tool : band->Tools()) tools.push_back(tool);
  }
  int drawn = 0;
  for (CBarTool* tool : tools) {
    if (tool->Name() == "Blank" || tool->Name() == "Separator") continue;
    const QImage picture = tool->Picture().pixmap(24, 24).toImage();
    ASSERT_FALSE(picture.isNull()) << tool->Band()->Name() << " " << tool->Name();
    // Some pixels are drawn, some are left clear.
    int opaque = 0;
    for (int y = 0; y < picture.height(); ++y) {
      for (int x = 0; x < picture.width(); ++x) opaque += qAlpha(picture.pixel(x, y)) > 0;
    }
    EXPECT_GT(opaque, 0) << tool->Name();
    EXPECT_LT(opaque, picture.width() * picture.height()) << tool->Name();
    ++drawn;
  }
  EXPECT_GT(drawn, 350);
  // A disabled tool is drawn faint: its strongest stroke is well below the enabled one's.
  const auto strongest = [](const QImage& image) {
    int alpha = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) alpha = std::max(alpha, qAlpha(image.pixel(x, y)));
    }
    return alpha;
  };
  const QIcon save = Tool("Standard", "save")->Picture();
  EXPECT_LT(2 * strongest(save.pixmap(24, 24, QIcon::Disabled).toImage()),
            strongest(save.pixmap(24, 24, QIcon::Normal).toImage()));
  // A tool's own drawing comes before its family's.
  EXPECT_NE(Tool("MltViw", "MltViw2")->Picture().pixmap(24, 24).toImage(),
            Tool("MltViw", "MltViw3")->Picture().pixmap(24, 24).toImage());
  // A picture set by the program replaces the drawing; picture 3 shows while disabled.
  CBarTool* axsMov = bar->Band("Model")->Page(5)->Tool("AxsMov");
  const QIcon moveX = bar->Band("AxsMov")->Tool("AxsMovX")->Picture();
  axsMov->SetPicture(3, moveX);
  EXPECT_EQ(axsMov->Picture(3).cacheKey(), moveX.cacheKey());
  EXPECT_FALSE(axsMov->Action()->icon().pixmap(24, 24, QIcon::Disabled).isNull());
}

TEST_F(BarControlTest, TheFontReachesMenusAndBars) {
  bar->SetFont("IPAGothic", 9);
  EXPECT_EQ(bar->Band("Standard")->ToolBar()->font().pointSize(), 9);
  EXPECT_EQ(bar->Band("mnuFile")->Menu()->font().family(), "IPAGothic");
  EXPECT_EQ(window.menuBar()->font().pointSize(), 9);
}

}  // namespace
