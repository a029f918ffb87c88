/*
 * Turns drag events and pastes into material or texture set records on the document's undo stack.
 * While a drag hovers, the caller's pending pointer holds a record that has not been done yet,
 * though its look is already on the panel. Each drag-over takes that look off before it tries the
 * panel now under the pointer. A drop hands the record to DoRecord, and the end of the tool
 * reverts what is still pending. Pastes skip the preview. A dragged material must outlive its
 * preview, because the record only points to it.
 */
#include "light/doc/LgtDragTool.h"

#include <string>
#include <utility>

#include "core/scene/element/ElementType.h"
#include "light/doc/LgtSetRec.h"
#include "light/doc/LgtStatus.h"
#include "light/doc/LightDoc.h"
#include "light/scene/LgtPanel.h"

namespace {

// A wall, beam, floor or ceiling panel under the pointer takes a material.
bool IsDropTarget(int highlightType) {
  return highlightType == kTypeWalPnl || highlightType == kTypeBemPnl || highlightType == kTypeFlrPnl ||
         highlightType == kTypeCelPnl;
}

// Null when the highlighted type is not a drop target, the highlight is empty, or its first entry
// is not a CLgtPanel. ClearSelection empties the highlight, so a second drag-over finds no panel
// until the highlight is filled again.
CLgtPanel* PanelUnderPointer(CLightDoc& doc) {
  if (!IsDropTarget(doc.state.highlightType) || doc.state.highlight.empty()) return nullptr;
  return dynamic_cast<CLgtPanel*>(doc.state.highlight.front());
}

// A panel with a texture never matches, even if its material is equal: setting the material would
// still take the texture off.
bool ShowsMaterial(const CLgtPanel& panel, const CMaterial& material) {
  return panel.texture == nullptr && panel.material != nullptr && panel.material->IsEqual(&material) != 0;
}

// Ignores the material, since a texture record leaves it as it is.
bool ShowsTexture(const CLgtPanel& panel, const CTexture& texture) {
  return panel.texture != nullptr && panel.texture->IsEqual(&texture) != 0;
}

// A preview was never done, so its m_document is null and destroying it releases nothing from the
// document's materials. Only the alive flag and the panel's look need putting back.
void RevertMaterialPreview(CLightDoc& doc, std::unique_ptr<CLgtUndoRec>& pending) {
  auto* preview = dynamic_cast<CLgtMtlSetRec*>(pending.get());
  if (preview != nullptr) {
    preview->newMaterial->SetAlive(false);
    preview->Revert(doc);
  }
  pending.reset();
}

// The preview's texture was appended to the document's list to be drawn:
// it is the last entry, and leaves the list here.
void DropPreviewTexture(CLightDoc& doc, CLgtTxtSetRec& preview) {
  // The panel must let go of the texture before the list releases it, and SetPanelLook still reads
  // the old texture's values here.
  SetPanelLook(doc, *preview.panel, preview.panel->material, preview.oldTexture);
  const int last = doc.textures.GetSize() - 1;
  if (last >= 0 && doc.textures.GetAt(last) == preview.newTexture) doc.textures.Release(preview.newTexture);
}

void RevertTexturePreview(CLightDoc& doc, std::unique_ptr<CLgtUndoRec>& pending) {
  if (auto* preview = dynamic_cast<CLgtTxtSetRec*>(pending.get())) DropPreviewTexture(doc, *preview);
  pending.reset();
}

}  // namespace

int DragMaterial(CLightDoc& doc, std::unique_ptr<CLgtUndoRec>& pending, CMaterial* material, int code) {
  switch (code) {
    case kDragStart:
      WriteSetStatus(doc.state, SurfaceKind::kMaterial, kStatusToolStart, nullptr);
      pending.reset();
      return 1;
    case kDragOver: {
      // Reverting first lets the checks below see the panel's real look. Otherwise a second
      // drag-over on the same panel would compare the material with its own preview and refuse it.
      RevertMaterialPreview(doc, pending);
      CLgtPanel* panel = PanelUnderPointer(doc);
      if (panel == nullptr || material == nullptr) {
        WriteSetStatus(doc.state, SurfaceKind::kMaterial, kStatusRefused, nullptr);
        return 0;
      }
      // Comes after the panel was fetched, because it empties the highlight that PanelUnderPointer
      // reads.
      doc.ClearSelection();
      const std::string name = material->GetName();
      if (ShowsMaterial(*panel, *material)) {
        WriteSetStatus(doc.state, SurfaceKind::kMaterial, kStatusRefused, &name);
        return 0;
      }
      // The constructor saves the panel's present look as the old one, so it must run before Show.
      auto preview = std::make_unique<CLgtMtlSetRec>(panel, material);
      material->SetAlive(true);
      preview->Show(doc);
      WriteSetStatus(doc.state, SurfaceKind::kMaterial, kStatusNamed, &name);
      pending = std::move(preview);
      return 1;
    }
    case kDragDrop:
      if (pending == nullptr) return 0;
      // The move leaves pending null, so a following kDragEnd clears the status text, reverts
      // nothing and returns 0.
      DoRecord(doc, std::move(pending));
      return 1;
    case kDragEnd: {
      WriteSetStatus(doc.state, SurfaceKind::kMaterial, kStatusToolEnd, nullptr);
      const bool had = pending != nullptr;
      RevertMaterialPreview(doc, pending);
      return had ? 1 : 0;
    }
    default:
      return 0;
  }
}

int DragTexture(CLightDoc& doc, std::unique_ptr<CLgtUndoRec>& pending, CTexture* texture, int code) {
  switch (code) {
    case kDragStart:
      WriteSetStatus(doc.state, SurfaceKind::kTexture, kStatusToolStart, nullptr);
      pending.reset();
      return 1;
    case kDragOver: {
      RevertTexturePreview(doc, pending);
      CLgtPanel* panel = PanelUnderPointer(doc);
      if (panel == nullptr || texture == nullptr) {
        WriteSetStatus(doc.state, SurfaceKind::kTexture, kStatusRefused, nullptr);
        return 0;
      }
      doc.ClearSelection();
      const std::string name = texture->GetName();
      if (ShowsTexture(*panel, *texture)) {
        WriteSetStatus(doc.state, SurfaceKind::kTexture, kStatusRefused, &name);
        return 0;
      }
      // The panel draws a copy held by the document until the drop or the revert.
      auto shown = std::make_unique<CTexture>(*texture);
      shown->SetAlive(true);
      CTexture* drawn = shown.get();
      // Goes to the end of the list, where DropPreviewTexture looks for it.
      doc.textures.Append(std::move(shown));
      auto preview = std::make_unique<CLgtTxtSetRec>(panel, drawn);
      SetPanelLook(doc, *panel, panel->material, drawn);
      WriteSetStatus(doc.state, SurfaceKind::kTexture, kStatusNamed, &name);
      pending = std::move(preview);
      return 1;
    }
    case kDragDrop: {
      auto* preview = dynamic_cast<CLgtTxtSetRec*>(pending.get());
      if (preview == nullptr) return 0;
      // The record adds the dragged texture again, reusing an equal one.
      const CTexture* kept = preview->newTexture;
      // Copied before DropPreviewTexture releases the texture that kept points to. The copy lives
      // until this case ends, which is after Do has pointed the record at the document's own
      // texture.
      auto dropped = std::make_unique<CTexture>(*kept);
      DropPreviewTexture(doc, *preview);
      preview->newTexture = dropped.get();
      DoRecord(doc, std::move(pending));
      return 1;
    }
    case kDragEnd: {
      WriteSetStatus(doc.state, SurfaceKind::kTexture, kStatusToolEnd, nullptr);
      const bool had = pending != nullptr;
      RevertTexturePreview(doc, pending);
      return had ? 1 : 0;
    }
    default:
      return 0;
  }
}

int PasteMaterial(CLightDoc& doc, CLgtPanel* panel, std::unique_ptr<CMaterial> material) {
  if (panel == nullptr || material == nullptr) return 0;
  const std::string name = material->GetName();
  if (ShowsMaterial(*panel, *material)) {
    WriteSetStatus(doc.state, SurfaceKind::kMaterial, kStatusRefused, &name);
    return 0;
  }
  // The record keeps the document's material: the pasted one goes when this returns.
  DoRecord(doc, std::make_unique<CLgtMtlSetRec>(panel, material.get()));
  WriteSetStatus(doc.state, SurfaceKind::kMaterial, kStatusNamed, &name);
  return 1;
}

int PasteTexture(CLightDoc& doc, CLgtPanel* panel, std::unique_ptr<CTexture> texture) {
  if (panel == nullptr || texture == nullptr) return 0;
  const std::string name = texture->GetName();
  if (ShowsTexture(*panel, *texture)) {
    WriteSetStatus(doc.state, SurfaceKind::kTexture, kStatusRefused, &name);
    return 0;
  }
  DoRecord(doc, std::make_unique<CLgtTxtSetRec>(panel, texture.get()));
  WriteSetStatus(doc.state, SurfaceKind::kTexture, kStatusNamed, &name);
  return 1;
}
