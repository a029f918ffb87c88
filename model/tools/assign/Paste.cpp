/*
 * Routes a paste to the code that fits the target's type. The target is settled first, from the
 * argument or the selection, and a plane is swapped for its surface. Its type then decides which
 * clipboard format is asked for, through Offered, and which paste function gets the block. A
 * result of 0 means that nothing was pasted or, in query mode, that nothing could be.
 */
#include "model/tools/assign/Paste.h"

#include "core/scene/attach/Attach.h"
#include "core/scene/attach/Container.h"
#include "core/scene/render/camera/CameraElm.h"
#include "core/scene/surface/Material.h"
#include "core/scene/surface/Texture.h"
#include "model/document/doc/ModelDoc.h"
#include "model/document/doc/ModelModule.h"
#include "model/elements/reference/planes/Pln.h"
#include "model/props/MtlPrpRec.h"
#include "model/props/TxtPrpRec.h"
#include "model/tools/assign/AssignTools.h"
#include "model/tools/common/ToolSupport.h"
#include "model/tools/parts/PartAttachTool.h"
#include "platform/os/Clipboard.h"

namespace {

// The clipboard formats by the module's order: part, material, pattern,
// camera.
HGLOBAL Offered(const COleDataObject& data, int which) {
  return data.GetGlobalData(static_cast<CLIPFORMAT>(ModelModule().clipFormats[static_cast<size_t>(which)]));
}

// Relies on the panel types being numbered in one run: a type inserted between these two would
// count as a panel.
bool IsPanel(int type) { return type >= kTypeTrmPnl && type <= kTypeCelPnl; }

}  // namespace

int PasteOnElement(CModelDoc* doc, COleDataObject* data, CElement* target, CPC* pc, int mode) {
  // Declared outside the branch because data may point at it until the function returns.
  COleDataObject clipboard;
  if (data == nullptr) {
    clipboard.AttachClipboard();
    data = &clipboard;
  }
  const CModelState& state = doc->m_state;
  if (target == nullptr && !state.m_selection.empty()) target = state.m_selection.front();
  if (target == nullptr) return 0;
  if (target->m_type == kTypeWalPln || target->m_type == kTypeRomPln) target = static_cast<CPln*>(target)->GetSurface();
  // Tested after the swap above, so it is the surface that must be in the model.
  if (!IsInModel(target)) return 0;
  // Materials and patterns of the lists take the copied item's values.
  if (target->m_type == kTypeMtl) return PasteMaterial(doc, static_cast<CMaterial*>(target), Offered(*data, 1), mode);
  if (target->m_type == kTypeTxt) return PasteTexture(doc, static_cast<CTexture*>(target), Offered(*data, 2), mode);
  if (target->m_type == kTypeCam) {
    const HGLOBAL camera = Offered(*data, 3);
    if (camera == nullptr) return 0;
    return mode == kPasteQuery ? 1 : static_cast<CCameraElm*>(target)->SetGlobalData(camera);
  }
  // A surface shape's placement takes a material on the shape's faces.
  if (target->m_type == kTypePnlAtc) {
    CParts* shape = ShapeOf(*static_cast<CAttach*>(target));
    return shape != nullptr ? PasteMaterialOnShape(doc, shape, Offered(*data, 1), mode) : 0;
  }
  if (!IsPanel(target->m_type)) return 0;
  auto* panel = static_cast<CContainer*>(static_cast<CTreeElm*>(target));
  // A result of 0 passes the turn to the next format. A material equal to the one shown also gives
  // 0, so a pattern offered beside it is then tried.
  if (int pasted = PastePartOnPanel(doc, panel, Offered(*data, 0), pc, mode)) return pasted;
  if (int pasted = PasteMaterialOnPanel(doc, panel, Offered(*data, 1), mode)) return pasted;
  return PasteTextureOnPanel(doc, panel, Offered(*data, 2), mode);
}
