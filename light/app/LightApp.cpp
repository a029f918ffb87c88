#include "light/app/LightApp.h"

// No light document exists yet: no handle is open, nothing is added, and
// every member answers its failure value.
void COrvLightApp::SetOrvState(const COrvState*) {}
void* COrvLightApp::New() { return nullptr; }
void COrvLightApp::Delete(void*) {}
CLightState* COrvLightApp::Activate(void*) { return nullptr; }
CLightState* COrvLightApp::GetState(void*) { return nullptr; }
int COrvLightApp::CheckHOrvMng(void*) { return 0; }

int COrvLightApp::Setup(void*, CBox3D&, CLightSetup&) { return 0; }
void COrvLightApp::CopyMaterialAry(void*, CMaterialAry&) {}
void COrvLightApp::CopyTextureAry(void*, CTextureAry&) {}
CTreeElm* COrvLightApp::AddRoom(void*, CTreeElm*, int) { return nullptr; }
CTreeElm* COrvLightApp::AddPanel(CTreeElm*, CTreeElm*, CTreeElm*, CLoop3DAry&, int, int, CMatrix3D*) { return nullptr; }
void COrvLightApp::AddSkyPanel(CTreeElm*, CLoop3D*, CMatrix3D*) {}
void COrvLightApp::AddSunPanel(CTreeElm*, CLoop3D*, CMatrix3D*) {}
CTreeElm* COrvLightApp::AddAttach(CTreeElm*, CAttach*, int) { return nullptr; }
int COrvLightApp::AddEmbedMesh(CTreeElm*, CAttach*, CContainer*) { return 0; }
void COrvLightApp::AddMolding(CTreeElm*, CPolygon*, CPolygon*, int, int) {}
int COrvLightApp::AddStruct(void*, std::vector<CTreeElm*>&, CPolygonAry&) { return 0; }
void COrvLightApp::CopyView(void*, CViewStateAry&, CCameraAry&) {}
int COrvLightApp::Prepare(void*, void*) { return 0; }

int COrvLightApp::Calc(void*, int, int) { return 0; }
void COrvLightApp::SetupLightCalcState(void*) {}
void* COrvLightApp::GetLightCalcState(void*) { return nullptr; }
void COrvLightApp::Draw(void*, CRC*) {}
int COrvLightApp::Select(void*, CPC*) { return 0; }
int COrvLightApp::UnSelect(void*) { return 0; }
CBox3D COrvLightApp::GetActiveBB(void*) { return {}; }
int COrvLightApp::AdjustDisplay(void*) { return 0; }
int COrvLightApp::SetDisplay(void*, int) { return 0; }
int COrvLightApp::SetColor(void*, int, int) { return 0; }
int COrvLightApp::SetAmbient(void*, int) { return 0; }
int COrvLightApp::GetAmbient(void*) { return 0; }
void COrvLightApp::SetDisplayEx(void*, CTreeElm*, std::vector<CTreeElm*>*) {}
HTREEITEM COrvLightApp::GetMaterialItem(CTreeElm*) { return nullptr; }

int COrvLightApp::AttachMtl(void*, CMaterial*, CElement*, int) { return 0; }
int COrvLightApp::AttachTxt(void*, CTexture*, CElement*, int) { return 0; }
int COrvLightApp::Copy(void*, CElement*) { return 0; }
int COrvLightApp::Paste(void*, orv::COleDataObject*, CElement*, CPC*, int) { return 0; }
int COrvLightApp::Undo(void*) { return 0; }
int COrvLightApp::Redo(void*) { return 0; }
CCameraAry* COrvLightApp::GetCameraAry(void*) { return nullptr; }
void COrvLightApp::AddCamera(void*, CCamera*) {}
void COrvLightApp::UpdateView(void*, int, std::vector<CRC*>*) {}

int COrvLightApp::OpenLgtWiz(CLightSetup*) { return 0; }
void COrvLightApp::OpenLgtPrp(void*) {}
int COrvLightApp::OpenDisplay(void*) { return 0; }
int COrvLightApp::OpenColorAdjust(void*) { return 0; }
int COrvLightApp::OpenControll(void*, int) { return 0; }
void COrvLightApp::OpenShapePrp(void*, CElement*) {}
int COrvLightApp::OpenCnvPrp(void*) { return 0; }

void COrvLightApp::Serialize(void*, CArchive&) {}
int COrvLightApp::WriteViewer(void*, std::string, CRC*, std::vector<CBMP*>*, void*) { return 0; }
void* COrvLightApp::GetKVVState(void*) { return nullptr; }
int COrvLightApp::LoadLampWeb(std::string&, CLamp*) { return 0; }
