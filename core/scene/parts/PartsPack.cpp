/*
 * Strips a part down to the children, lamps, materials, textures and projections it uses, and
 * later puts the full lists back. Attachments decide which children and lamps stay; the shapes
 * then decide about the other three lists. What is needed to undo this travels in CPartsUsedLists,
 * and CPartsPackScope pairs the two steps over its own lifetime.
 */
#include "core/scene/parts/PartsPack.h"

#include <algorithm>
#include <utility>

#include "core/scene/attach/Attach.h"
#include "core/scene/element/ElementType.h"
#include "core/scene/layers/MultiTxtAry.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/projection/Projection.h"

namespace {

bool IsLayeredWith(const CPolygon* shape, const CTexture& texture) {
  const CMultiTxtAry* layers = shape->GetLayers();
  return layers != nullptr && layers->FindTexture(&texture) >= 0;
}

bool IsLayeredWith(const CPolygon* shape, const CProjection& projection) {
  const CMultiTxtAry* layers = shape->GetLayers();
  return layers != nullptr && layers->Find(&projection, 1) != nullptr;
}

// Live attachments whose element is one of the part's child parts or lamps.
std::vector<CAttach*> KeptAttaches(const CParts& part) {
  // Looks elements up in the part's own lists, so this has to run before PackPartsUsed takes those
  // lists out.
  const CPartsElmIndex index(part);
  std::vector<CAttach*> kept;
  for (CAttach* attach : part.GetAttaches()) {
    const CAttachElm* elm = attach->m_pElm;
    const bool named = elm != nullptr && (elm->m_type == kTypePrt || elm->m_type == kTypeLmp);
    // The qualified call asks CElement's own IsAlive, whatever a derived class defines.
    if (attach->CElement::IsAlive() && named && index.GetIndex(elm) >= 0) kept.push_back(attach);
  }
  return kept;
}

// Whether a kept attachment places the element.
bool IsAttached(const std::vector<CAttach*>& kept, const CAttachElm* elm) {
  return std::any_of(kept.begin(), kept.end(), [elm](const CAttach* attach) { return attach->m_pElm == elm; });
}

void ReduceAttaches(CParts& part, CPartsUsedLists& saved, const std::vector<CAttach*>& kept) {
  saved.attaches = part.GetAttaches();
  // Walks the saved list, because Remove changes the part's own one. With A, B, C attached and
  // only B kept, the part is left with B while saved still holds all three.
  for (CAttach* attach : saved.attaches) {
    if (std::find(kept.begin(), kept.end(), attach) == kept.end()) part.Remove(attach);
  }
}

void RestoreAttaches(CParts& part, CPartsUsedLists& saved) {
  const std::vector<CAttach*> listed = part.GetAttaches();
  // What is left goes too, so that the saved list is added back whole and in its own order instead
  // of behind the kept entries. The loop runs over a copy because Remove changes the list.
  for (CAttach* attach : listed) part.Remove(attach);
  for (CAttach* attach : saved.attaches) part.CAttachHolder::Add(attach);
  // Unpacking works once per pack: a second call would find nothing saved and leave the part
  // without attachments.
  saved.attaches.clear();
}

}  // namespace

CPartsUsedLists PackPartsUsed(CParts& part) {
  CPartsUsedLists saved;
  const std::vector<CAttach*> kept = KeptAttaches(part);
  ReduceAttaches(part, saved, kept);
  // TakeAll empties the list before ReducePackedList runs, so the callback appends to an empty
  // one.
  saved.children = ReducePackedList(
      part.m_children.TakeAll(), [&](const CParts& child) { return child.IsAlive() && IsAttached(kept, &child); },
      [&](std::unique_ptr<CParts> child) { part.m_children.Append(std::move(child)); });
  saved.lamps = ReducePackedList(
      part.m_lamps.TakeAll(), [&](const CLamp& lamp) { return lamp.IsAlive() && IsAttached(kept, &lamp); },
      [&](std::unique_ptr<CLamp> lamp) { part.m_lamps.Add(std::move(lamp)); });

  std::vector<CPolygon*> shapes;
  // Gathered after the children are reduced, so a dropped child's shapes cannot keep a material or
  // texture in use. With no shapes at all, anyShape is false and the three lists below keep
  // nothing.
  part.GetAllShapes(&shapes);
  auto anyShape = [&shapes](auto test) { return std::any_of(shapes.begin(), shapes.end(), test); };
  saved.materials = ReducePackedList(
      part.m_materials.TakeAll(),
      [&](const CMaterial& material) {
        // Use is judged by address: a shape counts only if it points at this very material, not at
        // an equal one.
        return material.IsAlive() && anyShape([&](const CPolygon* shape) { return shape->m_pMaterial == &material; });
      },
      [&](std::unique_ptr<CMaterial> material) { part.m_materials.Append(std::move(material)); });
  saved.textures = ReducePackedList(
      part.m_textures.TakeAll(),
      [&](const CTexture& texture) {
        return texture.IsAlive() && anyShape([&](const CPolygon* shape) {
                 // A texture is in use either as the shape's own or through one of its layers;
                 // projections below count through layers alone.
                 return shape->m_pTexture == &texture || IsLayeredWith(shape, texture);
               });
      },
      [&](std::unique_ptr<CTexture> texture) { part.m_textures.Append(std::move(texture)); });
  saved.projections = ReducePackedList(
      part.m_projections.TakeAll(),
      [&](const CProjection& projection) {
        return projection.IsAlive() &&
               anyShape([&](const CPolygon* shape) { return IsLayeredWith(shape, projection); });
      },
      [&](std::unique_ptr<CProjection> projection) { part.m_projections.Append(std::move(projection)); });
  return saved;
}

void UnpackPartsUsed(CParts& part, CPartsUsedLists& saved) {
  RestoreAttaches(part, saved);
  // Each call gets both what was saved and what the part holds now, since the kept entries stayed
  // with the part.
  RestorePackedList(saved.children, part.m_children.TakeAll(),
                    [&](std::unique_ptr<CParts> child) { part.m_children.Append(std::move(child)); });
  RestorePackedList(saved.lamps, part.m_lamps.TakeAll(),
                    [&](std::unique_ptr<CLamp> lamp) { part.m_lamps.Add(std::move(lamp)); });
  RestorePackedList(saved.materials, part.m_materials.TakeAll(),
                    [&](std::unique_ptr<CMaterial> material) { part.m_materials.Append(std::move(material)); });
  RestorePackedList(saved.textures, part.m_textures.TakeAll(),
                    [&](std::unique_ptr<CTexture> texture) { part.m_textures.Append(std::move(texture)); });
  RestorePackedList(saved.projections, part.m_projections.TakeAll(),
                    [&](std::unique_ptr<CProjection> projection) { part.m_projections.Append(std::move(projection)); });
}

CPartsPackScope::CPartsPackScope(CParts& part) : m_part(part) {
  // With m_pack at 0 nothing is saved, and the null m_saved tells the destructor to leave the
  // lists alone.
  if (part.m_pack != 0) m_saved = std::make_unique<CPartsUsedLists>(PackPartsUsed(part));
}

CPartsPackScope::~CPartsPackScope() {
  if (m_saved) UnpackPartsUsed(m_part, *m_saved);
  // Cleared whether or not anything was packed, so one request covers one scope. The part must
  // outlive the scope.
  m_part.m_pack = 0;
}
