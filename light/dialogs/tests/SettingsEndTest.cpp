// The lighting engine's settings dialogs end alike whether OK is clicked with
// the mouse (which takes the focus from the field first) or Enter is pressed
// in the field: the same settings reach the document.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "light/dialogs/LgtDspDlg.h"
#include "light/dialogs/LgtPrp.h"
#include "light/dialogs/tests/LitRoom.h"
#include "platform/dialogs/testing/DialogDriver.h"

namespace light_settings_end_test {

using namespace orv;
using namespace lgt;
using lit_room::LitRoom;

struct SettingsCase {
  const char* dialog;
  int page;  // of a property sheet; -1 for a dialog
  int field;
  const char* typed;
  double expected;
  std::function<void(LitRoom&)> open;
  std::function<double(LitRoom&)> setting;
};

const SettingsCase kCases[] = {
    {"lgt::CLgtPrp", 1, CLgtCndPag::kEnergyEdit, "80", 20.0, [](LitRoom& lit) { COrvLightApp::OpenLgtPrp(lit.handle); },
     [](LitRoom& lit) { return static_cast<double>(lit.doc->clc->energyThreshold); }},
    {"lgt::CLgtDspDlg", -1, CLgtDspDlg::kContrastEdit, "80", 0.8,
     [](LitRoom& lit) { COrvLightApp::OpenDisplay(lit.handle); },
     [](LitRoom& lit) { return lit.doc->clc->display.contrast; }},
};

TEST(LightSettingsEndTest, AClickedOkAndEnterInTheFieldSetTheSame) {
  for (const SettingsCase& c : kCases) {
    for (const bool clicked : {true, false}) {
      SCOPED_TRACE(std::string(c.dialog) + (clicked ? ": OK clicked" : ": Enter"));
      LitRoom lit;
      ModalScript script;
      script.Then(c.dialog, [&](DialogDriver& d) {
        if (c.page >= 0) d.ChoosePage(c.page);
        d.MouseClick(c.field);
        d.Type(c.field, c.typed);
        d.EndWithOk(c.field, clicked);
        EXPECT_FALSE(d.Window().isVisible());
      });
      c.open(lit);
      EXPECT_TRUE(script.Problems().empty());
      EXPECT_TRUE(script.Messages().empty());
      EXPECT_NEAR(c.setting(lit), c.expected, 1e-6);
      EXPECT_EQ(lit.doc->state.modified, 1);
    }
  }
}

}  // namespace light_settings_end_test
