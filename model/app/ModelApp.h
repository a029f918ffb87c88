#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/geometry/primitives/Box.h"
#include "platform/ui/TreeItem.h"

class CArchive;
class CAttach;
class CAttachElm;
class CBMP;
class CCamera;
class CCameraAry;
class CCameraElm;
class CContainer;
struct CDrawChangeList;
class CAxs;
class CDrawRegion;
enum class DrawLayer;
class CElement;
class CMaterial;
class CMaterialAry;
class CModelDoc;
class CModelGUI;
class CModelState;
class COleDataObject;
class CPC;
class CParts;
class CPartsAry;
class CRC;
class CTexture;
class CTextureAry;
class CTreeElm;
class CUndoRec;
class QWidget;
struct COrvState;

// The interface of the modelling engine: static members only. A document
// handle is the address of a model document; every member that takes one
// first looks it up among the open documents and answers 0, -1, null, an
// empty box or nothing for a handle that is not open. No exception leaves
// these members: one caught at the boundary makes the member answer its
// failure value and is kept for the host (TakeLastError).
class COrvModelApp {
 public:
  // The work-plane picture wizard that New runs for a document with
  // defaults: 1 when it ended with Finish (having set the main plane's
  // picture and the picture folder when a picture was chosen), else 0.
  // Installed by the dialogs; without one a new document is left as after a
  // cancelled wizard.
  using PlaneWizard = std::function<int(CModelDoc& doc, std::string& imageFolder)>;
  static PlaneWizard SetPlaneWizard(PlaneWizard wizard);

  // Module start and end.
  static void Init(int partsFormat, int materialFormat, int textureFormat, int cameraFormat);
  static void Exit();
  static void SetOrvState(const COrvState* state);

  // Documents.
  static void* New(int withDefaults, std::string& folder, std::string& imageFolder);
  static void Delete(void* doc);
  static CModelState* Activate(void* doc);
  static CModelState* GetState(void* doc);
  static CModelGUI* GetGUI(void* doc);
  static void Draw(void* doc, CRC* rc);
  // Draws only what touches the region of the view's window, a region of
  // the changes TakeDrawChanges last gave (CModelDoc::Draw).
  static void DrawRegion(void* doc, CRC* rc, const CDrawRegion& region);
  // Draws one layer of the picture apart from a reference line of the work
  // plane (CModelDoc::DrawLayerOf).
  static void DrawPictureLayer(void* doc, CRC* rc, DrawLayer layer, const CAxs* line);
  // What changed in the picture since the last call (CDrawChanges::Take);
  // unbounded for a handle that is not an open document.
  static CDrawChangeList TakeDrawChanges(void* doc);
  static int Undo(void* doc);
  static int Redo(void* doc);

  // Selection and input point.
  static int UnSelect(void* doc);
  static int UpdateActive(void* doc, int withPoints);
  // A change the host made without an undo record (a rename in the tree, an
  // element shown or hidden): the document is modified and its redo tail
  // goes, so that no redo brings an older state back over the change.
  static int MarkChanged(void* doc);
  static int GetPoint(void* doc, CPC* pc);
  static int SlopeSelect(void* doc, int which);
  static int MsrAxisSelect(void* doc, CPC* pc);

  // The element overload of Delete: does nothing.
  static int Delete(void* doc, CElement* element, int flag);

  // Cameras and views.
  static void UpdateView(void* doc, int apply, CRC* rc);
  static void UpdateView(void* doc, int apply, std::vector<CRC*>* contexts);
  static void AddCamera(void* doc, CCamera* camera);
  static void DeleteCamera(void* doc, CCameraElm* camera);
  static CBox3D GetActiveBB(void* doc);
  static int InitIWP(void* doc, CRC* rc, int keepContext, int fit);

  // Queries. "MdlBem" the selected beam's kind, "MdlSct" the selected
  // section's kind, default role and edit direction, "MdlPln" the extents of
  // the plane that typed points lie on (0 lowest x ... 3 highest y).
  static long GetLongValue(void* doc, const char* key, long which);
  static HTREEITEM GetEnableItem(CElement* element, int owner);
  static int GetRoomPanelAry(CElement* room, std::vector<CElement*>* panels);
  static CContainer* GetBeamPanelAry(CAttachElm* beam, std::vector<CContainer*>* panels);
  static int GetModelAry(void* doc, std::vector<CTreeElm*>*& rooms, std::vector<CTreeElm*>*& walls,
                         std::vector<CTreeElm*>*& columns, std::vector<CTreeElm*>*& beams);
  static int GetDefaultSlope(void* doc, std::vector<CElement*>* sections);
  static CPartsAry* GetPartsAry(void* doc);
  static CMaterialAry* GetMaterialAry(void* doc);
  static CTextureAry* GetTextureAry(void* doc);
  static CCameraAry* GetCameraAry(void* doc);
  static void SetIconAry(void* doc, std::vector<CBMP*>* icons);
  static void* GetLightCalcState(void* doc);
  static int SearchAttach(void* doc, CParts* part, std::vector<CAttach*>* attachments);
  static void SetDisplay(CElement* element, std::vector<CTreeElm*>* changed, char state);
  static void SetDisplayEx(void* doc, CElement* element, std::vector<CTreeElm*>* changed);
  static HTREEITEM GetParentItem(CElement* element);
  static int CheckAttach(void* doc, CAttach* attach);
  // Puts the element on the clipboard under its format; 0 for a kind that has none.
  static int Copy(void* doc, CElement* element);

  // Files and the lighting engine. Serialize loads or stores the document
  // by the archive's mode; a failure leaves its message for TakeLastError,
  // and a document that failed to load is closed, so no half-built document
  // stays open. WriteStage stores a stage: the file with the picture as
  // thumbnail and the light-calculation settings (a CLightCalcState); 1 when
  // written. ModelToLight fills a new light document with the model's scene.
  // While a load or a conversion runs, the document refuses to be saved,
  // activated, deleted or changed.
  static void Serialize(void* doc, CArchive& ar);
  static int WriteStage(void* doc, CArchive& ar, void* calcState, CBMP* thumbnail);
  static int ModelToLight(void* doc, void* light);

  // The pick selection: the element of the allowed kinds under the pointer
  // becomes the selection, or the pre-selection with the pre-selection bit
  // of the state record's pick filter; 1 when something was picked.
  static int Select(void* doc, CPC* pc);
  // Deletes the selected element with an undo record; 1 when it did.
  static int DeleteElm(void* doc);

  // The modelling tools, driven by the event codes 1 begin, 2 move, 3 click,
  // 4 move with a start point, 5 rebuild from typed values, 7 commit and
  // stop, 8 commit, 9 cancel, 99 end; non-zero when the views must be redrawn.
  // Walls (the move tool when the tool-input record's move byte is set).
  static int Wall(void* doc, CPC* pc, int event);
  static int WallRect(void* doc, CPC* pc, int event);
  // Creates a column, or moves or turns the selected one.
  static int Column(void* doc, CPC* pc, int event);
  // Reference lines of the selection's work plane: vertical, horizontal, diagonal.
  static int AxisAddX(void* doc, CPC* pc, int event);
  static int AxisAddY(void* doc, CPC* pc, int event);
  static int AxisAddFree(void* doc, CPC* pc, int event);
  static int AxisMovX(void* doc, CPC* pc, int event);
  static int AxisMovY(void* doc, CPC* pc, int event);
  static int AxisMovFree(void* doc, CPC* pc, int event);
  // Edit lines and frames of the selected cross-section, and their moves.
  static int SlopeEdgeAdd(void* doc, CPC* pc, int event);
  static int SlopeEdgeMove(void* doc, CPC* pc, int event);
  // Replaces the selected cross-section of the active document by a new one
  // of the preset: 0 flat, 1 and 4 stepped, 2 raised, 3 and 5 stepped
  // ceilings only.
  static int SlopeChange(int kind);
  // Beams on wall and column surfaces (the move tool of the selected beam
  // when the tool-input record's move byte is set).
  static int Beam(void* doc, CPC* pc, int event);
  // Surface processing on the selected surface: rectangles, ellipses,
  // polygons; DrawThrough penetrates the whole selected wall surface.
  static int DrawRect(void* doc, CPC* pc, int event);
  static int DrawCircle(void* doc, CPC* pc, int event);
  static int DrawPoly(void* doc, CPC* pc, int event);
  static int DrawThrough(void* doc);
  // Moves or turns the selected placement on its panel or part; PartsEx
  // with kind 233 moves, 234 turns.
  static int Parts(void* doc, CPC* pc, int event);
  static int PartsEx(void* doc, CPC* pc, int event, int kind);
  // Drags of a library part, a material or a pattern over the model, with
  // the events 1 begin, 4 drag over the pointer target, 8 drop, 99 end; the
  // host keeps what it drags. The target argument has no effect.
  static int Attach(void* doc, CParts* part, CElement* target, int event);
  static int AttachMtl(void* doc, CMaterial* material, CElement* target, int event);
  static int AttachTxt(void* doc, CTexture* texture, CElement* target, int event);
  // Pastes a part, material or pattern from the data object (null: the
  // clipboard) onto the target (null: the first selected element), at the
  // pick when one is given; mode 5 only asks whether a paste is possible.
  // 1 when it pasted.
  static int Paste(void* doc, COleDataObject* data, CElement* target, CPC* pc, int mode);

  // The dialogs, defined with the engine's dialogs (OrvModel_dialogs). Each
  // answers 0 for a handle that is not open.
  // The input settings of the document's state record; 1.
  static int OpenEnv(void* doc);
  // The kinds of defaults dialog that OpenDef opens; the values are the host's.
  enum DefaultsKind : int {
    kDefWall = 1,
    kDefColumn = 2,
    kDefBeam = 3,
    kDefRoom = 4,   // ceilings and floors
    kDefHole = 12,  // surface processing
  };
  // The defaults dialog of a kind (DefaultsKind); 1, also after Cancel and
  // for other kinds.
  static int OpenDef(void* doc, int kind);
  // The settings dialog of an element (null: the first selected one) and
  // its change as one undoable record: 1 when a record was made. A placed
  // part is only handed to the host's parts editor (the state's edit
  // attachment and part; 0). For a material or a texture, `other` is the
  // copy that the host's dialog edited, which the engine takes over.
  static int OpenPrp(void* doc, CElement* element, CElement* other);
  // Asks whether a part edited in the parts editor is applied back, to the
  // placement (null: none) or to every placement of the old part, and
  // applies it as one undoable record. 0 when cancelled; 1 when applied, when
  // left without applying, and without a dialog for a handle that is not
  // open or a missing part.
  static int UpdateEdit(QWidget* parent, void* doc, CAttach* placement, CParts* oldPart, CParts* editedPart);

  // Scales the selected placed part to the value (relative: the value times
  // its scale), held within 0.001 .. 1000, as one undoable record; 0 without
  // a selected placement or when the scale stays.
  static int PartsScale(void* doc, double value, int relative);

  // The message of the last exception caught at the boundary, emptied by
  // the call; empty when none was caught.
  static std::string TakeLastError();

  // The document behind a handle, or null when it is not open.
  static CModelDoc* FindDocHandle(const void* doc, int* index = nullptr);
  // Makes an open document active; the previously active one, or the
  // document itself when it already was; null for a handle not open.
  static CModelDoc* ActivateDoc(CModelDoc* doc);
};
