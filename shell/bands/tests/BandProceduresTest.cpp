/*
 * Checks which tools, bars and menu entries the band procedures leave enabled or visible, and how
 * a name is tested against a group's bounds. The fixture builds the real bars on a main window
 * that is never shown, and Load runs the procedures in sequence before the states are read. The
 * name group test needs no window and compares plain strings.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include <QMainWindow>
#include <QToolBar>

#include "shell/bands/BandProcedures.h"
#include "shell/bands/BarControl.h"

namespace {

class BandProceduresTest : public testing::Test {
 protected:
  BandProceduresTest() : bar(new CBarControl(&window)) {}

  CBarTool* Tool(const std::string& band, const std::string& name) { return bar->Band(band)->Tool(name); }

  // The main window's load: the band states for no open document.
  void Load() {
    UpdateEditBand(*bar, false);
    UpdateLightBand(*bar, false);
    UpdateKvvBand(*bar, false);
    UpdateModelBand(*bar, true);
    // DisableBand has to come last: UpdateModelBand with true enables the Model entry of the menu
    // bar, and the test expects that entry disabled after the load.
    DisableBand(*bar);
  }

  // Declared before bar so that the window is already constructed when the constructor hands its
  // address to CBarControl.
  QMainWindow window;
  CBarControl* bar;
};

TEST_F(BandProceduresTest, AfterLoadOnlyTheToolsForNoDocumentAreEnabled) {
  Load();
  for (const char* name : {"new", "open"}) EXPECT_TRUE(Tool("Standard", name)->IsEnabled()) << name;
  for (const char* name : {"save", "saveall", "print", "Select", "UnSelect", "Delete", "Undo", "Redo"}) {
    EXPECT_FALSE(Tool("Standard", name)->IsEnabled()) << name;
  }
  // Each placement has its own enabled state: save and print are off in Standard above but on in
  // the file menu.
  for (const char* name : {"new", "EdtNew", "open", "save", "saveall", "print", "EnvPrp", "IniEnv", "exit"}) {
    EXPECT_TRUE(Tool("mnuFile", name)->IsEnabled()) << name;
  }
  for (const char* name : {"saveas", "MdlSavStg"}) EXPECT_FALSE(Tool("mnuFile", name)->IsEnabled()) << name;
  for (CBarTool* tool : bar->Band("Cam")->Tools()) EXPECT_FALSE(tool->IsEnabled()) << tool->Name();
  // The other placements of the camera tools are left as they were.
  EXPECT_TRUE(Tool("mnuView", "CamRotObt")->IsEnabled());
  int modelTools = 0;
  for (CBarTool* tool : bar->Band("Model")->Tools()) {
    // Spacers carry ToolID 1 and stay enabled, so the ID separates them from the modelling tools.
    if (tool->ToolId() >= 30000) {
      EXPECT_FALSE(tool->IsEnabled()) << tool->Name() << " " << tool->ToolId();
      ++modelTools;
    } else {
      EXPECT_EQ(tool->ToolId(), kSpacerToolId);
      EXPECT_TRUE(tool->IsEnabled()) << tool->Name();
    }
  }
  // Keeps the loop from passing merely because it met few or no modelling tools.
  EXPECT_GT(modelTools, 90);
  EXPECT_FALSE(bar->Band("Model")->Page(0)->Tool("Lbl0")->Widget()->isEnabled());
  // The bands and the menu-bar entries.
  EXPECT_TRUE(bar->Band("Model")->IsVisible());
  for (const char* band : {"Edit", "Light", "Kvv"}) EXPECT_FALSE(bar->Band(band)->IsVisible()) << band;
  for (const char* entry : {"Model", "Edit", "Light", "Kvv"}) {
    EXPECT_FALSE(Tool("mnuMain", entry)->IsEnabled()) << entry;
    EXPECT_FALSE(Tool("mnuMain", entry)->Action()->isEnabled()) << entry;
  }
  // The first menu-bar entry has an empty name, so it is reached by index.
  EXPECT_TRUE(bar->Band("mnuMain")->Tools()[0]->IsEnabled());
  EXPECT_FALSE(Tool("Standard", "save")->Action()->isEnabled());
}

TEST_F(BandProceduresTest, UpdateBandShowsTheBarAndEnablesItsMenuEntry) {
  struct Case {
    void (*update)(CBarControl&, bool);
    const char* band;
  };
  for (const Case& c : {Case{UpdateModelBand, "Model"}, Case{UpdateEditBand, "Edit"}, Case{UpdateLightBand, "Light"},
                        Case{UpdateKvvBand, "Kvv"}}) {
    c.update(*bar, true);
    EXPECT_TRUE(bar->Band(c.band)->IsVisible()) << c.band;
    EXPECT_TRUE(Tool("mnuMain", c.band)->IsEnabled()) << c.band;
    c.update(*bar, false);
    EXPECT_FALSE(bar->Band(c.band)->IsVisible()) << c.band;
    // isHidden tells an explicit hide apart from a parent that is not shown; isVisible would be
    // false here in either case.
    EXPECT_TRUE(bar->Band(c.band)->ToolBar()->isHidden()) << c.band;
    EXPECT_FALSE(Tool("mnuMain", c.band)->IsEnabled()) << c.band;
  }
}

TEST(NameGroupTest, MembershipByByteOrderBetweenTheBounds) {
  struct Case {
    const char* name;
    const char* lower;
    const char* upper;
    bool in;
  };
  // Both bounds belong to the group. The character } sorts after the ASCII letters and digits, so
  // CamRot} admits such endings of CamRot. AxsMovZ admits AxsMovFre, since F sorts before Z, but
  // not AxsMovZa, which is longer than the bound it begins with.
  const Case cases[] = {
      {"CamRotObt", "CamRot", "CamRot}", true},  {"CamRotWlk", "CamRot", "CamRot}", true},
      {"CamMovSft", "CamRot", "CamRot}", false}, {"CamRot", "CamRot", "CamRot}", true},
      {"CamMovGo", "CamMov", "CamMov}", true},   {"AxsAddX", "AxsAdd", "AxsAddZ", true},
      {"AxsAddFre", "AxsAdd", "AxsAddZ", true},  {"AxsMov", "AxsMov", "AxsMovZ", true},
      {"AxsMovFre", "AxsMov", "AxsMovZ", true},  {"AxsMovZa", "AxsMov", "AxsMovZ", false},
      {"camRotObt", "CamRot", "CamRot}", false},  // lower case sorts after the bound
      {"AxsAdd", "AxsMov", "AxsMovZ", false},
  };
  for (const Case& c : cases) EXPECT_EQ(InNameGroup(c.name, c.lower, c.upper), c.in) << c.name << " " << c.lower;
}

}  // namespace
