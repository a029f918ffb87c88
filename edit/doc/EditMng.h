#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/geometry/primitives/Box.h"
#include "edit/import/dxf/DxfCounts.h"
#include "edit/marker/AtcPnl.h"
#include "edit/marker/MarkerDoc.h"
#include "edit/marker/SizBox.h"
#include "edit/marker/StcBox.h"
#include "edit/section/PrtSec.h"
#include "edit/state/EditGUI.h"
#include "edit/state/EditState.h"

class CEditCmd;
class CParts;
class CRC;

// The edit document: the part being edited, its undo list and the two
// records it shares with the view. Its address is the engine's handle.
class CEditMng final : public edt::IMarkerDoc {
 public:
  // Documents of the modelling engine carry 1 in the same place.
  static constexpr int32_t kKindEdit = 2;
  // Figure 0 unshares the part's vertices on opening and packs them on
  // saving; figure 1 leaves them as they are.
  static constexpr uint8_t kFigureUnshare = 0;
  static constexpr uint8_t kFigureKeep = 1;

  CEditMng(int32_t id, uint8_t figure);
  CEditMng(const CEditMng&) = delete;
  CEditMng& operator=(const CEditMng&) = delete;
  ~CEditMng();

  // A new document on the part (a copy of it with `copy`, else the part
  // itself; null makes a document without a part), listed and current.
  static CEditMng* Create(std::unique_ptr<CParts> part, const CParts* copyOf, uint8_t figure);
  // Gives an empty document the part an import made.
  void SetPart(std::unique_ptr<CParts> part, bool unshare);
  // Puts a part read from an archive in place of the document's: the undo
  // list and the selection, which refer to the old part, are dropped.
  void ReplacePart(std::unique_ptr<CParts> part);
  CParts* GetParts() const override { return m_parts.get(); }

  // Appends the command after cutting the redo tail, applying it first with
  // `apply`; 1.
  int PushUndo(std::unique_ptr<CEditCmd> cmd, bool apply);
  int Undo();
  int Redo();
  void ClearUndo();
  int GetUndoPos() const { return m_undoPos; }
  int GetUndoSize() const { return static_cast<int>(m_undoList.size()); }

  // Rewrites the status text (and the shown position and angles) from the
  // selection.
  void UpdateStatus();
  // The part's box size; 0 for a part without shapes, whose box is empty.
  CVector3D GetPartSize() const;
  // The box of the first live selected element, else the whole part's.
  CBox3D GetSelectionBox() const;

  // Attach-surface bookkeeping between the part's stored attach data and
  // the markers: markers made from the placement settings, the stored
  // offsets taken over, the markers recomputed from the part's box and
  // section, and written back into the part.
  void BuildSurfaces();
  void ApplySurfaceOffsets();
  void RefreshSurfaceMarkers();
  void UpdateSurfaceGeometry();
  void WriteSurfacesToPart();
  // The three steps above after the part or a marker changed.
  void RefreshSurfaceChain();
  // Fixed areas and the stretch map rebuilt from the part's fixed ranges,
  // and the size box around its box.
  void RebuildFixedSets();
  // Copies a fixed-area set's ranges into the part (with copyRanges) and
  // gives the part's stretch map that axis's list.
  void SyncFixedAxis(uint8_t axisCode, bool copyRanges);
  CStcBoxAry& FixedSet(int axis);
  const CStcBoxAry& FixedSet(int axis) const override;
  int IndexOfExtra(const CAtcPnl* marker) const override;
  bool IsPrivateCopy() const override { return m_privateCopy != 0; }
  const CAtcPnl& MainSurface() const override { return m_attachSurface; }
  const CAtcPnl& AttachArea() const override { return m_attachArea; }
  const CEditState& State() const override { return m_state; }

  // The part, the markers the display switches show, then the selection
  // and hover highlights.
  void Draw(CRC* rc);

  int32_t m_kind = kKindEdit;
  int32_t m_id;
  CEditState m_state;
  CEditGUI m_gui;
  uint8_t m_figure;
  uint8_t m_privateCopy = 0;
  uint8_t m_importing = 0;                    // an import fills the document; it may not be closed or saved meanwhile
  DxfCounts m_importCounts;                   // what the drawing import did with each kind of entity
  std::unique_ptr<CEditCmd> m_parkedPending;  // the module's pending command while another document is current

  CAtcPnl m_attachSurface{this};  // the main attach surface
  CAtcPnl m_attachArea{this};     // drawn in the attach-area colour
  std::vector<std::unique_ptr<CAtcPnl>> m_extraSurfaces;
  std::vector<CAtcPnl*> m_pickSurfaces;  // the surfaces the pick may select
  CStcBoxAry m_fixedX{this};
  CStcBoxAry m_fixedY{this};
  CStcBoxAry m_fixedZ{this};
  CSizBox m_sizeBox{this};
  CPrtSec m_geom;  // the part's faces for sections

 private:
  // Common opening steps of a part given to the document; the surfaces go
  // back into the part with writeSurfaces.
  void TakePart(std::unique_ptr<CParts> part, bool unshare, bool writeSurfaces);
  void DrawHighlights(CRC* rc, bool selection);

  std::vector<std::unique_ptr<CEditCmd>> m_undoList;
  int32_t m_undoPos = 0;  // commands of the list that are done
  std::unique_ptr<CParts> m_parts;
};
