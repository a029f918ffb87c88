/*
 * Runs a panel together with its attached parts: display changes, drawing, picking and counting
 * reach both the panel's own mesh and the parts. Material and texture are stored on the panel and
 * mirrored into the mesh. A hidden panel drops out of drawing, picking and counting, while its
 * parts are still visited and decide by their own state.
 */
#include "light/scene/LgtPanel.h"

#include "core/scene/render/context/RenderContext.h"
#include "core/scene/render/pick/PickContext.h"
#include "core/scene/surface/Material.h"
#include "light/scene/LgtDisplay.h"
#include "light/scene/LgtRoom.h"
#include "light/scene/LgtScene.h"
#include "light/scene/SceneCopy.h"

namespace {

// Attach kind of an opening through a wall.
constexpr int kAttachKindOpening = 4;

}  // namespace

CLgtPanel::CLgtPanel(int8_t type) {
  m_category = kCategoryRomPnl;
  m_type = type;
  SetAlive(true);
}

CLgtPanel::~CLgtPanel() = default;

void CLgtPanel::SetDisplay(std::vector<CTreeElm*>* changed, char state) {
  if (!TakeDisplay(*this, changed, state)) return;
  // Parts are reached only once the panel has taken the state; a panel that is not alive keeps its
  // parts unchanged too.
  for (size_t i = 0; i < parts.size(); ++i) parts[i]->SetDisplay(changed, state);
  if (mesh != nullptr) mesh->dspState = static_cast<uint8_t>(state);
}

void CLgtPanel::SetMaterial(CMaterial* m) {
  // An unchanged material returns early, so code that creates the mesh later must set its material
  // itself.
  if (m == material) return;
  material = m;
  if (mesh != nullptr) mesh->mtl = m;
}

void CLgtPanel::SetTexture(CTexture* t) {
  if (t == texture) return;
  texture = t;
  if (mesh == nullptr) return;
  mesh->txt = t;
  if (t != nullptr) mesh->SetTexCoords(matrix, t);
}

void CLgtPanel::Draw(CRC* rc) {
  if (mesh != nullptr && !IsHidden()) {
    rc->SetTexture(texture);
    rc->SetMaterial(material);
    mesh->Draw(rc);
    rc->SetTexture(nullptr);
    rc->SetMaterial(nullptr);
  }
  for (size_t i = 0; i < parts.size(); ++i) {
    if (!parts[i]->IsHidden()) parts[i]->Draw(rc);
  }
}

bool CLgtPanel::IsSkyOpening() const {
  if (mesh == nullptr || mesh->room != nullptr || room == nullptr) return false;
  return material != nullptr && material == SkyMaterial(*room->scene);
}

bool CLgtPanel::HitTest(CPC* pc) {
  bool hit = false;
  // The call stands left of || so that a hit on one part does not stop the remaining parts from
  // being tested.
  for (size_t i = 0; i < parts.size(); ++i) hit = parts[i]->HitTest(pc) || hit;
  if (IsHidden() || mesh == nullptr || IsSkyOpening()) return hit;
  if (mesh->HitTest(pc) == 0) return hit;
  pc->hitElement = this;
  pc->hitType = kHitType;
  return true;
}

int32_t CLgtPanel::PolygonCount() const {
  int32_t count = 0;
  for (size_t i = 0; i < parts.size(); ++i) count += parts[i]->PolygonCount();
  if (!IsHidden() && mesh != nullptr) count += mesh->GetPgnNum();
  return count;
}

CLgtAtc* CLgtPanel::AddPart(std::unique_ptr<CLgtAtc> part, int attachKind) {
  part->parent = this;
  CLgtAtc* added = parts.Append(std::move(part));
  // The panel's room must be set before parts are added, or the mesh is not activated here.
  if (added->mesh != nullptr && room != nullptr && room->outerRoom != 0 && attachKind != kAttachKindOpening) {
    added->mesh->SetActive(static_cast<uint8_t>(room->outerRoom));
  }
  return added;
}
