#pragma once

#include <memory>

#include "edit/doc/EditCmd.h"

class CMaterial;
class CMultiTxtAry;
class CPolygon;
class CTexture;

// A library material or texture dropped on a shape of the part. Until Do
// the shape uses the caller's element; Do puts an equal element of the
// part's arrays, or a copy that it appends, in its place. A material takes
// the shape's texture away; both hide the shape's texture layers.
class CShapeLookCmd : public CEditCmd {
 public:
  // Null with the refusal in the status text when the shape is not the
  // part's or already has the element.
  static std::unique_ptr<CShapeLookCmd> MakeMaterial(CEditMng* doc, CPolygon* shape, CMaterial* material);
  static std::unique_ptr<CShapeLookCmd> MakeTexture(CEditMng* doc, CPolygon* shape, CTexture* texture);

  CShapeLookCmd(CPolygon* shape, CMaterial* material, CTexture* texture);
  ~CShapeLookCmd() override;

  int Do(CEditMng* doc) override;
  int Undo(CEditMng* doc) override;
  int Redo(CEditMng* doc) override;

 private:
  void HideLayers(bool hidden);
  void ShowNew();
  void ShowOld();

  CPolygon* m_shape;
  CMaterial* m_oldMaterial;
  CTexture* m_oldTexture;
  CMaterial* m_material;  // the new material, or null for a texture
  CTexture* m_texture;    // the new texture, or null for a material
  bool m_added = false;   // the part's array got a copy
  bool m_hidLayers = false;
  CEditMng* m_doc = nullptr;
};
