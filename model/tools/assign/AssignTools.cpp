#include "model/tools/assign/AssignTools.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/scene/attach/Attach.h"
#include "core/scene/attach/Container.h"
#include "core/scene/mesh/Polygon.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/parts/SurfaceShape.h"
#include "core/scene/surface/Material.h"
#include "core/scene/surface/Texture.h"
#include "model/document/doc/ModelDoc.h"
#include "model/document/state/StatusText.h"
#include "model/document/undo/PendingRec.h"
#include "model/tools/assign/SurfaceItemRecords.h"
#include "model/tools/beams/BeamTools.h"
#include "model/tools/common/ToolSteps.h"
#include "model/tools/common/ToolSupport.h"

namespace {

constexpr int kPasteQuery = 5;

// The texts of one kind of item.
struct ItemTexts {
  const char* operation;
  const char* nowhere;  // the pointer is over nothing that takes the item
  const char* same;     // the panel already shows an equal item
};
constexpr ItemTexts kMaterialTexts = {"質感の設定", "質感を設定できない場所です", "既に同じ質感が設定されています"};
constexpr ItemTexts kTextureTexts = {"模様の設定", "模様を設定できない場所です", "既に同じ模様が設定されています"};

void ShowNamed(CModelDoc* doc, const ItemTexts& texts, const std::string& name) {
  SetToolText(doc, texts.operation, kToolTextValues, "名前=" + name + "  ");
}

// The panel under the pointer that takes materials and patterns: a wall
// surface, a beam face, a floor or a ceiling; the selection is dropped.
CContainer* TargetPanel(CModelDoc* doc, const ItemTexts& texts) {
  CModelState& state = doc->m_state;
  const int type = state.m_preType;
  const bool panel = type == kTypeWalPnl || type == kTypeBemPnl || type == kTypeFlrPnl || type == kTypeCelPnl;
  if (!panel || state.m_preselection.empty() || state.m_preselection.front() == nullptr) {
    SetToolText(doc, texts.operation, kToolTextFailed, texts.nowhere);
    return nullptr;
  }
  state.ClearSelection();
  return dynamic_cast<CContainer*>(state.m_preselection.front());
}

// The surface shape (加工面) under the pointer: a placement of one, which
// its faces hit. It stands before its panel, so a material dropped there is
// for its faces rather than for the panel.
CParts* TargetShape(CModelDoc* doc) {
  const CModelState& state = doc->m_state;
  if (state.m_preType != kTypePnlAtc || state.m_preselection.empty()) return nullptr;
  const auto* placement = dynamic_cast<const CAttach*>(state.m_preselection.front());
  return placement != nullptr ? ShapeOf(*placement) : nullptr;
}

bool ShowsMaterial(const CContainer* panel, const CMaterial* material) {
  return panel->m_pTexture == nullptr && panel->m_pMaterial != nullptr && panel->m_pMaterial->IsEqual(material) != 0;
}

bool ShowsTexture(const CContainer* panel, const CTexture* pattern) {
  return panel->m_pTexture != nullptr && panel->m_pTexture->IsEqual(pattern) != 0;
}

std::unique_ptr<CUndoRec> MakeMaterialRec(CModelDoc* doc, CContainer* panel, std::unique_ptr<CMaterial> material) {
  if (ShowsMaterial(panel, material.get())) {
    SetToolText(doc, kMaterialTexts.operation, kToolTextFailed, kMaterialTexts.same);
    return nullptr;
  }
  const std::string name = material->GetName();
  auto rec = std::make_unique<CMtlSetRec>(panel, std::move(material));
  ShowNamed(doc, kMaterialTexts, name);
  return rec;
}

bool ShapeShowsMaterial(const CParts& shape, const CMaterial* material) {
  std::vector<CPolygon*> faces;
  shape.GetAllShapes(&faces);
  return !faces.empty() && std::all_of(faces.begin(), faces.end(), [&](const CPolygon* face) {
    return face->m_pMaterial != nullptr && face->m_pMaterial->IsEqual(material) != 0;
  });
}

std::unique_ptr<CUndoRec> MakeShapeMaterialRec(CModelDoc* doc, CParts* shape, std::unique_ptr<CMaterial> material) {
  if (ShapeShowsMaterial(*shape, material.get())) {
    SetToolText(doc, kMaterialTexts.operation, kToolTextFailed, kMaterialTexts.same);
    return nullptr;
  }
  const std::string name = material->GetName();
  auto rec = std::make_unique<CShpMtlRec>(shape, std::move(material));
  ShowNamed(doc, kMaterialTexts, name);
  return rec;
}

std::unique_ptr<CUndoRec> MakeTextureRec(CModelDoc* doc, CContainer* panel, std::unique_ptr<CTexture> pattern) {
  if (ShowsTexture(panel, pattern.get())) {
    SetToolText(doc, kTextureTexts.operation, kToolTextFailed, kTextureTexts.same);
    return nullptr;
  }
  const std::string name = pattern->GetName();
  auto rec = std::make_unique<CTxtSetRec>(doc, panel, std::move(pattern));
  ShowNamed(doc, kTextureTexts, name);
  return rec;
}

// The steps both items share while the host drags one over the model (the
// host's drop commits); make builds the record for the pointer target, or null.
template <typename Make>
int RunDrag(CModelDoc* doc, const ItemTexts& texts, int event, Make make) {
  ToolSteps steps;
  steps.begin = [&] {
    SetToolText(doc, texts.operation, kToolTextBegin);
    CancelPendingRec(doc);
    ResetBeamCommit();
    return 1;
  };
  steps.drag = [&] {
    // A record never committed only gives the panel back what it showed.
    CancelPendingRec(doc);
    std::unique_ptr<CUndoRec> rec = make();
    return rec != nullptr ? ReplacePendingRec(doc, std::move(rec)) : 0;
  };
  steps.commit = [doc] { return CommitPendingRec(doc); };
  // The end without a drop leaves the status text empty.
  steps.end = [&] {
    SetToolText(doc, texts.operation, kToolTextEmpty);
    return CancelPendingRec(doc);
  };
  return RunToolSteps(doc, event, steps);
}

// Runs the record at once as one undoable step; 1.
int Apply(CModelDoc* doc, std::unique_ptr<CUndoRec> rec) {
  doc->Commit(std::move(rec));
  return 1;
}

}  // namespace

int AttachMaterialTool(CModelDoc* doc, const CMaterial* material, int event) {
  if (material == nullptr) return 0;
  return RunDrag(doc, kMaterialTexts, event, [&]() -> std::unique_ptr<CUndoRec> {
    if (CParts* shape = TargetShape(doc)) {
      doc->m_state.ClearSelection();
      return MakeShapeMaterialRec(doc, shape, std::make_unique<CMaterial>(*material));
    }
    CContainer* panel = TargetPanel(doc, kMaterialTexts);
    return panel != nullptr ? MakeMaterialRec(doc, panel, std::make_unique<CMaterial>(*material)) : nullptr;
  });
}

int AttachTextureTool(CModelDoc* doc, const CTexture* pattern, int event) {
  if (pattern == nullptr) return 0;
  return RunDrag(doc, kTextureTexts, event, [&]() -> std::unique_ptr<CUndoRec> {
    CContainer* panel = TargetPanel(doc, kTextureTexts);
    return panel != nullptr ? MakeTextureRec(doc, panel, std::make_unique<CTexture>(*pattern)) : nullptr;
  });
}

int PasteMaterialOnPanel(CModelDoc* doc, CContainer* panel, const HGLOBAL& data, int mode) {
  if (panel == nullptr || data == nullptr) return 0;
  if (mode == kPasteQuery) return 1;
  auto material = std::make_unique<CMaterial>();
  material->SetGlobalData(data);
  std::unique_ptr<CUndoRec> rec = MakeMaterialRec(doc, panel, std::move(material));
  return rec != nullptr ? Apply(doc, std::move(rec)) : 0;
}

int PasteTextureOnPanel(CModelDoc* doc, CContainer* panel, const HGLOBAL& data, int mode) {
  if (panel == nullptr || data == nullptr) return 0;
  if (mode == kPasteQuery) return 1;
  auto pattern = std::make_unique<CTexture>();
  pattern->SetGlobalData(data);
  std::unique_ptr<CUndoRec> rec = MakeTextureRec(doc, panel, std::move(pattern));
  return rec != nullptr ? Apply(doc, std::move(rec)) : 0;
}

CParts* ShapeOf(const CAttach& placement) {
  return IsSurfaceShape(placement.m_pElm) ? dynamic_cast<CParts*>(placement.m_pElm) : nullptr;
}

int PasteMaterialOnShape(CModelDoc* doc, CParts* shape, const HGLOBAL& data, int mode) {
  if (shape == nullptr || data == nullptr) return 0;
  if (mode == kPasteQuery) return 1;
  auto material = std::make_unique<CMaterial>();
  material->SetGlobalData(data);
  std::unique_ptr<CUndoRec> rec = MakeShapeMaterialRec(doc, shape, std::move(material));
  return rec != nullptr ? Apply(doc, std::move(rec)) : 0;
}
