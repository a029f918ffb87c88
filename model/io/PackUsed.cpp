#include "model/io/PackUsed.h"

#include <unordered_set>
#include <vector>

#include "core/scene/attach/Attach.h"
#include "core/scene/element/Container.h"
#include "model/doc/ModelDoc.h"

CModelUsedLists CModelDoc::PackUsed() {
  std::vector<CContainer*> panels;
  CollectPanels(panels, 0);
  std::unordered_set<const CParts*> parts;
  std::unordered_set<const CMaterial*> materials;
  std::unordered_set<const CTexture*> textures;
  for (const CContainer* panel : panels) {
    materials.insert(panel->m_pMaterial);
    textures.insert(panel->m_pTexture);
    for (const CAttach* attach : panel->GetAttaches()) {
      if (!attach->CElement::IsAlive()) continue;
      if (const auto* part = dynamic_cast<const CParts*>(attach->m_pElm)) parts.insert(part);
    }
  }
  // The first entries are the default materials, kept whatever uses them.
  std::unordered_set<const CMaterial*> defaults;
  for (int i = 0; i < m_materials.GetSize() && i < kDefaultMaterialCount; ++i) defaults.insert(m_materials.GetAt(i));

  CModelUsedLists saved;
  saved.parts = ReducePackedList(
      m_parts.TakeAll(), [&](const CParts& part) { return part.IsAlive() && parts.contains(&part); },
      [&](std::unique_ptr<CParts> part) { m_parts.Append(std::move(part)); });
  saved.materials = ReducePackedList(
      m_materials.TakeAll(),
      [&](const CMaterial& material) {
        return defaults.contains(&material) || (material.IsAlive() && materials.contains(&material));
      },
      [&](std::unique_ptr<CMaterial> material) { m_materials.Append(std::move(material)); });
  saved.textures = ReducePackedList(
      m_textures.TakeAll(), [&](const CTexture& texture) { return texture.IsAlive() && textures.contains(&texture); },
      [&](std::unique_ptr<CTexture> texture) { m_textures.Append(std::move(texture)); });
  return saved;
}

void CModelDoc::UnpackUsed(CModelUsedLists& saved) {
  RestorePackedList(saved.parts, m_parts.TakeAll(),
                    [&](std::unique_ptr<CParts> part) { m_parts.Append(std::move(part)); });
  RestorePackedList(saved.materials, m_materials.TakeAll(),
                    [&](std::unique_ptr<CMaterial> material) { m_materials.Append(std::move(material)); });
  RestorePackedList(saved.textures, m_textures.TakeAll(),
                    [&](std::unique_ptr<CTexture> texture) { m_textures.Append(std::move(texture)); });
}

CPackUsedScope::CPackUsedScope(CModelDoc& doc) : m_doc(doc), m_saved(doc.PackUsed()) {}

CPackUsedScope::~CPackUsedScope() { m_doc.UnpackUsed(m_saved); }
