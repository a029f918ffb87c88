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
class CPC;
class CPolygon;
class CPolygonAry;
class CRC;
class CTexture;
class CTextureAry;
class CTreeElm;
class CViewStateAry;
struct CLightSetup;

namespace orv {
class COleDataObject;
}

// The interface of the lighting engine: static members only. A document
// handle is the address of a light document; every member that takes one
// answers 0, null or nothing for a handle that is not one of the engine's
// open documents. Members whose first argument is a light room or light
// panel check no handle. Until the engine is built, every member answers its
// failure value.
class COrvLightApp {
 public:
  // Takes a copy of the host's settings record.
  static void SetOrvState(const COrvState* state);

  // Documents.
  static void* New();
  static void Delete(void* doc);
  static CLightState* Activate(void* doc);
  static CLightState* GetState(void* doc);
  // 1 when the handle is one of the open documents.
  static int CheckHOrvMng(void* doc);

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
  static CBox3D GetActiveBB(void* doc);
  static int AdjustDisplay(void* doc);
  static int SetDisplay(void* doc, int up);
  static int SetColor(void* doc, int channel, int up);
  static int SetAmbient(void* doc, int on);
  static int GetAmbient(void* doc);
  static void SetDisplayEx(void* doc, CTreeElm* element, std::vector<CTreeElm*>* changed);
  static HTREEITEM GetMaterialItem(CTreeElm* element);

  // Materials, textures, cameras and the clipboard.
  static int AttachMtl(void* doc, CMaterial* material, CElement* element, int event);
  static int AttachTxt(void* doc, CTexture* texture, CElement* element, int event);
  static int Copy(void* doc, CElement* element);
  static int Paste(void* doc, orv::COleDataObject* data, CElement* element, CPC* pc, int mode);
  static int Undo(void* doc);
  static int Redo(void* doc);
  static CCameraAry* GetCameraAry(void* doc);
  static void AddCamera(void* doc, CCamera* camera);
  static void UpdateView(void* doc, int restore, std::vector<CRC*>* contexts);

  // Dialogs.
  static int OpenLgtWiz(CLightSetup* setup);
  static void OpenLgtPrp(void* doc);
  static int OpenDisplay(void* doc);
  static int OpenColorAdjust(void* doc);
  static int OpenControll(void* doc, int unused);
  static void OpenShapePrp(void* doc, CElement* element);
  static int OpenCnvPrp(void* doc);

  // Files.
  static void Serialize(void* doc, CArchive& ar);
  static int WriteViewer(void* doc, std::string path, CRC* rc, std::vector<CBMP*>* icons, void* reserved);
  static void* GetKVVState(void* doc);
  static int LoadLampWeb(std::string& path, CLamp* lamp);
};
