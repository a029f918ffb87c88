#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

#include "core/scene/attach/Attach.h"
#include "core/scene/layers/MultiTxtAry.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/projection/Projection.h"

// What the part keeps is decided by its live shapes (those of its groups
// included). Whatever a kept item or any shape, live or dead, still points to
// is either kept as well or unlinked from it, so that nothing is left
// pointing to a deleted item.

namespace {

// Hands the entries that `keep` accepts, in order, to `append` and returns
// the others, for the caller to unlink before they are deleted.
template <typename Element, typename Keep, typename Append>
std::vector<std::unique_ptr<Element>> KeepOnly(std::vector<std::unique_ptr<Element>> entries, Keep keep,
                                               Append append) {
  std::vector<std::unique_ptr<Element>> dropped;
  for (auto& entry : entries) {
    if (entry != nullptr && keep(*entry)) {
      append(std::move(entry));
    } else {
      dropped.push_back(std::move(entry));
    }
  }
  return dropped;
}

template <typename Element>
bool IsAmong(const std::vector<std::unique_ptr<Element>>& entries, const Element* element) {
  return element != nullptr &&
         std::any_of(entries.begin(), entries.end(), [element](const auto& entry) { return entry.get() == element; });
}

std::vector<CPolygon*> LiveOnly(const std::vector<CPolygon*>& shapes) {
  std::vector<CPolygon*> live;
  std::copy_if(shapes.begin(), shapes.end(), std::back_inserter(live), [](const CPolygon* p) { return p->IsAlive(); });
  return live;
}

}  // namespace

void CParts::PurgeUnused() {
  PurgeAttaches();
  PurgeChildren();
  PurgeLamps();
  std::vector<CPolygon*> shapes;
  GetAllShapes(&shapes);
  PurgeMaterials(shapes);
  // Projections first: the textures that the kept ones show are kept too.
  PurgeProjections(shapes);
  PurgeTextures(shapes);
}

// Attachments of live child parts and lamps of this part are kept.
void CParts::PurgeAttaches() {
  const CPartsElmIndex index(*this);
  const std::vector<CAttach*> attaches = GetAttaches();
  for (CAttach* attach : attaches) {
    const CAttachElm* elm = attach->m_pElm;
    const bool kept = attach->CElement::IsAlive() && elm != nullptr && elm->IsAlive() && index.GetIndex(elm) >= 0;
    if (kept) continue;
    Remove(attach);
    delete attach;
  }
}

void CParts::PurgeChildren() {
  KeepOnly(
      m_children.TakeAll(), [this](const CParts& child) { return child.IsAlive() && FindByElement(&child) != nullptr; },
      [this](std::unique_ptr<CParts> child) { m_children.Append(std::move(child)); });
  for (int i = 0; i < m_children.GetSize(); ++i) m_children[i]->PurgeUnused();
}

void CParts::PurgeLamps() {
  KeepOnly(
      m_lamps.TakeAll(), [this](const CLamp& lamp) { return lamp.IsAlive() && FindByElement(&lamp) != nullptr; },
      [this](std::unique_ptr<CLamp> lamp) { m_lamps.Add(std::move(lamp)); });
}

void CParts::PurgeMaterials(const std::vector<CPolygon*>& shapes) {
  const std::vector<CPolygon*> live = LiveOnly(shapes);
  const auto dropped = KeepOnly(
      m_materials.TakeAll(),
      [&live](const CMaterial& material) {
        return material.IsAlive() && std::any_of(live.begin(), live.end(), [&material](const CPolygon* shape) {
                 return shape->m_pMaterial == &material;
               });
      },
      [this](std::unique_ptr<CMaterial> material) { m_materials.Append(std::move(material)); });
  for (CPolygon* shape : shapes) {
    if (IsAmong(dropped, shape->m_pMaterial)) shape->m_pMaterial = nullptr;
  }
}

void CParts::PurgeTextures(const std::vector<CPolygon*>& shapes) {
  const std::vector<CPolygon*> live = LiveOnly(shapes);
  auto isUsed = [&live](const CTexture& texture) {
    return std::any_of(live.begin(), live.end(), [&texture](const CPolygon* shape) {
      const CMultiTxtAry* layers = shape->GetLayers();
      return shape->m_pTexture == &texture || (layers != nullptr && layers->FindTexture(&texture) >= 0);
    });
  };
  // A projection kept for a layer must not lose its texture.
  auto isShown = [this](const CTexture& texture) {
    for (int i = 0; i < m_projections.GetSize(); ++i) {
      if (m_projections[i]->GetTexture() == &texture) return true;
    }
    return false;
  };
  const auto dropped = KeepOnly(
      m_textures.TakeAll(),
      [&](const CTexture& texture) { return (texture.IsAlive() && isUsed(texture)) || isShown(texture); },
      [this](std::unique_ptr<CTexture> texture) { m_textures.Append(std::move(texture)); });
  for (CPolygon* shape : shapes) {
    if (IsAmong(dropped, shape->m_pTexture)) shape->m_pTexture = nullptr;
  }
}

// Layers cannot be unlinked from their projection: every projection that a
// layer refers to is kept, whether the layer is drawn, hidden under an
// opaque one or removed. That covers every live projection that a live
// layer of a live shape shows.
void CParts::PurgeProjections(const std::vector<CPolygon*>& shapes) {
  auto isReferred = [&shapes](const CProjection& projection) {
    return std::any_of(shapes.begin(), shapes.end(), [&projection](const CPolygon* shape) {
      const CMultiTxtAry* layers = shape->GetLayers();
      return layers != nullptr && layers->UsesProjection(&projection);
    });
  };
  KeepOnly(m_projections.TakeAll(), isReferred,
           [this](std::unique_ptr<CProjection> projection) { m_projections.Append(std::move(projection)); });
}
