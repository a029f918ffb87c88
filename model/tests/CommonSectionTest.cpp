/*
 * Checks that a new document starts with flat ground, floor and ceiling sections at their default
 * heights, and how they pair up.
 */
#include <gtest/gtest.h>

#include "model/elements/sections/sections/Slp.h"
#include "model/elements/structure/rooms/SectionCounterpart.h"
#include "model/tests/ModelFixture.h"

namespace {

using SectionDocTest = ModelTest;

TEST_F(SectionDocTest, NewDocumentHasThreeFlatCommonSections) {
  CModelDoc* doc = NewDoc();
  // Stops the test here on failure, since the table below dereferences the document.
  ASSERT_NE(doc, nullptr);
  const struct {
    CSlp* section;
    int kind;
    double height;
  } cases[] = {{doc->m_groundSlp.get(), CModelDoc::kSlpGround, 0.0},
               {doc->m_floorSlp.get(), CModelDoc::kSlpFloor, 0.0},
               {doc->m_ceilingSlp.get(), CModelDoc::kSlpCeiling, 2500.0}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.section->GetKind(), 0);
    EXPECT_EQ(c.section->GetWhich(), c.kind);
    EXPECT_EQ(c.section->GetMinHeight(), c.height);
    // One rectangular face: four corners, four edges.
    EXPECT_EQ(c.section->m_vertices.GetSize(), 4);
    EXPECT_EQ(c.section->m_edges.GetSize(), 4);
    EXPECT_EQ(c.section->m_faces.GetSize(), 1);
  }
  // The pairing is not symmetric: ground and floor both answer the ceiling, but the ceiling
  // answers the floor.
  EXPECT_EQ(GetCounterpart(*doc->m_groundSlp, doc), doc->m_ceilingSlp.get());
  EXPECT_EQ(GetCounterpart(*doc->m_floorSlp, doc), doc->m_ceilingSlp.get());
  EXPECT_EQ(GetCounterpart(*doc->m_ceilingSlp, doc), doc->m_floorSlp.get());
}

}  // namespace
