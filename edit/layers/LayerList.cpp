/*
 * Builds the list of texture layers shown for a shape and applies an edited list back to a whole
 * part. Entries are matched to layers by projection, so one list drives every shape that uses
 * those projections. Applying first sets which projections are alive, then reorders the layers
 * shape by shape, and refreshes the layers only if something changed.
 */
#include "edit/layers/LayerList.h"

#include <algorithm>

#include "core/scene/faces/FaceAry.h"
#include "core/scene/faces/VtxAry.h"
#include "core/scene/layers/MultiTxt.h"
#include "core/scene/layers/MultiTxtAry.h"
#include "core/scene/mesh/Polygon.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/parts/ShapeGrp.h"
#include "core/scene/projection/Projection.h"
#include "core/scene/surface/Texture.h"

namespace {

bool HasAlpha(const CTexture& texture) { return texture.m_alphaOn != 0; }

// The layer the list starts with; -1 when the shape shows none.
int FirstListed(const CMultiTxtAry& layers) {
  int earliest = -1;
  // The scan runs from the top down, so the first layer without alpha ends it. For A, base, B, D,
  // where only base has no alpha, it returns 1; with A, B it ends with 0.
  for (int i = layers.GetSize() - 1; i >= 0; --i) {
    const CMultiTxt* layer = layers.GetAt(i);
    const CTexture* texture = layer->IsAlive() ? layer->GetTexture() : nullptr;
    if (texture == nullptr) continue;
    if (!HasAlpha(*texture)) return i;
    earliest = i;
  }
  return earliest;
}

// The position of the projection in the order list; -1 when absent.
int OrderOf(const std::vector<CProjection*>& order, const CProjection* projection) {
  const auto found = std::find(order.begin(), order.end(), projection);
  return found == order.end() ? -1 : static_cast<int>(found - order.begin());
}

// Puts the shape's layers of the ordered projections into the order list's
// sequence within the slots they hold; true when it had two or more.
bool Reorder(CMultiTxtAry& layers, const std::vector<CProjection*>& order) {
  // With the order base, A, B and the layers B, D, A, the slots are 0 and 2. One swap gives A, D,
  // B, and D stays in slot 1.
  std::vector<int> slots;
  for (int i = 0; i < layers.GetSize(); ++i) {
    if (OrderOf(order, layers.GetAt(i)->GetProjection()) >= 0) slots.push_back(i);
  }
  if (slots.size() < 2) return false;
  for (std::size_t k = 0; k < slots.size(); ++k) {
    // The layer of the lowest order among the slots not yet settled goes to slot k.
    std::size_t best = k;
    for (std::size_t m = k + 1; m < slots.size(); ++m) {
      if (OrderOf(order, layers.GetAt(slots[m])->GetProjection()) <
          OrderOf(order, layers.GetAt(slots[best])->GetProjection())) {
        best = m;
      }
    }
    if (best != k) layers.Swap(slots[k], slots[best]);
  }
  // True is returned even if the layers already stood in order, so the caller then refreshes the
  // shapes too.
  return true;
}

}  // namespace

std::vector<CPolygon*> PartShapes(const CParts& part) {
  std::vector<CPolygon*> shapes;
  for (int i = 0; i < part.m_shapes.GetSize(); ++i) {
    if (CPolygon* shape = part.m_shapes.GetAt(i)) shapes.push_back(shape);
  }
  for (int i = 0; i < part.m_groups.GetSize(); ++i) part.m_groups.GetAt(i)->CollectPolygons(shapes);
  return shapes;
}

LayerList ListedLayers(const CPolygon& shape) {
  LayerList list;
  const CMultiTxtAry* layers = shape.GetLayers();
  if (layers == nullptr) return list;
  const int first = FirstListed(*layers);
  if (first < 0) return list;
  for (int i = first; i < layers->GetSize(); ++i) {
    CMultiTxt* layer = layers->GetAt(i);
    CProjection* projection = layer->GetProjection();
    if (!layer->IsAlive() || projection == nullptr || !projection->IsAlive()) continue;
    const CTexture* texture = projection->GetTexture();
    if (texture == nullptr || !texture->IsAlive()) continue;
    // The position is the number of entries so far, so skipped layers leave no gaps in it.
    list.push_back({0, static_cast<int>(list.size()), projection});
  }
  return list;
}

bool ApplyLayerList(CParts& part, const LayerList& list) {
  bool changed = false;
  std::vector<CProjection*> order;
  for (const LayerEntry& entry : list) {
    if (entry.projection == nullptr) continue;
    if (entry.deleted != 0 && entry.projection->IsAlive()) {
      entry.projection->SetAlive(false);
      changed = true;
      // A projection hidden here stays out of the order, so its layers keep their slots.
      continue;
    }
    order.push_back(entry.projection);
    if (entry.deleted == 0 && !entry.projection->IsAlive()) {
      entry.projection->SetAlive(true);
      changed = true;
    }
  }
  const std::vector<CPolygon*> shapes = PartShapes(part);
  if (order.size() >= 2) {
    for (CPolygon* shape : shapes) {
      CMultiTxtAry* layers = shape->GetLayers();
      if (layers != nullptr && layers->GetSize() >= 2 && Reorder(*layers, order)) changed = true;
    }
  }
  if (!changed) return false;
  // Every shape with layers is refreshed, not just the reordered ones, since any of them may use a
  // projection that was shown or hidden.
  for (CPolygon* shape : shapes) {
    CMultiTxtAry* layers = shape->GetLayers();
    if (layers == nullptr) continue;
    layers->SetCurrent();
    const CFaceAry faces(*shape);
    const CVtxAry vertices(*shape);
    layers->Update(&vertices, &faces);
  }
  return true;
}
