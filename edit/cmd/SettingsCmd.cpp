/*
 * Changes the settings of a material, texture or lamp by exchanging them with a second element
 * that the command owns. The exchange is its own inverse, so Do, Undo and Redo all run Exchange
 * and differ only in the base step and the status text. After a texture change the shapes that use
 * it have their coordinates and layers worked out again. The edt functions at the end build and
 * run the command unless the new settings equal the present ones.
 */
#include "edit/cmd/SettingsCmd.h"

#include <array>
#include <utility>
#include <vector>

#include "core/scene/lamp/Lamp.h"
#include "core/scene/layers/MultiTxt.h"
#include "core/scene/layers/MultiTxtAry.h"
#include "core/scene/mesh/Polygon.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/projection/Projection.h"
#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Material.h"
#include "core/scene/surface/Texture.h"
#include "edit/doc/EditMng.h"

namespace {

enum SettingsStep { kSetDo, kSetUndo, kSetRedo };

// Rows follow CSettingsCmd::Kind and columns SettingsStep: undoing a texture change reads row 1,
// column 1. A new kind or step needs its entry at the matching place.
constexpr std::array<std::array<const char*, 3>, 3> kInfoSettings = {{
    {"【質感の設定変更】", "【質感の設定変更の取り消し】", "【質感の設定変更のやり直し】"},
    {"【模様の設定変更】", "【模様の設定変更の取り消し】", "【模様の設定変更やり直し】"},
    {"【光源の設定変更】", "【光源の設定変更の取り消し】", "【光源の設定変更のやり直し】"},
}};

std::unique_ptr<CBMP> CopyOf(const CBMP* picture) {
  return picture != nullptr ? std::make_unique<CBMP>(*picture) : nullptr;
}

// Each exchange keeps the target's tree item and alive byte and leaves the
// other element dead.
void ExchangeMaterial(CMaterial& target, CMaterial& other) {
  // A third element holds the target's values during the swap. The samples change owner instead of
  // being copied, so each is released from one side before it is set on the other.
  CMaterial held;
  held.CopyValues(target);
  std::unique_ptr<CBMP> sample = target.ReleaseSample();
  target.CopyValues(other);
  target.SetSample(other.ReleaseSample());
  other.CopyValues(held);
  other.SetSample(std::move(sample));
}

void ExchangeTexture(CTexture& target, CTexture& other) {
  CTexture held;
  held.CopyValues(target);
  // The target's pictures are copied before the new ones replace them; later there would be
  // nothing left to give to the other element.
  std::unique_ptr<CBMP> picture = CopyOf(target.GetPicture());
  std::unique_ptr<CBMP> preview = CopyOf(target.GetPreview());
  target.CopyValues(other);
  target.SetPicture(CopyOf(other.GetPicture()));
  target.SetPreview(CopyOf(other.GetPreview()));
  other.CopyValues(held);
  other.SetPicture(std::move(picture));
  other.SetPreview(std::move(preview));
  // The gamma is exchanged apart from CopyValues. If CopyValues carried it too, this swap would
  // turn the exchange back.
  std::swap(target.m_gamma, other.m_gamma);
}

void ExchangeLamp(CLamp& target, CLamp& other) {
  // The item handle is read before the assignments and put back after them, so the target keeps
  // its own place in the tree whatever the assignment carries over.
  const HTREEITEM item = target.GetTreeInfo()->GetItem();
  CLamp held(target);
  target = other;
  other = held;
  target.GetTreeInfo()->SetItem(item);
}

bool SameLamp(const CLamp& a, const CLamp& b) {
  // The clipboard record holds every setting of a lamp.
  CLamp left(a);
  CLamp right(b);
  const HGLOBAL l = left.GetGlobalData();
  const HGLOBAL r = right.GetGlobalData();
  // A record that could not be made counts as a difference, so the change goes ahead rather than
  // being dropped.
  return l != nullptr && r != nullptr && *l == *r;
}

// Which of a shape's layers are drawn, whether its own pass still shows, and
// what a clamped layer covers all follow the switches of the textures the
// layers show: a changed texture has them worked out again.
void RefreshLayersShowing(CPolygon& shape, const CTexture* texture) {
  CMultiTxtAry* layers = shape.GetLayers();
  if (layers == nullptr) return;
  for (int i = 0; i < layers->GetSize(); ++i) {
    const CProjection* projection = layers->GetAt(i)->GetProjection();
    if (projection == nullptr || projection->GetTexture() != texture) continue;
    // UpdateLayers covers the whole shape, so one matching layer is enough and the search ends.
    shape.UpdateLayers();
    return;
  }
}

}  // namespace

CSettingsCmd::CSettingsCmd(Kind kind, CElement* target, std::unique_ptr<CElement> other)
    : m_kind(kind), m_target(target), m_other(std::move(other)) {}

CSettingsCmd::~CSettingsCmd() = default;

// Calling it twice restores the start: with A in the target and B in the other element, Do leaves
// B and A, Undo A and B, Redo B and A again. The casts are unchecked, so the kind must fit the
// class of both elements.
void CSettingsCmd::Exchange(CEditMng* doc, int step) {
  // Read before the exchange, which may write over the byte, and set again afterwards.
  const bool alive = m_target->IsAlive();
  switch (m_kind) {
    case kMaterial:
      ExchangeMaterial(*static_cast<CMaterial*>(m_target), *static_cast<CMaterial*>(m_other.get()));
      break;
    case kTexture:
      ExchangeTexture(*static_cast<CTexture*>(m_target), *static_cast<CTexture*>(m_other.get()));
      break;
    case kLamp:
      ExchangeLamp(*static_cast<CLamp*>(m_target), *static_cast<CLamp*>(m_other.get()));
      break;
  }
  m_target->SetAlive(alive);
  m_other->SetAlive(false);
  CEditState& state = doc->m_state;
  state.SetInfo(kInfoSettings[static_cast<size_t>(m_kind)][static_cast<size_t>(step)]);
  // The tree relabels the element: a lamp replaced by a dropped one shows its new name.
  state.AddTreeChanged(m_target, 0);
  if (m_kind != kTexture || doc->GetParts() == nullptr) return;
  auto* texture = static_cast<CTexture*>(m_target);
  std::vector<CPolygon*> shapes;
  doc->GetParts()->GetAllShapes(&shapes);
  for (CPolygon* shape : shapes) {
    if (shape == nullptr) continue;
    // The target keeps its address through the exchange, so comparing pointers still finds the
    // shapes that use it.
    if (shape->m_pTexture == texture) shape->UpdateTexCoord(texture);
    RefreshLayersShowing(*shape, texture);
  }
}

int CSettingsCmd::Do(CEditMng* doc) {
  CEditCmd::Do(doc);
  Exchange(doc, kSetDo);
  return 1;
}

int CSettingsCmd::Undo(CEditMng* doc) {
  if (CEditCmd::Undo(doc) == 0) return 0;
  Exchange(doc, kSetUndo);
  return 1;
}

int CSettingsCmd::Redo(CEditMng* doc) {
  if (CEditCmd::Redo(doc) == 0) return 0;
  Exchange(doc, kSetRedo);
  return 1;
}

namespace edt {

int ChangeMtl(CEditMng* doc, CMaterial* target, std::unique_ptr<CMaterial> material) {
  // On this return the unique_ptr frees the material, and no command is created.
  if (target == nullptr || material == nullptr || target->IsEqual(material.get()) != 0) return 0;
  return (new CSettingsCmd(CSettingsCmd::kMaterial, target, std::move(material)))->Do(doc);
}

int ChangeTxt(CEditMng* doc, CTexture* target, std::unique_ptr<CTexture> texture) {
  if (target == nullptr || texture == nullptr || target->IsEqual(texture.get()) != 0) return 0;
  return (new CSettingsCmd(CSettingsCmd::kTexture, target, std::move(texture)))->Do(doc);
}

int ChangeLmp(CEditMng* doc, CLamp* target, std::unique_ptr<CLamp> lamp) {
  if (target == nullptr || lamp == nullptr || SameLamp(*target, *lamp)) return 0;
  return (new CSettingsCmd(CSettingsCmd::kLamp, target, std::move(lamp)))->Do(doc);
}

}  // namespace edt
