// The 3-D views of the real program as a layout shows them: every view of a
// window drawn without a click, in the document's own background colour.
#include <gtest/gtest.h>

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <filesystem>
#include <string>

#include "shell/tests/ModellingProgram.h"

namespace {

namespace fs = std::filesystem;

class ProgramViewsDrawnScreenshotTest : public program_test::ModellingProgramTest {};

// A view drawn shows its background over much of it and its grid and walls
// over some of it; an undrawn one is one colour all over, and one whose GL
// context did not take the document's background shows another colour.
TEST_F(ProgramViewsDrawnScreenshotTest, EveryViewOfFourIsDrawnInTheDocumentsBackgroundWithoutAClick) {
  DrawViewsInGlWindows();
  ASSERT_EQ(StartWithNewModel()["windows"].toArray().size(), 1);
  ASSERT_EQ(Walls(TypeRoom()), 4);
  const fs::path plan = m_folder.Path() / "plan.kvm";
  Send("file " + QByteArray::fromStdString(plan.string()));
  Send("click mnuFile saveas");
  Send("click MltViw MltViw1");
  Send("maximize");

  // Four views chosen after the save under a new name; then the plan opened
  // again into a window of its own, and four views chosen there.
  struct Step {
    const char* shot;
    bool reopen;
  };
  for (const Step step : {Step{"views_four_after_save_as", false}, Step{"views_four_after_open", true}}) {
    SCOPED_TRACE(step.shot);
    if (step.reopen) {
      Send("close");
      Send("file " + QByteArray::fromStdString(plan.string()));
      ASSERT_EQ(Send("click Standard open")["windows"].toArray().size(), 1);
    }
    const QJsonObject state = Send("click MltViw MltViw6");
    ASSERT_EQ(state["windows"].toArray().size(), 1) << QJsonDocument(state).toJson().constData();
    ASSERT_EQ(Window(state)["layout"].toString(), "MltViw6") << QJsonDocument(Window(state)).toJson().constData();
    const QImage picture = Shot(step.shot);
    Keep((std::string(step.shot) + ".png").c_str(), (std::string(step.shot) + ".png").c_str());
    const QJsonArray views = Window(state)["views"].toArray();
    ASSERT_EQ(views.size(), 4);
    for (int k = 0; k < views.size(); ++k) {
      SCOPED_TRACE("view " + std::to_string(k + 1));
      const auto pixels = CountViewPixels(picture, views[k].toObject());
      EXPECT_GT(pixels.background, 0.2) << "the document's background colour, as it is";
      EXPECT_GT(pixels.drawn, 0.01) << "the grid and the walls";
      EXPECT_LT(pixels.black, 0.2);
    }
  }
}

}  // namespace
