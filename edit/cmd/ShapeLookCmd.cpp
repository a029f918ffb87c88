/*
 * Gives a shape a new material or texture and keeps its former look for undo. MakeMaterial and
 * MakeTexture check the drop, hide the layers and show the caller's element at once; Do then
 * replaces that element with one held by the part. Undo and Redo switch between ShowOld and
 * ShowNew and hide or show the layers to match. Just one of m_material and m_texture is set, and
 * this decides the branch in the other methods.
 */
#include "edit/cmd/ShapeLookCmd.h"

#include <string>

#include "core/scene/layers/MultiTxt.h"
#include "core/scene/layers/MultiTxtAry.h"
#include "core/scene/mesh/Polygon.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/surface/Material.h"
#include "core/scene/surface/Texture.h"
#include "edit/doc/EditMng.h"
#include "platform/io/FormatText.h"

namespace {

constexpr char kInfoSetMaterial[] = "【質感の設定】 ";
constexpr char kInfoSetMaterialAt[] = "【質感の設定】 名前=%s  ";
constexpr char kInfoMaterialRefused[] = "質感を設定できない場所です";
constexpr char kInfoMaterialSame[] = "既に同じ質感が設定されています";
constexpr char kInfoSetMaterialUndo[] = "【質感の設定の取り消し】";
constexpr char kInfoSetMaterialRedo[] = "【質感の設定のやり直し】";
constexpr char kInfoSetTexture[] = "【模様の設定】 ";
constexpr char kInfoSetTextureAt[] = "【模様の設定】 名前=%s  ";
constexpr char kInfoTextureRefused[] = "模様を設定できない場所です";
constexpr char kInfoTextureSame[] = "既に同じ模様が設定されています";
constexpr char kInfoSetTextureUndo[] = "【模様の設定の取り消し】";
constexpr char kInfoSetTextureRedo[] = "【模様の設定のやり直し】";

// The shape must belong to the part being edited; without a part the answer is false.
bool OfPart(CEditMng* doc, const CPolygon* shape) {
  return shape != nullptr && doc->GetParts() != nullptr && shape->GetOwner() == doc->GetParts();
}

bool HasLiveLayers(const CPolygon& shape) {
  const CMultiTxtAry* layers = shape.GetLayers();
  if (layers == nullptr) return false;
  for (int i = 0; i < layers->GetSize(); ++i) {
    if (layers->GetAt(i) != nullptr && layers->GetAt(i)->IsAlive()) return true;
  }
  return false;
}

}  // namespace

// The old look and the presence of live layers are read here, so the command must be built before
// the shape is changed. After HideLayers the test for live layers would give false.
CShapeLookCmd::CShapeLookCmd(CPolygon* shape, CMaterial* material, CTexture* texture)
    : m_shape(shape),
      m_oldMaterial(shape->m_pMaterial),
      m_oldTexture(shape->m_pTexture),
      m_material(material),
      m_texture(texture),
      m_hidLayers(HasLiveLayers(*shape)) {}

CShapeLookCmd::~CShapeLookCmd() {
  // Without m_added the element was in the part's array before this command, and other shapes may
  // use it. A copy goes only if it is dead, that is, after an undo.
  if (!m_added || m_doc == nullptr || m_doc->GetParts() == nullptr) return;
  CParts& part = *m_doc->GetParts();
  if (m_material != nullptr && !m_material->IsAlive()) part.m_materials.Release(m_material);
  if (m_texture != nullptr && !m_texture->IsAlive()) part.m_textures.Release(m_texture);
}

std::unique_ptr<CShapeLookCmd> CShapeLookCmd::MakeMaterial(CEditMng* doc, CPolygon* shape, CMaterial* material) {
  doc->m_state.ClearSelection();
  if (!OfPart(doc, shape) || material == nullptr) {
    doc->m_state.SetInfo(std::string(kInfoSetMaterial) + kInfoMaterialRefused);
    return nullptr;
  }
  // An equal material is refused only while the shape has no texture. With a texture the drop
  // still has an effect, because ShowNew removes the texture.
  if (shape->m_pTexture == nullptr && material->IsEqual(shape->m_pMaterial) != 0) {
    doc->m_state.SetInfo(std::string(kInfoSetMaterial) + kInfoMaterialSame);
    return nullptr;
  }
  auto cmd = std::make_unique<CShapeLookCmd>(shape, material, nullptr);
  // The caller's element is shown on the shape until Do, so it has to be alive.
  material->SetAlive(true);
  cmd->HideLayers(true);
  cmd->ShowNew();
  doc->m_state.SetInfo(FormatText(kInfoSetMaterialAt, material->GetName().c_str()));
  return cmd;
}

std::unique_ptr<CShapeLookCmd> CShapeLookCmd::MakeTexture(CEditMng* doc, CPolygon* shape, CTexture* texture) {
  doc->m_state.ClearSelection();
  if (!OfPart(doc, shape) || texture == nullptr) {
    doc->m_state.SetInfo(std::string(kInfoSetTexture) + kInfoTextureRefused);
    return nullptr;
  }
  if (texture->IsEqual(shape->m_pTexture) != 0) {
    doc->m_state.SetInfo(std::string(kInfoSetTexture) + kInfoTextureSame);
    return nullptr;
  }
  auto cmd = std::make_unique<CShapeLookCmd>(shape, nullptr, texture);
  texture->SetAlive(true);
  cmd->HideLayers(true);
  cmd->ShowNew();
  doc->m_state.SetInfo(FormatText(kInfoSetTextureAt, texture->GetName().c_str()));
  return cmd;
}

void CShapeLookCmd::HideLayers(bool hidden) {
  CMultiTxtAry* layers = m_shape->GetLayers();
  // A shape that had no live layers at the start is left alone; otherwise undoing would bring its
  // dead layers to life.
  if (!m_hidLayers || layers == nullptr) return;
  for (int i = 0; i < layers->GetSize(); ++i) {
    if (CMultiTxt* layer = layers->GetAt(i)) layer->SetAlive(!hidden);
  }
  layers->SetCurrent();
}

void CShapeLookCmd::ShowNew() {
  if (m_material != nullptr) {
    m_shape->m_pTexture = nullptr;
    m_shape->m_pMaterial = m_material;
  } else {
    // The material stays in place under a texture; only the material branch changes both pointers.
    m_shape->m_pTexture = m_texture;
    m_shape->UpdateTexCoord(m_texture);
  }
}

void CShapeLookCmd::ShowOld() {
  m_shape->m_pMaterial = m_oldMaterial;
  m_shape->m_pTexture = m_oldTexture;
  // Setting a material leaves the coordinates alone, so they are worked out again only when a
  // texture is being undone.
  if (m_texture != nullptr) m_shape->UpdateTexCoord(m_oldTexture);
}

int CShapeLookCmd::Do(CEditMng* doc) {
  CEditCmd::Do(doc);
  m_doc = doc;
  CParts& part = *doc->GetParts();
  int added = 0;
  if (m_material != nullptr) {
    // Add returns the element that the part holds. If an equal one is there already, added stays
    // 0, the tree gets no new item, and Undo later leaves that element alive.
    m_material = part.m_materials.Add(m_material, &added);
  } else {
    m_texture = part.m_textures.Add(m_texture, &added);
  }
  m_added = added != 0;
  CElement* held = m_material != nullptr ? static_cast<CElement*>(m_material) : m_texture;
  held->SetAlive(true);
  if (m_added) doc->m_state.AddTreeAdded(held, 0);
  // Needed again although the look is already shown: the shape still points to the caller's
  // element, and the member may now name a different one.
  ShowNew();
  return 1;
}

int CShapeLookCmd::Undo(CEditMng* doc) {
  if (CEditCmd::Undo(doc) == 0) return 0;
  CElement* held = m_material != nullptr ? static_cast<CElement*>(m_material) : m_texture;
  // An element that was in the part before keeps its alive byte and its tree item.
  if (m_added) {
    held->SetAlive(false);
    doc->m_state.AddTreeRemoved(held, 0);
  }
  // Uses the flag from the constructor, so layers come back only if this command hid them.
  HideLayers(false);
  ShowOld();
  if (IsDone()) doc->m_state.SetInfo(m_material != nullptr ? kInfoSetMaterialUndo : kInfoSetTextureUndo);
  return 1;
}

int CShapeLookCmd::Redo(CEditMng* doc) {
  if (CEditCmd::Redo(doc) == 0) return 0;
  CElement* held = m_material != nullptr ? static_cast<CElement*>(m_material) : m_texture;
  if (m_added) {
    held->SetAlive(true);
    doc->m_state.AddTreeAdded(held, 0);
  }
  HideLayers(true);
  ShowNew();
  if (IsDone()) doc->m_state.SetInfo(m_material != nullptr ? kInfoSetMaterialRedo : kInfoSetTextureRedo);
  return 1;
}
