// Texture layers: what is drawn, which faces a decal reaches, copying,
// welding, the projections a part must keep, and the layer block of the
// polygon record.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/scene/faces/FaceAry.h"
#include "core/scene/faces/VtxAry.h"
#include "core/scene/layers/MultiTxtAry.h"
#include "core/scene/layers/MultiTxtCopyContext.h"
#include "core/scene/layers/tests/LayerFixtures.h"
#include "core/scene/mesh/Polygon.h"
#include "core/scene/projection/Projection.h"
#include "core/scene/render/context/RenderContext.h"
#include "platform/io/ArchiveException.h"
#include "testing/ArchiveBytes.h"

namespace layer_test {
namespace {

// Half the side of the test square, which spans -16 to 16 on both axes. A planar projection of 32
// x 32 at the origin fits it exactly: x = -16 gives u = 0 and x = 16 gives u = 1.
constexpr float kLayerSquareHalf = 16.0f;

pgn_test::MeshData CentredSquare() {
  return pgn_test::Square(-kLayerSquareHalf, -kLayerSquareHalf, 2 * kLayerSquareHalf);
}

// Recalculates the coordinates from the polygon's arrays as they are now, through fresh
// descriptors. Comparing a layer with this after a copy or a weld shows that it follows the new
// geometry and not the arrays it was made on.
std::vector<CTexCoord> Expected(const CProjection& projection, const CPolygon& polygon) {
  const CVtxAry vertices(polygon);
  const CFaceAry faces(polygon);
  return projection.CalcTexCoords(&vertices, &faces);
}

// Lists the projections from the bottom layer up, hidden and dead layers included, with null for a
// layer without one. The tests compare pointers, so an equal projection of another part does not
// pass.
std::vector<CProjection*> ProjectionsOf(const CMultiTxtAry& layers) {
  std::vector<CProjection*> projections;
  for (int i = 0; i < layers.GetSize(); ++i) projections.push_back(layers.GetAt(i)->GetProjection());
  return projections;
}

TEST(CFaceAryTest, DescriptorsLinkThePolygonsArrays) {
  pgn_test::MeshData mesh = CentredSquare();
  mesh.flags |= CPolygon::kVertexNormals;
  // Per-vertex normals need one entry for each of the four vertices, so the list is replaced along
  // with the flag.
  mesh.normals.assign(4, {0, 0, 1});
  std::unique_ptr<CPolygon> polygon = pgn_test::MakePolygon(mesh);
  CMaterial material;
  polygon->m_pMaterial = &material;
  const CVtxAry vertices(*polygon);
  EXPECT_EQ(vertices.arrayFlags, CPolygon::kPositions | CPolygon::kVertexNormals);
  EXPECT_EQ(vertices.stride, 3);
  EXPECT_EQ(vertices.vertexCount, 4);
  // Comparing addresses shows that the descriptor points into the polygon's own storage, so it is
  // valid only while the polygon lives and its arrays are not reallocated.
  EXPECT_EQ(vertices.positions, &polygon->m_positions[0].x);
  EXPECT_TRUE(vertices.HasVertexNormals());

  CFaceAry faces(*polygon);
  EXPECT_EQ(faces.material, &material);
  EXPECT_EQ(faces.faceCount, 1);
  EXPECT_EQ(faces.indexCount, 4);
  EXPECT_EQ(faces.indices, polygon->m_indices.data());
  EXPECT_EQ(faces.colorFlag, 0);
  EXPECT_EQ(faces.colors, nullptr);

  // Arrays that disagree with the counts are not linked.
  polygon->m_positions.pop_back();
  // The polygon still counts four vertices while three positions are left. A new descriptor leaves
  // the pointer null, so no reader runs past the end.
  EXPECT_EQ(CVtxAry(*polygon).positions, nullptr);
}

// The layers of a list, each on a projection and alive or not.
struct LayerSetup {
  CProjection* projection;
  // The layer's own flag, separate from that of its projection: deadOpaque is a dead projection
  // that can sit in a living layer.
  bool alive = true;
};

class MultiTxtAryTest : public ::testing::Test {
 protected:
  MultiTxtAryTest() {
    decal = part.AddPlane(part.AddLayerTexture("decal", Cover::decal), 0, 0, 32, 32);
    opaque = part.AddPlane(part.AddLayerTexture("opaque", Cover::opaque), 0, 0, 32, 32);
    // Shares the texture of the opaque projection, so the two differ in their alive flag and size,
    // not in what they show.
    deadOpaque = part.AddPlane(opaque->GetTexture(), 0, 0, 16, 16);
    deadOpaque->SetAlive(false);
    CTexture* chrome = part.AddLayerTexture("chrome", Cover::decal);
    chrome->m_reflectionOn = 1;
    reflective = part.AddPlane(chrome, 0, 0, 32, 32);
  }

  // Makes a list without a polygon, the first setup at the bottom. The layers point to the
  // fixture's projections, which have to outlive the list.
  static std::unique_ptr<CMultiTxtAry> Build(const std::vector<LayerSetup>& setups) {
    auto layers = std::make_unique<CMultiTxtAry>();
    for (const LayerSetup& setup : setups) {
      CMultiTxt* layer = layers->Add(std::make_unique<CMultiTxt>(setup.projection, nullptr, nullptr));
      layer->SetAlive(setup.alive);
    }
    // Comes after the alive flags are set, because the walk that finds the first drawn layer
    // depends on them.
    layers->SetCurrent();
    return layers;
  }

  LayerPart part;
  CPrjPlane* decal;
  CPrjPlane* opaque;
  CPrjPlane* deadOpaque;
  CPrjPlane* reflective;
};

// The walk starts at the top layer. For a decal under an opaque layer it stops at index 1, which
// hides the base and the decal at 0. With the two swapped it passes the decal at 1 and stops at 0,
// so both are drawn and the base is hidden.
TEST_F(MultiTxtAryTest, SetCurrentWalksDownToTheFirstOpaqueLayer) {
  struct Case {
    const char* name;
    std::vector<LayerSetup> layers;
    bool drawn;
    bool baseVisible;
    bool reflective;
    // The lowest layer to draw. It is 0 as well when nothing is drawn, so it means something only
    // together with drawn.
    int firstDrawn;
  };
  // An opaque layer whose projection is dead is not drawn itself, yet it keeps the decal below
  // from being drawn, and the base stays visible. A layer without projection counts as drawn when
  // alone, but under a decal it does not move the first drawn index from 1 to 0.
  const Case cases[] = {
      {"no layers", {}, false, true, false, 0},
      {"a decal under an opaque layer", {{decal}, {opaque}}, true, false, false, 1},
      {"two decals", {{decal}, {decal}}, true, true, false, 0},
      {"an opaque layer under a decal", {{opaque}, {decal}}, true, false, false, 0},
      {"a dead opaque layer hides nothing", {{decal}, {opaque, false}}, true, true, false, 0},
      {"an opaque layer of a dead projection ends the walk", {{decal}, {deadOpaque}}, false, true, false, 0},
      {"a layer without projection", {{nullptr}}, true, true, false, 0},
      {"a layer without projection under a decal", {{nullptr}, {decal}}, true, true, false, 1},
      {"a reflective decal", {{decal}, {reflective}}, true, true, true, 0},
  };
  CRC rc;
  rc.drawMode = kDrawFilled;
  rc.texturing = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CMultiTxtAry> layers = Build(c.layers);
    EXPECT_EQ(layers->IsDrawn(), c.drawn);
    EXPECT_EQ(layers->IsBaseVisible(), c.baseVisible);
    EXPECT_EQ(layers->IsReflective(), c.reflective);
    EXPECT_EQ(layers->GetFirstDrawn(), c.firstDrawn);
    // Only layers that cover the polygon let it skip its own pass.
    EXPECT_EQ(layers->UseOffset(&rc), c.drawn && !c.baseVisible ? 1 : 0);
  }
  // A covering list gave 1 with texturing on. With it off the answer has to be 0, since the layers
  // cannot stand in for the polygon's own pass.
  std::unique_ptr<CMultiTxtAry> covering = Build({{opaque}});
  rc.texturing = 0;
  EXPECT_EQ(covering->UseOffset(&rc), 0);
}

// With 1 as its second argument Find passes over hidden and dead layers, here the decal at 0 and
// the reflective layer at 2. With 0 it looks through the whole list.
TEST_F(MultiTxtAryTest, FindSearchesFromTheFirstDrawnLayer) {
  std::unique_ptr<CMultiTxtAry> layers = Build({{decal}, {opaque}, {reflective, false}});
  EXPECT_EQ(layers->Find(decal, 1), nullptr);
  EXPECT_EQ(layers->Find(decal, 0), layers->GetAt(0));
  EXPECT_EQ(layers->Find(reflective, 1), nullptr);
  EXPECT_EQ(layers->Find(reflective, 0), layers->GetAt(2));
  EXPECT_EQ(layers->FindTexture(opaque->GetTexture()), 1);
  EXPECT_EQ(layers->FindTexture(decal->GetTexture()), 0);
  EXPECT_EQ(layers->FindTexture(decal->GetTexture(), 1), -1);
  // A dead layer is not found by its texture, although the same short form does find the hidden
  // decal at 0.
  EXPECT_EQ(layers->FindTexture(reflective->GetTexture()), -1);
}

// A part purging unused projections must keep those of layers hidden under
// an opaque one and of dead layers, which still point to them.
TEST_F(MultiTxtAryTest, HiddenAndDeadLayersStillUseTheirProjections) {
  std::unique_ptr<CMultiTxtAry> layers = Build({{decal}, {opaque}, {reflective, false}});
  ASSERT_EQ(layers->Find(decal, 1), nullptr);
  EXPECT_TRUE(layers->UsesProjection(decal));
  EXPECT_TRUE(layers->UsesProjection(opaque));
  EXPECT_TRUE(layers->UsesProjection(reflective));
  // deadOpaque has the texture of a listed projection but is in no layer itself: the projection
  // counts, not its texture.
  EXPECT_FALSE(layers->UsesProjection(deadOpaque));
  EXPECT_FALSE(layers->UsesProjection(nullptr));
}

// A decal's face flags, on a planar projection of 1 x 1 at the origin, so that
// a vertex at (u - 0.5, v - 0.5) gets the coordinate (u, v).
TEST_F(MultiTxtAryTest, FaceFlagsMarkTheFacesADecalReaches) {
  struct Case {
    const char* name;
    std::vector<CTexCoord> corners;
    uint8_t flag;
    bool firstFacesAway = false;
  };
  // A test of the corners alone would miss the faces around and across the image, which have no
  // corner on it. A test of bounding boxes would wrongly take the one beside the image's corner:
  // its box starts at 0.9, but its nearest edge runs along u + v = 2.4, beyond the corner (1, 1)
  // where the sum is 2.
  const Case cases[] = {
      {"a corner on the image", {{0.5f, 0.5f}, {2, 0.5f}, {2, 2}}, 1},
      {"apart from the image", {{2, 2}, {3, 2}, {3, 3}}, 0},
      {"around the image", {{-1, -1}, {2, -1}, {2, 2}, {-1, 2}}, 1},
      {"across the image", {{-0.5f, 0.5f}, {0.5f, -2}, {1.5f, 0.5f}}, 1},
      {"beside a corner of the image", {{0.9f, 1.5f}, {1.5f, 0.9f}, {1.5f, 1.5f}}, 0},
      {"a corner the projection does not reach", {{0.5f, 0.5f}, {0.6f, 0.5f}, {0.5f, 0.6f}}, 0, true},
  };
  CPrjPlane* unit = part.AddPlane(decal->GetTexture(), 0, 0, 1, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pgn_test::MeshData mesh;
    // Normals per vertex let a single corner face away from the projection. In the last case all
    // three corners lie on the image, and the one turned away is enough to rule out the face.
    mesh.flags = CPolygon::kPositions | CPolygon::kVertexNormals;
    for (const CTexCoord& t : c.corners) {
      mesh.positions.push_back({t.u - 0.5f, t.v - 0.5f, 0.0f});
      mesh.normals.push_back({0, 0, 1});
      mesh.indices.push_back(static_cast<int32_t>(mesh.indices.size()));
    }
    if (c.firstFacesAway) mesh.normals[0] = {0, 0, -1};
    mesh.corners = {static_cast<int8_t>(c.corners.size())};
    std::unique_ptr<CPolygon> polygon = LayeredPolygon(part, mesh, {unit});
    EXPECT_EQ(polygon->GetLayers()->GetAt(0)->GetFaceFlags(), std::vector<uint8_t>{c.flag});
  }
  // Opaque and repeated textures are drawn on every face.
  for (CTexture* texture : {opaque->GetTexture(), part.AddLayerTexture("tiles", Cover::decal)}) {
    texture->m_repeatOn = 1;
    CPrjPlane* plane = part.AddPlane(texture, 10, 10, 1, 1);
    std::unique_ptr<CPolygon> polygon = LayeredPolygon(part, CentredSquare(), {plane});
    // Empty flags stand for every face; a decal that is limited to its image has one flag per face
    // instead.
    EXPECT_TRUE(polygon->GetLayers()->GetAt(0)->GetFaceFlags().empty());
  }
}

TEST_F(MultiTxtAryTest, FaceFlagsFollowTheTextureWhenUpdated) {
  std::unique_ptr<CPolygon> polygon = LayeredPolygon(part, pgn_test::Square(100, 100, 10), {decal});
  // The layer is held across the merge, so the merge has to update this object and not put another
  // in its place. The square from 100 to 110 lies off the 32 x 32 decal, hence the flag 0 at
  // first.
  const CMultiTxt* layer = polygon->GetLayers()->GetAt(0);
  ASSERT_EQ(layer->GetFaceFlags(), std::vector<uint8_t>{0});
  // Turning alpha off makes the texture opaque. The merge below is the step after which the flags
  // must reflect it.
  decal->GetTexture()->m_alphaOn = 0;
  polygon->Merge(pgn_test::MakePolygon(pgn_test::Square(200, 200, 10)));
  // An opaque texture covers every face, whatever the flags said before.
  EXPECT_TRUE(layer->GetFaceFlags().empty());
}

// A part copied with its projections: the layers of a copied polygon take the
// copy's projections.
class LayerCopyTest : public ::testing::Test {
 protected:
  LayerCopyTest() {
    plane = source.AddPlane(source.AddLayerTexture("leaf", Cover::decal), 0, 0, 32, 32);
    cube = source.AddCube(source.AddLayerTexture("stone", Cover::decal), 32, 32);
    for (int i = 0; i < source.textures.GetSize(); ++i) target.textures.Add(source.textures[i]);
    for (int i = 0; i < source.projections.GetSize(); ++i) {
      // Cloning in order puts each clone at the index of its source, the plane at 0 and the cube
      // at 1. The textures go in first because the clone is given both texture lists.
      target.projections.Append(CloneProjection(source.projections[i], &source.textures, &target.textures, nullptr));
    }
    polygon = LayeredPolygon(source, CentredSquare(), {cube, plane, plane});
    polygon->GetLayers()->GetAt(2)->SetAlive(false);
  }

  // The parts are declared before the polygon, so the polygon is destroyed first, while the
  // projections its layers point to still exist.
  LayerPart source;
  LayerPart target;
  CPrjPlane* plane;
  CPrjCube* cube;
  std::unique_ptr<CPolygon> polygon;
};

TEST_F(LayerCopyTest, LayersTakeTheProjectionsAtTheSameIndices) {
  // The copy constructor is not given the projection arrays, so this scope has to be open while
  // the polygon is copied. A layer's projection is looked up in the first array and replaced by
  // the entry at the same index in the second.
  CMultiTxtCopyScope context(&source.projections, &target.projections);
  const CPolygon copy(*polygon, &target);
  ASSERT_NE(copy.GetLayers(), nullptr);
  const CMultiTxtAry& layers = *copy.GetLayers();
  // The dead layer stays behind.
  EXPECT_EQ(ProjectionsOf(layers), (std::vector<CProjection*>{target.projections[1], target.projections[0]}));
  // Coordinates of every kind are complete, the cube's one per index entry.
  for (int i = 0; i < layers.GetSize(); ++i) {
    SCOPED_TRACE(i);
    const CMultiTxt& layer = *layers.GetAt(i);
    EXPECT_EQ(layer.GetCoords(), Expected(*layer.GetProjection(), copy));
    EXPECT_EQ(layer.GetFaceFlags(), std::vector<uint8_t>{1});
  }
  // The square has four vertices and four index entries, so this size fits both ways of counting.
  // The welded polygon, with four vertices and six entries, tells them apart.
  EXPECT_EQ(layers.GetAt(0)->GetCoords().size(), 4u);
}

TEST_F(LayerCopyTest, LayersUnderAnOpaqueOneStayBehind) {
  CPrjPlane* cover = source.AddPlane(source.AddLayerTexture("paint", Cover::opaque), 0, 0, 64, 64);
  // The target needs a third projection of its own, since the paint is at index 2 in the source
  // and a shorter target array would make the copy throw.
  target.AddPlane(target.AddLayerTexture("paint", Cover::opaque), 0, 0, 64, 64);
  std::unique_ptr<CPolygon> painted = LayeredPolygon(source, CentredSquare(), {plane, cover, cube});
  CMultiTxtCopyScope context(&source.projections, &target.projections);
  const CPolygon copy(*painted, &target);
  const std::vector<CProjection*> expected = {target.projections[2], target.projections[1]};
  EXPECT_EQ(ProjectionsOf(*copy.GetLayers()), expected);
}

// With no source array there is no index to go by, so the copy adds clones to the target in layer
// order: the cube becomes 0 and the plane 1. The texture of each must belong to the target part as
// well.
TEST_F(LayerCopyTest, WithoutASourceArrayTheTargetGetsProjectionsOfItsOwn) {
  LayerPart other;
  CMultiTxtCopyScope context(nullptr, &other.projections);
  const CPolygon first(*polygon, &other);
  ASSERT_EQ(other.projections.GetSize(), 2);
  EXPECT_EQ(ProjectionsOf(*first.GetLayers()), (std::vector<CProjection*>{other.projections[0], other.projections[1]}));
  for (int i = 0; i < other.projections.GetSize(); ++i) {
    CProjection* projection = other.projections[i];
    EXPECT_NE(projection, cube);
    EXPECT_NE(projection, plane);
    EXPECT_GE(other.textures.GetIndex(projection->GetTexture()), 0);
  }
  // Equal projections are shared by the next copy.
  const CPolygon second(*polygon, &other);
  EXPECT_EQ(other.projections.GetSize(), 2);
  EXPECT_EQ(ProjectionsOf(*second.GetLayers()), ProjectionsOf(*first.GetLayers()));
}

TEST_F(LayerCopyTest, AnIndexBeyondTheTargetArrayThrows) {
  CPrjAry shorter;
  // The only entry is a clone of the cube, but the cube's index in the source is 1, beyond an
  // array of one. The index decides, not a likeness between projections.
  shorter.Append(CloneProjection(cube, &source.textures, &target.textures, nullptr));
  CMultiTxtCopyScope context(&source.projections, &shorter);
  EXPECT_THROW({ const CPolygon copy(*polygon, &target); }, std::out_of_range);
}

TEST(TextureLayerWeldTest, CoordinatesStayWithTheirVertices) {
  LayerPart part;
  CPrjPlane* plane =
      part.AddPlane(part.AddLayerTexture("leaf", Cover::decal), 0, 0, 2 * kLayerSquareHalf, 2 * kLayerSquareHalf);
  CPrjCube* cube =
      part.AddCube(part.AddLayerTexture("stone", Cover::decal), 2 * kLayerSquareHalf, 2 * kLayerSquareHalf);
  // The square as two triangles, each with vertices of its own.
  pgn_test::MeshData mesh;
  // Vertices 0 and 3 coincide, and so do 2 and 4, so welding leaves four of the six and unwelding
  // gives each index entry its own vertex again.
  mesh.positions = {{-kLayerSquareHalf, -kLayerSquareHalf, 0}, {kLayerSquareHalf, -kLayerSquareHalf, 0},
                    {kLayerSquareHalf, kLayerSquareHalf, 0},   {-kLayerSquareHalf, -kLayerSquareHalf, 0},
                    {kLayerSquareHalf, kLayerSquareHalf, 0},   {-kLayerSquareHalf, kLayerSquareHalf, 0}};
  mesh.normals = {{0, 0, 1}, {0, 0, 1}};
  mesh.corners = {3, 3};
  mesh.indices = {0, 1, 2, 3, 4, 5};
  std::unique_ptr<CPolygon> polygon = LayeredPolygon(part, mesh, {cube, plane});
  // This reference is used after the weld and the unweld, so both have to keep the polygon's layer
  // list and change its layers in place.
  const CMultiTxtAry& layers = *polygon->GetLayers();

  // The two layers count differently: the planar one has a coordinate per vertex, the cube one per
  // index entry. The size checks come before the loop because a failed ASSERT leaves the lambda,
  // and the loop would otherwise read past the shorter array.
  const auto expectAligned = [&](size_t vertices) {
    const std::vector<CTexCoord>& planar = layers.GetAt(1)->GetCoords();
    ASSERT_EQ(polygon->m_positions.size(), vertices);
    ASSERT_EQ(planar.size(), vertices);
    for (size_t i = 0; i < vertices; ++i) {
      EXPECT_FLOAT_EQ(planar[i].u, (polygon->m_positions[i].x + kLayerSquareHalf) / (2 * kLayerSquareHalf)) << i;
      EXPECT_FLOAT_EQ(planar[i].v, (polygon->m_positions[i].y + kLayerSquareHalf) / (2 * kLayerSquareHalf)) << i;
    }
    EXPECT_EQ(layers.GetAt(0)->GetCoords(), Expected(*cube, *polygon));
    EXPECT_EQ(layers.GetAt(0)->GetCoords().size(), polygon->m_indices.size());
  };
  ASSERT_EQ(polygon->Weld(), 1);
  expectAligned(4);
  ASSERT_EQ(polygon->Unweld(), 1);
  expectAligned(6);
}

// The polygon record of a square in a part with four projections, written
// and read with the part's projections as the copy context's source.
class LayerRecordTest : public ::testing::Test {
 protected:
  // The order fixes the indices the records refer to: 0 and 1 are leaf decals, 2 is the opaque
  // paint and 3 is the dead projection.
  LayerRecordTest() {
    CTexture* leaf = part.AddLayerTexture("leaf", Cover::decal);
    CTexture* paint = part.AddLayerTexture("paint", Cover::opaque);
    for (double size : {8.0, 16.0}) part.AddPlane(leaf, 0, 0, size, size);
    part.AddPlane(paint, 0, 0, 32, 32);
    part.AddPlane(leaf, 4, 4, 8, 8)->SetAlive(false);
  }

  CProjection* Projection(int i) const { return part.projections[i]; }

  // The part's projections are the source array of the scope, so each layer is written as its
  // projection's index there.
  std::vector<uint8_t> Store(const CPolygon& polygon) {
    CMultiTxtCopyScope context(&part.projections, nullptr);
    return StoreBytes([&](CArchive& ar) { CPolygon::Write(ar, polygon); });
  }

  // The array may be null, which leaves negative indices as the only ones that can be read. A
  // refused record throws out of here, and the half-read polygon is freed.
  std::unique_ptr<CPolygon> Load(const std::vector<uint8_t>& bytes, CPrjAry* projections) {
    CMultiTxtCopyScope context(projections, nullptr);
    auto polygon = std::make_unique<CPolygon>();
    polygon->m_pOwner = &part;
    LoadBytes(bytes, [&](CArchive& ar) { CPolygon::Read(ar, *polygon); });
    return polygon;
  }

  // The square's record with a layer block of the given count and indices.
  std::vector<uint8_t> WithLayers(int32_t count, const std::vector<int32_t>& indices) {
    std::vector<uint8_t> bytes = Store(*LayeredPolygon(part, CentredSquare(), {}));
    bytes.pop_back();  // the closing byte
    // The count is written as given and not taken from the indices, so a test can claim more
    // layers than follow. With two indices the block takes 19 bytes: 1 + 4 + 4 + 2 x 4 + 1 + 1.
    const std::vector<uint8_t> opening = Concat({{9}, LeBytes(int32_t{-1}), LeBytes(count)});
    bytes.insert(bytes.end(), opening.begin(), opening.end());
    for (int32_t index : indices) {
      const std::vector<uint8_t> entry = LeBytes(index);
      bytes.insert(bytes.end(), entry.begin(), entry.end());
    }
    bytes.push_back(9);
    bytes.push_back(1);
    return bytes;
  }

  LayerPart part;
};

TEST_F(LayerRecordTest, ByteLayoutOfTheLayerBlock) {
  // From the bottom: a decal hidden under the opaque paint, the paint, a
  // decal, a layer of the dead projection and a dead layer.
  std::unique_ptr<CPolygon> polygon = LayeredPolygon(
      part, CentredSquare(), {Projection(1), Projection(2), Projection(0), Projection(3), Projection(0)});
  CMultiTxtAry& layers = *polygon->GetLayers();
  layers.GetAt(4)->SetAlive(false);
  // The first drawn layer has to be found again after the flag changed, as writing starts from it.
  layers.SetCurrent();
  ASSERT_EQ(layers.GetFirstDrawn(), 1);
  // Of the five layers, 0 lies under the paint, 3 has a dead projection and 4 is dead. Layers 1
  // and 2 remain, with the projections 2 and 0.
  EXPECT_EQ(Store(*polygon), WithLayers(2, {2, 0}));
}

// The block holds indices and no coordinates or flags, so equal ones after reading mean that they
// were calculated again from the projection and the square.
TEST_F(LayerRecordTest, RoundTripResolvesTheProjectionsByIndex) {
  std::unique_ptr<CPolygon> polygon = LayeredPolygon(part, CentredSquare(), {Projection(1), Projection(0)});
  const std::vector<uint8_t> bytes = Store(*polygon);
  std::unique_ptr<CPolygon> read = Load(bytes, &part.projections);
  ASSERT_NE(read->GetLayers(), nullptr);
  const CMultiTxtAry& layers = *read->GetLayers();
  EXPECT_EQ(ProjectionsOf(layers), (std::vector<CProjection*>{Projection(1), Projection(0)}));
  for (int i = 0; i < layers.GetSize(); ++i) {
    EXPECT_EQ(layers.GetAt(i)->GetCoords(), polygon->GetLayers()->GetAt(i)->GetCoords());
    EXPECT_EQ(layers.GetAt(i)->GetFaceFlags(), polygon->GetLayers()->GetAt(i)->GetFaceFlags());
  }
  EXPECT_EQ(Store(*read), bytes);
}

TEST_F(LayerRecordTest, ProjectionIndicesOfTheRecord) {
  struct Case {
    const char* name;
    int32_t count;
    std::vector<int32_t> indices;
    int layers;  // -1 when the record is refused
    std::vector<int32_t> rewritten;
  };
  // There are four projections, so 3 is the last valid index and 4 is refused. An index of -7 is
  // read like -1 and written back as -1. A count of 1000 runs out of record after one index.
  const Case cases[] = {
      {"no projection", 1, {-1}, 1, {-1}},    {"any negative index", 2, {1, -7}, 2, {1, -1}},
      {"the last projection", 1, {3}, 1, {}}, {"an index beyond the projections", 1, {4}, -1, {}},
      {"a count of 0", 0, {}, 0, {}},         {"a count beyond the record", 1000, {0}, -1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> bytes = WithLayers(c.count, c.indices);
    if (c.layers < 0) {
      EXPECT_THROW(Load(bytes, &part.projections), CArchiveException);
      continue;
    }
    std::unique_ptr<CPolygon> read = Load(bytes, &part.projections);
    EXPECT_EQ(read->m_nFace, 1);
    const CMultiTxtAry* layers = read->GetLayers();
    // A count of 0 may give no list or an empty one; both pass.
    EXPECT_EQ(layers != nullptr ? layers->GetSize() : 0, c.layers);
    // A layer without projection is one without texture: written as it was
    // read; the dead projection's layer is not written at all.
    if (c.layers > 0) {
      // For the dead projection the list exists but nothing in it is written, which leaves a block
      // with a count of 0.
      EXPECT_EQ(Store(*read), WithLayers(static_cast<int32_t>(c.rewritten.size()), c.rewritten));
    }
  }
  // Any index needs an array to look in.
  EXPECT_THROW(Load(WithLayers(1, {0}), nullptr), CArchiveException);
}

// Without an array no index can be found, so both layers are kept in the record as -1. Such a
// record can be read without an array too.
TEST_F(LayerRecordTest, WithoutASourceArrayEveryLayerIsWrittenWithoutProjection) {
  std::unique_ptr<CPolygon> polygon = LayeredPolygon(part, CentredSquare(), {Projection(1), Projection(0)});
  std::vector<uint8_t> bytes;
  {
    // The inner block closes this scope before Load opens its own.
    CMultiTxtCopyScope context(nullptr, nullptr);
    bytes = StoreBytes([&](CArchive& ar) { CPolygon::Write(ar, *polygon); });
  }
  EXPECT_EQ(bytes, WithLayers(2, {-1, -1}));
  std::unique_ptr<CPolygon> read = Load(bytes, nullptr);
  EXPECT_EQ(ProjectionsOf(*read->GetLayers()), (std::vector<CProjection*>{nullptr, nullptr}));
}

TEST_F(LayerRecordTest, CommittedRecordWithLayersWithoutProjection) {
  std::ifstream file(std::string(ORV_TEST_DATA) + "/polygon/layers.rec", std::ios::binary);
  ASSERT_TRUE(file);
  // The extra parentheses around the first iterator keep this from being parsed as the declaration
  // of a function.
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::unique_ptr<CPolygon> read = Load(bytes, nullptr);
  EXPECT_EQ(read->m_nVertex, 3);
  ASSERT_NE(read->GetLayers(), nullptr);
  EXPECT_EQ(ProjectionsOf(*read->GetLayers()), (std::vector<CProjection*>{nullptr, nullptr}));
  // Null arrays are enough for writing, as neither layer has a projection to look up.
  CMultiTxtCopyScope context(nullptr, nullptr);
  EXPECT_EQ(StoreBytes([&](CArchive& ar) { CPolygon::Write(ar, *read); }), bytes);
}

}  // namespace
}  // namespace layer_test
