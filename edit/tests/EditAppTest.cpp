/*
 * Drives the edit application through the COrvEditApp entry points and checks what the documents
 * behind the handles then hold. The tests go from handles that are not open, through opening files
 * and parts, to the undo list, the pending command, status texts, tree lists, clipboard copies and
 * the host's settings. The registry, the clipboard and the settings are shared by all documents,
 * so a test that depends on one of them sets or clears it first. Handles are untyped pointers,
 * cast to CEditMng where a test looks inside.
 */
#include "edit/app/EditApp.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "core/scene/attach/Attach.h"
#include "core/scene/lamp/Lamp.h"
#include "core/scene/parts/PartsFile.h"
#include "core/scene/projection/Projection.h"
#include "core/scene/surface/Bmp.h"
#include "edit/doc/EditCmd.h"
#include "edit/doc/EditDocs.h"
#include "edit/doc/EditMng.h"
#include "edit/import/dxf/DxfState.h"
#include "edit/state/HostSettings.h"
#include "edit/tests/EditFixture.h"
#include "platform/os/Clipboard.h"
#include "testing/TempFolder.h"

namespace {

using edit_test::EditAppTest;
using edit_test::MakeBoxPart;

// A command that counts its steps into the test's counters.
struct Counters {
  // The counts live outside the command, so that a test can still read them after the command is
  // destroyed.
  int undone = 0;
  int redone = 0;
  int destroyed = 0;
};

// Keeps a reference to the counters, and its destructor writes to them, so the counters must
// outlive the command.
class CountingCmd : public CEditCmd {
 public:
  explicit CountingCmd(Counters& counters) : m_counters(counters) {}
  ~CountingCmd() override { ++m_counters.destroyed; }
  // The new count doubles as the result: it is 1 or more, which the undo list takes as success.
  int Undo(CEditMng*) override { return ++m_counters.undone; }
  int Redo(CEditMng*) override { return ++m_counters.redone; }

 private:
  Counters& m_counters;
};

// Gives a document with a box part of 1234.5 x 600 x 750. Making it also makes it the current
// document, which the tests with two documents rely on.
CEditMng* NewWithPart(const std::string& name = "desk") {
  return static_cast<CEditMng*>(COrvEditApp::New(MakeBoxPart(name, {1234.5f, 600.0f, 750.0f})));
}

TEST_F(EditAppTest, HandlesNotOpenAnswerTheirFailureValues) {
  int notADocument = 0;
  // After Delete this is the address of a document that is gone, and notADocument is a plain int.
  // Both have to be turned down by looking the handle up among the open documents, never by
  // reading through it.
  CEditMng* closed = NewWithPart();
  COrvEditApp::Delete(closed);
  for (void* handle : {static_cast<void*>(&notADocument), static_cast<void*>(closed), static_cast<void*>(nullptr)}) {
    EXPECT_EQ(COrvEditApp::GetState(handle), nullptr);
    EXPECT_EQ(COrvEditApp::GetGUI(handle), nullptr);
    EXPECT_EQ(COrvEditApp::GetParts(handle), nullptr);
    EXPECT_EQ(COrvEditApp::Activate(handle), nullptr);
    EXPECT_EQ(COrvEditApp::Undo(handle), 0);
    EXPECT_EQ(COrvEditApp::Redo(handle), 0);
    EXPECT_EQ(COrvEditApp::UnSelect(handle), 0);
    EXPECT_EQ(COrvEditApp::UpdateActive(handle), 0);
    EXPECT_EQ(COrvEditApp::CheckAttach(handle, nullptr), 0);
    EXPECT_FALSE(COrvEditApp::GetActiveBB(handle).IsValid());
    // These two calls give no result to compare; the check is that they return and leave the
    // registry empty.
    COrvEditApp::SetFigure(handle, 1);
    COrvEditApp::Delete(handle);
  }
  EXPECT_TRUE(EditRegistry().docs.empty());
}

TEST_F(EditAppTest, NewByTypeMakesPartDocumentsAndEmptyImportDocuments) {
  TempFolder folder;
  const std::string path = (folder.Path() / "chair.old.kve").string();
  std::unique_ptr<CParts> part = MakeBoxPart("ignored", {1234.5f, 600.0f, 750.0f});
  ASSERT_EQ(SavePartsFile(path, *part), 1);

  auto* doc = static_cast<CEditMng*>(COrvEditApp::New("List", path, 0));
  ASSERT_NE(doc, nullptr);
  ASSERT_NE(doc->GetParts(), nullptr);
  // Only the last extension is cut from the file name, and the name saved in the part, "ignored",
  // does not show.
  EXPECT_EQ(doc->GetParts()->GetTreeInfo()->GetName(), "chair.old");
  EXPECT_EQ(doc->m_kind, CEditMng::kKindEdit);
  EXPECT_TRUE(doc->m_state.m_size.IsSet());
  EXPECT_NEAR(doc->m_state.m_size.point.x, 1234.5, 1e-3);
  EXPECT_EQ(COrvEditApp::UpdateActive(doc), 1);
  // The whole text is compared, with its trailing space and half-width letters; the width of
  // 1234.5 shows as 1235.
  EXPECT_EQ(doc->m_state.m_info, "【部品】 名前=chair.old : 幅=1235 : 奥行=600 : 高さ=750 : ﾎﾟﾘｺﾞﾝ数=1 ");
  EXPECT_EQ(doc->m_state.m_infoChanged, 1);

  // The import types are opened without a path and start with no part.
  for (const char* type : {"Glimra", "SGA", "DXF"}) {
    auto* empty = static_cast<CEditMng*>(COrvEditApp::New(type, "", 1));
    ASSERT_NE(empty, nullptr) << type;
    EXPECT_EQ(empty->GetParts(), nullptr);
    EXPECT_EQ(empty->m_figure, CEditMng::kFigureKeep);
  }
  EXPECT_EQ(COrvEditApp::New("Other", path, 0), nullptr);
  // A missing file still gives a document, without a part.
  auto* missing = static_cast<CEditMng*>(COrvEditApp::New("List", (folder.Path() / "none.kve").string(), 0));
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(missing->GetParts(), nullptr);
}

TEST_F(EditAppTest, DamagedPartFileGivesNoPartAndNoException) {
  TempFolder folder;
  const std::string path = (folder.Path() / "cut.kve").string();
  std::unique_ptr<CParts> part = MakeBoxPart("cut", {100.0f, 100.0f, 100.0f});
  ASSERT_EQ(SavePartsFile(path, *part), 1);
  // Cuts a file that was saved correctly to half its length, so that the data ends too early for
  // the reader.
  std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);

  EXPECT_EQ(COrvEditApp::LoadParts(path), nullptr);
  // The failure has two signs, the null part above and a text that is waiting in TakeLastError.
  EXPECT_FALSE(COrvEditApp::TakeLastError().empty());
  auto* doc = static_cast<CEditMng*>(COrvEditApp::New("List", path, 0));
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->GetParts(), nullptr);
}

TEST_F(EditAppTest, PushAfterUndosCutsTheRedoTail) {
  CEditMng* doc = NewWithPart();
  Counters counters;
  // The document takes over each command through Do, so nothing is deleted here.
  for (int i = 0; i < 3; ++i) (new CountingCmd(counters))->Do(doc);
  EXPECT_EQ(doc->m_state.m_canUndo, 1);
  EXPECT_EQ(COrvEditApp::Undo(doc), 1);
  EXPECT_EQ(COrvEditApp::Undo(doc), 1);
  EXPECT_EQ(doc->m_state.m_canRedo, 1);
  EXPECT_EQ(doc->m_state.m_treeValid, 1);
  (new CountingCmd(counters))->Do(doc);
  // Two of the three commands were undone, so the new one destroys those two and joins the one
  // left: position 2 in a list of 2.
  EXPECT_EQ(counters.destroyed, 2);
  EXPECT_EQ(doc->GetUndoPos(), 2);
  EXPECT_EQ(doc->GetUndoSize(), 2);
  EXPECT_EQ(doc->m_state.m_canRedo, 0);
  EXPECT_EQ(COrvEditApp::Redo(doc), 0);

  EXPECT_EQ(COrvEditApp::Undo(doc), 1);
  EXPECT_EQ(COrvEditApp::Redo(doc), 1);
  EXPECT_EQ(doc->GetUndoPos(), 2);
  EXPECT_EQ(doc->m_state.m_canUndo, 1);
  EXPECT_EQ(doc->m_state.m_canRedo, 0);
  // Two undos before the cut and one after it make 3.
  EXPECT_EQ(counters.undone, 3);
  EXPECT_EQ(counters.redone, 1);
  COrvEditApp::Delete(doc);
  // The two commands cut earlier and the two still in the list make 4.
  EXPECT_EQ(counters.destroyed, 4);
}

TEST_F(EditAppTest, UndoAndRedoWorkOnADocumentThatIsNotCurrent) {
  CEditMng* first = NewWithPart();
  Counters counters;
  (new CountingCmd(counters))->Do(first);
  NewWithPart("other");
  // Makes sure that the second document has become current, as the undo below would otherwise
  // prove nothing.
  EXPECT_NE(EditRegistry().current, first);
  EXPECT_EQ(COrvEditApp::Undo(first), 1);
  EXPECT_EQ(COrvEditApp::Redo(first), 1);
  EXPECT_EQ(counters.redone, 1);
  EXPECT_EQ(first->GetUndoPos(), 1);
  // Called while the counters are still in scope, because the command in the first document's list
  // writes to them when it is destroyed.
  COrvEditApp::Exit();
}

TEST_F(EditAppTest, ActivateParksThePendingCommandOfTheOtherDocument) {
  CEditMng* a = NewWithPart("a");
  Counters counters;
  // Set by hand in the registry, which holds the pending command of the current document. Making b
  // must move it over to a.
  EditRegistry().pending = std::make_unique<CountingCmd>(counters);
  CEditCmd* pendingOfA = EditRegistry().pending.get();
  CEditMng* b = NewWithPart("b");
  EXPECT_EQ(a->m_parkedPending.get(), pendingOfA);
  EXPECT_EQ(EditRegistry().pending, nullptr);
  ASSERT_EQ(COrvEditApp::Activate(a), &a->m_state);
  EXPECT_EQ(EditRegistry().pending.get(), pendingOfA);
  // Activating the document that is already current must leave its pending command where it is.
  EXPECT_EQ(COrvEditApp::Activate(a), &a->m_state);
  EXPECT_EQ(EditRegistry().pending.get(), pendingOfA);
  // Closing the document cancels its pending command.
  COrvEditApp::Delete(a);
  EXPECT_EQ(counters.undone, 1);
  EXPECT_EQ(counters.destroyed, 1);
  // No other document moves up when the current one is closed; b becomes current only by the next
  // call.
  EXPECT_EQ(EditRegistry().current, nullptr);
  EXPECT_EQ(COrvEditApp::Activate(b), &b->m_state);
}

TEST_F(EditAppTest, OpenEditsAPrivateCopyAndIdsFindIt) {
  std::unique_ptr<CParts> placed = MakeBoxPart("shelf", {400.0f, 300.0f, 1800.0f});
  // Only the address of this int matters, as the owner the document is expected to remember.
  int owner = 0;
  CAttach attach;
  const int id = COrvEditApp::Open(&owner, &attach, placed.get());
  EXPECT_EQ(id, 0);
  // The first id is 0, so a failure needs a value outside the ids, here -1.
  EXPECT_EQ(COrvEditApp::Open(&owner, &attach, nullptr), -1);
  std::string name;
  auto* doc = static_cast<CEditMng*>(COrvEditApp::GetEditMng(id, name));
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(name, "shelf");
  // The document edits its own copy, while m_sourcePart below still names the part it was taken
  // from.
  EXPECT_NE(doc->GetParts(), placed.get());
  EXPECT_EQ(doc->m_privateCopy, 1);
  EXPECT_EQ(doc->m_state.m_modelEdit, 1);
  EXPECT_EQ(doc->m_state.m_ownerDoc, &owner);
  EXPECT_EQ(doc->m_state.m_ownerAttach, &attach);
  EXPECT_EQ(doc->m_state.m_sourcePart, placed.get());
  EXPECT_EQ(COrvEditApp::GetEditMng(id + 1, name), nullptr);

  // Init forgets the documents and counts ids from 0 again.
  COrvEditApp::Init(1, 2, 3, 4, 5, "");
  EXPECT_TRUE(EditRegistry().docs.empty());
  // With the counter started again, the next document gets 0, not 1.
  EXPECT_EQ(COrvEditApp::Open(&owner, &attach, placed.get()), 0);
}

TEST_F(EditAppTest, StatusTextsFollowTheSelection) {
  CEditMng* doc = NewWithPart();
  CParts* part = doc->GetParts();
  CPolygon* shape = part->m_shapes[0];
  struct Case {
    int kind;
    CElement* element;
    const char* text;
  };
  const Case cases[] = {
      {9, shape, "【編集ﾎﾟﾘｺﾞﾝ】 ﾎﾟﾘｺﾞﾝ数=0 "},
      {kTypePgn, shape, "【形状】 ﾎﾟﾘｺﾞﾝ数=1 "},
  };
  // The same shape selected under two kinds gives two texts, so the kind decides and not the
  // element.
  for (const Case& c : cases) {
    doc->m_state.SetSelection(c.kind, 0, c.element);
    doc->UpdateStatus();
    EXPECT_EQ(doc->m_state.m_info, c.text);
  }
  // A selection that died is dropped by the next update.
  shape->SetAlive(false);
  // SetSelection takes a dead element without looking at it; the selection is dropped only by
  // UpdateStatus.
  doc->m_state.SetSelection(kTypePgn, 0, shape);
  doc->UpdateStatus();
  EXPECT_EQ(doc->m_state.m_selKind, 0);
  EXPECT_TRUE(doc->m_state.m_selList.empty());
  // Finding the text at position 0 is a test for how the status begins; the sizes after the name
  // are not compared.
  EXPECT_EQ(doc->m_state.m_info.rfind("【部品】 名前=desk", 0), 0u);
}

// An import that found nothing gives a part without shapes: its size is 0,
// not the extent of an empty box.
TEST_F(EditAppTest, APartWithoutShapesShowsASizeOfZero) {
  auto part = std::make_unique<CParts>();
  part->GetTreeInfo()->SetName("empty");
  void* handle = COrvEditApp::New(std::move(part));
  CEditMng* doc = COrvEditApp::FindDoc(handle);
  EXPECT_TRUE(doc->m_state.m_size.point.IsEqual(CVector3D(0, 0, 0)));
  doc->UpdateStatus();
  EXPECT_EQ(doc->m_state.m_info, "【部品】 名前=empty : 幅=0 : 奥行=0 : 高さ=0 : ﾎﾟﾘｺﾞﾝ数=0 ");
}

TEST_F(EditAppTest, TreeListsTakeElementsOnlyInAStepAndOfTheCategory) {
  CEditMng* doc = NewWithPart();
  CEditState& state = doc->m_state;
  CParts* part = doc->GetParts();
  // No batch has been opened yet, so even category 0, which fits every element, is refused.
  EXPECT_EQ(state.AddTreeAdded(part, 0), 0);
  state.BeginTreeStep();
  EXPECT_EQ(state.AddTreeAdded(part, 0), 1);
  EXPECT_EQ(state.AddTreeRemoved(part, part->m_category), 1);
  // A category one above the part's own does not match, and the open batch makes no difference to
  // that.
  EXPECT_EQ(state.AddTreeChanged(part, static_cast<int8_t>(part->m_category + 1)), 0);
  EXPECT_EQ(state.m_treeAdded.size(), 1u);
  EXPECT_EQ(state.m_treeRemoved.size(), 1u);
  EXPECT_TRUE(state.m_treeChanged.empty());
  state.BeginTreeStep();
  // Opening a new batch throws away what the one before had queued.
  EXPECT_TRUE(state.m_treeAdded.empty());
}

TEST_F(EditAppTest, CopyOfALampKeepsTheDocumentsThumbnail) {
  CEditMng* doc = NewWithPart();
  CLamp* lamp = parts_test::AddLamp(*doc->GetParts());
  auto picture = std::make_unique<CBMP>();
  picture->Create(4, 4);
  lamp->SetThumbnail(std::move(picture));
  EXPECT_EQ(COrvEditApp::Copy(doc, lamp), 1);
  // The picture is left out of the copied data only; the lamp in the document must have it again
  // after Copy.
  EXPECT_NE(lamp->GetThumbnail(), nullptr);
  HGLOBAL data = orv::Clipboard().GetData(edit_test::kFormatLamp);
  ASSERT_NE(data, nullptr);
  // Read back into a fresh lamp, so that what it holds can only come from the clipboard data.
  CLamp pasted;
  ASSERT_EQ(pasted.SetGlobalData(data), 1);
  EXPECT_EQ(pasted.GetThumbnail(), nullptr);
}

TEST_F(EditAppTest, CopyOfAPartKeepsItsThumbnail) {
  CEditMng* doc = NewWithPart();
  auto picture = std::make_unique<CBMP>();
  picture->Create(4, 4);
  doc->GetParts()->SetThumbnail(std::move(picture));
  EXPECT_EQ(COrvEditApp::Copy(doc, doc->GetParts()), 1);
  ASSERT_NE(doc->GetParts()->GetThumbnail(), nullptr);
  // The width of 4 shows that this is the picture made above and not a new one.
  EXPECT_EQ(doc->GetParts()->GetThumbnail()->m_width, 4);
  HGLOBAL data = orv::Clipboard().GetData(edit_test::kFormatPart);
  ASSERT_NE(data, nullptr);
  CParts pasted;
  ASSERT_EQ(SetPartsGlobalData(pasted, data), 1);
  EXPECT_EQ(pasted.GetThumbnail(), nullptr);
}

TEST_F(EditAppTest, CopyOfAnAttachmentOfAnotherElementPutsNothing) {
  CEditMng* doc = NewWithPart();
  orv::Clipboard().Clear();
  CAttach attach;
  attach.m_type = kTypePrtAtc;
  attach.m_pElm = nullptr;
  // Copy answers 1 although nothing is put: the attachment has no element. The clipboard was
  // emptied first, so the null below cannot be hidden by older data.
  EXPECT_EQ(COrvEditApp::Copy(doc, &attach), 1);
  EXPECT_EQ(orv::Clipboard().GetData(edit_test::kFormatPart), nullptr);
  // A shape is no kind that can be copied, and gives 0.
  EXPECT_EQ(COrvEditApp::Copy(doc, doc->GetParts()->m_shapes[0]), 0);
}

TEST_F(EditAppTest, CopyPutsEachKindUnderItsFormat) {
  CEditMng* doc = NewWithPart();
  CParts& part = *doc->GetParts();
  CTexture* texture = parts_test::AddTexture(part, "grain");
  CProjection* projection = parts_test::AddProjection(part, kPrjKindPlane, texture);
  const struct {
    CElement* element;
    int format;
  } cases[] = {
      {&part, edit_test::kFormatPart},
      {part.m_materials[0], edit_test::kFormatMaterial},
      {texture, edit_test::kFormatTexture},
      {projection, edit_test::kFormatProjection},
  };
  for (const auto& c : cases) {
    // Emptied for each case, so that data left by the case before cannot pass for this one.
    orv::Clipboard().Clear();
    EXPECT_EQ(COrvEditApp::Copy(doc, c.element), 1) << c.format;
    EXPECT_NE(orv::Clipboard().GetData(static_cast<CLIPFORMAT>(c.format)), nullptr) << c.format;
  }
  // Without its texture the same projection, copied a moment ago, is refused.
  projection->SetTexture(nullptr);
  EXPECT_EQ(COrvEditApp::Copy(doc, projection), 0);
}

TEST_F(EditAppTest, SettingsReachTheDrawingImport) {
  COrvState state;
  state.m_pgnReverse = 1;
  state.m_unit = 25.4;
  state.m_circleDivisions = 12;
  state.m_autoUpdatePattern = 0;
  COrvEditApp::SetOrvState(&state);
  EXPECT_EQ(DxfSet().reverse, 1);
  // The unit is a double in the settings and a float in the import, so the two are compared as
  // floats.
  EXPECT_FLOAT_EQ(DxfSet().scale, 25.4f);
  EXPECT_EQ(DxfSet().circleDivisions, 12);
  EXPECT_EQ(EditHostSettings().autoTexUpdate, 0);
}

TEST_F(EditAppTest, NewGivesShapesFollowingTextureCoordinatesWithTheSwitchOn) {
  // Runs with the switch on and then off, so that a flag that ignores the setting fails one of the
  // two rounds.
  for (const uint8_t on : {uint8_t{1}, uint8_t{0}}) {
    COrvState state;
    state.m_autoUpdatePattern = on;
    // Has to come before New, which reads the switch when it takes the part over.
    COrvEditApp::SetOrvState(&state);
    auto* doc = static_cast<CEditMng*>(COrvEditApp::New(MakeBoxPart("tex", {100.0f, 100.0f, 100.0f})));
    ASSERT_NE(doc, nullptr);
    // The masked flag is compared with the switch itself, so it has to come out as 1 or 0. The
    // cast to int prints the switch as a number, where a uint8_t would print as a character.
    EXPECT_EQ(doc->GetParts()->m_shapes[0]->m_attr.flags & CPgnAttr::kAutoTexCoord, on) << int{on};
  }
}

}  // namespace
