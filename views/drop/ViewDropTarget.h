#pragma once

#include <memory>

#include "platform/dialogs/dragdrop/DropTarget.h"

class CDocView;
class CLamp;
class CMaterial;
class CParts;
class CRC;
class CTexture;
class CViewDoc;

// The drop target of a 3-D view: library items dragged over the view
// (parts, part files, lamps, materials, textures) become a temporary element
// that one of the view GUI's drag tools places, as the mouse would: the drag
// begins the tool, each move previews, the drop commits and leaving cancels.
// Which items a view takes depends on its document's kind.
class CViewDropTarget : public COleDropTarget {
 public:
  // The view it serves, which hears of what a drag changed.
  explicit CViewDropTarget(CDocView* owner);
  ~CViewDropTarget() override;

  // The view's document and render context; set while the view shows a
  // document, null otherwise (every drag is refused then).
  void SetDocument(CViewDoc* doc, CRC* rc);

  DROPEFFECT OnDragEnter(QWidget* window, COleDataObject* data, unsigned keyState, CPoint point) override;
  DROPEFFECT OnDragOver(QWidget* window, COleDataObject* data, unsigned keyState, CPoint point) override;
  bool OnDrop(QWidget* window, COleDataObject* data, DROPEFFECT effect, CPoint point) override;
  void OnDragLeave(QWidget* window) override;

  // What a drag carries, in the order the formats are looked for.
  enum class Item { kNone, kPart, kPartPath, kLamp, kMaterial, kTexture };

 private:
  // The first item the data offers that this view takes; kNone when none.
  Item Offered(COleDataObject& data) const;
  // Reads the dragged element from the data; false when it cannot be read.
  bool ReadDragged(Item item, COleDataObject& data);
  // The element the drag tool works on, as the GUI holds it.
  void* Dragged() const;
  // Runs the drag tool with an input code.
  void Feed(int input, unsigned keyState, CPoint point);
  // Deletes the dragged element unless an engine adopted it; with the GL
  // textures of a part.
  void DropDragged(bool keepAdopted);

  CDocView* m_owner;
  CViewDoc* m_pDoc = nullptr;
  CRC* m_pRC = nullptr;
  std::unique_ptr<CParts> m_part;
  std::unique_ptr<CLamp> m_lamp;
  std::unique_ptr<CMaterial> m_material;
  std::unique_ptr<CTexture> m_texture;
  // The drag in progress began its tool: only then do its moves, drop and
  // leave reach the GUI.
  bool m_dragging = false;
};
