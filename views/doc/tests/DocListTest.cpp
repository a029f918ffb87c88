/*
 * Checks the global document list and the pointers kept beside it. Documents join the list when
 * constructed and leave it when destroyed, so the tests create them with new and look them up
 * without registering them. The list and the pointers outlive a test, which is why the teardown
 * destroys what is left and then resets the globals.
 */
#include "views/doc/DocList.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "views/doc/ViewDoc.h"

namespace {

// Counts how often each document is destroyed.
class CountedDoc : public CViewDoc {
 public:
  CountedDoc(int kind, const std::string& name, std::map<std::string, int>& destroyed, int id = kNoId)
      : CViewDoc(kind, name, id), m_destroyed(destroyed) {}
  // The name is still readable here, since the base part is destroyed after this body.
  ~CountedDoc() override { ++m_destroyed[m_name]; }

 private:
  std::map<std::string, int>& m_destroyed;
};

class DocListTest : public testing::Test {
 protected:
  // Runs while m_destroyed still exists; the destructors of the remaining documents write to that
  // map through their reference.
  void TearDown() override {
    DestroyAllDocuments();
    ResetDocumentGlobals();
  }

  std::map<std::string, int> m_destroyed;
};

TEST_F(DocListTest, FindMatchesKindIdAndExactName) {
  auto* model = new CountedDoc(CViewDoc::kModel, "a.kvm", m_destroyed);
  auto* edit = new CountedDoc(CViewDoc::kEdit, "chair", m_destroyed);
  // Differs from the document before it in the id alone, so a search that ignored the id would
  // return the wrong one of the two.
  auto* placed = new CountedDoc(CViewDoc::kEdit, "chair", m_destroyed, 3);

  EXPECT_EQ(FindDocument("a.kvm", CViewDoc::kModel, CViewDoc::kNoId), model);
  EXPECT_EQ(FindDocument("chair", CViewDoc::kModel, CViewDoc::kNoId), nullptr);
  EXPECT_EQ(FindDocument("chair", CViewDoc::kEdit, CViewDoc::kNoId), edit);
  EXPECT_EQ(FindDocument("chair", CViewDoc::kEdit, 3), placed);
  EXPECT_EQ(FindDocument("A.kvm", CViewDoc::kModel, CViewDoc::kNoId), nullptr);
  // A mere prefix of an existing name must not match.
  EXPECT_EQ(FindDocument("a.kv", CViewDoc::kModel, CViewDoc::kNoId), nullptr);
}

TEST_F(DocListTest, TheFirstOfTwoEqualDocumentsIsFound) {
  // The search goes in order of creation, so a later document with equal kind, name and id stays
  // hidden behind the first.
  auto* first = new CountedDoc(CViewDoc::kLight, "room", m_destroyed);
  new CountedDoc(CViewDoc::kLight, "room", m_destroyed);
  EXPECT_EQ(FindDocument("room", CViewDoc::kLight, CViewDoc::kNoId), first);
}

TEST_F(DocListTest, ADestroyedDocumentLeavesTheListAndStopsBeingActive) {
  auto* first = new CountedDoc(CViewDoc::kModel, "a", m_destroyed);
  auto* second = new CountedDoc(CViewDoc::kModel, "b", m_destroyed);
  auto* third = new CountedDoc(CViewDoc::kModel, "c", m_destroyed);
  Documents().active = second;
  delete second;
  EXPECT_EQ(FindDocument("b", CViewDoc::kModel, CViewDoc::kNoId), nullptr);
  EXPECT_EQ(Documents().documents, (std::vector<CViewDoc*>{first, third}));
  // Deleting the active document clears the pointer, which would otherwise refer to freed memory.
  EXPECT_EQ(Documents().active, nullptr);
}

TEST_F(DocListTest, ShutDownDestroysEachDocumentOnce) {
  new CountedDoc(CViewDoc::kModel, "a", m_destroyed);
  new CountedDoc(CViewDoc::kEdit, "b", m_destroyed);
  new CountedDoc(CViewDoc::kLight, "c", m_destroyed);
  EXPECT_EQ(DestroyAllDocuments(), 1);
  EXPECT_TRUE(Documents().documents.empty());
  // A map entry starts at 0 and grows with each destructor call, so a double destruction would
  // show as 2 and a forgotten document as a missing key.
  EXPECT_EQ(m_destroyed, (std::map<std::string, int>{{"a", 1}, {"b", 1}, {"c", 1}}));
}

TEST_F(DocListTest, TakingTheActiveDocumentClearsIt) {
  auto* document = new CountedDoc(CViewDoc::kModel, "a", m_destroyed);
  struct Listener : CActiveDocListener {
    void ActiveDocumentChanged() override {}
  } listener;
  Documents().active = document;
  Documents().elementTree = &listener;
  EXPECT_EQ(TakeActiveDocument(), document);
  EXPECT_EQ(TakeActiveDocument(), nullptr);
  // Taking the document cleared the pointer, so it is set again to give the reset something to
  // clear.
  Documents().active = document;
  EXPECT_EQ(ResetDocumentGlobals(), 1);
  EXPECT_EQ(Documents().active, nullptr);
  EXPECT_EQ(Documents().elementTree, nullptr);
}

}  // namespace
