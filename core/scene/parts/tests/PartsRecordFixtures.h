/*
 * Builds parts in memory whose contents are fixed, so that their records can be compared byte for
 * byte. Small helpers each add one material, texture, projection, shape, child, lamp or attachment
 * and return a plain pointer to it, while the part or its list takes ownership. MakeShelf and
 * MakeSmall combine them in the order the links need: materials and textures first, then the
 * projections that show the textures, then shapes with layers on the projections, and children and
 * lamps before the attachments that point at them.
 */
#pragma once

#include <cstdint>
#include <ctime>
#include <initializer_list>
#include <memory>
#include <numbers>
#include <string>
#include <utility>

#include "core/geometry/primitives/Matrix.h"
#include "core/geometry/primitives/Vector.h"
#include "core/geometry/tests/TestNumbers.h"
#include "core/scene/attach/Attach.h"
#include "core/scene/layers/MultiTxtAry.h"
#include "core/scene/layers/tests/LayerFixtures.h"
#include "core/scene/mesh/tests/PolygonFixtures.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/projection/PrjCube.h"
#include "core/scene/projection/PrjCylinder.h"
#include "core/scene/projection/PrjFixed.h"
#include "core/scene/projection/PrjPlane.h"
#include "core/scene/projection/PrjSphere.h"

// Builders of parts with every kind of content, for the part record tests.
namespace prt_rec_test {

// A fixed time keeps the written bytes the same from run to run; it fits the 32 bits that the
// record gives a time stamp.
inline constexpr std::time_t kStamp = 1'000'000'000;

inline std::unique_ptr<CBMP> Thumbnail() {
  auto picture = std::make_unique<CBMP>();
  picture->Create(2, 2);
  // The bytes run 0, 17, 34 up to 255 at index 15; from index 16 on the cast wraps, 272 becoming
  // 16.
  for (size_t i = 0; i < picture->m_pBits.size(); ++i) picture->m_pBits[i] = static_cast<uint8_t>(i * 17);
  return picture;
}

inline CMaterial* AddMaterial(CParts& part, const std::string& name, const CColor& color) {
  auto material = std::make_unique<CMaterial>();
  material->SetName(name);
  material->m_color = color;
  material->m_glossOn = 1;
  material->m_gloss = 0.5f;
  CMaterial* added = material.get();
  part.m_materials.Append(std::move(material));
  return added;
}

// A texture with a 2 x 2 picture whose average is its colour, as a read one has.
inline CTexture* AddTexture(CParts& part, const std::string& name, layer_test::Cover cover, uint8_t shade) {
  auto texture = std::make_unique<CTexture>();
  texture->SetName(name);
  // A decal has alpha and does not repeat; an opaque texture repeats and has no alpha.
  texture->m_alphaOn = cover == layer_test::Cover::decal ? 1 : 0;
  texture->m_repeatOn = cover == layer_test::Cover::decal ? 0 : 1;
  texture->m_width = 600.0;
  texture->m_angle = 0.5;
  // Each colour channel holds the shade in two of the four pixels, so the average is half of it:
  // shade 200 gives (100, 100, 100).
  texture->SetPictureWithColor(
      layer_test::Picture(2, 2, {{shade, 0, 0}, {0, shade, 0}, {0, 0, shade}, {shade, shade, shade}}));
  CTexture* added = texture.get();
  part.m_textures.Append(std::move(texture));
  return added;
}

// The caller names the concrete class, and a and b go to its SetParams, so what they mean depends
// on the kind: the shelf passes 200 and 100 for a plane but kPi and 250 for a cylinder.
template <typename Projection>
Projection* AddProjection(CParts& part, CTexture* texture, double a, double b) {
  auto projection = std::make_unique<Projection>();
  projection->SetTexture(texture);
  CMatrix3D frame;
  frame.SetOrigin({50.0, 50.0, 10.0});
  projection->SetMatrix(frame);
  projection->SetParams(a, b);
  projection->m_angle = 0.25;
  Projection* added = projection.get();
  part.m_projections.Append(std::move(projection));
  return added;
}

// The polygon must have its vertices and faces already, as the layers are computed from them. The
// order of the list is the order of the layers, and the projections stay owned by the part.
inline void AddLayers(CPolygon& polygon, std::initializer_list<CProjection*> projections) {
  const CFaceAry faces(polygon);
  const CVtxAry vertices(polygon);
  auto layers = std::make_unique<CMultiTxtAry>();
  for (CProjection* projection : projections) layers->Add(std::make_unique<CMultiTxt>(projection, &vertices, &faces));
  polygon.SetLayers(std::move(layers));
}

// A square shape of the owner with the material and texture.
inline std::unique_ptr<CPolygon> SquareShape(CElement* owner, float x0, CMaterial* material,
                                             CTexture* texture = nullptr) {
  std::unique_ptr<CPolygon> shape = pgn_test::MakePolygon(pgn_test::Square(x0, 0.0f, 100.0f));
  shape->m_pOwner = owner;
  shape->m_pMaterial = material;
  shape->m_pTexture = texture;
  return shape;
}

inline CPolygon* AddShape(CParts& part, float x0, CMaterial* material, CTexture* texture = nullptr) {
  return part.m_shapes.Add(SquareShape(&part, x0, material, texture));
}

inline CParts* AddChild(CParts& part, const std::string& name) {
  auto child = std::make_unique<CParts>();
  child->GetTreeInfo()->SetName(name);
  // A minute later than the stamp of SetPartIdentity, so a child's time cannot be mistaken for its
  // parent's.
  child->m_time = CTime(kStamp + 60);
  return part.m_children.Append(std::move(child));
}

inline CLamp* AddLamp(CParts& part, const std::string& name, float intensity) {
  auto lamp = std::make_unique<CLamp>();
  lamp->GetTreeInfo()->SetName(name);
  lamp->m_lightType = CLamp::kLightPoint;
  lamp->m_intensity = intensity;
  // Its flux factor computed, as a lamp read back has it.
  lamp->Calc();
  return part.m_lamps.Add(std::move(lamp));
}

// The carrier takes the attachment but not the element, which has to be owned elsewhere and
// outlive it. The element need not be in the carrier's lists; the record tests use that to attach
// foreign ones.
inline CAttach* AttachInPart(CParts& carrier, CAttachElm* elm, const CVector3D& at) {
  auto attach = std::make_unique<CAttach>();
  attach->SetElement(elm, &carrier);
  attach->m_placement.SetOrigin(at);
  // The position is stored twice, in the placement matrix and on its own, and both must agree.
  attach->m_position = at;
  attach->m_angle = 0.5;
  CAttach* added = attach.get();
  carrier.CAttachHolder::Add(std::move(attach));
  return added;
}

inline void SetPartIdentity(CParts& part, const std::string& name) {
  part.GetTreeInfo()->SetName(name);
  part.m_time = CTime(kStamp);
  part.m_number = 12;
}

// The placement settings, with an empty attach loop slot, an empty hole
// outline slot and no fixed ranges along Y.
inline void SetPlacement(CParts& part) {
  part.m_box.Extend(CVector3D(0.0, 0.0, 0.0));
  part.m_box.Extend(CVector3D(300.0, 100.0, 90.0));
  part.m_carrierKind = CParts::kCarrierWall;
  part.m_wallSide = CParts::kWallSideFront;
  part.m_fixing = CParts::kFixEmbedded;
  part.m_placeFlags = CParts::kPlacePolygonHole;
  part.m_contact = CParts::kContactFloor;
  part.m_sizeBoxMode = 2;
  part.m_reference = CVector3D(150.0, 0.0, 0.0);
  part.m_direction = CVector3D(0.0, -1.0, 0.0);
  part.m_depthOffsets = {10.0, 20.0, 30.0};
  auto loop = std::make_unique<CLoop3D>();
  loop->points = {{0, 0, 0}, {300, 0, 0}, {300, 0, 90}, {0, 0, 90}};
  loop->CalcNormal();
  part.m_attachLoops.push_back(std::move(loop));
  // The null loop and the null outline below test that an empty slot keeps its place: both lists
  // must read back with two entries.
  part.m_attachLoops.push_back(nullptr);
  part.m_holeOutlines.Add(pgn_test::MakePolygon(pgn_test::Square(0.0f, 0.0f, 90.0f)));
  part.m_holeOutlines.Add(nullptr);
  // The first argument is the axis, 0 for X and 2 for Z. Axis 1 is left unset so that a missing
  // list is written too.
  part.SetFixedRanges(0, std::make_unique<CFixedRangeList>(CFixedRangeList{{0.0, 20.0}, {280.0, 300.0}}));
  part.SetFixedRanges(2, std::make_unique<CFixedRangeList>(CFixedRangeList{{0.0, 5.0}}));
}

// A shelf: three textures (one opaque, two decals) laid by one projection of
// every kind over its shapes, a group with a nested group, two child parts
// (the first with a child and a lamp of its own) and two lamps, attached to
// it by part and by lamp, a thumbnail and a view.
inline std::unique_ptr<CParts> MakeShelf() {
  using layer_test::Cover;
  auto part = std::make_unique<CParts>();
  SetPartIdentity(*part, "棚-A");
  SetPlacement(*part);
  part->GetTreeInfo()->SetDisplay(kDisplayState2);
  part->SetThumbnail(Thumbnail());

  CMaterial* wood = AddMaterial(*part, "木", CColor(0.6f, 0.4f, 0.2f));
  CMaterial* metal = AddMaterial(*part, "metal", CColor(0.8f, 0.8f, 0.9f));
  CTexture* oak = AddTexture(*part, "oak", Cover::opaque, 200);
  CTexture* logo = AddTexture(*part, "logo", Cover::decal, 150);
  CTexture* mark = AddTexture(*part, "mark", Cover::decal, 90);
  // ExpectShelfLayers checks these five by index, with textures 0, 1, 2, 1, 2. Reordering them, or
  // the textures above, means changing the tables there.
  CProjection* plane = AddProjection<CPrjPlane>(*part, oak, 200.0, 100.0);
  CProjection* cube = AddProjection<CPrjCube>(*part, logo, 300.0, 150.0);
  CProjection* cylinder = AddProjection<CPrjCylinder>(*part, mark, kPi, 250.0);
  CProjection* sphere = AddProjection<CPrjSphere>(*part, logo, kPi, kPi / 2);
  CProjection* fixed = AddProjection<CPrjFixed>(*part, mark, 0.0, 0.0);

  // Shapes of the part and of a group both carry layers, so the record has to find projections
  // from either place: 0 to 2 here, 3 and 4 in the group.
  AddLayers(*AddShape(*part, 0.0f, wood, oak), {plane, cube, cylinder});
  AddShape(*part, 100.0f, metal);
  auto group = std::make_unique<CShapeGrp>();
  group->GetTreeInfo()->SetName("frame");
  group->SetParent(part.get());
  CPolygon* framed = group->m_polygons.Add(SquareShape(group.get(), 200.0f, metal, logo));
  AddLayers(*framed, {sphere, fixed});
  auto inner = std::make_unique<CShapeGrp>();
  inner->GetTreeInfo()->SetName("inner");
  inner->SetParent(group.get());
  inner->m_polygons.Add(SquareShape(inner.get(), 300.0f, wood));
  group->m_children.Add(std::move(inner));
  part->m_groups.Add(std::move(group));

  CParts* drawer = AddChild(*part, "drawer");
  // The name repeats the parent's material on purpose of the data: the drawer has its own, with
  // another colour, in its own list.
  CMaterial* drawerWood = AddMaterial(*drawer, "木", CColor(0.5f, 0.3f, 0.1f));
  AddShape(*drawer, 0.0f, drawerWood);
  CParts* knob = AddChild(*drawer, "knob");
  AddShape(*knob, 0.0f, AddMaterial(*knob, "brass", CColor(0.9f, 0.7f, 0.2f)));
  AttachInPart(*drawer, knob, {10.0, 0.0, 5.0});
  AttachInPart(*drawer, AddLamp(*drawer, "led", 5.0f), {20.0, 0.0, 5.0});
  CParts* handle = AddChild(*part, "handle");
  AddShape(*handle, 0.0f, AddMaterial(*handle, "steel", CColor(0.7f, 0.7f, 0.7f)));

  AddLamp(*part, "bulb", 100.0f);
  CLamp* spot = AddLamp(*part, "spot", 250.0f);
  // Attachments alternate between child, lamp and child, so an attachment's position differs from
  // the index of its element: the second one names lamp 1 and the third names child 1.
  AttachInPart(*part, drawer, {0.0, 0.0, 30.0});
  AttachInPart(*part, spot, {150.0, 50.0, 90.0});
  AttachInPart(*part, handle, {100.0, 0.0, 30.0});

  part->m_view.m_viewNumber = 2;
  part->m_view.m_solid = 1;
  part->m_view.m_backColor = CColor(0.2f, 0.3f, 0.4f);
  return part;
}

// A small part for the committed part file: one material, one texture laid
// by a planar projection, one child part and one lamp, both attached.
inline std::unique_ptr<CParts> MakeSmall() {
  // The record tests compare the record of this part with the bytes of small.kve, so any change to
  // what is built here, even to a name or the order of items, calls for a new file.
  auto part = std::make_unique<CParts>();
  SetPartIdentity(*part, "small");
  part->m_box.Extend(CVector3D(0.0, 0.0, 0.0));
  // The box is given by hand and matches the one square shape, which is 100 wide and lies at z 0.
  part->m_box.Extend(CVector3D(100.0, 100.0, 0.0));
  part->SetThumbnail(Thumbnail());
  CMaterial* material = AddMaterial(*part, "white", CColor(1.0f, 1.0f, 1.0f));
  CTexture* texture = AddTexture(*part, "tile", layer_test::Cover::decal, 120);
  CProjection* plane = AddProjection<CPrjPlane>(*part, texture, 100.0, 100.0);
  AddLayers(*AddShape(*part, 0.0f, material), {plane});
  CParts* child = AddChild(*part, "cup");
  AttachInPart(*part, child, {50.0, 50.0, 0.0});
  AttachInPart(*part, AddLamp(*part, "bulb", 60.0f), {50.0, 50.0, 80.0});
  return part;
}

}  // namespace prt_rec_test
