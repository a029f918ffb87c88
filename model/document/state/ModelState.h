#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/geometry/primitives/Box.h"
#include "core/geometry/primitives/OptValue.h"
#include "core/geometry/primitives/Vector.h"

class CAttach;
class CElement;
class CMatrix3D;
class CModelDoc;
class CParts;
class CPln;
class CRC;
class CTreeElm;

// Selection sub-kinds: what was picked inside the selected element.
inline constexpr int kSubKindHandle = 2;
inline constexpr int kSubKindSlpEdg = 29;
inline constexpr int kSubKindSlpFrm = 30;
inline constexpr int kSubKindSlpLin = 63;

// An optional number that is not set.
inline constexpr COptDouble kNoValue = [] {
  COptDouble value;
  value.valid = COptDouble::kUnset;
  return value;
}();

// Bits of the cursor point's kind byte: which markers the snap asks to draw.
inline constexpr uint8_t kMarkDraw = 0x02;
inline constexpr uint8_t kMarkAxes = 0x04;
inline constexpr uint8_t kMarkSquare = 0x10 | 0x20;
inline constexpr uint8_t kMarkDirection = 0x40;
inline constexpr uint8_t kMarkCross = 0x80;

// What a model document tells its host: flag bytes the host polls and
// clears, the status text, the selection, the tool points, the input
// settings and the tree change lists. Lent to the host by GetState.
class CModelState {
 public:
  // Commands of the host that draw the pre-selection in the grey highlight.
  static constexpr int kCmdGrayPreselect[] = {208, 209, 228};

  // The input settings come from the module's settings copy.
  explicit CModelState(CModelDoc* doc);
  CModelState(const CModelState&) = delete;
  CModelState& operator=(const CModelState&) = delete;

  // Drops the selection and the pre-selection; a selected shared surface
  // plane that holds no reference lines is freed. Sets the selection flag.
  void ClearSelection();
  void ClearPreselection();
  // The first selected element when the selection is of this type, else null.
  CElement* GetSelected(int type) const;
  // The work plane of a selected panel, surface or plane; null otherwise.
  CPln* GetSelectedSurfacePlane() const;
  // The work plane that belongs to the selection, null when there is none.
  CPln* GetSelectionPlane() const;

  // Opens a tree change batch: the tree flag is set and the delete, add and
  // update lists emptied (the display list stays). While m_joinTreeBatch is
  // set, an open batch stays as it is and takes the further changes.
  void ResetTreeLists();
  // Queue an element for the host's tree; 0 without an open batch or when
  // the category (0 any) is not the element's. An element queued for
  // deletion leaves the batch's add and update lists: the host deletes
  // before it adds, and the record that took the element out may free it
  // before the host reads the batch (a pending move given up).
  int QueueDelete(CTreeElm* element, int category);
  int QueueAdd(CTreeElm* element, int category);
  int QueueUpdate(CTreeElm* element, int category);

  // Replaces the status text and raises the info flag.
  void SetStatusText(std::string text);
  // Says more after the status text, a blank between.
  void AppendStatusText(const std::string& text);

  // The three drawing passes at the end of the document's drawing.
  void DrawSelection(CRC* rc);
  void DrawPreselection(CRC* rc);
  void DrawToolFeedback(CRC* rc);

  // The box of the selected element, else of the underlay picture and the
  // rooms; empty when there are none.
  CBox3D GetActiveBox() const;

  CModelDoc* m_pDoc;  // cleared when the work-plane wizard is cancelled
  uint8_t m_canUndo = 0;
  uint8_t m_canRedo = 0;
  std::string m_statusText;
  // Flags the engine sets and the host clears.
  uint8_t m_selectionChanged = 0;
  uint8_t m_valueChanged = 0;
  uint8_t m_measureChanged = 0;
  uint8_t m_entryChanged = 0;
  uint8_t m_menu = 0;
  uint8_t m_treeUpdate = 0;  // also marks the tree change batch as open
  uint8_t m_treeRebuild = 0;
  uint8_t m_info = 0;
  uint8_t m_openLight = 0;
  uint8_t m_ratio = 0;
  uint8_t m_visible = 0;
  CAttach* m_pEditAttach = nullptr;
  CParts* m_pEditParts = nullptr;
  int32_t m_pickFilter = 0;  // written by the host before each Select
  int32_t m_preType = 0;
  int32_t m_preSubKind = 0;
  std::vector<CElement*> m_preselection;  // the element, then the picked sub-item
  // The picked point of the pre-selected or selected element that is no
  // element itself (a handle corner, a column's corner): its highlight shows it.
  const void* m_preItem = nullptr;
  int32_t m_selType = 0;
  int32_t m_selSubKind = 0;
  std::vector<CElement*> m_selection;  // the element, then the picked sub-item
  const void* m_selItem = nullptr;
  int32_t m_pickedHandle = 0;
  COptDouble m_typedValue = kNoValue;
  COptVector3D m_cursor{COptVector3D::kUnset};
  COptVector3D m_start{COptVector3D::kUnset};
  COptVector3D m_end{COptVector3D::kUnset};
  CVector3D m_snapDir;
  const CMatrix3D* m_pSnapPlane = nullptr;  // plane-to-world matrix of the last snap
  uint8_t m_valueShown = 0;
  uint8_t m_angleShown = 0;
  COptDouble m_lengthValue = kNoValue;
  COptDouble m_angleValue = kNoValue;  // degrees
  // Input settings (入力設定の詳細).
  double m_gridSpacing;
  double m_dispGridSpacing;
  double m_angleGrid;  // degrees
  double m_lengthGrid;
  double m_snapDistance = 500.0;
  double m_secondDistance = 5.0;
  double m_handleSize;
  uint8_t m_snapAxisY = 1;  // horizontal reference lines
  uint8_t m_snapAxisX = 1;  // vertical reference lines
  uint8_t m_snapAxisFree = 1;
  uint8_t m_snapWall = 1;  // wall centre lines
  uint8_t m_polar = 0;
  uint8_t m_sectionMode = 0;
  uint8_t m_switch = 1;  // placement snap: 0 while the host asks where a dropped part goes
  uint8_t m_hasImage = 0;
  uint8_t m_showImage = 0;
  uint8_t m_floorTransparent = 0;
  // The document's light set-up.
  int32_t m_lightQuality = 0;
  int32_t m_lightSwitch1 = 1;
  int32_t m_lightSwitch2 = 1;
  int32_t m_lightTime;
  double m_lightNorth = 0.0;  // degrees
  int32_t m_lightWindow = 0;
  int32_t m_command = -1;  // the host's current command
  int32_t m_command2 = -1;
  std::string m_text2;
  std::vector<CTreeElm*> m_treeDelete;
  std::vector<CTreeElm*> m_treeAdd;
  std::vector<CTreeElm*> m_treeUpdateList;
  std::vector<CTreeElm*> m_treeDisplay;
  float m_progress = 0.0f;
  uint8_t m_modified = 0;
  uint8_t m_progressShown = 0;
  uint8_t m_reserved1 = 0;
  uint8_t m_redraw = 0;
  uint8_t m_reserved2 = 0;

  // Not part of the record the host reads: state the engine's own parts share.
  uint8_t m_snapSurfaceEdges = 1;  // outline lines of surface planes attract points
  // Set while the changes of one settings dialog run ("適用", then OK): the
  // host takes their tree changes together once the dialog has closed.
  uint8_t m_joinTreeBatch = 0;
  double m_northAngle = 0.0;  // of the underlay picture, degrees
  // Where the pointer picked the selected element (a column's corner, a
  // section's handle or line).
  CVector3D m_pickPoint;
  // Where the pointer last met the pre-selected element (the face of a placed
  // part that a dragged part goes onto), in the world.
  CVector3D m_prePoint;
  // The measuring dimension picked for dragging, with the offset direction
  // and the plane length per window pixel stored when it was picked.
  CElement* m_pMsrDim = nullptr;
  CVector2D m_msrDir;
  CVector2D m_msrScale;
};

// The tool-input record: mode bytes the host writes before calling a tool,
// scratch values the tools keep between events.
class CModelGUI {
 public:
  CModelGUI() = default;

  uint8_t m_started = 0;     // the active tool has a start point
  uint8_t m_moveMode = 0;    // Wall, Beam and Column run their move tools
  uint8_t m_continuous = 0;  // continuous wall mode
  // The typed-value entry the host began (one at most, all 0 for the pointer):
  // the values entry (MdlValBgn) picks the move over the turn of columns; the
  // move tools then take the typed points and positions.
  uint8_t m_valuesEntry = 0;
  // The measure entry (MdlMsrBgn): a section's edit line takes the typed place
  // in the work plane; a wall, reference line, column, beam or placed part
  // moves by the typed distance from the measuring line, and is moved, not
  // turned.
  uint8_t m_measureEntry = 0;
  // The angle entry (MdlAglBgn): columns, parts and sections are turned.
  uint8_t m_angleEntry = 0;
  // The pointer's window position when the move tool began; the section tools
  // drag by its distance to the pointer, the turn of a part on a part by its
  // horizontal distance.
  CVector2D m_beginPos;
  CVector2D m_sparePos;      // no tool uses it
  CVector2D m_pointerPos;    // the pointer's window position, written by the host on each input
  CVector2D m_dragBeginPos;  // the pointer's window position where the current drag began
  CVector3D m_spareVector;   // no tool uses it
  // The last pointer point a move or turn tool acted on, so that a move to the
  // same point does nothing; the move of a part on a part keeps the point
  // where the drag began there instead.
  COptVector3D m_lastPoint{COptVector3D::kUnset};
  COptVector3D m_sparePoint1{COptVector3D::kUnset};  // no tool uses it
  COptVector3D m_sparePoint2{COptVector3D::kUnset};  // no tool uses it
  // The last position or height the axis add and move tools and the section
  // tools acted on, so that the same value does nothing.
  COptDouble m_lastValue = kNoValue;
  // The value when the tool began, which a drag adds to: a column's or a
  // section's angle, a section's height, an edit line's position or height.
  COptDouble m_beginValue = kNoValue;
  COptDouble m_spareValue = kNoValue;  // no tool uses it
};
