/*
 * Drives the drop target through simulated drags and checks what reaches the view and its GUI. A
 * DropDoc is shown in a CountingView, DragSession plays the pointer, and RecordingGUI stands in
 * for the engine's tools by logging each call as text. Tests compare that log, the notification
 * counts and the fate of the dragged element. Show has to come before the drag, except where a
 * view without a document is the point.
 */
#include "views/drop/ViewDropTarget.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/scene/parts/Parts.h"
#include "core/scene/parts/PartsFile.h"
#include "core/scene/render/context/RenderContext.h"
#include "core/scene/surface/Texture.h"
#include "platform/dialogs/dragdrop/DragSession.h"
#include "platform/io/Encoding.h"
#include "testing/TempFolder.h"
#include "views/control/OleOpenGL.h"
#include "views/doc/CamGUI.h"
#include "views/doc/ViewDoc.h"
#include "views/drop/tests/DragData.h"
#include "views/module/OrvViewApp.h"

namespace {

using namespace orv;
namespace fs = std::filesystem;

// A view that counts its events.
class CountingView : public COleOpenGL {
 public:
  void FireUpdate() override { ++updates; }
  void FireUpdateInfo() override { ++infos; }
  QWidget& Window() { return *m_dropTarget.GetWindow(); }
  int updates = 0;
  int infos = 0;
};

// A view GUI whose drag tools note what they are given. Like the engines'
// tools, it makes the previous tool current again after a drop or a leave,
// and with `adopt` it keeps a dropped element as an engine keeps a part it
// placed.
class RecordingGUI : public CCamGUI {
 public:
  using CCamGUI::CCamGUI;
  int SetTool(int code) override {
    log.push_back("tool " + std::to_string(code));
    m_tool = code;
    // Remembered from the start of the tool so that Input can tell whether later calls still carry
    // the same element.
    dragged = static_cast<CElement*>(m_dropSource);
    if (onBegin) onBegin(dragged);
    return 1;
  }
  int Input(unsigned keyFlags, int x, int y, CRC* rc) override {
    // A line reads as code, key flags and position, such as "input 2 5 10,20". A wrong context or
    // element adds a note, so an exact comparison of the log checks those as well.
    log.push_back("input " + std::to_string(m_input) + " " + std::to_string(keyFlags) + " " + std::to_string(x) + "," +
                  std::to_string(y) + (rc == expectedRC ? "" : " (other context)") +
                  (m_dropSource == dragged ? "" : " (other element)"));
    if (m_input == kInputLButtonUp && adopt) {
      // The alive flag tells the drop target to let go of the element; without it both the target
      // and `kept` would delete it.
      dragged->SetAlive(true);
      kept.reset(dragged);
    }
    if (m_input == kInputLButtonUp || m_input == kInputEnd) m_tool = m_previousTool;
    return 1;
  }
  std::vector<std::string> log;
  CElement* dragged = nullptr;
  // Runs inside SetTool, so a test can examine the element while the drag still holds it.
  std::function<void(CElement*)> onBegin;
  bool adopt = false;
  std::unique_ptr<CElement> kept;
  CRC* expectedRC = nullptr;
};

class DropDoc : public CViewDoc {
 public:
  explicit DropDoc(int kind) : CViewDoc(kind, "drop" + std::to_string(kind)) {
    m_gui = std::make_unique<RecordingGUI>(this);
    // An arbitrary current tool that differs from the drop tools, so tests can see it come back
    // after a drag.
    GUI().m_tool = 101;
  }
  // The cast holds because the constructor always puts a RecordingGUI into m_gui.
  RecordingGUI& GUI() { return static_cast<RecordingGUI&>(*m_gui); }
};

HGLOBAL TextBlock(const std::string& text) {
  // One byte more than the text leaves room for the terminating zero at which the path ends.
  HGLOBAL block = GlobalAlloc(text.size() + 1);
  std::copy(text.begin(), text.end(), block->begin());
  return block;
}

struct ViewDropTargetTest : ::testing::Test {
  void SetUp() override {
    RegisterDragFormats();
    view.resize(200, 150);
  }
  // The document of that kind shown in the view, through `rc`.
  DropDoc& Show(int kind, CRC* rc = nullptr) {
    doc = std::make_unique<DropDoc>(kind);
    // Without a context of its own a test gets plainRC, and the GUI then expects that one in every
    // input.
    doc->GUI().expectedRC = rc != nullptr ? rc : &plainRC;
    doc->AttachView(&view, doc->GUI().expectedRC);
    return *doc;
  }
  void TearDown() override {
    // Detaches while view and document both still exist. A test that has already reset `doc` is
    // skipped.
    if (doc) doc->DetachView(&view);
  }

  CountingView view;
  CRC plainRC;
  std::unique_ptr<DropDoc> doc;
};

TEST_F(ViewDropTargetTest, MaterialDraggedOverAModelViewRunsTheMaterialTool) {
  DropDoc& shown = Show(CViewDoc::kModel);
  shown.GUI().onBegin = [](CElement* element) {
    auto* material = static_cast<CMaterial*>(element);
    EXPECT_EQ(material->GetName(), "壁紙");
    EXPECT_FALSE(material->IsAlive());
  };
  // The flags 1 and 4 add up to the 5 in the logged moves. The drop logs 0 because OnDrop receives
  // no key state.
  DragSession drag(MaterialDrag("壁紙"), MK_LBUTTON | MK_SHIFT);
  EXPECT_EQ(drag.MoveTo(view.Window(), 10, 20), DROPEFFECT_COPY);
  EXPECT_EQ(shown.GUI().m_previousTool, 101);
  EXPECT_EQ(drag.MoveTo(view.Window(), 15, 25), DROPEFFECT_COPY);
  EXPECT_TRUE(drag.Drop());
  EXPECT_EQ(shown.GUI().log,
            (std::vector<std::string>{"tool 231", "input 2 5 10,20", "input 2 5 15,25", "input 4 0 15,25"}));
  EXPECT_EQ(shown.GUI().m_tool, 101);
  EXPECT_EQ(view.updates, 1);
  // One for the enter, two for the moves and one for the drop. The first MoveTo both enters and
  // moves, which is why the log has a tool line and an input line for it.
  EXPECT_EQ(view.infos, 4);
}

TEST_F(ViewDropTargetTest, EachViewKindTakesItsItems) {
  struct Case {
    int kind;
    DROPEFFECT part;
    DROPEFFECT lamp;
    DROPEFFECT material;
    DROPEFFECT texture;
  };
  constexpr DROPEFFECT copy = DROPEFFECT_COPY;
  constexpr DROPEFFECT none = DROPEFFECT_NONE;
  for (const Case& c : {Case{CViewDoc::kModel, copy, none, copy, copy}, Case{CViewDoc::kEdit, copy, copy, copy, copy},
                        Case{CViewDoc::kLight, none, none, copy, copy}}) {
    Show(c.kind);
    const std::pair<COleDataSource, DROPEFFECT> drags[] = {{PartDrag("棚"), c.part},
                                                           {LampDrag(), c.lamp},
                                                           {MaterialDrag("床"), c.material},
                                                           {TextureDrag("ﾀｲﾙ"), c.texture}};
    int tools = 0;
    for (const auto& [data, effect] : drags) {
      DragSession drag(data);
      EXPECT_EQ(drag.MoveTo(view.Window(), 5, 5), effect) << "kind " << c.kind << " tool " << tools;
      // Counts the accepted drags: three for the model view, four for the parts editor and two for
      // the lighting view.
      tools += effect == copy;
    }
    int begun = 0;
    // A position of 0 means the line starts with "tool", so this counts started tools. The count
    // must equal the accepted drags, which shows that refused ones never reached the GUI.
    for (const std::string& line : doc->GUI().log) begun += line.rfind("tool", 0) == 0;
    EXPECT_EQ(begun, tools) << "kind " << c.kind;
    // The next Show replaces the document, so the view must let go of this one first.
    doc->DetachView(&view);
  }
}

TEST_F(ViewDropTargetTest, TheFirstFormatOfferedDecides) {
  // A part comes first: a light view refuses the drag although it carries a material too.
  Show(CViewDoc::kLight);
  COleDataSource both = PartDrag("棚");
  both.CacheGlobalData(theApp.m_materialFormat, MaterialDrag("床").GetData(theApp.m_materialFormat));
  DragSession drag(both);
  EXPECT_EQ(drag.MoveTo(view.Window(), 5, 5), DROPEFFECT_NONE);
  EXPECT_TRUE(doc->GUI().log.empty());
}

TEST_F(ViewDropTargetTest, LeavingCancelsAndDeletesThePartWithItsTextures) {
  std::unique_ptr<CRC> rc = CRC::CreateOffscreen(32, 32);
  ASSERT_NE(rc, nullptr);
  DropDoc& shown = Show(CViewDoc::kEdit, rc.get());
  GLuint name = 0;
  shown.GUI().onBegin = [&name](CElement* element) {
    auto* part = static_cast<CParts*>(element);
    EXPECT_EQ(part->GetTreeInfo()->GetName(), "棚");
    ASSERT_EQ(part->m_textures.GetSize(), 1);
    // The name exists by now because the target uploads the part's textures before it starts the
    // tool.
    name = part->m_textures[0]->GetGLName();
  };
  {
    DragSession drag(PartDrag("棚"));
    EXPECT_EQ(drag.MoveTo(view.Window(), 7, 8), DROPEFFECT_COPY);
    // glIsTexture answers for the current context, so the part's context is made current before
    // each check.
    ASSERT_TRUE(rc->MakeCurrent(1));
    ASSERT_NE(name, 0u);
    EXPECT_TRUE(glIsTexture(name));
    drag.Cancel();
  }
  // The leave arrives as code 19 with no keys at 0,0, whatever the last position was.
  EXPECT_EQ(shown.GUI().log, (std::vector<std::string>{"tool 228", "input 2 1 7,8", "input 19 0 0,0"}));
  EXPECT_EQ(shown.GUI().m_tool, 101);
  ASSERT_TRUE(rc->MakeCurrent(1));
  EXPECT_FALSE(glIsTexture(name));
  // `rc` is local and dies before TearDown runs, so the view and document that use it are released
  // here.
  doc->DetachView(&view);
  doc.reset();
}

TEST_F(ViewDropTargetTest, ADroppedPartThatWasPlacedStaysWithTheEngine) {
  DropDoc& shown = Show(CViewDoc::kModel);
  shown.GUI().adopt = true;
  DragSession drag(PartDrag("机"));
  drag.MoveTo(view.Window(), 3, 4);
  EXPECT_TRUE(drag.Drop());
  // Had the target deleted the part as well, `kept` would point at freed memory in the checks
  // below.
  ASSERT_NE(shown.GUI().kept, nullptr);
  EXPECT_TRUE(shown.GUI().kept->IsAlive());
  EXPECT_EQ(static_cast<CParts*>(shown.GUI().kept.get())->GetTreeInfo()->GetName(), "机");
}

TEST_F(ViewDropTargetTest, AnUnreadableDragIsRefusedToTheEnd) {
  DropDoc& shown = Show(CViewDoc::kModel);
  // A texture without its picture, and a material block cut short.
  CTexture bare;
  COleDataSource noPicture;
  noPicture.CacheGlobalData(theApp.m_textureFormat, bare.GetGlobalData());
  COleDataSource cut;
  HGLOBAL block = MaterialDrag("床").GetData(theApp.m_materialFormat);
  // Half a block still offers the material format, so the refusal has to come from reading it, not
  // from the format check.
  block->resize(block->size() / 2);
  cut.CacheGlobalData(theApp.m_materialFormat, block);
  for (const COleDataSource* data : {&noPicture, &cut}) {
    DragSession drag(*data);
    EXPECT_EQ(drag.MoveTo(view.Window(), 1, 1), DROPEFFECT_NONE);
    // The second move goes through OnDragOver, which must keep refusing although the format is
    // still on offer.
    EXPECT_EQ(drag.MoveTo(view.Window(), 2, 2), DROPEFFECT_NONE);
    EXPECT_FALSE(drag.Drop());
  }
  EXPECT_TRUE(shown.GUI().log.empty());
  // A refused enter returns before it notifies the view, and so do the moves and the drop after
  // it.
  EXPECT_EQ(view.infos, 0);
}

TEST_F(ViewDropTargetTest, AViewWithoutADocumentRefusesEverything) {
  // Show was not called, so the target has no document and finds nothing it can take.
  DragSession drag(MaterialDrag("床"));
  EXPECT_EQ(drag.MoveTo(view.Window(), 1, 1), DROPEFFECT_NONE);
  EXPECT_FALSE(drag.Drop());
}

TEST_F(ViewDropTargetTest, APartFileIsReadFromItsPath) {
  TempFolder folder;
  const fs::path file = folder.Path() / "ｿﾌｧ.kve";
  CParts part;
  ASSERT_EQ(SavePartsFile(file.string(), part), 1);
  DropDoc& shown = Show(CViewDoc::kModel);
  std::string name;
  shown.GUI().onBegin = [&name](CElement* element) { name = static_cast<CParts*>(element)->GetTreeInfo()->GetName(); };
  for (const fs::path& path : {file, folder.Path() / "missing.kve"}) {
    COleDataSource data;
    // The reverse of the conversion the target applies to the path; the half-width kana in the
    // file name make both directions count.
    data.CacheGlobalData(theApp.m_partPathFormat, TextBlock(Utf8ToCp932(path.string())));
    DragSession drag(data);
    // The existing file is accepted and the missing one refused, so `name` is set by the first
    // drag alone.
    EXPECT_EQ(drag.MoveTo(view.Window(), 1, 1), path == file ? DROPEFFECT_COPY : DROPEFFECT_NONE) << path;
  }
  // The part was saved without being given a name, so this one comes from the file name without
  // its extension.
  EXPECT_EQ(name, "ｿﾌｧ");
  EXPECT_EQ(shown.GUI().log.front(), "tool 228");
}

}  // namespace
