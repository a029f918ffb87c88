/*
 * Tests the lamp dialog by loading a lamp, scripting the user's actions inside the modal loop and
 * reading the result with GetData after the dialog has closed. Lamp and Web build the input, and
 * RunLmpDlg runs one step and reports script problems; tests that need the messages keep a script
 * of their own. Much of it concerns conversions, such as shown angles against the stored exponent
 * and cutoff, and which choices may overwrite what the user typed. Some tests replace shared
 * state, namely the file and colour choosers and theApp's folders, and undo that at the end.
 */
#include "views/dialogs/LmpDlg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>

#include "core/scene/lamp/Lamp.h"
#include "core/scene/lamp/LampWeb.h"
#include "core/scene/surface/Bmp.h"
#include "platform/dialogs/controls/StaticControls.h"
#include "platform/dialogs/testing/DialogDriver.h"
#include "platform/dialogs/testing/LayoutCheck.h"
#include "platform/dialogs/testing/Screenshot.h"
#include "platform/ui/CommonDialogs.h"
#include "testing/ExpectedImage.h"
#include "testing/TempFolder.h"
#include "views/dialogs/tests/ListFolder.h"
#include "views/module/OrvViewApp.h"

namespace vw {
namespace {

using namespace orv;
namespace fs = std::filesystem;
using LmpD = CLmpDlg;

// The exponent 1 and the cutoff of pi/4 set here are what the dialog shows as a spread of 180 and
// a cut of 90 degrees.
CLamp Lamp(const std::string& name, uint8_t kind, uint8_t method) {
  CLamp lamp;
  lamp.GetTreeInfo()->SetName(name);
  lamp.m_lightType = kind;
  lamp.m_distribution = method;
  lamp.m_intensity = 300.0f;
  lamp.m_spotExponent = 1.0f;
  lamp.m_cutoff = static_cast<float>(std::numbers::pi / 4);
  return lamp;
}

// One plane of three values, 45 degrees apart. The table's length has to match the counts: 1 x 3
// here.
std::unique_ptr<CLampWeb> Web() {
  auto web = std::make_unique<CLampWeb>();
  web->m_kind = CLampWeb::kKindSymmetric;
  web->m_azimuthCount = 1;
  web->m_polarCount = 3;
  web->m_polarStep = static_cast<float>(std::numbers::pi / 4);
  web->m_table = {100.0f, 80.0f, 20.0f};
  return web;
}

// Runs a dialog loaded with `lamp` through one step; returns what it ended with.
int RunLmpDlg(CLmpDlg& dialog, ModalScript::Step step) {
  // The step is queued before DoModal, which returns only when the step has ended the dialog.
  ModalScript script;
  script.Then("vw::CLmpDlg", std::move(step));
  const int result = dialog.DoModal();
  EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
  return result;
}

TEST(LmpDlgTest, NewLampIsAPointSpotOf100Candela) {
  CLmpDlg dialog;
  // No lamp is loaded and no argument given, so the step sees the dialog's own defaults, with
  // saving to the list disabled.
  ASSERT_EQ(RunLmpDlg(dialog,
                      [](DialogDriver& d) {
                        EXPECT_EQ(d.Selection(LmpD::kKind), 0);
                        EXPECT_EQ(d.Selection(LmpD::kMethod), 1);
                        EXPECT_EQ(d.Selection(LmpD::kColorList), 0);
                        EXPECT_EQ(d.Text(LmpD::kBrightness), "100");
                        EXPECT_EQ(d.Text(LmpD::kSpread), "60");
                        EXPECT_EQ(d.Text(LmpD::kCut), "180");
                        EXPECT_EQ(d.Text(LmpD::kBrightnessUnit), "cd");
                        EXPECT_EQ(d.Position(LmpD::kBrightnessSlider), 5);
                        EXPECT_EQ(d.Position(LmpD::kSpreadSlider), 6);
                        EXPECT_FALSE(d.IsEnabled(LmpD::kLength));
                        EXPECT_TRUE(d.IsEnabled(LmpD::kSpreadSlider));
                        EXPECT_FALSE(d.IsEnabled(LmpD::kSaveToList));
                        EXPECT_FALSE(d.IsEnabled(LmpD::kWebFile));
                        EXPECT_FALSE(static_cast<CPictureCtrl*>(d.Find(LmpD::kPreview))->GetPicture().isNull());
                        EXPECT_TRUE(LayoutProblems(d.Window()).empty()) << LayoutProblems(d.Window()).front();
                        d.Click(IDOK);
                      }),
            IDOK);
  // GetData is called after the dialog has ended. The shown spread of 60 becomes an exponent that
  // halves the intensity at a third of that angle, the 20 degrees checked below.
  CLamp lamp;
  dialog.GetData(lamp);
  EXPECT_EQ(lamp.m_lightType, CLamp::kLightPoint);
  EXPECT_EQ(lamp.m_distribution, CLamp::kDistributionSpot);
  EXPECT_FLOAT_EQ(lamp.m_intensity, 100.0f);
  // Half intensity at 20 degrees.
  EXPECT_NEAR(std::pow(std::cos(20 * std::numbers::pi / 180), lamp.m_spotExponent), 0.5, 1e-6);
  EXPECT_GT(lamp.m_fluxFactor, 0.0f);
}

// A refused number names its field and the field's range.
TEST(LmpDlgTest, RefusedNumbersNameTheirField) {
  const struct {
    int field;
    const char* text;
    const char* message;
  } cases[] = {
      {LmpD::kBrightness, "明るい", "「明るさ」には 0 から 100000 までの数値を入力してください。"},
      {LmpD::kSpread, "200", "「広がり角」には 0 から 180 までの数値を入力してください。"},
      {LmpD::kCut, "-1", "「ｶｯﾄ角」には 0 から 180 までの数値を入力してください。"},
  };
  for (const auto& c : cases) {
    CLmpDlg dialog;
    ModalScript script;
    script.Then("vw::CLmpDlg", [&c](DialogDriver& d) {
      // Each case breaks one field and leaves the others at their valid defaults, so the message
      // can only be about that field.
      d.Type(c.field, c.text);
      d.Click(IDOK);
      d.Click(IDCANCEL);
    });
    // Ending with Cancel shows that the click on OK before it did not close the dialog.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    ASSERT_FALSE(script.Messages().empty()) << c.text;
    // The last message is compared, so a refusal that already came up during typing does no harm.
    EXPECT_EQ(script.Messages().back(), c.message);
  }
}

// Checks the way from stored values to shown degrees. The cut is twice the cutoff, so pi/4 gives
// 90, and the spread is three times the angle at which the intensity has halved.
TEST(LmpDlgTest, SpreadAndCutAsTheyAreShown) {
  struct Case {
    uint8_t method;
    float exponent;
    float cutoff;
    std::string spread;
    std::string cut;
  };
  const float quarter = static_cast<float>(std::numbers::pi / 4);
  // Exponent 1 halves at 60 degrees, which gives 180. Method 3 shows 180 for both whatever is
  // stored. A cutoff of 4 radians would be far more than 180 degrees and is held there, and
  // exponent 0 also shows 180. Exponent 10000 halves at about 0.67 degrees, three times which
  // rounds to 2.
  for (const Case& c : {Case{2, 1.0f, quarter, "180", "90"}, Case{3, 50.0f, 0.1f, "180", "180"},
                        Case{2, 0.0f, 4.0f, "180", "180"}, Case{2, 10000.0f, 0.0f, "2", "0"}}) {
    CLmpDlg dialog(1, 0);
    // Another lamp is loaded first, so the second SetData has to replace everything the first one
    // left.
    dialog.SetData(Lamp("a", CLamp::kLightPoint, c.method));
    CLamp lamp = Lamp("a", CLamp::kLightPoint, c.method);
    lamp.m_spotExponent = c.exponent;
    lamp.m_cutoff = c.cutoff;
    dialog.SetData(lamp);
    RunLmpDlg(dialog, [&c](DialogDriver& d) {
      // Methods 2 and 3 both appear as entry 1 of the list.
      EXPECT_EQ(d.Selection(LmpD::kMethod), 1) << int(c.method);
      EXPECT_EQ(d.Text(LmpD::kSpread), c.spread) << c.exponent;
      EXPECT_EQ(d.Text(LmpD::kCut), c.cut) << c.cutoff;
      d.Click(IDCANCEL);
    });
  }
}

// The way back from typed degrees to stored values. A spread of 180 gives exponent 1, and 0 gives
// the upper limit of 10000 instead of an infinite exponent. 59.96 and 45.04 count as 60 and 45, so
// the expected values are those for 20 degrees and for a half angle of 22.5 degrees, pi/8.
TEST(LmpDlgTest, TypedAnglesBecomeExponentAndHalfAngle) {
  struct Case {
    std::string spread;
    std::string cut;
    float exponent;
    float cutoff;
  };
  for (const Case& c :
       {Case{"180", "90", 1.0f, static_cast<float>(std::numbers::pi / 4)},
        Case{"0", "180", 10000.0f, static_cast<float>(std::numbers::pi / 2)},
        Case{"59.96", "45.04", static_cast<float>(std::log(0.5) / std::log(std::cos(std::numbers::pi / 9))),
             static_cast<float>(std::numbers::pi / 8)}}) {
    CLmpDlg dialog(1, 0);
    dialog.SetData(Lamp("a", CLamp::kLightPoint, CLamp::kDistributionSpot));
    RunLmpDlg(dialog, [&c](DialogDriver& d) {
      d.Type(LmpD::kSpread, c.spread);
      d.Type(LmpD::kCut, c.cut);
      d.Click(IDOK);
    });
    CLamp lamp;
    dialog.GetData(lamp);
    // The tolerance grows with the exponent, because the cases run from 1 to 10000.
    EXPECT_NEAR(lamp.m_spotExponent, c.exponent, c.exponent * 1e-5) << c.spread;
    EXPECT_FLOAT_EQ(lamp.m_cutoff, c.cutoff) << c.cut;
  }
}

TEST(LmpDlgTest, BrightnessSliderOfADistributionLamp) {
  CLmpDlg dialog(1, 0);
  CLamp lamp = Lamp("a", CLamp::kLightPoint, CLamp::kDistributionWeb);
  lamp.m_intensity = 1000.0f;
  dialog.SetData(lamp);
  RunLmpDlg(dialog, [](DialogDriver& d) {
    // Position 5 stands for the brightness the lamp was loaded with, 1000 here; the new lamp of
    // 100 starts at 5 as well.
    EXPECT_EQ(d.Position(LmpD::kBrightnessSlider), 5);
    d.Type(LmpD::kBrightness, "2000");
    // The typed 2000 does not become the new base. Position 10 gives ten times the loaded 1000,
    // and position 6 below gives twice that, again 2000.
    d.Drag(LmpD::kBrightnessSlider, 10);
    EXPECT_EQ(d.Text(LmpD::kBrightness), "10000");
    d.Drag(LmpD::kBrightnessSlider, 6);
    EXPECT_EQ(d.Text(LmpD::kBrightness), "2000");
    EXPECT_FALSE(d.IsEnabled(LmpD::kSpread));
    d.Click(IDOK);
  });
}

// Kind, method and colour choices each adjust fields of their own, and none of them may reset a
// brightness that was typed.
TEST(LmpDlgTest, KindMethodAndPresetKeepTheTypedBrightness) {
  CLmpDlg dialog(1, 0);
  dialog.SetData(Lamp("a", CLamp::kLightPoint, CLamp::kDistributionUniform));
  RunLmpDlg(dialog, [](DialogDriver& d) {
    EXPECT_FALSE(d.IsEnabled(LmpD::kSpread));
    // Choosing the line source sets a length of 1000 and opens the field; going back to the point
    // source sets 0 and closes it.
    d.Choose(LmpD::kKind, 1);
    EXPECT_EQ(d.Text(LmpD::kLength), "1000");
    EXPECT_TRUE(d.IsEnabled(LmpD::kLength));
    d.Choose(LmpD::kKind, 0);
    EXPECT_EQ(d.Text(LmpD::kLength), "0");
    EXPECT_FALSE(d.IsEnabled(LmpD::kLength));
    d.Choose(LmpD::kMethod, 1);
    EXPECT_TRUE(d.IsEnabled(LmpD::kSpread));
    EXPECT_TRUE(d.IsEnabled(LmpD::kCutSlider));
    d.Type(LmpD::kBrightness, "500");
    d.Choose(LmpD::kColorList, 9);  // 5000K
    EXPECT_EQ(d.Text(LmpD::kBrightness), "500");
    // The length was 0 after the return to the point source, so the 1000 read below comes from
    // this choice.
    d.Choose(LmpD::kKind, 1);
    d.Click(IDOK);
  });
  CLamp lamp;
  dialog.GetData(lamp);
  EXPECT_EQ(lamp.m_lightType, CLamp::kLightLine);
  EXPECT_FLOAT_EQ(lamp.m_length, 1000.0f);
  EXPECT_EQ(lamp.m_distribution, CLamp::kDistributionSpot);
  EXPECT_FLOAT_EQ(lamp.m_intensity, 500.0f);
  // Entry 0 of the list is the user-defined colour, so entry 9 is stored as preset 8.
  EXPECT_EQ(lamp.m_preset, 8);
  EXPECT_EQ(lamp.m_color, CColor(1.0f, 1.0f, 1.0f));
}

TEST(LmpDlgTest, ColourDialogMakesTheColourUserDefined) {
  // Stands in for the colour chooser: it checks the colour the dialog passes in and answers with
  // another.
  const ColorDialogHandler previous = SetColorDialogResponder([](ColorDialogRequest& request) {
    EXPECT_TRUE(request.fullOpen);
    // The components 0.94, 0.75 and 0.5 times 255 are 239.7, 191.25 and 127.5, and the fractions
    // are dropped.
    EXPECT_EQ(request.color, RGB(239, 191, 127));  // 白熱電球, truncated
    request.color = RGB(255, 128, 0);
    return true;
  });
  CLmpDlg dialog(1, 0);
  CLamp lamp = Lamp("a", CLamp::kLightPoint, CLamp::kDistributionUniform);
  lamp.m_preset = 0;
  lamp.m_color = CColor(0.94f, 0.75f, 0.5f);
  dialog.SetData(lamp);
  RunLmpDlg(dialog, [](DialogDriver& d) {
    EXPECT_EQ(d.Text(LmpD::kColorList), "白熱電球");
    d.Click(LmpD::kColor);
    // Picking a colour by hand moves the list from the preset to entry 0, which GetData stores as
    // 255.
    EXPECT_EQ(d.Selection(LmpD::kColorList), 0);
    d.Click(IDOK);
  });
  SetColorDialogResponder(previous);
  dialog.GetData(lamp);
  EXPECT_EQ(lamp.m_preset, 255);
  EXPECT_EQ(lamp.m_color.GetRGB(), RGB(255, 128, 0));
}

TEST(LmpDlgTest, DistributionPassesOnlyWithItsMethod) {
  // Cancel leaves the loaded lamp's own distribution alone.
  CLamp lamp = Lamp("a", CLamp::kLightPoint, CLamp::kDistributionWeb);
  lamp.SetWeb(Web());
  lamp.m_webFileName = "down.pwy";
  // Kept to compare identity: after Cancel the lamp must hold this very object and not an equal
  // copy.
  const CLampWeb* own = lamp.GetWeb();
  {
    CLmpDlg dialog(1, 0);
    dialog.SetData(lamp);
    RunLmpDlg(dialog, [](DialogDriver& d) {
      EXPECT_EQ(d.Text(LmpD::kWebFileName), "down.pwy");
      d.Click(IDCANCEL);
    });
  }
  // Checked before the table is read through `own`, which would dangle if the lamp had let go of
  // its distribution.
  ASSERT_EQ(lamp.GetWeb(), own);
  EXPECT_EQ(own->m_table.size(), 3u);

  // OK keeps it with the method and drops it with any other.
  for (const int entry : {2, 1}) {
    CLmpDlg dialog(1, 0);
    dialog.SetData(lamp);
    RunLmpDlg(dialog, [entry](DialogDriver& d) {
      // Entry 2 is the distribution method and entry 1 the spot. The same source lamp serves both
      // passes, since loading leaves its distribution in place.
      d.Choose(LmpD::kMethod, entry);
      d.Click(IDOK);
    });
    // The target has a distribution beforehand, so the pass with entry 1 shows that GetData
    // removes it and does not merely fail to add one. The 4 x 4 thumbnail shows that GetData
    // leaves an existing thumbnail alone.
    CLamp target = Lamp("b", CLamp::kLightPoint, CLamp::kDistributionUniform);
    target.SetWeb(Web());
    target.SetThumbnail(std::make_unique<CBMP>());
    target.GetThumbnail()->Create(4, 4);
    dialog.GetData(target);
    EXPECT_EQ(target.GetTreeInfo()->GetName(), "a");
    EXPECT_EQ(target.GetWeb() != nullptr, entry == 2);
    EXPECT_EQ(target.m_webFileName, entry == 2 ? "down.pwy" : "");
    ASSERT_NE(target.GetThumbnail(), nullptr);
    EXPECT_EQ(target.GetThumbnail()->m_width, 4);
  }
}

// The typed name outlives every list choice and the distribution file, and
// the distribution method opens the way to that file.
TEST(LmpDlgTest, TheTypedNameStaysAndTheDistributionMethodTakesAFile) {
  std::string asked;
  // Answers the file chooser with the test file and notes the filter, so an empty `asked` would
  // also reveal that the chooser never opened.
  const FileDialogHandler previous = SetFileDialogResponder([&asked](const FileDialogRequest& request) {
    asked = request.filter;
    return FileDialogResult{true, std::string(ORV_TEST_DATA) + "/down.pwy", 1};
  });
  // Picking a file makes its folder the remembered one, so the old value is saved here and put
  // back below.
  const std::string folder = theApp.m_folders.lampWeb;
  CLmpDlg dialog(1, 0);
  dialog.SetData(Lamp("a", CLamp::kLightPoint, CLamp::kDistributionUniform));
  RunLmpDlg(dialog, [](DialogDriver& d) {
    d.Type(LmpD::kName, "読書灯");
    d.Choose(LmpD::kColorList, 2);
    EXPECT_EQ(d.Text(LmpD::kName), "読書灯");
    d.Choose(LmpD::kKind, 1);
    EXPECT_EQ(d.Text(LmpD::kName), "読書灯");
    EXPECT_FALSE(d.IsEnabled(LmpD::kWebFile));
    d.Choose(LmpD::kMethod, 2);
    EXPECT_EQ(d.Text(LmpD::kName), "読書灯");
    EXPECT_EQ(d.Text(LmpD::kLength), "1000") << "a source-kind choice sets the length";
    // Without the button the clicks below would prove nothing, so the step stops here if it is
    // still disabled.
    ASSERT_TRUE(d.IsEnabled(LmpD::kWebFile));
    EXPECT_FALSE(d.IsEnabled(LmpD::kWebFileName));
    d.Click(LmpD::kWebFile);
    EXPECT_EQ(d.Text(LmpD::kName), "読書灯");
    EXPECT_EQ(d.Text(LmpD::kWebFileName), "down.pwy");
    // The lamp came with 300; the 1200 is taken from the distribution file.
    EXPECT_EQ(d.Text(LmpD::kBrightness), "1200");
    d.Click(IDOK);
  });
  SetFileDialogResponder(previous);
  EXPECT_EQ(asked, "配光ﾌｧｲﾙ (*.pwy)|*.pwy||");
  EXPECT_EQ(theApp.m_folders.lampWeb, ORV_TEST_DATA);
  theApp.m_folders.lampWeb = folder;
  CLamp lamp;
  dialog.GetData(lamp);
  EXPECT_EQ(lamp.GetTreeInfo()->GetName(), "読書灯");
  EXPECT_EQ(lamp.m_webFileName, "down.pwy");
  EXPECT_NE(lamp.GetWeb(), nullptr);
  EXPECT_FLOAT_EQ(lamp.m_intensity, 1200.0f);

  // A typed length stays through a method choice.
  CLmpDlg line(1, 0);
  line.SetData(Lamp("b", CLamp::kLightLine, CLamp::kDistributionUniform));
  // Only a choice of the source kind sets the length. The line lamp keeps its kind here, so the
  // 250 has to survive the method choice.
  RunLmpDlg(line, [](DialogDriver& d) {
    d.Type(LmpD::kLength, "250");
    d.Choose(LmpD::kMethod, 1);
    EXPECT_EQ(d.Text(LmpD::kLength), "250");
    d.Click(IDOK);
  });
}

// A distribution file names the lamp when the name field holds no name the
// user typed: the lamp's own name, one an earlier file gave, or none.
TEST(LmpDlgTest, ADistributionFileNamesTheLampOnlyWhereNoNameWasTyped) {
  const std::string down = std::string(ORV_TEST_DATA) + "/down.pwy";
  const FileDialogHandler previous = SetFileDialogResponder([&down](const FileDialogRequest&) {
    return FileDialogResult{true, down, 1};
  });
  const std::string folder = theApp.m_folders.lampWeb;
  const struct {
    const char* typed;  // null: nothing typed
    // The lamp's own name and an emptied field both give way to the file's name without its
    // extension, while the typed name of the third case stays.
    const char* shown;
  } cases[] = {{nullptr, "down"}, {"", "down"}, {"廊下灯", "廊下灯"}};
  for (const auto& c : cases) {
    CLmpDlg dialog(1, 0);
    dialog.SetData(Lamp("ｱｯﾊﾟｰﾗｲﾄ", CLamp::kLightPoint, CLamp::kDistributionWeb));
    RunLmpDlg(dialog, [&c](DialogDriver& d) {
      if (c.typed != nullptr) d.Type(LmpD::kName, c.typed);
      d.Click(LmpD::kWebFile);
      EXPECT_EQ(d.Text(LmpD::kName), c.shown);
      // A second file renames a lamp that the first one named.
      d.Click(LmpD::kWebFile);
      EXPECT_EQ(d.Text(LmpD::kName), c.shown);
      d.Click(IDOK);
    });
    CLamp lamp;
    dialog.GetData(lamp);
    // The name has to reach the lamp as well, not only the field.
    EXPECT_EQ(lamp.GetTreeInfo()->GetName(), c.shown);
  }
  SetFileDialogResponder(previous);
  theApp.m_folders.lampWeb = folder;
}

// A distribution file that cannot be read is named in a message that says
// why, and the dialog stays as it was: name, brightness, file and light.
TEST(LmpDlgTest, ARefusedDistributionFileIsNamedWithWhyAndChangesNothing) {
  const TempFolder folder("lampweb");
  const fs::path header = folder.Path() / "header.pwy";
  const fs::path planes = folder.Path() / "planes.pwy";
  // The unnamed stream closes at the end of this statement, so the file is complete before the
  // dialog opens it.
  std::ofstream(header) << "a lamp\nnot a header line\n";
  {
    // The header of a good file, its one plane cut short.
    std::ifstream good(std::string(ORV_TEST_DATA) + "/down.pwy");
    // The inner block closes both streams before the cut file is used.
    std::string line;
    std::ofstream cut(planes);
    // Stops after seven lines, or earlier if the source file is shorter, so the copy ends inside
    // the plane's data.
    for (int k = 0; k < 7 && std::getline(good, line); ++k) cut << line << "\n";
  }
  const struct {
    fs::path file;
    const char* why;
  } cases[] = {{folder.Path() / "missing.pwy", "ﾌｧｲﾙを開けません。"},
               {header, "配光ﾃﾞｰﾀの見出し"},
               {planes, "配光ﾃﾞｰﾀの面の角度か値"}};
  const std::string lampWeb = theApp.m_folders.lampWeb;
  for (const auto& c : cases) {
    const FileDialogHandler previous = SetFileDialogResponder([&c](const FileDialogRequest&) {
      return FileDialogResult{true, c.file.string(), 1};
    });
    CLmpDlg dialog(1, 0);
    // The lamp arrives with a distribution, a file name and a brightness of 300, so a refused file
    // that changed any of them would show.
    CLamp lamp = Lamp("ｱｯﾊﾟｰﾗｲﾄ", CLamp::kLightPoint, CLamp::kDistributionWeb);
    lamp.SetWeb(Web());
    lamp.m_webFileName = "old.pwy";
    dialog.SetData(lamp);
    // A message is expected here, so the script is kept in reach and its messages are read after
    // the dialog ends.
    ModalScript script;
    script.Then("vw::CLmpDlg", [](DialogDriver& d) {
      d.Click(LmpD::kWebFile);
      EXPECT_EQ(d.Text(LmpD::kName), "ｱｯﾊﾟｰﾗｲﾄ");
      EXPECT_EQ(d.Text(LmpD::kBrightness), "300");
      EXPECT_EQ(d.Text(LmpD::kWebFileName), "old.pwy");
      // OK still has to work after the refusal and return the old distribution.
      d.Click(IDOK);
    });
    dialog.DoModal();
    EXPECT_TRUE(script.Problems().empty());
    // Put back before the ASSERT below, which would otherwise leave the test with this responder
    // installed.
    SetFileDialogResponder(previous);
    ASSERT_EQ(script.Messages().size(), 1u) << c.file;
    const std::string& message = script.Messages().front();
    // The message has to give the whole path; the reason is looked for separately because the rest
    // of the wording is free.
    EXPECT_NE(message.find(c.file.string() + " は読み込めませんでした。"), std::string::npos) << message;
    EXPECT_NE(message.find(c.why), std::string::npos) << message;
    // A fresh lamp, so the table and file name found in it can only have come from the dialog.
    CLamp target;
    dialog.GetData(target);
    ASSERT_NE(target.GetWeb(), nullptr);
    EXPECT_EQ(target.GetWeb()->m_table, Web()->m_table) << "the lamp keeps its own distribution";
    EXPECT_EQ(target.m_webFileName, "old.pwy");
  }
  theApp.m_folders.lampWeb = lampWeb;
}

TEST(LmpDlgTest, SaveToListWritesALampFile) {
  TempFolder folder;
  // Answers the folder chooser with the temporary folder for as long as this object lives.
  ListFolder chooser(folder.Path());
  // Differs from the folder that is chosen, so the check after the run shows that the choice was
  // remembered.
  theApp.m_folders.lamp = "C:\\Lib\\Lamp";
  CLmpDlg dialog(1, 0);
  CLamp lamp = Lamp("ﾀﾞｳﾝﾗｲﾄ", CLamp::kLightLine, CLamp::kDistributionSpot);
  lamp.m_length = 600.0f;
  dialog.SetData(lamp);
  RunLmpDlg(dialog, [](DialogDriver& d) {
    // The lamp holds 300 and 600, so finding 800 and 1200 in the file proves that saving reads the
    // fields without waiting for OK.
    d.Type(LmpD::kBrightness, "800");
    d.Type(LmpD::kLength, "1200");
    const QImage before = static_cast<CPictureCtrl*>(d.Find(LmpD::kPreview))->GetPicture();
    d.Click(LmpD::kSaveToList);
    // The preview is back in place after the 73 x 60 thumbnail was written.
    EXPECT_EQ(static_cast<CPictureCtrl*>(d.Find(LmpD::kPreview))->GetPicture().size(), before.size());
    d.Click(IDCANCEL);
  });
  // Stays set although the dialog ended with Cancel, because the file has been written.
  EXPECT_EQ(dialog.m_savedToList, 1);
  EXPECT_EQ(theApp.m_folders.lamp, folder.Path().string());
  theApp.m_folders.lamp.clear();
  CLamp read;
  // The file is named after the lamp, with the extension .kvl.
  ASSERT_EQ(read.Load((folder.Path() / "ﾀﾞｳﾝﾗｲﾄ.kvl").string(), 1), 1);
  EXPECT_EQ(read.GetTreeInfo()->GetName(), "ﾀﾞｳﾝﾗｲﾄ");
  EXPECT_FLOAT_EQ(read.m_intensity, 800.0f);
  EXPECT_FLOAT_EQ(read.m_length, 1200.0f);
  EXPECT_EQ(read.m_lightType, CLamp::kLightLine);
  EXPECT_FLOAT_EQ(read.m_spotExponent, 1.0f);
  // The thumbnail has to be there before its size is read; 73 x 60 is the size the list files
  // carry.
  ASSERT_NE(read.GetThumbnail(), nullptr);
  EXPECT_EQ(read.GetThumbnail()->m_width, 73);
  EXPECT_EQ(read.GetThumbnail()->m_height, 60);
}

TEST(LmpDlgScreenshotTest, LampDialog) {
  CLmpDlg dialog(1, 0);
  // A line lamp with the spot method has the length, spread and cut fields all enabled, so the
  // picture shows them in use.
  CLamp lamp = Lamp("ｽﾎﾟｯﾄﾗｲﾄ", CLamp::kLightLine, CLamp::kDistributionSpot);
  lamp.m_length = 600.0f;
  lamp.m_preset = 6;
  lamp.m_color = CColor(0.94f, 0.75f, 0.5f);
  lamp.m_spotExponent = 4.0f;
  lamp.m_cutoff = 1.0f;
  dialog.SetData(lamp);
  RunLmpDlg(dialog, [](DialogDriver& d) {
    EXPECT_TRUE(LayoutProblems(d.Window()).empty()) << LayoutProblems(d.Window()).front();
    const std::filesystem::path file = std::filesystem::path(ORV_SCREENSHOT_DIR) / "views/lamp.png";
    EXPECT_TRUE(SaveScreenshot(d.Window(), file));
    EXPECT_TRUE(SavedImageMatchesExpected(file, ExpectedImages(ORV_TEST_DATA) / "lamp.png", kWindowTolerance));
    d.Click(IDCANCEL);
  });
}

}  // namespace
}  // namespace vw
