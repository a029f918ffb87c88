/*
 * Drives the attach wizard with scripted clicks and checks which pages come to the front and which
 * placement bytes the part holds afterwards. A test writes five bytes into a part, sets up a
 * script and opens the wizard; the script plays while that modal call is running. Runs that finish
 * are expected to answer 1 and cancelled ones 0. Pages are told apart by their template ids and
 * answers by their control ids, so a renumbered dialog needs new numbers here.
 */
#include "edit/dialogs/AtcWiz.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "core/scene/parts/Parts.h"
#include "platform/dialogs/controls/StaticControls.h"
#include "platform/dialogs/testing/DialogDriver.h"

using namespace orv;

namespace {

using Bytes = std::array<int, 5>;  // location, wall side, method, flags, contact

// The order must match that in Place, since the tests compare the two arrays element by element.
Bytes Placement(const CParts& part) {
  return {part.m_carrierKind, part.m_wallSide, part.m_fixing, part.m_placeFlags, part.m_contact};
}

void Place(CParts& part, const Bytes& bytes) {
  part.m_carrierKind = static_cast<uint8_t>(bytes[0]);
  part.m_wallSide = static_cast<uint8_t>(bytes[1]);
  part.m_fixing = static_cast<uint8_t>(bytes[2]);
  part.m_placeFlags = static_cast<uint8_t>(bytes[3]);
  part.m_contact = static_cast<uint8_t>(bytes[4]);
}

// A click on an answer (its radio or check id), or one of the wizard's buttons.
constexpr int kNext = ID_WIZNEXT;
constexpr int kBack = ID_WIZBACK;
constexpr int kFinish = ID_WIZFINISH;

// The cast is unchecked, so this may be called only while a property sheet is the driver's window.
int Front(DialogDriver& d) { return static_cast<CPropertySheet&>(d.Window()).GetActivePage()->TemplateId(); }

class AtcWizTest : public testing::Test {
 protected:
  // Runs after the whole test, not after each case of its loop, so that a wizard left by one test
  // does not reach the next.
  void TearDown() override { edt::DeleteAtcWiz(); }

  // Runs the wizard on the part with the clicks; the pages in front, one
  // after each click that moves, and the run's result.
  int Run(CParts& part, const std::vector<int>& clicks, std::vector<int>& pages) {
    // The script has to exist before OpenAtcWiz, which returns only once the dialog has closed.
    // The lambda's references to the clicks and pages stay good for that time.
    ModalScript script;
    script.Then("edt::CAtcWiz", [&](DialogDriver& d) {
      pages.push_back(Front(d));
      for (int click : clicks) {
        d.Click(click);
        // Finish closes the wizard and an answer stays on its page, so neither adds an entry.
        if (click == kNext || click == kBack) pages.push_back(Front(d));
      }
    });
    const int result = edt::OpenAtcWiz(part);
    EXPECT_TRUE(script.Problems().empty()) << testing::PrintToString(script.Problems());
    return result;
  }
};

// No answer is clicked here. The path and the bytes written thus come from what the wizard read
// from the part, and any setting lost on the way in or out shows as a difference.
TEST_F(AtcWizTest, EachPathGivesBackThePlacementItWasFilledFrom) {
  struct Case {
    const char* what;
    Bytes bytes;
    std::vector<int> clicks;
    std::vector<int> pages;
  };
  // Each list of pages is one longer than the number of Next clicks, because the opening page is
  // recorded first: two Nexts and Finish give three pages.
  const Case cases[] = {
      {"a new part: floor, placed only, back to the wall", {0, 0, 0, 0, 0}, {kNext, kNext, kFinish}, {102, 109, 104}},
      {"floor embedded with a polygon hole", {0, 2, 2, 4, 0}, {kNext, kNext, kNext, kFinish}, {102, 109, 104, 143}},
      {"floor stretched to the ceiling", {0, 0, 0, 1, 2}, {kNext, kNext, kNext, kFinish}, {102, 109, 104, 108}},
      {"floor cutting a polygon hole in the ceiling",
       {0, 1, 1, 5, 2},
       {kNext, kNext, kNext, kNext, kFinish},
       {102, 109, 104, 108, 143}},
      {"ceiling, hung", {1, 0, 0, 2, 0}, {kNext, kNext, kFinish}, {102, 109, 103}},
      {"ceiling embedded, polygon hole, no sky light",
       {1, 0, 2, 12, 0},
       {kNext, kNext, kNext, kNext, kFinish},
       {102, 109, 103, 143, 144}},
      {"wall, attached only, left side", {2, 3, 0, 0, 0}, {kNext, kNext, kFinish}, {102, 109, 105}},
      {"wall through both sides, polygon hole, no sky light",
       {2, 0, 3, 12, 0},
       {kNext, kNext, kNext, kNext, kNext, kFinish},
       {102, 109, 105, 106, 143, 144}},
      {"wall embedded one side, touching the floor",
       {2, 1, 2, 0, 1},
       {kNext, kNext, kNext, kNext, kFinish},
       {102, 109, 105, 106, 143}},
      {"wall fitted to floor and ceiling", {2, 0, 0, 1, 3}, {kNext, kNext, kNext, kFinish}, {102, 109, 105, 107}},
      {"wall fitted to the ceiling", {2, 0, 0, 0, 2}, {kNext, kNext, kNext, kFinish}, {102, 109, 105, 107}},
  };
  for (const Case& c : cases) {
    // A fresh part for each case keeps the bytes of the case before out of the comparison.
    CParts part;
    Place(part, c.bytes);
    std::vector<int> pages;
    EXPECT_EQ(Run(part, c.clicks, pages), 1) << c.what;
    EXPECT_EQ(pages, c.pages) << c.what;
    EXPECT_EQ(Placement(part), c.bytes) << c.what;
  }
}

// Here the clicks include answers, given by their control ids, and the bytes are expected to
// change. In the wall part moved to the floor, 2, 2, 3, 12, 0 becomes 0, 2, 0, 0, 0: the wall side
// stays while method and flags are cleared.
TEST_F(AtcWizTest, AnswersChangedOnTheWayAreWrittenAndOnlyThePathCounts) {
  struct Case {
    const char* what;
    Bytes before;
    std::vector<int> clicks;
    Bytes after;
  };
  const Case cases[] = {
      // A combination the wizard never writes opens as placed only.
      {"floor with method 3", {0, 0, 3, 0, 0}, {kNext, kNext, kFinish}, {0, 0, 0, 0, 0}},
      // The wall page's answers from the fill are not on the floor's path.
      {"wall part moved to the floor", {2, 2, 3, 12, 0}, {1004, kNext, kNext, kFinish}, {0, 2, 0, 0, 0}},
      {"floor part embedded into a wall through both sides",
       {0, 0, 0, 0, 0},
       {1006, kNext, 1016, kNext, 1014, kNext, 1028, kNext, 1037, kNext, kFinish},
       {2, 2, 3, 4, 0}},
      {"ceiling part, sky light switched off on the way",
       {1, 0, 0, 0, 0},
       {kNext, kNext, 1011, kNext, kNext, 1034, kFinish},
       {1, 0, 2, 8, 0}},
      {"wall part touching the floor and ceiling",
       {2, 0, 0, 0, 0},
       {kNext, kNext, 1015, kNext, 1024, kFinish},
       {2, 0, 0, 1, 3}},
  };
  for (const Case& c : cases) {
    CParts part;
    Place(part, c.before);
    // Run needs a list to fill, but this test compares only the bytes.
    std::vector<int> pages;
    EXPECT_EQ(Run(part, c.clicks, pages), 1) << c.what;
    EXPECT_EQ(Placement(part), c.after) << c.what;
  }
}

TEST_F(AtcWizTest, BackGoesToTheFixedPagesAndCancelLeavesThePartAlone) {
  CParts part;
  Place(part, {1, 0, 2, 4, 0});
  std::vector<int> pages;
  // Goes forward to the last page twice removed from the ceiling page, then back, forward again
  // and back to the start. Eleven clicks with the opening page give the twelve entries expected
  // below.
  const std::vector<int> clicks = {kNext, kNext, kNext, kNext, kBack, kBack, kNext, kNext, kBack, kBack, kBack};
  // Run is not used because this script records a page after every click and ends with Cancel.
  ModalScript script;
  std::vector<bool> finishShown;
  script.Then("edt::CAtcWiz", [&](DialogDriver& d) {
    pages.push_back(Front(d));
    for (int click : clicks) {
      d.Click(click);
      pages.push_back(Front(d));
    }
    d.Click(IDCANCEL);
  });
  EXPECT_EQ(edt::OpenAtcWiz(part), 0);
  EXPECT_TRUE(script.Problems().empty()) << testing::PrintToString(script.Problems());
  // A ceiling part: Back from the sky page goes to the ceiling page, not to the hole shape.
  EXPECT_EQ(pages, (std::vector<int>{102, 109, 103, 143, 144, 103, 109, 103, 143, 103, 109, 102}));
  EXPECT_EQ(Placement(part), (Bytes{1, 0, 2, 4, 0}));
}

TEST_F(AtcWizTest, TheButtonsFollowTheAnswerOnThePageAndThePicturesAreDrawn) {
  CParts part;
  ModalScript script;
  script.Then("edt::CAtcWiz", [&](DialogDriver& d) {
    auto& wizard = static_cast<edt::CAtcWiz&>(d.Window());
    auto* picture = wizard.GetActivePage()->findChild<CPictureCtrl*>(QString::number(edt::IDC_ATC_PICTURE));
    ASSERT_NE(picture, nullptr);
    const QImage& image = picture->GetPicture();
    // Every second pixel in both directions is enough to tell a drawn picture from a frame with a
    // few flat colours.
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2) {
      for (int x = 0; x < image.width(); x += 2) colours.insert(image.pixel(x, y));
    }
    EXPECT_GT(colours.size(), 4u) << "a picture, not an empty frame";
    // Passes when Back is hidden as well as when it is shown but disabled.
    EXPECT_FALSE(d.IsShown(kBack) && d.IsEnabled(kBack));
    d.Click(kNext);
    d.Click(kNext);
    ASSERT_EQ(Front(d), 104);
    EXPECT_TRUE(d.IsShown(kFinish));
    // On page 104 Finish was on offer; this answer lengthens the path, so Next must take over and
    // lead to page 108.
    d.Click(1009);
    EXPECT_TRUE(d.IsShown(kNext) && d.IsEnabled(kNext));
    d.Click(kNext);
    ASSERT_EQ(Front(d), 108);
    // The two answers on this page are tried in turn: 1020 needs a further page and so Next, while
    // 1021 ends the path and brings Finish.
    d.Click(1020);
    EXPECT_TRUE(d.IsShown(kNext) && d.IsEnabled(kNext));
    d.Click(1021);
    EXPECT_TRUE(d.IsShown(kFinish) && d.IsEnabled(kFinish));
    d.Click(IDCANCEL);
  });
  EXPECT_EQ(edt::OpenAtcWiz(part), 0);
  EXPECT_TRUE(script.Problems().empty()) << testing::PrintToString(script.Problems());
}

}  // namespace
