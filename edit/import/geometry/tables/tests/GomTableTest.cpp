/*
 * Exercises the object and surface tables through their free functions: slot reuse, naming and
 * paths, merging of points and segments, copying, deletion, matrices and reversal. The tests share
 * the one set of tables behind Gom(), and the slot ids and counts they expect hold only if those
 * tables are empty when a test starts. Most build a small tree with CreObj, hang surfaces on it
 * with SetObjSrf, and then check what one operation leaves behind.
 */
#include <gtest/gtest.h>

#include "edit/import/geometry/tables/GomCopy.h"
#include "edit/import/geometry/tables/GomObj.h"
#include "edit/import/geometry/tables/GomPlace.h"
#include "edit/import/geometry/tables/GomSrf.h"
#include "edit/import/geometry/tables/GomStr.h"
#include "edit/import/geometry/tables/GomTable.h"
#include "edit/import/tests/ImportFixture.h"

namespace {

using GomTableTest = ImportTest;

// 257 surfaces are one more than a step of 256, so the table takes a second step to 512 and the
// last surface gets id 256.
TEST_F(GomTableTest, SurfaceSlotsGrowShrinkAndReuseTheLowestFreeSlot) {
  std::vector<SRF*> all;
  for (int i = 0; i < 257; ++i) all.push_back(CreSrf());
  EXPECT_EQ(SizSrf(), 512);
  EXPECT_EQ(all[256]->id, 256);
  DelSrf(all[3]);
  SRF* again = CreSrf();
  EXPECT_EQ(again->id, 3);
  // The old pointer in all[3] died with DelSrf; replacing it lets the loop below free each living
  // surface exactly once.
  all[3] = again;
  for (SRF* s : all) DelSrf(s);
  EXPECT_EQ(SizSrf(), 256);
  EXPECT_EQ(Gom().NumSrf, 0);
}

TEST_F(GomTableTest, EqualNamesGetNumberedUntilNoneIsLeft) {
  OBJ* top = CreObj(nullptr, "", "top");
  ASSERT_NE(top, nullptr);
  ASSERT_NE(CreObj(top, "", "box"), nullptr);
  EXPECT_EQ(GetObjNewNam(top, "box"), "box:0");
  OBJ* second = NewObjSlot();
  second->nam = "box";
  AddItmToObj(top, second, nullptr);
  EXPECT_EQ(second->nam, "box:0");
  EXPECT_EQ(GetObjNewNam(top, "box"), "box:1");
  // "box:0" already belongs to second, so the loop starts at 1 and ends with every number below
  // kNameTries taken.
  for (int i = 1; i < kNameTries; ++i) {
    OBJ* o = NewObjSlot();
    o->nam = "box:" + std::to_string(i);
    AddItmToObj(top, o, nullptr);
  }
  EXPECT_FALSE(GetObjNewNam(top, "box").has_value());
  // A number freed is the first free again; copies take numbers past the tries.
  DelObj(SchObjFmNam(top, "box:5"), 1);
  EXPECT_EQ(GetObjNewNam(top, "box"), "box:5");
  ASSERT_NE(CreObj(top, "", "box:5"), nullptr);
  // With the larger limit the search goes past kNameTries - 1, and the first number free there is
  // kNameTries itself.
  EXPECT_EQ(GetObjNewNam(top, "box", kCopyNameTries), "box:" + std::to_string(kNameTries));
  // A child that cannot be named stays out of the tree.
  OBJ* extra = NewObjSlot();
  // The plain name is taken and so is every number within the tries, which leaves AddItmToObj no
  // name to give.
  extra->nam = "box";
  AddItmToObj(top, extra, nullptr);
  EXPECT_EQ(extra->parent, nullptr);
}

TEST_F(GomTableTest, CreObjRefusesBadNamesAndPaths) {
  OBJ* a = CreObj(nullptr, "", "a");
  ASSERT_NE(CreObj(a, "", "b"), nullptr);
  // The three refusals differ: a name ending in a slash has no last part, "..." is no valid step,
  // and "../" has no object to start from.
  EXPECT_EQ(CreObj(a, "", "c/"), nullptr);
  EXPECT_EQ(CreObj(a, ".../", "c"), nullptr);
  EXPECT_EQ(CreObj(nullptr, "../", "c"), nullptr);
  EXPECT_EQ(CreObj(a, "", "b"), nullptr);  // exists
  OBJ* c = CreObj(nullptr, "/a/", "b/c");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->parent->nam, "b");
  int found = 0;
  // Two steps up from /a/b/c lead over b to a.
  EXPECT_EQ(SchObjFmPath(c, "../..", &found), a);
  EXPECT_EQ(SchObjFmPath(c, "/a/b/./c", &found), c);
  // The root is no object, so the result is null although the path is valid; only the found flag
  // tells this from the failed lookup below.
  EXPECT_EQ(SchObjFmPath(c, "/", &found), nullptr);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(SchObjFmPath(c, "/a/x", &found), nullptr);
  EXPECT_EQ(found, 0);
}

TEST_F(GomTableTest, PathStepsAndNameSplitting) {
  struct Step {
    const char* path;
    int kind;
    int count;
    const char* rest;
  };
  for (const Step& s :
       {Step{"../a/b", kStepParent, 0, "a/b"}, Step{"abc", kStepName, 3, ""}, Step{"/", kStepRoot, 0, ""},
        Step{".x", kStepInvalid, 0, ""}, Step{"./b", kStepCurrent, 0, "b"}, Step{"..x", kStepInvalid, 0, ""}}) {
    // The count starts at -1, so a step that left it unwritten would show; it is the length of a
    // name and 0 for the other kinds.
    int count = -1;
    int kind = 0;
    EXPECT_EQ(GetPathStep(s.path, &count, &kind), s.rest) << s.path;
    EXPECT_EQ(kind, s.kind) << s.path;
    EXPECT_EQ(count, s.count) << s.path;
  }
  struct Split {
    const char* base;
    const char* name;
    const char* parent;
    const char* last;
  };
  // A relative name extends the base, an absolute one replaces it, and a bare name without a base
  // gets "." as its parent.
  for (const Split& s : {Split{"/top/", "sub/leaf", "/top/sub/", "leaf"}, Split{"/top/", "/abs/leaf", "/abs/", "leaf"},
                         Split{"", "leaf", ".", "leaf"}}) {
    std::string parent;
    std::string last;
    ASSERT_EQ(SepObjNam(s.base, s.name, &parent, &last), 1);
    EXPECT_EQ(parent, s.parent);
    EXPECT_EQ(last, s.last);
  }
  std::string parent;
  std::string last;
  EXPECT_EQ(SepObjNam("", "a/", &parent, &last), 0);
}

TEST_F(GomTableTest, GeneratedSurfaceNamesKeepCounting) {
  OBJ* o = CreObj(nullptr, "", "o");
  SRF* a = CreSrf();
  SRF* b = CreSrf();
  SetObjSrf(o, a);
  SetObjSrf(o, b);
  // The running number is never reset, so the first one is read from the name instead of being
  // taken as 0.
  const int first = std::stoi(a->nam.substr(3));
  EXPECT_EQ(a->nam.substr(0, 3), "srf");
  EXPECT_EQ(b->nam, "srf" + std::to_string(first + 1));
  // Without an object the surface goes to the top-level object "obj".
  SRF* c = CreSrf();
  SetObjSrf(nullptr, c);
  ASSERT_NE(c->parent, nullptr);
  EXPECT_EQ(c->parent->nam, kDefaultObjName);
}

TEST_F(GomTableTest, PointsMergeWithinTheToleranceAndSegmentsMatchEitherWay) {
  SRF* s = CreSrf();
  EXPECT_EQ(AddSrfPnt(s, {0, 0, 0}), 0);
  // Each coordinate is compared by itself: this point lies about 0.00156 away in a straight line,
  // yet merges because no axis differs by 0.001. A difference of exactly 0.001, as in the next
  // call, makes a new point.
  EXPECT_EQ(AddSrfPnt(s, {0.0009, 0.0009, -0.0009}), 0);
  EXPECT_EQ(AddSrfPnt(s, {0.001, 0, 0}), 1);

  const BezCurve c = {CVector3D(0, 0, 0), CVector3D(1, 1, 0), CVector3D(2, 1, 0), CVector3D(3, 0, 0)};
  uint8_t dir = 9;
  const int first = AddSrfSeg(s, c, 1, &dir);
  EXPECT_EQ(dir, 1);
  // The same curve with its control points reversed must find the stored segment and report
  // direction 0 instead of adding a second one.
  const BezCurve back = {c[3], c[2], c[1], c[0]};
  EXPECT_EQ(AddSrfSeg(s, back, 1, &dir), first);
  EXPECT_EQ(dir, 0);
  const BezCurve closed = {CVector3D(5, 5, 5), CVector3D(6, 5, 5), CVector3D(6, 6, 5), CVector3D(5, 5, 5)};
  const int loop = AddSrfSeg(s, closed, 1, &dir);
  EXPECT_EQ(s->seg[static_cast<size_t>(loop)].kind, 0);
}

TEST_F(GomTableTest, DerivedInnerPointsOfAFlatPatch) {
  SRF* s = CreSrf();
  SRF_PRM* g = CreSrfPrm(s, 1, 0);
  // Inner control points at the thirds make the cubic a straight line, so the expected inner
  // points of the patch are easy to work out.
  auto line = [](CVector3D a, CVector3D b) { return BezCurve{a, (a * 2.0 + b) / 3.0, (a + b * 2.0) / 3.0, b}; };
  const CVector3D p00(0, 0, 0), p01(3, 0, 0), p10(0, 3, 0), p11(3, 3, 0);
  SRF_PAT* pat = AddSrfPat(g, {line(p00, p01), line(p10, p11), line(p00, p10), line(p01, p11)}, {1, 1, 1, 1}, 1);
  ASSERT_NE(pat, nullptr);
  // On a square of side 3 the derived points lie at the thirds as well: (1, 1) for the first and
  // (2, 2) for the last.
  EXPECT_NEAR(pat->in[0].x, 1.0, 1e-12);
  EXPECT_NEAR(pat->in[0].y, 1.0, 1e-12);
  EXPECT_NEAR(pat->in[3].x, 2.0, 1e-12);
  EXPECT_NEAR(pat->in[3].y, 2.0, 1e-12);
  EXPECT_EQ(s->seg.size(), 4u);
  // The four edges have eight ends, which merge into the four corners.
  EXPECT_EQ(s->pp.size(), 4u);
}

TEST_F(GomTableTest, HiddenObjectsAreNeitherFoundNorCopied) {
  OBJ* top = CreObj(nullptr, "", "top");
  OBJ* shown = CreObj(top, "", "shown");
  OBJ* hidden = CreObj(top, "", "hidden");
  hidden->lyr = -1;
  SRF* s = CreSrf();
  SetObjSrf(shown, s);
  EXPECT_EQ(SchObjFmNam(top, "hidden"), nullptr);
  OBJ* copy = CpyCplObj(top, nullptr, 0);
  ASSERT_NE(copy, nullptr);
  // The copy lands beside its source at the top level, where "top" is taken, so it gets the first
  // number.
  EXPECT_EQ(copy->nam, "top:0");
  ASSERT_EQ(copy->obj.size(), 1u);
  EXPECT_EQ(copy->obj[0]->nam, "shown");
  ASSERT_EQ(copy->obj[0]->srf.size(), 1u);
  EXPECT_NE(copy->obj[0]->srf[0], s);
  // Copying an object under itself copies it once, not without end.
  ASSERT_NE(CpyCplObj(shown, shown, 0), nullptr);
  EXPECT_EQ(shown->obj.size(), 1u);
}

TEST_F(GomTableTest, RecursiveDeleteTakesTheSubTreeAndDetachesHiddenItems) {
  OBJ* top = CreObj(nullptr, "", "top");
  OBJ* child = CreObj(top, "", "child");
  OBJ* hidden = CreObj(top, "", "tmpl");
  hidden->lyr = -1;
  SRF* s = CreSrf();
  SetObjSrf(child, s);
  DelObj(top, 1);
  EXPECT_EQ(Gom().NumObj, 1);  // the hidden one stays, detached
  EXPECT_EQ(hidden->parent, nullptr);
  EXPECT_EQ(Gom().NumSrf, 0);
}

TEST_F(GomTableTest, WorldMatricesFollowTheParents) {
  OBJ* top = CreObj(nullptr, "", "top");
  top->trn.mov = CVector3D(10, 0, 0);
  OBJ* child = CreObj(top, "", "child");
  child->trn.scl = CVector3D(2, 2, 2);
  SRF* s = CreSrf();
  s->pp = {CVector3D(1, 0, 0), CVector3D(2, 1, 0)};
  SetObjSrf(child, s);
  // Parents come before children and the surface last, since each matrix builds on the one above
  // it. The point at x = 1 is scaled by 2 and moved by 10, which gives 12.
  CalObjMtx(top);
  CalObjMtx(child);
  CalSrfMtx(s);
  EXPECT_NEAR(s->wld.Transform(CVector3D(1, 0, 0)).x, 12.0, 1e-12);
  CalSrfBox(s);
  AdjObjBox(top);
  // The points at x = 1 and 2 become 2 and 4 in top's coordinates; their middle, 3, moved by 10
  // gives the centre 13.
  EXPECT_NEAR(top->box.max.x, 4.0, 1e-12);   // in top's own coordinates
  EXPECT_NEAR(top->trn.cen.x, 13.0, 1e-12);  // the centre in the world
}

TEST_F(GomTableTest, ReversingASurfaceTurnsItsFacesAndNormals) {
  SRF* s = CreSrf();
  s->form = 1;
  SRF_PRM* g = CreSrfPrm(s, 1, 0);
  SRF_PGN* set = CreSrfPgn(g, 1);
  set->kind = kPgnGen;
  set->n = 2;
  // The index list holds the polygons back to back and num tells their lengths: three corners,
  // then four.
  set->num = {3, 4};
  set->pgn = {0, 1, 2, 0, 1, 2, 3};
  set->vtx.resize(4);
  set->vtx[0].nz = 1.0f;
  RvsSrf(s, 0);
  // Each polygon keeps its first corner and reverses the rest, so 0 1 2 3 becomes 0 3 2 1.
  EXPECT_EQ(set->pgn, (std::vector<int32_t>{0, 2, 1, 0, 3, 2, 1}));
  EXPECT_EQ(set->vtx[0].nz, -1.0f);

  SRF* curve = CreSrf();
  curve->pp = {CVector3D(0, 0, 0), CVector3D(1, 0, 0), CVector3D(2, 0, 0)};
  CreSrfSeg(curve, 2, 0);
  curve->seg[0].start = 0;
  curve->seg[0].end = 1;
  curve->seg[1].start = 1;
  curve->seg[1].end = 2;
  RvsSrf(curve, 0);
  // For a curve the points change places while the segments keep running 0 to 1 and 1 to 2, so the
  // chain now goes from x = 2 to x = 0.
  EXPECT_EQ(curve->pp[0].x, 2.0);
  EXPECT_EQ(curve->seg[0].start, 0);
  EXPECT_EQ(curve->seg[0].end, 1);
  EXPECT_EQ(curve->pp[static_cast<size_t>(curve->seg[1].end)].x, 0.0);
}

TEST_F(GomTableTest, CreSrfPgnOnlyForPolygonGroups) {
  SRF* s = CreSrf();
  SRF_PRM* patches = CreSrfPrm(s, 1, 0);
  EXPECT_EQ(CreSrfPgn(patches, 2), nullptr);
  EXPECT_TRUE(patches->pgn.empty());
  // Growing the group array keeps the items pointing at their group.
  SRF_PAT* pat = CreSrfPat(&s->prm[0], 1);
  ASSERT_NE(pat, nullptr);
  // Five more groups can move the array, which is why the check below goes through s->prm again
  // and not through the earlier pointer.
  CreSrfPrm(s, 5, 0);
  EXPECT_EQ(s->prm[0].pat[0].owner, &s->prm[0]);
}

}  // namespace
