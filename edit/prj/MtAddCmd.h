#pragma once

#include <memory>
#include <vector>

#include "core/geometry/primitives/Vector.h"
#include "edit/doc/EditCmd.h"

class CPolygon;
class CProjection;
class CTexture;

// A texture dropped on shapes as a new layer of each, through a new
// projection of the kind the texture asks for (fixed, six-face, else planar),
// fitted around the box of the shape under the pointer and placed at the
// dropped point. Until
// Do the projection is the command's and shows the caller's texture, alive
// while it does; Do hands the projection to the part and puts the part's
// equal texture, or a copy it appends, on it.
class CMtAddCmd : public CEditCmd {
 public:
  CMtAddCmd(CEditMng* doc, CTexture* texture, const CPolygon& hovered, std::vector<CPolygon*> shapes,
            const CVector3D& point, const CVector3D& normal);
  ~CMtAddCmd() override;

  int Do(CEditMng* doc) override;
  int Undo(CEditMng* doc) override;
  int Redo(CEditMng* doc) override;

 private:
  void ShowLayers(bool shown);

  CEditMng* m_doc;
  CProjection* m_prj = nullptr;
  std::unique_ptr<CProjection> m_owned;  // the projection until Do
  std::vector<CPolygon*> m_shapes;
  CTexture* m_source;                  // the caller's texture, until Do
  CTexture* m_addedTexture = nullptr;  // the copy Do appended to the part's textures
};
