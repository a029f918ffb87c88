#pragma once

#include <string>
#include <vector>

#include "core/geometry/primitives/Box.h"
#include "platform/ui/TreeItem.h"

class CArchive;
class CAttach;
class CBMP;
class CCamera;
class CCameraAry;
class CCameraElm;
class CContainer;
class CElement;
class CLamp;
class CLightState;
class CLoop3D;
class CLoop3DAry;
class CMaterial;
class CMaterialAry;
class CMatrix3D;
struct COrvState;
class COleDataObject;
class CParts;
class CPartsAry;
class CPC;
class CPolygon;
class CPolygonAry;
class CRC;
class CTexture;
class CTextureAry;
class CTreeElm;
class CViewStateAry;
struct CLightSetup;

// The interface of the lighting engine: static members only. A document
// handle is the address of a light document; every member that takes one
// answers 0, null or nothing for a handle that is not one of the engine's
// open documents. Members whose first argument is a light room or light
// panel check no handle. No exception leaves a member. While a calculation,
// a load or an export runs on a document, every member that would change or
// free its scene refuses with its failure value. Members whose work is not
// built yet answer their failure value.
class COrvLightApp {
 public:
  // Ends the documents of an earlier start as Exit does and takes the
  // clipboard format numbers of materials, textures and cameras.
  static void Init(int materialFormat, int textureFormat, int cameraFormat);
  // Destroys every open document.
  static void Exit();
  // Takes a copy of the host's settings record, with its site and mesh angle.
  static void SetOrvState(const COrvState* state);

  // Documents.
  static void* New();
  static void Delete(void* doc);
  // The active document's pending record moves to it and this document's
  // own comes back.
  static CLightState* Activate(void* doc);
  static CLightState* GetState(void* doc);
  // 1 when the handle is one of the open documents.
  static int CheckHOrvMng(void* doc);
  // Both answer as CheckHOrvMng and do nothing else.
  static int OpenColorAdjust(void* doc);
  static int Update(void* doc, CTexture* texture);
  // Answer 0 or null for every handle.
  static int GetPoint(void* doc, CPC* pc);
  static CPartsAry* GetPartsAry(void* doc);
  static int Delete(void* doc, CElement* element, int mode);

  // Building the light scene from a model, in this order: Setup, the
  // material and texture copies, per room AddRoom with its panels, openings,
  // attachments and mouldings, AddStruct, CopyView, Prepare.
  static int Setup(void* doc, CBox3D& box, CLightSetup& setup);
  // Copies every material and appends the sky-light material "天空光".
  static void CopyMaterialAry(void* doc, CMaterialAry& materials);
  static void CopyTextureAry(void* doc, CTextureAry& textures);
  // A light room named after the model room; null when it cannot be added.
  static CTreeElm* AddRoom(void* doc, CTreeElm* room, int outer);
  // With previous null a new light panel of the model panel in the room,
  // else the loops (outline, then holes) become a further piece of previous;
  // negative indices: the first material, no texture. frame: world to the
  // panel's texture frame. The state's attribute slot is read.
  static CTreeElm* AddPanel(CTreeElm* previous, CTreeElm* lightRoom, CTreeElm* panel, CLoop3DAry& loops, int material,
                            int texture, CMatrix3D* frame);
  // An opening "開口" with the sky-light material, in the panel's room.
  static void AddSkyPanel(CTreeElm* lightPanel, CLoop3D* loop, CMatrix3D* frame);
  // A hidden opening bound to the sun lamp, in the panel's room.
  static void AddSunPanel(CTreeElm* lightPanel, CLoop3D* loop, CMatrix3D* frame);
  static CTreeElm* AddAttach(CTreeElm* lightPanel, CAttach* attach, int daylight);
  // 1 when the attachment has a mesh embedded in the model panel.
  static int AddEmbedMesh(CTreeElm* lightPanel, CAttach* attach, CContainer* panel);
  // The skirting and cornice meshes of a light room; either may be null.
  static void AddMolding(CTreeElm* lightRoom, CPolygon* skirting, CPolygon* cornice, int skirtingMaterial,
                         int corniceMaterial);
  // The cut faces of walls and columns, one polygon per element; 0 when
  // either list is empty.
  static int AddStruct(void* doc, std::vector<CTreeElm*>& elements, CPolygonAry& polygons);
  static void CopyView(void* doc, CViewStateAry& views, CCameraAry& cameras);
  // calcState: a CLightCalcState or null. The start result of the calculation.
  static int Prepare(void* doc, void* calcState);

  // Calculation and display.
  static int Calc(void* doc, int start, int mode);
  static void SetupLightCalcState(void* doc);
  static void* GetLightCalcState(void* doc);
  static void Draw(void* doc, CRC* rc);
  static int Select(void* doc, CPC* pc);
  static int UnSelect(void* doc);
  static int UpdateActive(void* doc);
  static CBox3D GetActiveBB(void* doc);
  static int AdjustDisplay(void* doc);
  static int SetDisplay(void* doc, int which, int down);
  static int SetDisplay(void* doc, int up);
  static int SetColor(void* doc, int channel, int up);
  static int SetAmbient(void* doc, int on);
  static int GetAmbient(void* doc);
  static void SetDisplayEx(void* doc, CTreeElm* element, std::vector<CTreeElm*>* changed);
  static void SetDisplay(CTreeElm* element, std::vector<CTreeElm*>* changed, char show);

  // The light scene's tree.
  static std::vector<CTreeElm*>* GetRoomAry(void* doc);
  static int GetRoomPanelAry(CTreeElm* room, std::vector<CTreeElm*>*& panels);
  static int GetPanelShapeAry(CTreeElm* panel, std::vector<CTreeElm*>*& shapes);
  static HTREEITEM GetParentItem(CTreeElm* element);
  static HTREEITEM GetMaterialItem(CTreeElm* element);

  // Materials, textures, cameras and the clipboard.
  static int AttachMtl(void* doc, CMaterial* material, CElement* element, int event);
  static int AttachTxt(void* doc, CTexture* texture, CElement* element, int event);
  // Puts a material, texture or camera on the clipboard; 0 for any other element.
  static int Copy(void* doc, CElement* element);
  // data null: the clipboard. Mode 5 only tests whether something would be pasted.
  static int Paste(void* doc, COleDataObject* data, CElement* element, CPC* pc, int mode);
  static int Paste(void* doc, CElement* element, CElement* source);
  static int Update(void* doc, CMaterial* material);
  static int Undo(void* doc);
  static int Redo(void* doc);
  static CMaterialAry* GetMaterialAry(void* doc);
  static CTextureAry* GetTextureAry(void* doc);
  static CCameraAry* GetCameraAry(void* doc);
  // Adds the camera (an equal one already held is taken instead) named
  // "視点-%d" by the document's camera counter, and tells the tree.
  static void AddCamera(void* doc, CCamera* camera);
  static void DeleteCamera(void* doc, CCameraElm* camera);
  // restore non-zero: the first stored view state goes to the context.
  static void UpdateView(void* doc, int restore, CRC* rc);
  // restore non-zero: the stored view states go to the contexts in order;
  // 0: they are rebuilt from the contexts, one each.
  static void UpdateView(void* doc, int restore, std::vector<CRC*>* contexts);

  // Dialogs.
  static int OpenLgtWiz(CLightSetup* setup);
  static void OpenLgtPrp(void* doc);
  static int OpenDisplay(void* doc);
  static int OpenControll(void* doc, int unused);
  static void OpenShapePrp(void* doc, CElement* element);
  static int OpenCnvPrp(void* doc);

  // Files.
  static void Serialize(void* doc, CArchive& ar);
  static int WriteViewer(void* doc, std::string path, CRC* rc, std::vector<CBMP*>* icons, void* reserved);
  static int WriteViewer(CParts* part, std::string path, CRC* rc, std::vector<CBMP*>* icons, void* reserved,
                         float& progress);
  static int WriteGlimra(void* doc, std::string path, int mode);
  static void* GetKVVState(void* doc);
  // The document takes the vector and its pictures over.
  static void SetIconAry(void* doc, std::vector<CBMP*>* icons);
  // Reads a light-distribution file into the lamp; 0 when it cannot, and
  // then why is kept for the host (TakeLastError).
  static int LoadLampWeb(std::string& path, CLamp* lamp);

  // The message of the last error kept at the boundary, emptied by the call;
  // empty when none was kept.
  static std::string TakeLastError();
};
