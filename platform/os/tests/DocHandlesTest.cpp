#include "platform/os/DocHandles.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct Step {
  int of;
};

struct Doc {
  std::unique_ptr<Step> parked;
};

struct Module {
  std::vector<std::unique_ptr<Doc>> docs;
  Doc* current = nullptr;
  std::unique_ptr<Step> pending;

  orv::DocHandles<Doc, Step> Handles() { return {docs, current, pending, &Doc::parked}; }
};

TEST(DocHandlesTest, EachDocumentKeepsItsPendingStepWhileAnotherIsCurrent) {
  Module module;
  Doc* a = module.Handles().Add(std::make_unique<Doc>());
  module.pending = std::make_unique<Step>(Step{1});
  Doc* b = module.Handles().Add(std::make_unique<Doc>());
  EXPECT_EQ(module.current, b) << "a new document is current";
  EXPECT_EQ(module.pending, nullptr);
  ASSERT_NE(a->parked, nullptr);

  EXPECT_EQ(module.Handles().MakeCurrent(a), b);
  ASSERT_NE(module.pending, nullptr);
  EXPECT_EQ(module.pending->of, 1) << "a takes its own step up again";
  EXPECT_EQ(module.Handles().MakeCurrent(a), a) << "making the current one current changes nothing";
  EXPECT_NE(module.pending, nullptr);

  int index = 0;
  EXPECT_EQ(module.Handles().Find(b, &index), b);
  EXPECT_EQ(index, 1);
  const Doc stranger;
  EXPECT_EQ(module.Handles().Find(&stranger, &index), nullptr) << "a handle counts only when open";
  EXPECT_EQ(index, -1);
  EXPECT_EQ(module.Handles().Find(nullptr), nullptr);
}

TEST(DocHandlesTest, RemovingTheCurrentDocumentLeavesNoneCurrentAndNoPendingStep) {
  Module module;
  Doc* a = module.Handles().Add(std::make_unique<Doc>());
  Doc* b = module.Handles().Add(std::make_unique<Doc>());
  module.pending = std::make_unique<Step>(Step{2});

  std::unique_ptr<Doc> removed = module.Handles().Remove(b);
  EXPECT_EQ(removed.get(), b);
  EXPECT_EQ(module.current, nullptr);
  EXPECT_EQ(module.pending, nullptr);
  EXPECT_EQ(module.Handles().Remove(b), nullptr) << "a document is removed once";
  EXPECT_EQ(module.Handles().Newest(), a);
  module.Handles().Remove(a);
  EXPECT_EQ(module.Handles().Newest(), nullptr);
}

}  // namespace
