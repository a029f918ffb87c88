#pragma once

class CCameraAry;
class CLgtScene;
class CMaterial;
class CMaterialAry;
class CTextureAry;
class CViewStateAry;

// The light document's own copies of what the model hands over when a light
// scene is built: materials (indices kept, the sky-light material appended
// last), textures, view states and cameras.

inline constexpr char kSkyMaterialName[] = "天空光";

void CopyMaterials(CLgtScene& scene, const CMaterialAry& source);
void CopyTextures(CLgtScene& scene, const CTextureAry& source);
// The copied view states get a black background.
void CopyViews(CLgtScene& scene, const CViewStateAry& views, const CCameraAry& cameras);

// The document's sky-light material: its last material; null when it has none.
CMaterial* SkyMaterial(const CLgtScene& scene);
