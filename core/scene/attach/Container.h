#pragma once

#include "core/geometry/primitives/Vector.h"
#include "core/scene/attach/AttachHolder.h"
#include "core/scene/element/TreeElm.h"
#include "core/scene/mesh/DspObj.h"

class CLoop3D;
class CMaterial;
class CPln;
class CTexture;

// A surface panel: wall-surface, column, beam, floor and ceiling surfaces and
// plate panels. The building elements derive the concrete panels; the scene
// library reaches them only through these operations. The defaults answer
// "none". Its display part draws and rebuilds its mesh; its attachment list
// holds what it carries and what cuts it.
class CContainer : public CTreeElm, public CDspObj, public CAttachHolder {
 public:
  // Both bases test picks: the display part with a placement, the attachment
  // list with the pick context alone.
  using CAttachHolder::HitTest;
  using CDspObj::HitTest;

  CContainer();
  CContainer(const CContainer&) = default;
  CContainer& operator=(const CContainer&) = default;
  ~CContainer() override = default;

  // The outline with its normal, its points in world coordinates: the
  // panel's own frame is CLoop3D::CreateMatrix of it. Null before it is
  // built.
  virtual CLoop3D* GetLoop();
  // The outline in world coordinates, or null.
  virtual CLoop3D* GetOutline();
  // The panel across from this one that contains the world point: the other
  // face of a wall, the ceiling over a floor, the floor under a ceiling.
  virtual CContainer* GetFacingPanel(const CVector3D& point);
  // The work plane of the panel; with ownOnly only its own one.
  virtual CPln* GetPlane(int ownOnly);
  // Its own vertical- or horizontal-surface work plane, else the document's
  // shared one bound to this panel.
  virtual CPln* GetWalPln();
  virtual CPln* GetRomPln();
  // The world point's position on the panel.
  virtual CVector2D ToPanel2D(const CVector3D& point) const;
  // Takes a work plane of its own (null: none); the panel then owns it.
  virtual void SetOwnPlane(CPln* /*plane*/) {}
  // The element of this type code that holds the panel (1 wall, 2 column,
  // 3 beam, 4 room), or null.
  virtual CTreeElm* GetOwner(int /*type*/) { return nullptr; }
  // Shows one element alone: display state 3 with an excepted element, 1
  // without, for this panel and what it carries except that element; each
  // element so set is appended to `changed`.
  virtual void SetDisplayTree(CElement* excepted, std::vector<CTreeElm*>* changed);
  // Leaves the plate or surface list of the element that holds it, before a
  // dead panel is freed.
  virtual void RemoveFromOwner() {}

  // What an attachment's link meshes take on this panel.
  CMaterial* GetMaterial() override { return m_pMaterial; }
  CTexture* GetTexture() override { return m_pTexture; }

  CMaterial* m_pMaterial = nullptr;  // a material of the document
  CTexture* m_pTexture = nullptr;    // a texture of the document, or null
};
