/*
 * Builds the light scene from model elements: a room first, then its panels with their meshes,
 * then the openings, parts and mouldings that belong to them. The scene's lists own what is
 * created, and the functions hand back plain pointers for use in later calls. AddPanel reads the
 * grid and mesh setting from the scene, so the host must have set them before each call. Attaching
 * a part also gathers its lamps, as copies shared per part and room plus one item per placement.
 * SetDisplayEx works on the finished rooms and only switches their display.
 */
#include "light/scene/SceneBuild.h"

#include <memory>
#include <string>

#include "core/geometry/primitives/Loop.h"
#include "core/scene/attach/Attach.h"
#include "core/scene/attach/Container.h"
#include "core/scene/lamp/Lamp.h"
#include "core/scene/mesh/Polygon.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/surface/Material.h"
#include "light/mesh/PgnAttrFactors.h"
#include "light/mesh/PnlDiv.h"
#include "light/scene/LgtScene.h"
#include "light/scene/SceneCopy.h"

namespace {

// One patch for a sun opening.
constexpr double kNoGrid = 1e10;
// Attribute bits of the light elements.
constexpr uint8_t kBackSide = 0x02;
constexpr uint8_t kAttrFlag = 0x20;  // the element sees the sun directly
constexpr int kAttachKindOpening = 4;

std::string NameOf(const CTreeElm* element) {
  return element != nullptr ? element->GetTreeInfo()->GetName() : std::string();
}

// A negative index gives the first material; null beyond the list.
CMaterial* MaterialAt(const CLgtScene& scene, int index, bool& valid) {
  const int count = scene.materials.GetSize();
  // With three materials, index -1 gives the first, while 3 gives null and clears valid. In an
  // empty list -1 still counts as valid but yields null, so callers must allow for a null
  // material.
  valid = index < count;
  if (!valid || count == 0) return nullptr;
  return scene.materials.GetAt(index < 0 ? 0 : index);
}

void Hide(CTreeElm& element) { element.GetTreeInfo()->SetHidden(); }

// Decomposes the loops into the panel's mesh, made when the panel has none.
void Decompose(CLgtPanel& panel, double cell, const CLoop3DAry& loops) {
  CPnlDiv div;
  CLgtMsh* mesh = div.Divide(panel.mesh.get(), cell, loops);
  // Divide may hand back the mesh it was given; resetting the pointer to itself would delete that
  // mesh, hence the comparison. A null result leaves the present mesh in place.
  if (mesh != nullptr && mesh != panel.mesh.get()) panel.mesh.reset(mesh);
}

// An opening of the panel's room, its loop reversed: a sky or sun opening.
CLgtPanel* AddOpening(CLgtPanel& panel, const CLoop3D& loop, const CMatrix3D& frame, int8_t type, CMaterial* material,
                      double cell) {
  auto opening = std::make_unique<CLgtPanel>(type);
  CLoop3D reversed(loop, true);
  reversed.CalcNormal();
  opening->loops.Add(reversed);
  opening->material = material;
  opening->matrix = frame;
  opening->room = panel.room;
  Decompose(*opening, cell, opening->loops);
  // The mesh is given no room here, because IsSkyOpening recognises a sky opening by a mesh
  // without one. The placement points into the opening itself, which stays at its heap address
  // when ownership passes to the room.
  if (opening->mesh != nullptr) {
    opening->mesh->mtl = material;
    opening->mesh->placement = &opening->matrix;
  }
  return panel.room->panels.Append(std::move(opening));
}

// The lamp copies of the part in the room, made on the first visit.
const std::vector<CLamp*>& LampCopies(CLgtScene& scene, const CParts& part, const CLgtRoom& room) {
  for (const CLampSource& source : scene.lampSources) {
    // Two placements of one part in the same room share these copies: a part with one lamp then
    // yields one copy but two lamp items.
    if (source.part == &part && source.room == &room) return source.copies;
  }
  CLampSource source{&part, &room, {}};
  for (int i = 0; i < part.m_lamps.GetSize(); ++i) {
    const CLamp* lamp = part.m_lamps.GetAt(i);
    if (lamp == nullptr) {
      // The null entry keeps the copies aligned with the part's lamp list, since InsertLamps looks
      // them up by the same index.
      source.copies.push_back(nullptr);
      continue;
    }
    auto copy = std::make_unique<CLamp>(*lamp);
    copy->GetTreeInfo()->SetName(" " + NameOf(&part) + " (" + NameOf(lamp) + ")");
    source.copies.push_back(scene.lamps.Add(std::move(copy)));
  }
  scene.lampSources.push_back(std::move(source));
  return scene.lampSources.back().copies;
}

void InsertLamps(CLgtScene& scene, const CParts& part, const CAttach& attach, CLgtRoom& room, CLgtMsh* mesh) {
  if (part.m_lamps.GetSize() == 0) return;
  // A copy of the list stays valid even if lampSources grows, which would invalidate the returned
  // reference.
  const std::vector<CLamp*> copies = LampCopies(scene, part, room);
  for (const CAttach* placed : part.GetAttaches()) {
    if (placed == nullptr || placed->m_pElm == nullptr || placed->m_pElm->m_type != kTypeLmp || placed->IsHidden()) {
      continue;
    }
    const int index = part.m_lamps.GetIndex(static_cast<const CLamp*>(placed->m_pElm));
    if (index < 0 || copies[static_cast<size_t>(index)] == nullptr) continue;
    CLampItem item;
    item.serial = static_cast<int32_t>(scene.lampItems.size());
    item.lamp = copies[static_cast<size_t>(index)];
    // The lamp's placement in the part is combined with the part's own. For a nested part,
    // AddAttach has already multiplied in the outer placements, so position and direction follow
    // the whole chain.
    item.placement = placed->m_placement * attach.m_placement;
    item.position = CVector3F(item.placement.GetOrigin());
    item.direction = CVector3F(item.placement.GetAxis(2));
    item.room = &room;
    item.mesh = mesh;
    scene.lampItems.push_back(item);
  }
}

}  // namespace

CLgtRoom* AddRoom(CLgtScene& scene, const CTreeElm* modelRoom, int outer) {
  auto room = std::make_unique<CLgtRoom>(&scene, outer);
  room->GetTreeInfo()->SetName(NameOf(modelRoom));
  return scene.rooms.Append(std::move(room));
}

CLgtPanel* AddPanel(CLgtPanel* previous, CLgtRoom& room, const CTreeElm* surface, const CLoop3DAry& loops,
                    int materialIndex, int textureIndex, const CMatrix3D& frame) {
  CLgtScene& scene = *room.scene;
  const CPgnAttr meshAttr = scene.PanelMeshAttr();
  // The factor scales the host's grid: a patch size of 200 with a factor of 0.5 gives cells of
  // 100.
  const double cell = scene.PanelPatchSize() * lgt::GetMeshFactor(meshAttr);
  bool valid = true;
  CMaterial* material = MaterialAt(scene, materialIndex, valid);
  // Both indices are checked before anything is created, so a bad one leaves the room and a
  // previous panel untouched. A negative texture index means no texture.
  if (!valid || textureIndex >= scene.textures.GetSize()) return nullptr;
  CTexture* texture = textureIndex >= 0 ? scene.textures.GetAt(textureIndex) : nullptr;

  // A previous panel is extended with further loops and keeps its first material, texture and
  // frame; the ones passed now are only checked for range.
  CLgtPanel* panel = previous;
  if (panel == nullptr) {
    auto made = std::make_unique<CLgtPanel>(surface != nullptr ? surface->m_type : kTypeUnk);
    made->GetTreeInfo()->SetName(NameOf(surface));
    made->material = material;
    made->texture = texture;
    made->matrix = frame;
    made->room = &room;
    panel = room.panels.Append(std::move(made));
    if (room.outerRoom != 0) Hide(*panel);
  }
  for (int i = 0; i < loops.GetSize(); ++i) panel->loops.Add(*loops[i]);
  // Only the new loops are decomposed, although the panel's list holds the earlier ones as well.
  Decompose(*panel, cell, loops);
  panel->meshAttr = meshAttr;
  if (CLgtMsh* mesh = panel->mesh.get()) {
    mesh->room = &room;
    mesh->mtl = panel->material;
    mesh->txt = panel->texture;
    mesh->placement = &panel->matrix;
    // The model panel's bit 0x20 (not pickable) would tell the calculation
    // that the patches see the sun directly; only the outer room's do.
    CPgnAttr patchAttr = meshAttr;
    // Only the mesh's copy loses the bit, for example 0x23 becomes 0x03; panel->meshAttr keeps the
    // setting as the host gave it.
    patchAttr.flags = static_cast<uint8_t>(patchAttr.flags & ~kAttrFlag);
    mesh->SetAttr(patchAttr);
    // The patches of the outer room take part in the calculation while hidden.
    mesh->SetActive(static_cast<uint8_t>(room.outerRoom));
    if (room.outerRoom != 0) {
      mesh->SetAttrFlag(1);
      mesh->dspState = kDisplayHidden;
    }
    // Runs after the decomposition, so that patches from the loops just added get coordinates too.
    if (panel->texture != nullptr) mesh->SetTexCoords(panel->matrix, panel->texture);
  }
  return panel;
}

void AddSkyPanel(CLgtPanel& panel, const CLoop3D& loop, const CMatrix3D& frame) {
  if (panel.room == nullptr) return;
  CLgtScene& scene = *panel.room->scene;
  // The cell is the plain patch size, without the mesh factor. The material must come from
  // SkyMaterial, because IsSkyOpening compares against that same pointer.
  CLgtPanel* sky =
      AddOpening(panel, loop, frame, CLgtPanel::kTypeSkyOpening, SkyMaterial(scene), scene.PanelPatchSize());
  sky->GetTreeInfo()->SetName(kSkyOpeningName);
  if (sky->mesh != nullptr) {
    CPgnAttr attr;
    attr.flags = kBackSide;
    sky->mesh->SetAttr(attr);
  }
}

void AddSunPanel(CLgtPanel& panel, const CLoop3D& loop, const CMatrix3D& frame) {
  if (panel.room == nullptr) return;
  CLgtScene& scene = *panel.room->scene;
  CLgtPanel* sun = AddOpening(panel, loop, frame, CLgtPanel::kTypeSunOpening, &scene.sunMaterial, kNoGrid);
  // Hides the tree element only; the mesh has a display state of its own, which is set separately
  // below.
  Hide(*sun);
  if (sun->mesh != nullptr) {
    CPgnAttr attr;
    lgt::SetSunFlag(attr, 1);
    sun->mesh->SetAttr(attr);
    // Hidden, yet part of the calculation.
    sun->mesh->SetActive(1);
    sun->mesh->dspState = kDisplayHidden;
  }
}

CLgtAtc* AddAttach(CLgtPanel& panel, CAttach& attach, int openingFlag) {
  CLgtRoom* room = panel.room;
  if (room == nullptr || attach.m_pElm == nullptr) return nullptr;
  // Parts placed on the part are flattened onto this panel, each under the
  // product of its placement and this one for the time of its visit.
  if (auto* part = dynamic_cast<CParts*>(attach.m_pElm)) {
    const std::vector<CAttach*> placed = part->GetAttaches();
    for (CAttach* child : placed) {
      if (child == nullptr || !child->CElement::IsAlive() || child->IsHidden() || child->m_pElm == nullptr ||
          child->m_pElm->m_type != kTypePrt) {
        continue;
      }
      // The child's placement is overwritten for the recursive call, so a part C on B on A is
      // visited under C * B * A. Restoring it afterwards keeps the model unchanged; without that,
      // the next visit would multiply the outer placement in again.
      const CMatrix3D own = child->m_placement;
      child->m_placement = own * attach.m_placement;
      // Nested parts are appended before the part that carries them, and their pointers are
      // dropped: the caller gets the element of the outer part.
      AddAttach(panel, *child, openingFlag);
      child->m_placement = own;
    }
  }
  auto element = std::make_unique<CLgtAtc>(attach.m_pElm->m_category, attach.m_pElm->m_type);
  element->GetTreeInfo()->SetName(NameOf(&attach));
  element->mesh = std::make_unique<CLgtMsh>(&attach);
  element->mesh->room = room;
  if (room->outerRoom != 0 || openingFlag != 0) element->mesh->SetAttrFlag(1);
  // CLgtAtc::HitTest rejects by this box before it looks at the mesh, so it has to be taken again
  // if the mesh changes.
  element->box = element->mesh->GetBox();
  CLgtAtc* added = panel.AddPart(std::move(element), attach.m_kind);
  if (const auto* part = dynamic_cast<const CParts*>(attach.m_pElm)) {
    // Lamp items store a plain pointer to the mesh, which the panel's part now owns, so they must
    // not outlive that part.
    InsertLamps(*room->scene, *part, attach, *room, added->mesh.get());
  }
  // AddPart has activated the mesh under the same condition, so hiding it here does not take it
  // out of the calculation.
  if (room->outerRoom != 0 && attach.m_kind != kAttachKindOpening) {
    Hide(*added);
    added->mesh->dspState = kDisplayHidden;
  }
  return added;
}

void AddMolding(CLgtRoom& room, const CPolygon* polygon1, const CPolygon* polygon2, int materialIndex1,
                int materialIndex2) {
  // The flag is not consulted afterwards: an index beyond the list gives a moulding with a null
  // material, not a missing moulding.
  bool valid = true;
  CMaterial* material1 = MaterialAt(*room.scene, materialIndex1, valid);
  CMaterial* material2 = MaterialAt(*room.scene, materialIndex2, valid);
  const auto make = [&](const CPolygon* polygon, CMaterial* material) -> std::unique_ptr<CLgtMsh> {
    if (polygon == nullptr) return nullptr;
    auto mesh = std::make_unique<CLgtMsh>(polygon, 1);
    mesh->mtl = material;
    mesh->room = &room;
    // A moulding has no tree element to carry a display state, so it starts with that of the room.
    if (room.IsHidden()) mesh->dspState = kDisplayHidden;
    return mesh;
  };
  // Assigning frees any earlier moulding, and a null polygon leaves the room without one.
  room.molding1 = make(polygon1, material1);
  room.molding2 = make(polygon2, material2);
}

int AddEmbedMesh(CLgtPanel& panel, CAttach& attach, const CContainer* surface) {
  const CPolygon* embedded = attach.GetPanelMesh(surface);
  if (embedded == nullptr) return 0;
  // A panel whose own loops gave no mesh gets an empty one, linked to material, texture, room and
  // placement as in AddPanel.
  if (panel.mesh == nullptr) {
    panel.mesh = std::make_unique<CLgtMsh>();
    panel.mesh->mtl = panel.material;
    panel.mesh->txt = panel.texture;
    panel.mesh->room = panel.room;
    panel.mesh->placement = &panel.matrix;
  }
  // The embedded polygons become part of the panel's own mesh under the attachment's placement, so
  // no separate CLgtAtc is made for them. The texture coordinates are then set again to cover
  // them.
  panel.mesh->ConvertPolygon(embedded, nullptr, attach.m_placement);
  if (panel.texture != nullptr) panel.mesh->SetTexCoords(panel.matrix, panel.texture);
  return 1;
}

int AddStruct(CLgtScene& scene, const std::vector<CTreeElm*>& elements, const CPolygonAry& polygons) {
  if (elements.empty() || polygons.GetSize() == 0) return 0;
  // Created as an outer room, it starts hidden, SetDisplayEx passes over it, and AddPart activates
  // the meshes added to it.
  auto made = std::make_unique<CLgtRoom>(&scene, 1);
  made->GetTreeInfo()->SetName(kStructName);
  CLgtRoom* room = scene.rooms.Append(std::move(made));
  auto group = std::make_unique<CLgtPanel>(kTypeTrmPnl);
  group->GetTreeInfo()->SetName(kStructName);
  group->room = room;
  Hide(*group);
  CLgtPanel* panel = room->panels.Append(std::move(group));
  // The first polygon alone decides the material: the first equal one in the scene's list serves
  // all sections.
  const CPolygon* first = polygons.GetAt(0);
  CMaterial* material = nullptr;
  for (int i = 0; i < scene.materials.GetSize() && material == nullptr && first != nullptr; ++i) {
    CMaterial* candidate = scene.materials.GetAt(i);
    if (candidate != nullptr && candidate->IsEqual(first->m_pMaterial) != 0) material = candidate;
  }
  // Without a matching material the sections keep none: the room stays, empty.
  if (material == nullptr) return 0;
  // Elements and polygons are paired by position, so five elements with three polygons give three
  // sections. A null on either side drops that pair without shifting the others.
  const size_t count = std::min(elements.size(), static_cast<size_t>(polygons.GetSize()));
  for (size_t i = 0; i < count; ++i) {
    const CPolygon* section = polygons.GetAt(static_cast<int>(i));
    CTreeElm* element = elements[i];
    if (section == nullptr || element == nullptr) continue;
    auto part = std::make_unique<CLgtAtc>(element->m_category, element->m_type);
    part->GetTreeInfo()->SetName(NameOf(element));
    part->mesh = std::make_unique<CLgtMsh>(section, material);
    part->mesh->room = room;
    part->mesh->dspState = kDisplayHidden;
    part->box = part->mesh->GetBox();
    Hide(*part);
    // Kind 0 is not the opening kind, so AddPart activates the mesh even though it is hidden.
    panel->AddPart(std::move(part), 0);
  }
  return 1;
}

void SetDisplayEx(CLgtScene& scene, CTreeElm* element, std::vector<CTreeElm*>* changed) {
  const CLgtRoom* chosen = nullptr;
  if (element != nullptr) {
    const int8_t type = element->m_type;
    const auto* panel = dynamic_cast<const CLgtPanel*>(element);
    // Any element other than a wall, floor or ceiling panel returns here, before the changed list
    // is cleared.
    if (panel == nullptr || (type != kTypeWalPnl && type != kTypeFlrPnl && type != kTypeCelPnl)) return;
    chosen = panel->room;
  }
  if (changed != nullptr) changed->clear();
  // Null shows the inner rooms again, while a panel hides every inner room but its own. With inner
  // rooms A and B, a wall of A hides B; A itself is left as it is, not switched to shown.
  const char state = static_cast<char>(chosen != nullptr ? kDisplayHidden : kDisplayShown);
  for (size_t i = 0; i < scene.rooms.size(); ++i) {
    CLgtRoom* room = scene.rooms[i];
    if (!room->IsAlive() || room->outerRoom != 0 || room == chosen) continue;
    room->SetDisplay(changed, state);
  }
}
