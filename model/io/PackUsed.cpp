#include "model/io/PackUsed.h"

#include <unordered_set>
#include <vector>

#include "core/scene/attach/Attach.h"
#include "core/scene/attach/Container.h"
#include "model/document/doc/ModelDoc.h"
#include "model/elements/faces/panels/RomPnl.h"
#include "model/elements/structure/beams/Beam.h"
#include "model/elements/structure/rooms/Room.h"

namespace {

// The panels the file writes: those of every live room, and the faces of
// every live beam that stands on one of them. A beam whose carrier belongs to
// no live room is not written, so what its faces carry is not in use. A beam
// writes all four faces, a dead one too (a side against a wall keeps its
// finish for when the wall moves away), so all four are in use.
std::vector<CContainer*> WrittenPanels(const CModelDoc& doc) {
  std::vector<CContainer*> panels;
  for (const CRoom* room : doc.m_rooms) {
    if (room->IsAlive()) room->GetPanelAry(panels);
  }
  const std::unordered_set<const CTreeElm*> roomPanels(panels.begin(), panels.end());
  for (const CBeam* beam : doc.m_beams) {
    const CAttach* placement = beam->m_pAttach;
    if (!beam->IsAlive() || placement == nullptr || !roomPanels.contains(placement->GetCarrier())) continue;
    for (int i = 0; i < CBeam::kFaceCount; ++i) panels.push_back(beam->GetFace(i));
  }
  return panels;
}

// Reduces the parts, materials and textures to the items the live rooms and
// beams use (the ten default materials always); items are never copied or
// deleted.
CModelUsedLists PackUsed(CModelDoc& doc) {
  const std::vector<CContainer*> panels = WrittenPanels(doc);
  std::unordered_set<const CParts*> parts;
  std::unordered_set<const CMaterial*> materials;
  std::unordered_set<const CTexture*> textures;
  for (const CContainer* panel : panels) {
    materials.insert(panel->m_pMaterial);
    textures.insert(panel->m_pTexture);
    // Only what the panel carries: its record writes no other placement, so
    // a part listed here for a cut, or kept for undo by a replaced face, is
    // in use only where its carrier is written.
    for (const CAttach* attach : panel->GetAttaches()) {
      if (!attach->CElement::IsAlive() || attach->GetCarrier() != panel) continue;
      if (const auto* part = dynamic_cast<const CParts*>(attach->m_pElm)) parts.insert(part);
    }
  }
  // The first entries are the default materials, kept whatever uses them.
  std::unordered_set<const CMaterial*> defaults;
  for (int i = 0; i < doc.m_materials.GetSize() && i < CModelDoc::kDefaultMaterialCount; ++i)
    defaults.insert(doc.m_materials.GetAt(i));

  CModelUsedLists saved;
  saved.parts = ReducePackedList(
      doc.m_parts.TakeAll(), [&](const CParts& part) { return part.IsAlive() && parts.contains(&part); },
      [&](std::unique_ptr<CParts> part) { doc.m_parts.Append(std::move(part)); });
  saved.materials = ReducePackedList(
      doc.m_materials.TakeAll(),
      [&](const CMaterial& material) {
        return defaults.contains(&material) || (material.IsAlive() && materials.contains(&material));
      },
      [&](std::unique_ptr<CMaterial> material) { doc.m_materials.Append(std::move(material)); });
  saved.textures = ReducePackedList(
      doc.m_textures.TakeAll(),
      [&](const CTexture& texture) { return texture.IsAlive() && textures.contains(&texture); },
      [&](std::unique_ptr<CTexture> texture) { doc.m_textures.Append(std::move(texture)); });
  return saved;
}

// Puts every item back in its place.
void UnpackUsed(CModelDoc& doc, CModelUsedLists& saved) {
  RestorePackedList(saved.parts, doc.m_parts.TakeAll(),
                    [&](std::unique_ptr<CParts> part) { doc.m_parts.Append(std::move(part)); });
  RestorePackedList(saved.materials, doc.m_materials.TakeAll(),
                    [&](std::unique_ptr<CMaterial> material) { doc.m_materials.Append(std::move(material)); });
  RestorePackedList(saved.textures, doc.m_textures.TakeAll(),
                    [&](std::unique_ptr<CTexture> texture) { doc.m_textures.Append(std::move(texture)); });
}

}  // namespace

CPackUsedScope::CPackUsedScope(CModelDoc& doc) : m_doc(doc), m_saved(PackUsed(doc)) {}

CPackUsedScope::~CPackUsedScope() { UnpackUsed(m_doc, m_saved); }
