#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/geometry/primitives/Box.h"
#include "edit/import/dxf/DxfCounts.h"
#include "platform/ui/TreeItem.h"

class CArchive;
class CLamp;
class CMaterial;
class COleDataObject;
class CTexture;
class CAttach;
struct CEditGUI;
class CEditMng;
class CEditState;
class CElement;
class CParts;
class CPC;
class CRC;
class CTreeElm;
struct COrvState;

// The interface of the parts editor engine: static members only. A document
// handle is the address of an edit document; every member that takes one
// first looks it up among the open documents and answers 0, null, an empty
// box or nothing for a handle that is not open. No exception leaves these
// members: one caught at the boundary makes the member answer its failure
// value and is kept for the host (TakeLastError).
class COrvEditApp {
 public:
  // Module start and end. Init keeps the clipboard formats and the folder
  // of the importers' default files and forgets the open documents; Exit
  // destroys them.
  static void Init(int partFormat, int materialFormat, int textureFormat, int lampFormat, int projectionFormat,
                   const std::string& dataFolder);
  static void Exit();
  // Keeps a copy of the host's settings record, and the drawing import
  // settings, the pattern auto-update switch and the site values from it.
  static void SetOrvState(const COrvState* state);

  // Documents. New by type: "List" opens the part file at the path (a file
  // that cannot be read gives a document without a part); "Glimra", "SGA"
  // and "DXF" make an empty document for an import; null for other types.
  static void* New(const std::string& type, const std::string& path, int figure);
  // A document on the part itself, which it takes over.
  static void* New(std::unique_ptr<CParts> part);
  // A document on a private copy of the part placed by the attachment of
  // the owner's document: its id, or -1 when none was opened.
  static int Open(void* owner, CAttach* attach, CParts* part);
  static void Delete(void* doc);
  // The element overload of Delete and GetParent do nothing.
  static int Delete(void* doc, CElement* element, int flag);
  static HTREEITEM GetParent(CTreeElm* element);
  static CEditState* Activate(void* doc);
  // The document of an id, with its part's name; null when none has it.
  static void* GetEditMng(int id, std::string& name);
  static CEditState* GetState(void* doc);
  static CEditGUI* GetGUI(void* doc);
  static CParts* GetParts(void* doc);
  static void SetFigure(void* doc, int figure);
  // The box of the selection, or of the part when the selection has none.
  static CBox3D GetActiveBB(void* doc);
  static void SetDisplay(CTreeElm* element, std::vector<CTreeElm*>* changed, char mode);
  // 1 when the attachment is a live one of the document's part.
  static int CheckAttach(void* doc, CAttach* attach);

  // Undo and selection.
  static int Undo(void* doc);
  static int Redo(void* doc);
  // Takes what lies under the pointer as the selection, or as the hover
  // item, by the state's pick mask; 1 when something was found.
  static int Select(void* doc, CPC* pc);
  static int UnSelect(void* doc);
  static int UpdateActive(void* doc);
  // Puts the element (an attachment: its part or lamp) on the clipboard
  // under the format of its kind; 0 for a kind that has none.
  static int Copy(void* doc, CElement* element);

  // Face commands on the face selection: orientation reversed; smooth
  // (non-zero) or flat shading. 0 without selected faces.
  static int Reverse(void* doc);
  static int Smooth(void* doc, int smooth);

  // Deletes the first selected element when it is a live part attachment,
  // a projection or a fixed area; 1 with the selection cleared.
  static int DeleteElm(void* doc);
  // The part's attach-area mode 0, 1 or 2 as a command; 0 when unchanged.
  static int SetAttachMode(void* doc, int mode);

  // Settings of an element (the first selected one for null): a part
  // attachment is asked for (the state's request fields, 0); a shape group
  // or shape gets the shape settings dialog, a shape named twice the
  // multi-texture dialog, a projection its sheet; a material, texture or
  // lamp takes the settings of `other`, which the engine takes over. 1 when
  // a change was made.
  static int OpenPrp(void* doc, CElement* element, CElement* other);
  // Runs the attach wizard on the part; its Finish rebuilds the attach
  // surfaces and empties the undo list.
  static void OpenAtcWiz(void* doc);

  // Writes an edited copy of a placed part back into the document that
  // holds its attachment, after the confirmation dialog: into this
  // placement or every placement of the source part. 0 for Cancel (the
  // editor stays open); 1 otherwise, also for "閉じる", which applies nothing.
  static int UpdateEdit(void* parent, void* doc, CAttach* attach, CParts* source, CParts* edited);

  // Tools, driven by the view's event codes (begin 1, move 2, press 3, drag
  // 4, typed value 5, commit 8, cancel 9, end 99); 1 asks for a redraw.
  // The size handle drag (mouse mode) or the typed size; adding a fixed
  // area along the GUI's axis or moving the selected area's edge (mouse
  // mode).
  static int SizeBox(void* doc, CPC* pc, int phase);
  static int StretchBox(void* doc, CPC* pc, int phase);
  // Moves (the area picked, or typed with the GUI's rotate byte 0) or turns
  // (a corner, an edge, or typed) the selected placed part or lamp.
  static int Parts(void* doc, CPC* pc, int phase);
  // Placing a library lamp or part on the hovered face (or attach surface)
  // and dropping a library material or texture on the hovered face's
  // shape: the pointer moving while placing (4) rebuilds the pending
  // placement; commit keeps it when it fits.
  static int AttachLamp(void* doc, CLamp* lamp, int phase);
  static int Attach(void* doc, CParts* part, int phase);
  static int AttachMtl(void* doc, CMaterial* material, int phase);
  static int AttachTxt(void* doc, CTexture* texture, int phase);
  // Drops a texture on the hovered face's shape (and the shapes collected
  // with the pick context's modifier bit) as a new layer through a new
  // planar projection at the picked point.
  static int AttachMT(void* doc, CTexture* texture, CPC* pc, int phase);
  // Pastes the clipboard (or `data`) onto the target (the first selected
  // element for null): on a shape a part, a material, a texture or a lamp,
  // the first that can be done; on a material, texture or lamp its
  // settings. Mode 5 only asks whether something could be pasted.
  static int Paste(void* doc, COleDataObject* data, CElement* target, CPC* pc, int mode);
  // Moves, turns or resizes the selected projection by the handle picked.
  static int MultiTxt(void* doc, CPC* pc, int phase);
  // Moves the selected attach surface along its normal.
  static int AttachPanel(void* doc, CPC* pc, int phase);

  // Part files and imports. LoadParts reads a new part from a part file,
  // named after the file; null when the file cannot be opened or read.
  static std::unique_ptr<CParts> LoadParts(const std::string& path);
  // Stores the document's part (a copy with the picture file "<archive
  // path>.bmp" as thumbnail when there is one) or loads it, by the archive's
  // mode; 1 when done, 0 with the part unchanged.
  static int Serialize(void* doc, CArchive& ar);
  // Draws the part, the markers the display switches show and the
  // selection and hover highlights.
  static void Draw(void* doc, CRC* rc);
  // Frames the context's camera on the selected shape group or polygon
  // (with `selection`, showing only its group) or on the whole part, over
  // `duration` steps of 200 ms, drawing each camera; 0 for another
  // selection or an empty box.
  static int Snap(void* doc, CRC* rc, int selection, int duration);
  // Fill an empty document with a part made by an importer: a library item
  // from "<base>.srf", "<base>.mtl" and "<base>.bmp"; a scene file; a scene
  // file with its numbered pictures "<base>-000.jpg" ...; a drawing with the
  // default colour materials of the data folder. The document owns the part;
  // null for an empty path, a handle not open, or while another import runs.
  static CParts* LoadLib(void* doc, const std::string& base);
  static CParts* LoadSGA(void* doc, const std::string& path);
  static CParts* LoadRMSGA(void* doc, const std::string& path);
  static CParts* LoadDXF(void* doc, const std::string& path);
  // What the document's drawing import did with each kind of entity, in
  // the order the kinds first appear; empty before one.
  static DxfCounts GetImportCounts(void* doc);

  // The message of the last exception caught at the boundary, emptied by
  // the call; empty when none was caught.
  static std::string TakeLastError();

  // The document behind a handle, or null when it is not open.
  static CEditMng* FindDoc(const void* doc);
};
