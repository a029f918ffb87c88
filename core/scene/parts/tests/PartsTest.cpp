/*
 * Checks CParts, which owns materials, textures, projections, shapes, groups, child parts, lamps
 * and attachments, together with the lists that hold such items. Objects are built with the
 * fixture helpers, an operation is run on them, and the result is compared by index, address, size
 * or count. Copying, purging and counting are tested on parts whose items point at one another,
 * because what matters there is which links survive and where they lead. RichPart supplies the
 * fullest such part, and LinkIndices turns its raw pointers into positions that still mean
 * something once the source is gone. Each test builds its own objects, so no state passes between
 * them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/geometry/primitives/Loop.h"
#include "core/scene/attach/Attach.h"
#include "core/scene/element/TreeInfo.h"
#include "core/scene/layers/MultiTxtAry.h"
#include "core/scene/mesh/tests/PolygonFixtures.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/parts/ShapeGrp.h"
#include "core/scene/parts/tests/PartsFixtures.h"
#include "core/scene/projection/Projection.h"
#include "core/scene/surface/Bmp.h"

namespace parts_test {
namespace {

// The default time is read from a temporary part, so two parts named alike without a time get
// equal time stamps and count as duplicates in CPartsAry::Add. The reference stays valid through
// the call because the temporary lives until the end of the calling expression, and m_time takes a
// copy.
std::unique_ptr<CParts> NamedPart(const std::string& name, const CTime& time = CParts().m_time) {
  auto part = std::make_unique<CParts>();
  part->GetTreeInfo()->SetName(name);
  part->m_time = time;
  return part;
}

// A texture that layers stack as a decal, so that every layer is drawn and
// copied.
CTexture* AddDecal(CParts& part, const std::string& name) {
  CTexture* texture = AddTexture(part, name);
  texture->m_alphaOn = 1;
  texture->m_repeatOn = 0;
  return texture;
}

// Two faces: a square split along its diagonal.
pgn_test::MeshData TwoTriangles() {
  pgn_test::MeshData mesh = pgn_test::Square(0, 0, 10);
  // There is one normal per face, and corners tells how many indices each face takes: the first
  // three (0, 1, 2), then the next three (0, 2, 3). The three lists have to be changed together.
  mesh.normals = {{0, 0, 1}, {0, 0, 1}};
  mesh.corners = {3, 3};
  mesh.indices = {0, 1, 2, 0, 2, 3};
  return mesh;
}

// Returns the projections from layer 0 upwards. A shape without a layer array gives an empty list,
// as the loop condition tests for null before it asks for the size.
std::vector<const CProjection*> LayerProjections(const CPolygon* shape) {
  std::vector<const CProjection*> projections;
  const CMultiTxtAry* layers = shape->GetLayers();
  for (int i = 0; layers != nullptr && i < layers->GetSize(); ++i)
    projections.push_back(layers->GetAt(i)->GetProjection());
  return projections;
}

TEST(PartsTest, NewPartHasTheDefaults) {
  const CParts part;
  EXPECT_EQ(part.m_category, kCategoryPrt);
  EXPECT_EQ(part.m_type, kTypePrt);
  EXPECT_TRUE(part.IsAlive());
  EXPECT_EQ(part.m_number, -1);
  EXPECT_EQ(part.m_time, CTime(1999, 7, 7, 0, 0, 0));
  EXPECT_EQ(part.m_direction, CVector3D(0, 0, 1));
  EXPECT_EQ(part.GetAttach(), nullptr);
  EXPECT_EQ(part.GetStretchMap(), nullptr);
  EXPECT_EQ(part.GetThumbnail(), nullptr);
  for (int axis = 0; axis < 3; ++axis) EXPECT_EQ(part.GetFixedRanges(axis), nullptr);
}

// The fixed ranges on axis 0 are 100 and 50 long, 150 together, so both values must reach 151:
// 150.5 fails as the first value and 150 fails as the second. Axis 1 has no fixed ranges, which
// leaves a minimum of 1. Axis 7 does not exist on a part and is treated like an axis without
// ranges.
TEST(PartsTest, CanStretchLeavesOneBesideTheFixedRanges) {
  CParts part;
  part.SetFixedRanges(0, std::make_unique<CFixedRangeList>(CFixedRangeList{{0, 100}, {400, 450}}));
  struct Case {
    int axis;
    double first, second;
    int can;
  };
  const Case cases[] = {{0, 151, 200, 1}, {0, 150.5, 200, 0}, {0, 300, 150, 0},
                        {1, 1, 1, 1},     {1, 0.5, 10, 0},    {7, 1, 1, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(part.CanStretch(c.axis, c.first, c.second), c.can) << c.axis << " " << c.first << " " << c.second;
  }
}

TEST(PartsTest, ClearAttachDataEmptiesTheThreeLists) {
  CParts part;
  part.m_depthOffsets = {1.0, 2.0};
  part.m_attachLoops.push_back(std::make_unique<CLoop3D>());
  // Reset(2) leaves two empty slots, so the list has a size to clear although it holds no outline.
  part.m_holeOutlines.Reset(2);
  part.ClearAttachData();
  EXPECT_TRUE(part.m_depthOffsets.empty());
  EXPECT_TRUE(part.m_attachLoops.empty());
  EXPECT_EQ(part.m_holeOutlines.GetSize(), 0);
}

// Find compares addresses, not contents: both polygons are built from the same square, yet only
// the one in the list is found. The lookup hands back the pointer itself, or null.
TEST(PartsTest, ListsFindTheirOwnEntriesAndResetToEmptySlots) {
  CPolygonAry shapes;
  CPolygon* held = shapes.Add(pgn_test::MakePolygon(pgn_test::Square(0.0f, 0.0f, 10.0f)));
  const auto stranger = pgn_test::MakePolygon(pgn_test::Square(0.0f, 0.0f, 10.0f));
  EXPECT_EQ(shapes.Find(held), held);
  EXPECT_EQ(shapes.Find(stranger.get()), nullptr);
  EXPECT_EQ(shapes.Find(nullptr), nullptr);

  CShapeGrpAry groups;
  groups.Add(std::make_unique<CShapeGrp>());
  // The group added before is dropped and not kept in slot 0, so all three slots come out null. A
  // negative count, as in the later call, gives an empty list.
  groups.Reset(3);
  ASSERT_EQ(groups.GetSize(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(groups[i], nullptr);
  groups.Reset(-1);
  EXPECT_EQ(groups.GetSize(), 0);
}

TEST(PartsTest, AttachKindFollowsCarrierAndFixing) {
  struct Case {
    uint8_t carrier, fixing;
    int kind;
  };
  // Each row is carrier, fixing, expected kind. The last two rows show the fallback: a combination
  // that matches no kind gives 0, whether the carrier (3) or the fixing (4) is the odd value.
  const Case cases[] = {{0, 0, 1}, {0, 1, 2}, {1, 2, 3}, {2, 3, 4}, {3, 0, 0}, {2, 4, 0}};
  for (const Case& c : cases) {
    CParts part;
    part.m_carrierKind = c.carrier;
    part.m_fixing = c.fixing;
    // The casts make the message print numbers, since a uint8_t would be streamed as a character.
    EXPECT_EQ(part.GetAttachKind(), c.kind) << int(c.carrier) << " " << int(c.fixing);
  }
}

TEST(PartsTest, ArrayAddsAPartOnceByNameAndTimeStamp) {
  CPartsAry parts;
  int added = -1;
  auto chair = NamedPart("椅子");
  // Add takes the unique_ptr by reference and empties it only when the part goes into the array,
  // so the caller can tell from the pointer as well as from the flag who owns the part.
  CParts* first = parts.Add(chair, &added);
  EXPECT_EQ(added, 1);
  EXPECT_EQ(chair, nullptr) << "the array took the part over";

  auto sameChair = NamedPart("椅子");
  // An equal name and time stamp returns the part already held, not the one passed in.
  EXPECT_EQ(parts.Add(sameChair, &added), first);
  EXPECT_EQ(added, 0);
  ASSERT_NE(sameChair, nullptr) << "an equal part stays with the caller";

  // The same name with another time stamp is a different part, so it gets an entry of its own.
  auto newerChair = NamedPart("椅子", CTime(2000, 1, 1, 0, 0, 0));
  CParts* newer = parts.Add(newerChair, &added);
  EXPECT_EQ(added, 1);
  EXPECT_NE(newer, first);

  // sameChair still owns its part after the refusal above, so it can be offered again. Leaving out
  // the flag skips the search for duplicates, and the array then holds two equal parts.
  CParts* appended = parts.Add(sameChair);
  EXPECT_EQ(parts.GetSize(), 3) << "without a flag the part is appended without looking";
  EXPECT_EQ(parts.GetIndex(appended), 2);
  EXPECT_EQ(parts.GetIndex(nullptr), -1);

  newer->SetAlive(false);
  // The vector starts with the dead part in it to show that CollectAlive replaces the contents
  // instead of adding to them.
  std::vector<CParts*> alive = {newer};
  parts.CollectAlive(alive);
  EXPECT_EQ(alive, (std::vector<CParts*>{first, appended}));

  // The second call finds no entry with that address and reports 0. Removing the middle entry
  // moves the last one from index 2 to 1, so indices taken earlier do not stay valid.
  EXPECT_EQ(parts.DeletePtr(newer), 1);
  EXPECT_EQ(parts.DeletePtr(newer), 0);
  EXPECT_EQ(parts.GetIndex(appended), 1) << "the others keep their order";
  EXPECT_THROW(parts.GetAt(2), std::out_of_range);
}

// Everything a part can hold, each item linked to others.
class RichPart {
 public:
  RichPart() : part(NamedPart("棚")) {
    CMaterial* wood = AddMaterial(*part, "wood");
    CMaterial* metal = AddMaterial(*part, "metal");
    CTexture* grain = AddDecal(*part, "grain");
    CTexture* tile = AddDecal(*part, "tile");
    grain->SetPicture(std::make_unique<CBMP>());
    std::vector<CProjection*> prj;
    // Creates one projection of each kind in ascending order, so that index i holds kind
    // kPrjKindPlane + i, which the copy test relies on. Odd and even kinds use different textures,
    // so a texture link that is mixed up shows in the indices.
    for (int kind = kPrjKindPlane; kind <= kPrjKindFixed; ++kind) {
      prj.push_back(AddProjection(*part, kind, kind % 2 != 0 ? grain : tile));
    }
    // The five projections are divided between two shapes, as layers 0 to 2 here and 3 and 4 on
    // the next. This shape also has a texture of its own, a link separate from those through its
    // layers.
    AddShape(*part, pgn_test::Square(0, 0, 10), wood, {prj[0], prj[1], prj[2]})->m_pTexture = tile;
    AddShape(*part, pgn_test::Square(0, 0, 10, 5), metal, {prj[3], prj[4]});
    AddShape(*part, pgn_test::Square(0, 0, 4), metal)->SetAlive(false);
    CShapeGrp* group = AddGroup(*part, TwoTriangles(), metal);
    // The nested group is linked by hand: the group to its parent, the shape to its group, and the
    // shape to a material owned by the part. Moving the unique_ptrs does not move the objects, so
    // these pointers still hold after both Add calls.
    auto inner = std::make_unique<CShapeGrp>();
    inner->SetParent(group);
    std::unique_ptr<CPolygon> innerShape = pgn_test::MakePolygon(pgn_test::Square(0, 0, 2, 9));
    innerShape->m_pOwner = inner.get();
    innerShape->m_pMaterial = wood;
    inner->m_polygons.Add(std::move(innerShape));
    group->m_children.Add(std::move(inner));

    CParts* child = AddChild(*part, NamedPart("引出し"));
    AddShape(*child, pgn_test::Square(0, 0, 3), AddMaterial(*child, "handle"));
    childAttach = AttachToPart(*part, *child, Translation(20, 0, 0));
    childAttach->m_placement.SetAxisScale(2.0);
    CLamp* lamp = AddLamp(*part);
    AttachToPart(*part, *lamp, Translation(0, 0, 50));
    // The child part itself stays alive and only its attachment is dead. A copy therefore has two
    // child parts but no attachment for this one.
    CParts* deadChild = AddChild(*part, NamedPart("dead"));
    AttachToPart(*part, *deadChild, Translation(-20, 0, 0))->SetAlive(false);
    AttachToPart(*part, outsider, Translation(0, 20, 0));

    SetFloorFootprint(*part, 10);
    part->m_attachLoops.push_back(nullptr);
    // Duplicates loop 0, so the footprint has to be set first. The list ends up as loop, null,
    // loop, which shows whether a copy keeps an empty slot in its place.
    part->m_attachLoops.push_back(std::make_unique<CLoop3D>(*part->m_attachLoops[0]));
    part->m_holeOutlines.Add(pgn_test::MakePolygon(pgn_test::Square(-5, -5, 10)));
    part->m_holeOutlines.Add(nullptr);
    part->m_depthOffsets = {1.0, 2.0};
    part->SetFixedRanges(0, std::make_unique<CFixedRangeList>(CFixedRangeList{{1, 2}}));
    // The stretch map and the thumbnail are set here because a copy is expected to leave them out.
    // Without them, the null checks on the copy would prove nothing.
    part->SetStretchMap(std::make_unique<CStretchMap>());
    part->SetThumbnail(std::make_unique<CBMP>());
    part->m_number = 7;
    part->m_carrierKind = CParts::kCarrierWall;
    part->m_fixing = CParts::kFixEmbedded;
    part->m_sizeBoxMode = 2;
    part->m_reference = CVector3D(0, -10, 0);
    part->m_view.m_viewNumber = 3;
    part->GetTreeInfo()->SetDisplay(kDisplayState2);
  }

  // Declared before part so that it is destroyed after it: members go in reverse order, and part
  // holds an attachment that points here.
  CParts outsider;  // attached, but none of the part's own
  std::unique_ptr<CParts> part;
  CAttach* childAttach = nullptr;
};

// Where each link of the source points, by index, to be found again in the copy.
struct LinkIndices {
  // Pointers differ between a source and its copy, but positions in the owning arrays must agree,
  // so two parts with the same links give equal lists. Shapes are recorded in the order of
  // GetAllShapes, and changing that order in only one of the parts would make the comparison fail.
  explicit LinkIndices(const CParts& part) {
    std::vector<CPolygon*> shapes;
    part.GetAllShapes(&shapes);
    for (const CPolygon* shape : shapes) {
      materials.push_back(part.m_materials.GetIndex(shape->m_pMaterial));
      textures.push_back(part.m_textures.GetIndex(shape->m_pTexture));
      std::vector<int> layers;
      for (const CProjection* projection : LayerProjections(shape))
        layers.push_back(part.m_projections.GetIndex(projection));
      projections.push_back(layers);
    }
    for (int i = 0; i < part.m_projections.GetSize(); ++i) {
      projectionTextures.push_back(part.m_textures.GetIndex(part.m_projections[i]->GetTexture()));
    }
  }
  std::vector<int> materials, textures, projectionTextures;
  std::vector<std::vector<int>> projections;
};

TEST(PartsTest, CopySharesNothingWithItsSource) {
  auto rich = std::make_unique<RichPart>();
  // Must be taken while the source still exists. The two checks that follow make sure that the
  // layers were really linked as planned, so that later comparisons do not merely match two
  // equally wrong lists.
  const LinkIndices expected(*rich->part);
  ASSERT_EQ(expected.projections[0], (std::vector<int>{0, 1, 2}));
  ASSERT_EQ(expected.projections[1], (std::vector<int>{3, 4}));

  auto copy = std::make_unique<CParts>(*rich->part);
  rich.reset();  // the sanitizers catch whatever still points into the source

  EXPECT_EQ(copy->GetTreeInfo()->GetName(), "棚");
  EXPECT_EQ(copy->GetTreeInfo()->GetDisplay(), kDisplayState2);
  EXPECT_EQ(copy->m_number, 7);
  EXPECT_EQ(copy->m_carrierKind, CParts::kCarrierWall);
  EXPECT_EQ(copy->m_fixing, CParts::kFixEmbedded);
  EXPECT_EQ(copy->m_sizeBoxMode, 2);
  EXPECT_EQ(copy->m_reference, CVector3D(0, -10, 0));
  EXPECT_EQ(copy->m_depthOffsets, (std::vector<double>{1.0, 2.0}));
  EXPECT_EQ(copy->m_view.m_viewNumber, 3);
  EXPECT_EQ(copy->GetThumbnail(), nullptr);
  EXPECT_EQ(copy->GetStretchMap(), nullptr);
  ASSERT_NE(copy->GetFixedRanges(0), nullptr);
  EXPECT_EQ(*copy->GetFixedRanges(0), (CFixedRangeList{{1, 2}}));
  EXPECT_EQ(copy->GetFixedRanges(1), nullptr);
  // Empty slots are copied as empty slots, so the loops and outlines behind them keep their index.
  ASSERT_EQ(copy->m_attachLoops.size(), 3u);
  EXPECT_EQ(copy->GetAttachLoopAt(0)->points.size(), 4u);
  EXPECT_EQ(copy->GetAttachLoopAt(1), nullptr);
  ASSERT_EQ(copy->m_holeOutlines.GetSize(), 2);
  EXPECT_EQ(copy->GetHoleOutlineAt(0)->m_nFace, 1);
  EXPECT_EQ(copy->GetHoleOutlineAt(1), nullptr);

  // Every link points into the copy's own arrays, at the source's index.
  EXPECT_EQ(LinkIndices(*copy).materials, expected.materials);
  EXPECT_EQ(LinkIndices(*copy).textures, expected.textures);
  EXPECT_EQ(LinkIndices(*copy).projections, expected.projections);
  EXPECT_EQ(LinkIndices(*copy).projectionTextures, expected.projectionTextures);
  ASSERT_EQ(copy->m_projections.GetSize(), 5);
  for (int i = 0; i < copy->m_projections.GetSize(); ++i)
    EXPECT_EQ(copy->m_projections[i]->GetKind(), kPrjKindPlane + i);
  EXPECT_NE(copy->m_textures[0]->GetPicture(), nullptr);
  std::vector<CPolygon*> shapes;
  copy->GetAllShapes(&shapes);
  ASSERT_EQ(shapes.size(), 5u);
  EXPECT_FALSE(shapes[2]->IsAlive()) << "dead shapes are copied";
  EXPECT_EQ(shapes[0]->GetOwner(), copy.get());
  EXPECT_EQ(shapes[4]->GetOwner(), copy.get()) << "the inner group's shape finds the copy above it";
  EXPECT_EQ(copy->m_groups[0]->GetParent(), copy.get());

  // Live attachments of its own child parts and lamps are made again.
  ASSERT_EQ(copy->m_children.GetSize(), 2);
  CParts* child = copy->m_children[0];
  // The child's shape must use the material of the copied child, so the relinking has to work at
  // each level and not just for the outer part.
  EXPECT_EQ(child->m_shapes[0]->m_pMaterial, child->m_materials[0]);
  // The source has four attachments: child, lamp, dead child and outsider. The first two survive,
  // in their old order.
  ASSERT_EQ(copy->GetSize(), 2) << "the dead and the outsider's attachments are dropped";
  const CAttach* childAttach = copy->GetAttaches()[0];
  const CAttach* lampAttach = copy->GetAttaches()[1];
  EXPECT_EQ(childAttach->m_pElm, child);
  EXPECT_EQ(lampAttach->m_pElm, copy->m_lamps[0]);
  EXPECT_EQ(childAttach->GetCarrier(), copy.get());
  EXPECT_EQ(childAttach->GetCarrierHolder(), static_cast<CAttachHolder*>(copy.get()));
  EXPECT_EQ(childAttach->GetTreeInfo()->GetName(), "引出し");
  EXPECT_DOUBLE_EQ(childAttach->m_scale, 2.0);
  EXPECT_EQ(childAttach->m_position, CVector3D(20, 0, 0));
  EXPECT_TRUE(childAttach->GetLinks().empty());

  // The copy works on its own.
  copy->UpdateBox();
  // The terms are the part's three squares, including the dead one, then the group's two
  // triangles, the inner group's square and the child's square, 7 in all. The lamp adds nothing.
  EXPECT_EQ(copy->CountPolygonEx(1), 1 + 1 + 1 + 2 + 1 + 1);
  // Copies the copy, then purges and destroys the middle one. The second copy must keep its
  // attachments and layer links, which fails if any of them still lead into the first.
  CParts second(*copy);
  copy->PurgeUnused();
  copy.reset();
  EXPECT_EQ(second.GetSize(), 2);
  EXPECT_EQ(LinkIndices(second).projections, expected.projections);
}

TEST(PartsTest, PurgeKeepsOnlyWhatTheShapesAndAttachmentsUse) {
  CParts part;
  CMaterial* used = AddMaterial(part, "used");
  CMaterial* onlyDead = AddMaterial(part, "only a dead shape");
  AddMaterial(part, "unused");
  CTexture* shapeTexture = AddTexture(part, "shape");
  CTexture* layerTexture = AddDecal(part, "layer");
  CTexture* coveredTexture = AddDecal(part, "covered");
  CTexture* opaqueTexture = AddTexture(part, "opaque");
  AddTexture(part, "unused");
  CProjection* covered = AddProjection(part, kPrjKindPlane, coveredTexture);
  CProjection* opaque = AddProjection(part, kPrjKindPlane, opaqueTexture);
  CProjection* decal = AddProjection(part, kPrjKindCube, layerTexture);
  // No shape uses this projection, so it goes, while its texture stays because the cube projection
  // needs it too.
  AddProjection(part, kPrjKindSphere, layerTexture);
  CPolygon* shape = AddShape(part, pgn_test::Square(0, 0, 10), used, {covered, opaque});
  shape->m_pTexture = shapeTexture;
  AddGroup(part, pgn_test::Square(0, 0, 10), used);
  AddShape(part, pgn_test::Square(0, 0, 10), used, {decal});
  CPolygon* dead = AddShape(part, pgn_test::Square(0, 0, 10), onlyDead);
  dead->SetAlive(false);

  CParts* carried = AddChild(part, std::make_unique<CParts>());
  AddMaterial(*carried, "the child's unused");
  AttachToPart(part, *carried, Translation(10, 0, 0));
  AddChild(part, std::make_unique<CParts>());  // carried by nothing
  CParts* deadChild = AddChild(part, std::make_unique<CParts>());
  AttachToPart(part, *deadChild, Translation(20, 0, 0));
  // Here the attachment is alive and the child part is dead; with droppedLamp further down it is
  // the other way round. Either is enough to remove both the element and its attachment.
  deadChild->SetAlive(false);
  CLamp* lamp = AddLamp(part);
  AttachToPart(part, *lamp, Translation(0, 0, 10));
  CLamp* droppedLamp = AddLamp(part);
  AttachToPart(part, *droppedLamp, Translation(0, 0, 20))->SetAlive(false);
  AddLamp(part);

  part.PurgeUnused();

  ASSERT_EQ(part.m_materials.GetSize(), 1);
  EXPECT_EQ(part.m_materials[0], used);
  EXPECT_EQ(dead->m_pMaterial, nullptr) << "the dead shape no longer points to its deleted material";
  // The layer under the opaque one keeps its projection, and so its texture.
  ASSERT_EQ(part.m_projections.GetSize(), 3);
  EXPECT_EQ(part.m_projections[0], covered);
  EXPECT_EQ(part.m_projections[1], opaque);
  EXPECT_EQ(part.m_projections[2], decal);
  // Five textures shrink to four, and the survivors keep the order in which they were added, not
  // the order in which shapes refer to them.
  ASSERT_EQ(part.m_textures.GetSize(), 4);
  EXPECT_EQ(part.m_textures[0], shapeTexture);
  EXPECT_EQ(part.m_textures[1], layerTexture);
  EXPECT_EQ(part.m_textures[2], coveredTexture);
  EXPECT_EQ(part.m_textures[3], opaqueTexture);

  ASSERT_EQ(part.m_children.GetSize(), 1);
  EXPECT_EQ(part.m_children[0], carried);
  EXPECT_EQ(carried->m_materials.GetSize(), 0) << "kept child parts purge themselves";
  ASSERT_EQ(part.m_lamps.GetSize(), 1);
  EXPECT_EQ(part.m_lamps[0], lamp);
  ASSERT_EQ(part.GetSize(), 2);
  EXPECT_EQ(part.GetAttaches()[0]->m_pElm, carried);
  EXPECT_EQ(part.GetAttaches()[1]->m_pElm, lamp);

  CParts without;
  AddMaterial(without, "any");
  without.PurgeUnused();
  EXPECT_EQ(without.m_materials.GetSize(), 0) << "a part without shapes keeps no material";
}

TEST(PartsTest, PolygonCountsLeaveOutHiddenGroupsAndHiddenAttachedParts) {
  CParts part;
  CMaterial* grey = AddMaterial(part, "grey");
  AddShape(part, pgn_test::Square(0, 0, 10), grey);
  AddShape(part, TwoTriangles(), grey);
  AddGroup(part, pgn_test::Square(0, 0, 10), grey)->GetTreeInfo()->SetDisplay(kDisplayHidden);
  part.SetMesh(pgn_test::MakePolygon(pgn_test::Square(0, 0, 1)));
  CParts* shown = AddChild(part, std::make_unique<CParts>());
  AddShape(*shown, TwoTriangles(), AddMaterial(*shown, "grey"));
  CParts* hidden = AddChild(part, std::make_unique<CParts>());
  AddShape(*hidden, TwoTriangles(), AddMaterial(*hidden, "grey"));
  AddShape(*hidden, pgn_test::Square(0, 0, 1), hidden->m_materials[0]);
  hidden->GetTreeInfo()->SetDisplay(kDisplayHidden);
  AttachToPart(part, *shown, Translation(20, 0, 0));
  AttachToPart(part, *hidden, Translation(40, 0, 0));
  AttachToPart(part, *AddLamp(part), Translation(0, 0, 20));

  struct Case {
    int includeHidden;
    int own, withAttached;
  };
  // With hidden items left out, the part's own count is 1 + 2 for its shapes and 1 for its mesh, 4
  // in all, and the shown child brings it to 6. With them included, the hidden group makes it 5,
  // and the two children add 2 and 3 to reach 10.
  for (const Case& c : {Case{0, 4, 6}, Case{1, 5, 10}}) {
    EXPECT_EQ(part.CountPolygon(c.includeHidden), c.own);
    EXPECT_EQ(part.CountPolygonEx(c.includeHidden), c.withAttached);
    // CountPolygonEx also stores its total in m_nPolygon, so that field follows the flag of the
    // latest call. The hidden child's own field is 3 in both passes, even when the total leaves it
    // out.
    EXPECT_EQ(part.m_nPolygon, c.withAttached);
    EXPECT_EQ(hidden->m_nPolygon, 3) << "child parts recount themselves";
  }
}

TEST(PartsTest, CollectMaterialsGathersTheShapesMaterialsAndNumbersThem) {
  CParts part;
  const CColor red(1.0f, 0.0f, 0.0f);
  const CColor brown(0.5f, 0.25f, 0.0f);
  CMaterial* oak = AddMaterial(part, "oak", brown);
  AddMaterial(part, "unused");
  // This shape has no material, just a colour of its own, so CollectMaterials has to make a
  // material from that colour.
  CPolygon* painted = AddShape(part, pgn_test::Square(0, 0, 10), nullptr);
  painted->m_colors = {red};
  CPolygon* wooden = AddShape(part, pgn_test::Square(0, 0, 10), oak);
  CShapeGrp* group = AddGroup(part, pgn_test::Square(0, 0, 10), oak);

  part.CollectMaterials();

  // The list is rebuilt in the order of the shapes: red from the painted one, then brown. The
  // group's shape uses the same material as the wooden one and shares entry 2 instead of adding a
  // third. Colours are compared, not the old pointer, as the names show that the entries have been
  // renamed.
  ASSERT_EQ(part.m_materials.GetSize(), 2);
  EXPECT_EQ(part.m_materials[0]->GetName(), "質感-1");
  EXPECT_EQ(part.m_materials[1]->GetName(), "質感-2");
  EXPECT_EQ(painted->m_pMaterial, part.m_materials[0]);
  EXPECT_EQ(part.m_materials[0]->m_color, red);
  EXPECT_EQ(wooden->m_pMaterial, part.m_materials[1]);
  EXPECT_EQ(part.m_materials[1]->m_color, brown);
  EXPECT_EQ(group->m_polygons[0]->m_pMaterial, part.m_materials[1]);
}

TEST(PartsTest, DisplayBoxTakesInTheAttachedElements) {
  CParts part;
  CMaterial* grey = AddMaterial(part, "grey");
  AddShape(part, pgn_test::Square(0, 0, 10), grey);
  AddGroup(part, pgn_test::Square(-5, 0, 5, 3), grey);
  CParts* child = AddChild(part, std::make_unique<CParts>());
  AddShape(*child, pgn_test::Square(0, 0, 5), AddMaterial(*child, "grey"));
  child->UpdateBox();
  AttachToPart(part, *child, Translation(100, 0, 0));
  CParts* gone = AddChild(part, std::make_unique<CParts>());
  AddShape(*gone, pgn_test::Square(0, 0, 5), AddMaterial(*gone, "grey"));
  gone->UpdateBox();
  // The box of this part is filled in, so the dead attachment is the only thing that keeps x =
  // -100 out of the result.
  AttachToPart(part, *gone, Translation(-100, 0, 0))->SetAlive(false);

  // GetBox covers the part's own shapes and groups, although the child is already attached. The
  // group's square reaches from x = -5 to 0 at height 3, which gives the lower x and the upper z.
  const CBox3D own = part.GetBox();
  EXPECT_EQ(own.min, CVector3D(-5, 0, 0));
  EXPECT_EQ(own.max, CVector3D(10, 10, 3));
  // UpdateBox widens the stored box by the live attachment: the child's square of 5, moved by 100,
  // ends at x = 105. The other limits stay as they were.
  part.UpdateBox();
  EXPECT_EQ(part.m_box.min, CVector3D(-5, 0, 0));
  EXPECT_EQ(part.m_box.max, CVector3D(105, 10, 3));
}

}  // namespace
}  // namespace parts_test
