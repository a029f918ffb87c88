/*
 * Turns a drag over a view into input for one of its GUI's drop tools. Entering picks the item
 * from the offered formats, reads it into one of four owning slots and starts the tool; each
 * accepted move, the drop or the leave is then fed to the GUI as an input code. m_dragging carries
 * the outcome of the enter to the later calls, so a refused drag stays refused. The GUI sees the
 * element through the raw pointer m_dropSource, while ownership stays in the slots until
 * DropDragged deletes the element or gives it up to an engine.
 */
#include "views/drop/ViewDropTarget.h"

#include <algorithm>
#include <string_view>

#include "core/scene/lamp/Lamp.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/parts/PartsFile.h"
#include "core/scene/render/context/RenderContext.h"
#include "core/scene/surface/Material.h"
#include "core/scene/surface/Texture.h"
#include "edit/app/EditApp.h"
#include "platform/io/ArchiveException.h"
#include "platform/io/Encoding.h"
#include "platform/io/FileException.h"
#include "views/doc/CamGUI.h"
#include "views/doc/DocView.h"
#include "views/doc/ViewDoc.h"
#include "views/module/OrvViewApp.h"

namespace {

// The drag tools of the view GUIs.
constexpr int kToolDropPart = 228;
constexpr int kToolDropLamp = 230;
constexpr int kToolDropMaterial = 231;
constexpr int kToolDropTexture = 232;

using Item = CViewDropTarget::Item;

// Both part forms share a tool because a part path has become a loaded CParts by the time the tool
// starts. The default branch would also catch kNone, which OnDragEnter turns away first.
int ToolOf(Item item) {
  switch (item) {
    case Item::kPart:
    case Item::kPartPath:
      return kToolDropPart;
    case Item::kLamp:
      return kToolDropLamp;
    case Item::kMaterial:
      return kToolDropMaterial;
    default:
      return kToolDropTexture;
  }
}

// The text of a part-path block: up to its terminating zero, in the
// clipboard's code page.
std::string PathOf(const HGLOBAL& block) {
  const auto* bytes = reinterpret_cast<const char*>(block->data());
  // Without a zero byte the find ends at the block's end and the whole block is the path; bytes
  // after the first zero are ignored.
  const std::string_view text(bytes, std::find(bytes, bytes + block->size(), '\0') - bytes);
  return orv::Cp932ToUtf8(text);
}

template <class Element>
std::unique_ptr<Element> Read(const HGLOBAL& block) {
  // Gives null when the element rejects the block. Exceptions pass through to ReadDragged, and the
  // half-read element is freed on the way.
  auto element = std::make_unique<Element>();
  if (!element->SetGlobalData(block)) {
    return nullptr;
  }
  return element;
}

}  // namespace

CViewDropTarget::CViewDropTarget(CDocView* owner) : m_owner(owner) {}

// Defined here because the header only forward-declares the element types, and the unique_ptr
// members need them complete to delete them.
CViewDropTarget::~CViewDropTarget() = default;

void CViewDropTarget::SetDocument(CViewDoc* doc, CRC* rc) {
  m_pDoc = doc;
  m_pRC = rc;
}

CViewDropTarget::Item CViewDropTarget::Offered(COleDataObject& data) const {
  if (!m_pDoc || !m_pDoc->m_gui) {
    return Item::kNone;
  }
  const int kind = m_pDoc->GetKind();
  const std::pair<CLIPFORMAT, Item> formats[] = {
      {theApp.m_partsFormat, Item::kPart},      {theApp.m_partPathFormat, Item::kPartPath},
      {theApp.m_lampFormat, Item::kLamp},       {theApp.m_materialFormat, Item::kMaterial},
      {theApp.m_textureFormat, Item::kTexture},
  };
  for (const auto& [format, item] : formats) {
    if (format == 0 || !data.IsDataAvailable(format)) {
      continue;
    }
    // The first format offered decides: parts stay out of lighting views,
    // lamps go only into parts-editor views.
    const bool part = item == Item::kPart || item == Item::kPartPath;
    if ((part && kind == CViewDoc::kLight) || (item == Item::kLamp && kind != CViewDoc::kEdit)) {
      // Returning instead of trying the next format matters for mixed drags: a part that also
      // carries a material is refused by a lighting view, not taken as a material.
      return Item::kNone;
    }
    return item;
  }
  return Item::kNone;
}

bool CViewDropTarget::ReadDragged(Item item, COleDataObject& data) {
  // Indexed by the value of Item, so the order must match the enum: kPart is 1 and kTexture is 5,
  // with a 0 in the place of kNone.
  const CLIPFORMAT formats[] = {0,
                                theApp.m_partsFormat,
                                theApp.m_partPathFormat,
                                theApp.m_lampFormat,
                                theApp.m_materialFormat,
                                theApp.m_textureFormat};
  const HGLOBAL block = data.GetGlobalData(formats[static_cast<int>(item)]);
  if (!block) {
    return false;
  }
  // Drags can come from other programs: a block that does not read is refused.
  try {
    switch (item) {
      case Item::kPart:
        m_part = std::make_unique<CParts>();
        // The slot is filled before the read, so a failed read must empty it again; otherwise the
        // check below would accept a half-read part.
        if (!SetPartsGlobalData(*m_part, block)) m_part.reset();
        break;
      case Item::kPartPath:
        m_part = COrvEditApp::LoadParts(PathOf(block));
        break;
      case Item::kLamp:
        m_lamp = Read<CLamp>(block);
        break;
      case Item::kMaterial:
        m_material = Read<CMaterial>(block);
        break;
      case Item::kTexture:
        // Only a texture that brought its picture counts as read.
        m_texture = Read<CTexture>(block);
        break;
      case Item::kNone:
        break;
    }
  } catch (const CArchiveException&) {
    // An exception can leave a partly read part in its slot. Emptying all slots makes the element
    // below null, and the drag is refused.
    DropDragged(false);
  } catch (const CFileException&) {
    DropDragged(false);
  } catch (const orv::EncodingError&) {
    DropDragged(false);
  }
  // OnDragEnter empties the slots before reading, so at most one is set here and the order of
  // these tests does not matter.
  auto* element = static_cast<CElement*>(nullptr);
  if (m_part) element = m_part.get();
  if (m_lamp) element = m_lamp.get();
  if (m_material) element = m_material.get();
  if (m_texture) element = m_texture.get();
  if (!element) {
    return false;
  }
  // It belongs to no document until an engine takes it.
  element->SetAlive(false);
  // Texture uploads need the view's context to be current. Without a context the part is still
  // accepted, just not uploaded here.
  if (m_part && m_pRC && m_pRC->MakeCurrent(1)) {
    m_part->GetPgnTextures()->CreateGL(m_pRC);
  }
  return true;
}

void* CViewDropTarget::Dragged() const {
  if (m_part) return m_part.get();
  if (m_lamp) return m_lamp.get();
  if (m_material) return m_material.get();
  return m_texture.get();
}

DROPEFFECT CViewDropTarget::OnDragEnter(QWidget* /*window*/, COleDataObject* data, unsigned /*keyState*/,
                                        CPoint /*point*/) {
  // Leftovers of an earlier drag go first, so that Dragged and ReadDragged find no more than one
  // filled slot.
  DropDragged(false);
  m_dragging = false;
  const Item item = Offered(*data);
  if (item == Item::kNone || !ReadDragged(item, *data)) {
    return DROPEFFECT_NONE;
  }
  CCamGUI& gui = *m_pDoc->m_gui;
  // Both fields are set before SetTool: the call changes the current tool, which must be
  // remembered to be restored, and the new tool may look up its element as it begins.
  gui.m_previousTool = gui.m_tool;
  gui.m_dropSource = Dragged();
  gui.SetTool(ToolOf(item));
  m_dragging = true;
  m_owner->FireUpdateInfo();
  return DROPEFFECT_COPY;
}

DROPEFFECT CViewDropTarget::OnDragOver(QWidget* /*window*/, COleDataObject* data, unsigned keyState, CPoint point) {
  // The offer is checked again on each move because SetDocument may have taken the document away
  // since the enter.
  if (!m_dragging || Offered(*data) == Item::kNone) {
    return DROPEFFECT_NONE;
  }
  Feed(kInputMove, keyState, point);
  m_owner->FireUpdateInfo();
  return DROPEFFECT_COPY;
}

bool CViewDropTarget::OnDrop(QWidget* /*window*/, COleDataObject* data, DROPEFFECT /*effect*/, CPoint point) {
  if (!m_dragging || Offered(*data) == Item::kNone) {
    return false;
  }
  Feed(kInputLButtonUp, 0, point);
  m_owner->FireUpdate();
  m_owner->FireUpdateInfo();
  // Must follow the Feed: the tool marks the element alive while it handles the button-up, and
  // that flag decides here between giving the element up and deleting it.
  DropDragged(true);
  m_dragging = false;
  return true;
}

void CViewDropTarget::OnDragLeave(QWidget* /*window*/) {
  if (!m_dragging) {
    return;
  }
  Feed(kInputEnd, 0, {});
  m_owner->FireUpdateInfo();
  // With false the element is deleted whatever its alive flag says, since a cancelled drag places
  // nothing.
  DropDragged(false);
  m_dragging = false;
}

void CViewDropTarget::Feed(int input, unsigned keyState, CPoint point) {
  if (!m_pDoc || !m_pDoc->m_gui) {
    return;
  }
  CCamGUI& gui = *m_pDoc->m_gui;
  gui.m_dropSource = Dragged();
  // Input takes no input code as a parameter, so the code has to be in m_input before the call.
  gui.m_input = input;
  gui.Input(keyState, point.x, point.y, m_pRC);
}

void CViewDropTarget::DropDragged(bool keepAdopted) {
  // The GL work comes before the slots are emptied because the textures are reached through the
  // part. It applies to an adopted part too, which loses the uploads made for the drag.
  if (m_part && m_pRC && m_pRC->MakeCurrent(1)) {
    CTextureAry& textures = *m_part->GetPgnTextures();
    textures.DeleteGL(m_pRC);
    // A part no engine took goes now: so do the uploads the view kept of it.
    if (!keepAdopted || !m_part->IsAlive()) {
      for (int i = 0; i < textures.GetSize(); ++i) {
        if (const CTexture* texture = textures[i]) m_pRC->textureCache.Release(*texture);
      }
    }
  }
  // An engine that placed the element made it alive and owns it now.
  const auto release = [keepAdopted](auto& slot) {
    if (slot && keepAdopted && slot->IsAlive()) {
      // The engine already holds this pointer, so the slot just forgets it; deleting it here would
      // leave the engine with a dangling one.
      static_cast<void>(slot.release());
    }
    slot.reset();
  };
  release(m_part);
  release(m_lamp);
  release(m_material);
  release(m_texture);
  // The GUI must not keep a pointer to what is gone or no longer ours.
  if (m_pDoc && m_pDoc->m_gui) m_pDoc->m_gui->m_dropSource = nullptr;
}
