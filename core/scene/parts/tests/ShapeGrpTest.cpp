/*
 * Exercises a tree of shape groups whose polygons take their materials from the part at the top.
 * Small trees are built in memory, then walked, welded, copied, shown and hidden, drawn off
 * screen, picked and stored, with each outcome compared to numbers worked out by hand. Parents own
 * their children and polygons, while the raw pointers the tests keep serve only to look inside.
 * Two rules run through the cases: hiding a group does not hide its children from drawing or
 * picking, and a dead group ends a walk. The record tests build the expected bytes by hand, so a
 * change of the stored layout shows up there first.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/geometry/ArcVersion.h"
#include "core/scene/mesh/tests/PolygonFixtures.h"
#include "core/scene/parts/ShapeGrp.h"
#include "core/scene/render/context/RenderContext.h"
#include "core/scene/render/pick/PickContext.h"
#include "core/scene/surface/Material.h"
#include "platform/io/ArchiveException.h"
#include "testing/ArchiveBytes.h"
#include "testing/PickCamera.h"
#include "testing/TopView.h"

namespace pgn_test {
namespace {

// The address of a static is never null and stays valid for the whole run. Each call returns the
// same one, so it marks a group as listed but cannot tell groups apart, and no real tree control
// knows it.
HTREEITEM FakeItem() {
  static int item = 0;
  return reinterpret_cast<HTREEITEM>(&item);
}

// A group under `parent` holding one polygon of the mesh, of the part's
// material `material`.
std::unique_ptr<CShapeGrp> GroupOf(CElement* parent, const std::string& name, const MeshData& mesh, int material = 0) {
  auto group = std::make_unique<CShapeGrp>();
  group->SetParent(parent);
  group->GetTreeInfo()->SetName(name);
  std::unique_ptr<CPolygon> polygon = MakePolygon(mesh);
  // The owner must be set before the material: the index alone says nothing, and the polygon
  // reaches the part's materials through its group and that group's parent.
  polygon->m_pOwner = group.get();
  polygon->SetMaterialByIndex(material);
  group->m_polygons.Add(std::move(polygon));
  return group;
}

// Adds a child group holding one polygon of the mesh.
CShapeGrp* AddChild(CShapeGrp& parent, const std::string& name, const MeshData& mesh, int material = 0) {
  // The parent takes ownership, so the returned pointer is good only while the parent keeps the
  // child.
  return parent.m_children.Add(GroupOf(&parent, name, mesh, material));
}

// Two triangles over a square, each with vertices of its own: two of the
// six vertices repeat others.
MeshData SplitSquare() {
  MeshData mesh;
  // Positions 3 and 4 equal 0 and 2, so a weld can bring the six vertices down to four.
  mesh.positions = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 0, 0}, {10, 10, 0}, {0, 10, 0}};
  mesh.normals = {{0, 0, 1}, {0, 0, 1}};
  mesh.corners = {3, 3};
  mesh.indices = {0, 1, 2, 3, 4, 5};
  return mesh;
}

TEST(ShapeGrpTest, NewGroupIsALivePartGroupWithoutParent) {
  CShapeGrp group;
  EXPECT_EQ(group.m_category, kCategoryPrt);
  EXPECT_EQ(group.m_type, kTypeGrp);
  EXPECT_TRUE(group.IsAlive());
  EXPECT_EQ(group.GetParent(), nullptr);
  EXPECT_EQ(group.GetTreeInfo()->GetDisplay(), kDisplayShown);
}

// The tree has three levels, with face counts of 1 for the root, 2 for the child, 1 for the
// grandchild and 1 for the second child.
TEST(ShapeGrpTest, TreeWalksVisitOwnPolygonsThenChildrenDepthFirst) {
  TestPart part;
  part.AddMaterial(CColor::Gray50, "grey");
  std::unique_ptr<CShapeGrp> root = GroupOf(&part, "root", pgn_test::Square(0, 0, 10));
  CShapeGrp* child = AddChild(*root, "child", SplitSquare());
  CShapeGrp* grandchild = AddChild(*child, "grandchild", pgn_test::Square(0, 0, 5, 50));
  AddChild(*root, "second", pgn_test::Square(-20, -30, 5));

  std::vector<CPolygon*> collected;
  root->CollectPolygons(collected);
  // The grandchild comes before the second child, which a walk level by level would turn round.
  const std::vector<CPolygon*> order = {root->m_polygons[0], child->m_polygons[0], grandchild->m_polygons[0],
                                        root->m_children[1]->m_polygons[0]};
  EXPECT_EQ(collected, order);
  EXPECT_EQ(collected[2]->GetOwner(), &part);

  // Argument 0 counts shown groups only and 1 counts hidden ones too. With the child hidden, 5 - 2
  // = 3 remain, since the grandchild is still counted.
  EXPECT_EQ(root->GetFaceCount(0), 5);
  child->GetTreeInfo()->SetDisplay(kDisplayHidden);
  EXPECT_EQ(root->GetFaceCount(0), 3) << "the hidden child's own two faces drop, its child's stays";
  EXPECT_EQ(root->GetFaceCount(1), 5);

  // The child is still hidden here, yet its square counts: the grandchild reaches only x = 5, so
  // the 10 in the child's box comes from the child itself. The 50 comes from the grandchild's
  // height.
  root->UpdateBox();
  EXPECT_EQ(root->m_box.min, CVector3D(-20, -30, 0));
  EXPECT_EQ(root->m_box.max, CVector3D(10, 10, 50));
  EXPECT_EQ(child->m_box.max, CVector3D(10, 10, 50)) << "children update their own boxes";

  CMaterialAry materials;
  // The only colour is set on the deepest polygon, so the one new material proves that the
  // conversion reaches the bottom of the tree.
  grandchild->m_polygons[0]->m_colors = {CColor::Red};
  root->ColorToMaterial(&materials);
  ASSERT_EQ(materials.GetSize(), 1);
  EXPECT_EQ(grandchild->m_polygons[0]->m_pMaterial, materials[0]);
}

TEST(ShapeGrpTest, WeldByGroupReportsChangesAnywhereInTheTree) {
  TestPart part;
  std::unique_ptr<CShapeGrp> root = GroupOf(&part, "root", pgn_test::Square(0, 0, 10));
  CShapeGrp* child = AddChild(*root, "child", SplitSquare());
  struct Step {
    int on;
    int result;
    int childVertices;
  };
  // Only the child's polygon has vertices to weld or corners sharing one.
  const Step steps[] = {{1, 1, 4}, {1, 0, 4}, {0, 1, 6}, {0, 0, 6}};
  // The steps share one tree, so their order matters. Welding takes the child from 6 vertices to 4
  // and reports 1, and a second weld finds nothing and reports 0. Weld(0) gives each of the six
  // corners its own vertex again, and repeating it reports 0. The root's square has four corners
  // and four vertices, so it stays at 4 either way.
  for (const Step& s : steps) {
    SCOPED_TRACE(s.on);
    EXPECT_EQ(root->Weld(s.on), s.result);
    EXPECT_EQ(child->m_polygons[0]->m_nVertex, s.childVertices);
    EXPECT_EQ(root->m_polygons[0]->m_nVertex, 4);
  }
}

// Materials are matched by index and not by colour: the root's material 1, green in the old part,
// becomes white in the new one, and the child's material 0 goes from red to blue.
TEST(ShapeGrpTest, CopyResolvesMaterialsInTheNewPartAndLeavesTheTreeItem) {
  TestPart from;
  from.AddMaterial(CColor::Red, "red");
  from.AddMaterial(CColor::Green, "green");
  TestPart to;
  to.AddMaterial(CColor::Blue, "blue");
  to.AddMaterial(CColor::White, "white");
  std::unique_ptr<CShapeGrp> source = GroupOf(&from, "root", pgn_test::Square(0, 0, 10), 1);
  AddChild(*source, "child", pgn_test::Square(0, 0, 5), 0);
  // A real-looking item is needed here, or the null expected in the copy would prove nothing.
  source->GetTreeInfo()->SetItem(FakeItem());
  source->GetTreeInfo()->SetDisplay(kDisplayHidden);
  source->GetTreeInfo()->SetFlag(CShapeGrp::kFlagHiddenByRequest);
  source->UpdateBox();

  CShapeGrp copy(*source, &to);
  EXPECT_EQ(copy.GetParent(), &to);
  EXPECT_EQ(copy.GetTreeInfo()->GetName(), "root");
  EXPECT_EQ(copy.GetTreeInfo()->GetDisplay(), kDisplayHidden);
  EXPECT_EQ(copy.GetTreeInfo()->GetFlag(), CShapeGrp::kFlagHiddenByRequest);
  EXPECT_EQ(copy.GetTreeInfo()->GetItem(), nullptr);
  // UpdateBox is not called on the copy, so the box must have come over from the source.
  EXPECT_EQ(copy.m_box.max, source->m_box.max);
  ASSERT_EQ(copy.m_polygons.GetSize(), 1);
  EXPECT_EQ(copy.m_polygons[0]->m_pOwner, &copy);
  EXPECT_EQ(copy.m_polygons[0]->m_pMaterial, to.materials[1]);
  ASSERT_EQ(copy.m_children.GetSize(), 1);
  CShapeGrp* child = copy.m_children[0];
  EXPECT_EQ(child->GetParent(), &copy);
  EXPECT_EQ(child->GetTreeInfo()->GetName(), "child");
  EXPECT_EQ(child->m_polygons[0]->m_pMaterial, to.materials[0]);
  // The copy is deep: sharing a polygon would give it two owning groups.
  EXPECT_NE(child->m_polygons[0], source->m_children[0]->m_polygons[0]);
}

// A root with one child and one grandchild, all listed in the tree view.
class ShapeGrpDisplayTest : public ::testing::Test {
 protected:
  ShapeGrpDisplayTest() {
    root = GroupOf(&part, "root", pgn_test::Square(0, 0, 10));
    child = AddChild(*root, "child", pgn_test::Square(0, 0, 10));
    grandchild = AddChild(*child, "grandchild", pgn_test::Square(0, 0, 10));
    // SetDisplay passes over groups without a tree item, so without these handles the walk would
    // not reach the tree.
    for (CShapeGrp* group : Groups()) group->GetTreeInfo()->SetItem(FakeItem());
  }

  // Parents come before children, the same order in which SetDisplay fills its change list.
  std::vector<CShapeGrp*> Groups() const { return {root.get(), child, grandchild}; }

  void ExpectAll(uint8_t display, uint8_t flag) const {
    for (CShapeGrp* group : Groups()) {
      EXPECT_EQ(group->GetTreeInfo()->GetDisplay(), display) << group->GetTreeInfo()->GetName();
      EXPECT_EQ(group->GetTreeInfo()->GetFlag(), flag) << group->GetTreeInfo()->GetName();
    }
  }

  // Declared before the root and so destroyed after it, because the groups and their polygons
  // point into the part.
  TestPart part;
  std::unique_ptr<CShapeGrp> root;
  // Not owned: the root holds the child, and the child holds the grandchild.
  CShapeGrp* child = nullptr;
  CShapeGrp* grandchild = nullptr;
};

// The request bit alone asks to hide, and together with the show bit it asks to show. A hide
// request also sets a flag, and while that is set a plain show has no effect; only a show request
// clears it.
TEST_F(ShapeGrpDisplayTest, RequestsHideAndShowTheTreeAndPlainStatesYield) {
  constexpr char kShowRequest = static_cast<char>(CShapeGrp::kDisplayRequest | CShapeGrp::kDisplayRequestShow);
  struct Step {
    const char* name;
    char state;
    uint8_t display;
    uint8_t flag;
  };
  const Step steps[] = {
      {"plain hide", static_cast<char>(kDisplayHidden), kDisplayHidden, 0},
      {"plain show", static_cast<char>(kDisplayShown), kDisplayShown, 0},
      {"hide request", static_cast<char>(CShapeGrp::kDisplayRequest), kDisplayHidden, CShapeGrp::kFlagHiddenByRequest},
      {"plain show after the request", static_cast<char>(kDisplayShown), kDisplayHidden,
       CShapeGrp::kFlagHiddenByRequest},
      {"show request", kShowRequest, kDisplayShown, 0},
  };
  // Each step starts from what the last one left, so the rows cannot be reordered: the plain show
  // fails only because the hide request came before it.
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    std::vector<CTreeElm*> changed;
    root->SetDisplay(&changed, s.state);
    ExpectAll(s.display, s.flag);
    // The list names the groups visited and not just those altered: a plain show after the request
    // changes nothing, yet all three are still listed.
    EXPECT_EQ(changed, (std::vector<CTreeElm*>{root.get(), child, grandchild}));
  }
}

// Without a list nothing is collected, but the state must still reach the whole tree.
TEST_F(ShapeGrpDisplayTest, NullChangeListIsAccepted) {
  root->SetDisplay(nullptr, static_cast<char>(CShapeGrp::kDisplayRequest));
  ExpectAll(kDisplayHidden, CShapeGrp::kFlagHiddenByRequest);
}

// The grandchild is alive and listed in both passes, so it stays shown only because the walk does
// not go past its parent.
TEST_F(ShapeGrpDisplayTest, GroupsThatAreDeadOrUnlistedStopTheWalk) {
  for (bool dead : {true, false}) {
    SCOPED_TRACE(dead ? "dead child" : "unlisted child");
    if (dead) {
      child->SetAlive(false);
    } else {
      // Revived so that the missing tree item is the only thing that can stop the second pass.
      child->SetAlive(true);
      child->GetTreeInfo()->SetItem(nullptr);
    }
    std::vector<CTreeElm*> changed;
    root->SetDisplay(&changed, static_cast<char>(kDisplayHidden));
    EXPECT_EQ(changed, std::vector<CTreeElm*>{root.get()});
    EXPECT_EQ(child->GetTreeInfo()->GetDisplay(), kDisplayShown);
    EXPECT_EQ(grandchild->GetTreeInfo()->GetDisplay(), kDisplayShown);
    // Set directly, without a walk, so that both passes begin with the root shown.
    root->GetTreeInfo()->SetDisplay(kDisplayShown);
  }
}

// Top view off screen, one world unit a pixel: world (x, y) is window
// (32 + x, 32 - y). The root's square lies left of the centre, its child's
// right of it.
constexpr int kDrawSize = 64;
constexpr int kDrawCentre = kDrawSize / 2;
constexpr float kSquareSide = 16.0f;
constexpr float kSquareGap = 8.0f;
// The root's square spans x from -24 to -8, so its middle, -16, is window column 16; the child's,
// from 8 to 24, has its middle at column 48. The 16 is the gap plus half a side and must follow if
// either changes.
constexpr int kLeftPixel = kDrawCentre - 16;
constexpr int kRightPixel = kDrawCentre + 16;
// Red up to this level counts as undrawn, above it as drawn.
constexpr int kDarkLevel = 8;

class ShapeGrpDrawTest : public TopViewTest {
 protected:
  ShapeGrpDrawTest() : TopViewTest(kDrawSize) {}

  void SetUp() override {
    TopViewTest::SetUp();
    ApplyLights();
    rc->SetDrawMode(kDrawDepthTest | kDrawFilled | kDrawLighting);
    part.AddMaterial(CColor::White, "white");
    // Starting half a side below zero centres both squares on the row that the test samples.
    const float half = kSquareSide / 2;
    root = GroupOf(&part, "root", pgn_test::Square(-kSquareGap - kSquareSide, -half, kSquareSide));
    child = AddChild(*root, "child", pgn_test::Square(kSquareGap, -half, kSquareSide));
  }

  // Draws the tree on black and captures it.
  void DrawTree() {
    // Without clearing, a square from the case before would still be there when its group is
    // hidden.
    Clear();
    root->Draw(rc.get());
    Capture();
  }

  TestPart part;
  std::unique_ptr<CShapeGrp> root;
  CShapeGrp* child = nullptr;
};

TEST_F(ShapeGrpDrawTest, HiddenGroupsDrawNothingAndShownOnesDraw) {
  struct Case {
    const char* name;
    uint8_t rootState;
    uint8_t childState;
    bool rootDrawn;
    bool childDrawn;
  };
  const Case cases[] = {
      {"both shown", kDisplayShown, kDisplayShown, true, true},
      {"root hidden, child shown", kDisplayHidden, kDisplayShown, false, true},
      {"root shown, child hidden", kDisplayShown, kDisplayHidden, true, false},
      {"both hidden", kDisplayHidden, kDisplayHidden, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    root->GetTreeInfo()->SetDisplay(c.rootState);
    child->GetTreeInfo()->SetDisplay(c.childState);
    DrawTree();
    EXPECT_EQ(At(kLeftPixel, kDrawCentre).r > kDarkLevel, c.rootDrawn);
    EXPECT_EQ(At(kRightPixel, kDrawCentre).r > kDarkLevel, c.childDrawn);
    // The centre is world (0, 0), inside the gap from -8 to 8, so it stays dark in every case.
    EXPECT_LE(At(kDrawCentre, kDrawCentre).r, kDarkLevel);
    // A hidden group sets the state as well: with the child hidden, the context ends up with the
    // hidden state although the child drew nothing.
    EXPECT_EQ(rc->displayState, c.childState) << "the last group drawn leaves its state";
  }
}

// Parallel top view, one world unit a pixel: world (x, y) is window
// (100 + x, 100 - y). The root's square -50 .. 50 lies at z = 0, its
// child's square 0 .. 40 at z = 100, nearer the eye.
constexpr int kPickSize = 200;
constexpr int kPickMiddle = kPickSize / 2;

// Hidden and dead differ here. A hidden root is skipped but its child can still be hit, while a
// dead root answers null even with a shown child under the point.
TEST(ShapeGrpPickTest, PicksAnswerTheGroupOfTheNearestShownFace) {
  CCamera camera;
  pick_test::SetUpTopCamera(camera, kPickSize);
  TestPart part;
  std::unique_ptr<CShapeGrp> root = GroupOf(&part, "root", pgn_test::Square(-50, -50, 100));
  CShapeGrp* child = AddChild(*root, "child", pgn_test::Square(0, 0, 40, 100));
  enum Expect { kNone, kRoot, kChild };
  struct Case {
    const char* name;
    int x, y;
    uint8_t rootState;
    uint8_t childState;
    bool rootAlive;
    Expect expect;
  };
  const Case cases[] = {
      {"child above the root", 20, 20, kDisplayShown, kDisplayShown, true, kChild},
      {"root only", -25, -25, kDisplayShown, kDisplayShown, true, kRoot},
      {"beside both", 80, 80, kDisplayShown, kDisplayShown, true, kNone},
      {"hidden child lets the root through", 20, 20, kDisplayShown, kDisplayHidden, true, kRoot},
      {"hidden root, child still picked", 20, 20, kDisplayHidden, kDisplayShown, true, kChild},
      {"hidden root", -25, -25, kDisplayHidden, kDisplayShown, true, kNone},
      {"dead root", 20, 20, kDisplayShown, kDisplayShown, false, kNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All three states are set for each case, so none depends on the case before it.
    root->GetTreeInfo()->SetDisplay(c.rootState);
    child->GetTreeInfo()->SetDisplay(c.childState);
    root->SetAlive(c.rootAlive);
    CPC pc;
    pc.camera = &camera;
    pc.faceFlags = CPC::kFrontFaces;
    // Window y runs downwards, hence the minus: world (20, 20) becomes pixel (120, 80), and (-25,
    // -25) becomes (75, 125).
    pc.SetPoint(kPickMiddle + c.x, kPickMiddle - c.y);
    pc.ResetHit();
    const CShapeGrp* expected = c.expect == kRoot ? root.get() : c.expect == kChild ? child : nullptr;
    EXPECT_EQ(root->HitTest(&pc, nullptr), expected);
  }
}

std::vector<uint8_t> Byte(uint8_t v) { return {v}; }
std::vector<uint8_t> Int(int32_t v) { return LeBytes(v); }
// One length byte, then the characters: "g" gives 1 and 'g'. The cast would cut a length above
// 255, so names here must stay short.
std::vector<uint8_t> Name(const std::string& name) {
  std::vector<uint8_t> bytes = {static_cast<uint8_t>(name.size())};
  bytes.insert(bytes.end(), name.begin(), name.end());
  return bytes;
}
std::vector<uint8_t> Box(const CBox3D& box) {
  std::vector<uint8_t> bytes;
  // Minimum before maximum, six doubles of 8 bytes each, 48 bytes in all.
  for (double v : {box.min.x, box.min.y, box.min.z, box.max.x, box.max.y, box.max.z}) {
    const std::vector<uint8_t> one = LeBytes(v);
    bytes.insert(bytes.end(), one.begin(), one.end());
  }
  return bytes;
}
// The record of a polygon without arrays.
std::vector<uint8_t> EmptyPolygon() { return Concat({Byte(1), Int(-1), Int(0)}); }

CArcVersion PartRecord(uint8_t version = kArcVersionPart) {
  return MakeArcVersion(kArcKindPart, version, kArcDocumentLevel);
}

std::vector<uint8_t> Store(const CShapeGrp& group, CArcVersion* document) {
  return StoreBytes([&](CArchive& ar) {
    // Lives until the lambda returns, so the document record covers the whole write, children
    // included. A null document stands for an archive without one.
    ScopedDocumentRecord scope(ar, document);
    CShapeGrp::Write(ar, group);
  });
}

// The group needs its parent beforehand, since the polygons' material indices are resolved through
// it. Exceptions from reading pass on to the caller.
void Load(const std::vector<uint8_t>& bytes, CShapeGrp& group, CArcVersion* document) {
  LoadBytes(bytes, [&](CArchive& ar) {
    ScopedDocumentRecord scope(ar, document);
    CShapeGrp::Read(ar, group);
  });
}

class ShapeGrpRecordTest : public ::testing::Test {
 protected:
  ShapeGrpRecordTest() {
    part.AddMaterial(CColor::Red, "red");
    // Indices 0 and 1 exist and 2 does not, which the test of damaged records relies on.
    part.AddMaterial(CColor::Green, "green");
    box.Extend(CVector3D(0, 0, 0));
    // Three different extents, so that swapped axes would show in the bytes.
    box.Extend(CVector3D(1, 2, 3));
  }

  // "g", hidden by a request, with an empty polygon and an empty child "c".
  std::unique_ptr<CShapeGrp> SmallTree() {
    auto group = std::make_unique<CShapeGrp>();
    group->SetParent(&part);
    group->GetTreeInfo()->SetName("g");
    group->GetTreeInfo()->SetDisplay(kDisplayHidden);
    group->GetTreeInfo()->SetFlag(CShapeGrp::kFlagHiddenByRequest);
    group->m_box = box;
    auto polygon = std::make_unique<CPolygon>();
    polygon->m_pOwner = group.get();
    group->m_polygons.Add(std::move(polygon));
    auto child = std::make_unique<CShapeGrp>();
    child->SetParent(group.get());
    child->GetTreeInfo()->SetName("c");
    group->m_children.Add(std::move(child));
    return group;
  }

  // Children stand before polygons: after the outer box come the child count and the child's
  // complete record with its own closing 8, then the polygon count, the polygon and the outer
  // closing 8. That makes 141 bytes.
  std::vector<uint8_t> SmallTreeBytes() const {
    return Concat({Byte(8), Int(-1), Name("g"), Byte(kDisplayHidden), Byte(CShapeGrp::kFlagHiddenByRequest), Box(box),
                   Int(1), Byte(8), Int(-1), Name("c"), Byte(kDisplayShown), Byte(0), Box(CBox3D()), Int(0), Int(0),
                   Byte(8), Int(1), EmptyPolygon(), Byte(8)});
  }

  // The older form lacks the leading 8 and -1, the display and flag bytes and the closing 8, which
  // is 8 bytes less for each group: 125 in place of 141.
  std::vector<uint8_t> UntaggedSmallTreeBytes() const {
    return Concat({Name("g"), Box(box), Int(1), Name("c"), Box(CBox3D()), Int(0), Int(0), Int(1), EmptyPolygon()});
  }

  // A group under the part with a child, each with a square of material 1.
  std::unique_ptr<CShapeGrp> SquareTree() {
    std::unique_ptr<CShapeGrp> group = GroupOf(&part, "outer", pgn_test::Square(0, 0, 10), 1);
    AddChild(*group, "inner", pgn_test::Square(5, 5, 10, 20), 1);
    group->GetTreeInfo()->SetDisplay(kDisplayHidden);
    // The box is stored as it stands and not worked out on writing, so it is brought up to date
    // first: here (0, 0, 0) to (15, 15, 20).
    group->UpdateBox();
    return group;
  }

  TestPart part;
  CBox3D box;
};

// Writing ignores the document's version: version 0 and no document at all give the same tagged
// bytes as the current version.
TEST_F(ShapeGrpRecordTest, ByteLayoutAlwaysCarriesTagsAndState) {
  std::unique_ptr<CShapeGrp> group = SmallTree();
  CArcVersion record = PartRecord();
  CArcVersion oldRecord = PartRecord(0);
  EXPECT_EQ(Store(*group, &record), SmallTreeBytes());
  EXPECT_EQ(Store(*group, &oldRecord), SmallTreeBytes());
  EXPECT_EQ(Store(*group, nullptr), SmallTreeBytes());
}

// Unlike writing, reading picks the form by the document's version. Untagged records hold no
// state, so their groups come out shown and without a flag.
TEST_F(ShapeGrpRecordTest, ReadsTaggedAndUntaggedRecords) {
  struct Case {
    const char* name;
    bool tagged;
    bool withRecord;
    uint8_t version;
    uint8_t display;
    uint8_t flag;
  };
  const Case cases[] = {
      {"format version 4", true, true, kArcVersionPart, kDisplayHidden, CShapeGrp::kFlagHiddenByRequest},
      {"format version 0", false, true, 0, kDisplayShown, 0},
      {"no document record", false, false, 0, kDisplayShown, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CArcVersion record = PartRecord(c.version);
    CShapeGrp group;
    group.SetParent(&part);
    Load(c.tagged ? SmallTreeBytes() : UntaggedSmallTreeBytes(), group, c.withRecord ? &record : nullptr);
    EXPECT_EQ(group.GetTreeInfo()->GetName(), "g");
    EXPECT_EQ(group.GetTreeInfo()->GetDisplay(), c.display);
    EXPECT_EQ(group.GetTreeInfo()->GetFlag(), c.flag);
    EXPECT_EQ(group.m_box.max, box.max);
    EXPECT_EQ(group.GetParent(), &part);
    ASSERT_EQ(group.m_polygons.GetSize(), 1);
    // Polygons and children must point at this very group; a link to some temporary used while
    // reading would dangle.
    EXPECT_EQ(group.m_polygons[0]->m_pOwner, &group);
    ASSERT_EQ(group.m_children.GetSize(), 1);
    EXPECT_EQ(group.m_children[0]->GetTreeInfo()->GetName(), "c");
    EXPECT_EQ(group.m_children[0]->GetParent(), &group);
  }
}

TEST_F(ShapeGrpRecordTest, RoundTripResolvesMaterialsInThePartAbove) {
  std::unique_ptr<CShapeGrp> source = SquareTree();
  CArcVersion record = PartRecord();
  const std::vector<uint8_t> bytes = Store(*source, &record);

  CShapeGrp read;
  read.SetParent(&part);
  Load(bytes, read, &record);
  EXPECT_EQ(read.GetTreeInfo()->GetName(), "outer");
  EXPECT_EQ(read.GetTreeInfo()->GetDisplay(), kDisplayHidden);
  EXPECT_EQ(read.m_box.min, source->m_box.min);
  EXPECT_EQ(read.m_box.max, source->m_box.max);
  ASSERT_EQ(read.m_children.GetSize(), 1);
  CShapeGrp* inner = read.m_children[0];
  ASSERT_EQ(inner->m_polygons.GetSize(), 1);
  EXPECT_EQ(inner->m_polygons[0]->m_pMaterial, part.materials[1]);
  EXPECT_EQ(inner->m_polygons[0]->m_positions, source->m_children[0]->m_polygons[0]->m_positions);
  // The outer group is hidden, so argument 1 is needed to count both squares.
  EXPECT_EQ(read.GetFaceCount(1), 2);
  // Storing again and comparing bytes also covers the fields not checked above.
  EXPECT_EQ(Store(read, &record), bytes);
}

TEST_F(ShapeGrpRecordTest, DamagedRecordsThrowAndLeaveTheGroupAsItWas) {
  CArcVersion record = PartRecord();
  const std::vector<uint8_t> whole = Store(*SquareTree(), &record);
  std::vector<std::vector<uint8_t>> damaged;
  // Cuts the record at every length from empty to one byte short, so even a missing closing tag
  // must throw.
  for (size_t length = 0; length < whole.size(); ++length) damaged.emplace_back(whole.begin(), whole.begin() + length);
  // Child and polygon counts that the rest of the record cannot hold.
  const std::vector<uint8_t> head = Concat({Byte(8), Int(-1), Name("x"), Byte(1), Byte(0), Box(box)});
  // A thousand children are announced with only five bytes left to hold them.
  damaged.push_back(Concat({head, Int(1000), Int(0), Byte(8)}));
  damaged.push_back(Concat({head, Int(0), Int(1000), Byte(8)}));
  damaged.push_back(Concat({head, Int(-1), Int(0), Byte(8)}));
  // A polygon of material 2, which the part read into does not have.
  TestPart richer;
  for (const CColor& color : {CColor::Red, CColor::Green, CColor::Blue}) richer.AddMaterial(color, "m");
  damaged.push_back(Store(*GroupOf(&richer, "outer", pgn_test::Square(0, 0, 10), 2), &record));

  for (size_t i = 0; i < damaged.size(); ++i) {
    SCOPED_TRACE(i);
    std::unique_ptr<CShapeGrp> group = SmallTree();
    // The old pointers are kept to show that the same objects survive, not equal ones rebuilt
    // after the failure.
    CShapeGrp* child = group->m_children[0];
    CPolygon* own = group->m_polygons[0];
    EXPECT_THROW(Load(damaged[i], *group, &record), CArchiveException);
    EXPECT_EQ(group->GetTreeInfo()->GetName(), "g");
    EXPECT_EQ(group->GetTreeInfo()->GetDisplay(), kDisplayHidden);
    EXPECT_EQ(group->m_box.max, box.max);
    ASSERT_EQ(group->m_children.GetSize(), 1);
    EXPECT_EQ(group->m_children[0], child);
    ASSERT_EQ(group->m_polygons.GetSize(), 1);
    EXPECT_EQ(group->m_polygons[0], own);
  }
  // The closing tag is read and not checked.
  std::vector<uint8_t> otherTag = whole;
  otherTag.back() = 9;
  std::unique_ptr<CShapeGrp> read = SmallTree();
  Load(otherTag, *read, &record);
  // Writing puts the usual 8 back, so the bytes match the undamaged record. They also show that
  // the old child and polygon were replaced and not added to.
  EXPECT_EQ(Store(*read, &record), whole);
}

// The record is complete and its counts are right, so only the depth can make the reader throw. It
// must do so before recursion uses up the stack.
TEST_F(ShapeGrpRecordTest, NestingTooDeepForTheStackIsRefused) {
  constexpr int kLevels = 5000;
  std::vector<uint8_t> bytes;
  for (int i = 0; i < kLevels; ++i) {
    const std::vector<uint8_t> level = Concat({Name(""), Box(box), Int(1)});
    bytes.insert(bytes.end(), level.begin(), level.end());
  }
  const std::vector<uint8_t> innermost = Concat({Name(""), Box(box), Int(0), Int(0)});
  bytes.insert(bytes.end(), innermost.begin(), innermost.end());
  // Each level's polygon count follows its child's whole record, so the 5000 outer counts gather
  // at the end.
  for (int i = 0; i < kLevels; ++i) {
    const std::vector<uint8_t> count = Int(0);
    bytes.insert(bytes.end(), count.begin(), count.end());
  }
  CShapeGrp group;
  group.SetParent(&part);
  EXPECT_THROW(Load(bytes, group, nullptr), CArchiveException);
  // Nothing of the levels already read may stay in the group.
  EXPECT_EQ(group.m_children.GetSize(), 0);
}

}  // namespace
}  // namespace pgn_test
