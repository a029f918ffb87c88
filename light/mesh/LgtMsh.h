#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/geometry/primitives/Box.h"
#include "core/geometry/primitives/Line.h"
#include "core/geometry/primitives/Matrix.h"
#include "core/geometry/primitives/Quad.h"
#include "core/geometry/primitives/Vector.h"
#include "core/scene/faces/FaceAry.h"
#include "core/scene/faces/VtxAry.h"
#include "core/scene/mesh/PgnAttr.h"
#include "light/mesh/PointIndex.h"

class CAttach;
class CLgtMsh;
class CLgtRoom;
class CMaterial;
class CMaterialAry;
class CMultiTxtAry;
class CParts;
class CPC;
class CPolygon;
class CPrjAry;
class CRC;
class CShapeGrp;
class CStretchMap;
class CTexture;
class CTextureAry;

// A vertex of the light elements, laid out for GL vertex arrays (stride 32).
struct CLgtVtx {
  CVector3F pos;
  CVector3F normal;
  float u = 0.0f;
  float v = 0.0f;
};
static_assert(sizeof(CLgtVtx) == 32);

// What patches and polygon records share: the calculation flags, material
// and texture (null: the mesh's), the attribute of the face they came from
// and the back-side twin, linked by its index in the same vector so that
// the link survives the vector's growth.
class CLgtElement {
 public:
  static constexpr uint8_t kKindPatch = 1;
  static constexpr uint8_t kKindPolygon = 2;
  static constexpr int32_t kNone = -1;

  CMaterial* GetMtl() const;
  CTexture* GetTxt() const;

  uint8_t kind = kKindPatch;
  uint8_t active = 0;     // takes part in the calculation while its mesh is hidden
  uint8_t groupMark = 0;  // marked by the mirror list while reflections draw
  CMaterial* mtl = nullptr;
  CTexture* txt = nullptr;
  int32_t prjIndex = kNone;  // into the mesh's projection frames
  CLgtMsh* owner = nullptr;
  CPgnAttr attr;
  int32_t twin = kNone;  // index of the back-side element in the same vector
  // Calculated display colours, 3 bytes a vertex in vertex order; empty
  // until the element has received light.
  std::vector<uint8_t> litColors;
  // The element's own copy of the texture layers of the face it came from,
  // placed in the world; a compacted copy shares its record's.
  std::shared_ptr<CMultiTxtAry> layers;
  // The received light as white surfaces show it, 3 bytes a vertex: the
  // colours the layers are drawn with; empty until the element has received
  // light.
  std::vector<uint8_t> layerColors;
};

// The finer faces a calculation refined a patch into, drawn in its place:
// positions, display colours (3 bytes a vertex) and faces of 3 or 4 corners;
// and the cells of the patch's quadtree, which count as its polygons.
struct CLgtRefined {
  int32_t cells = 0;
  std::vector<CVector3F> pos;
  std::vector<uint8_t> colors;
  std::vector<uint8_t> faceSizes;
  std::vector<int32_t> indices;
};

// A planar quadrilateral cut from a face; the solver shoots from it.
class CLgtPat : public CLgtElement {
 public:
  // Edge slots: 0 corner 0-1, 1 corner 3-2, 2 corner 0-3, 3 corner 1-2.
  std::array<int32_t, 4> edge{kNone, kNone, kNone, kNone};
  std::array<uint8_t, 4> edgeFwd{};
  // A 2 x 2 grid: corners 0, 1, 3, 2; the outline runs vtx 0, 1, 3, 2.
  std::array<CLgtVtx, 4> vtx{};
  // Empty until a calculation refines the patch; not drawn when textured.
  CLgtRefined refined;

  // The vertices and the outline as one face, as the texture layers see them.
  CVtxAry Vertices() const;
  CFaceAry Faces() const;
};

// Faces kept whole, coloured per vertex.
class CLgtPgn : public CLgtElement {
 public:
  CLgtPgn() { kind = kKindPolygon; }

  // The vertices its faces use, in order of first use (kept), and each
  // vertex's number among them (renumber, kNone when unused).
  struct Used {
    std::vector<int32_t> kept;
    std::vector<int32_t> renumber;
    // An index of the faces in the new numbering; one out of range stays as it is.
    int32_t operator()(int32_t i) const {
      return i >= 0 && static_cast<size_t>(i) < renumber.size() ? renumber[static_cast<size_t>(i)] : i;
    }
  };
  Used UsedVertices() const;
  // A copy holding only the used vertices, renumbered in order of first
  // use, with their calculated colours; null without calculated colours or
  // when every vertex is used.
  std::unique_ptr<CLgtPgn> Compact() const;

  // The vertices and faces as the texture layers see them.
  CVtxAry Vertices() const;
  CFaceAry Faces() const;

  int32_t faceCount = 0;
  std::vector<uint8_t> faceSizes;  // corners per face
  std::vector<int32_t> indices;    // face after face
  std::vector<CLgtVtx> vtx;
};

// A patch edge shared by neighbouring patches, by point indices.
struct CLgtEdg {
  uint8_t distinct = 1;  // its ends differ
  int32_t from = 0;
  int32_t to = 0;
};

// The light mesh of one surface, opening, moulding or attached part: the
// patches and polygon records the solver works on, their shared corners and
// edges, the materials and textures they need, and the display state.
class CLgtMsh {
 public:
  CLgtMsh();
  // The mesh of an attached part or opening, in world coordinates; any other
  // attached element gives an empty mesh.
  explicit CLgtMsh(CAttach* attach);
  // A moulding: one patch per face; backFlag marks every patch as a back side.
  CLgtMsh(const CPolygon* polygon, int backFlag);
  // One polygon record holding the polygon as it is, with the material.
  CLgtMsh(const CPolygon* polygon, CMaterial* material);
  CLgtMsh(const CLgtMsh&) = delete;
  CLgtMsh& operator=(const CLgtMsh&) = delete;
  virtual ~CLgtMsh();

  void Reset();

  // Building. Points and edges are matched within the tolerance, the first
  // in order winning.
  int32_t AddPoint(const CVector3D& p);
  void AddEdge(const CLine3D& line, CLgtPat& patch, int pos);
  CLgtPat* AddPatch(const CQuad3D& quad, const std::array<CVector3F, 4>* normals);
  // Cuts a face into grid patches of the cell length; the index of the first
  // patch made.
  int32_t CutFace(const CQuad3D& quad, const std::array<CVector3F, 4>& normals, CMaterial* material, CTexture* texture,
                  const CPgnAttr& attr, int twoSided);
  // Converts one polygon of a part through the placement; the new record, or
  // null when every face was cut into patches.
  CLgtPgn* ConvertPolygon(const CPolygon* polygon, const CStretchMap* stretch, const CMatrix3D& placement);
  void ConvertGroup(const CShapeGrp& group, const CStretchMap* stretch, const CMatrix3D& placement);
  // The projection frame of a textured polygon whose attribute allows one,
  // appended to prjMats: its index, or -1.
  int32_t ProjectionFrame(const CPolygon* polygon, CTexture* texture, const CMatrix3D& placement);
  // Texture coordinates of every patch that has a projection frame, and of
  // the texture layers of every element that has them.
  void ApplyProjections();
  // The texture layers' coordinates of every element that has layers.
  void UpdateLayers();
  // Box projection of the vertices through frame i; nothing for a null
  // texture or a negative index.
  void ProjectTexCoords(const CTexture* texture, int32_t i, int count, CLgtVtx* vertices) const;
  void BuildFromPart(CParts& part, CAttach& attach);
  // Room for n more patches with their edges and points.
  void Reserve(size_t patchCount);
  void ShrinkToFit();

  // Attributes and states of all elements.
  void SetAttr(const CPgnAttr& attr);
  void SetActive(uint8_t value);
  bool HasActive() const;
  void SetAttrFlag(int on);
  bool HasAttrFlag() const;
  // The polygons the status line counts: a patch's quadtree cells (one for a
  // patch without), the faces of every polygon record.
  int32_t GetPgnNum() const;
  CBox3D GetBox() const;

  // Texture coordinates of every patch from a panel's mapping frame, which
  // the mesh keeps so that a change of the texture can derive them again.
  void SetTexCoords(const CMatrix3D& frame, const CTexture* texture);
  // The coordinates again, after the texture's size or angle changed: from
  // the kept frame, and through the projection frames.
  void RefreshTexCoords();

  void CreateGL(CRC* rc);
  void DeleteGL(CRC* rc);
  void Draw(CRC* rc);
  int HitTest(CPC* pc);

  // The twin of an element of this mesh, or null.
  CLgtPat* TwinOf(const CLgtPat& patch);
  CLgtPgn* TwinOf(const CLgtPgn& record);

  int32_t PatchCount() const { return static_cast<int32_t>(patches.size()); }
  int32_t PgnCount() const { return static_cast<int32_t>(pgns.size()); }

  uint8_t panelMesh = 0;  // made by the panel decomposer
  uint8_t dspState = 1;   // 3 hidden
  uint8_t dirty = 1;      // calculated colours not valid
  CLgtRoom* room = nullptr;
  CMaterial* mtl = nullptr;
  std::unique_ptr<CMaterialAry> mtlList;
  CTexture* txt = nullptr;
  std::unique_ptr<CTextureAry> txtList;
  const CMatrix3D* placement = nullptr;
  // Texture projection frames of the part's textured faces (element 3 the
  // width, 7 the height), present while the part has projections.
  std::unique_ptr<std::vector<CMatrix3D>> prjMats;
  std::unique_ptr<CPrjAry> prjList;     // the part's projections, placed in the world
  std::unique_ptr<CMatrix3D> texFrame;  // the last panel mapping frame given
  CBox3D box;
  CMatrix3D mat;
  CMatrix3D invMat;
  std::vector<CLgtPat> patches;
  std::vector<CLgtPgn> pgns;
  std::vector<CLgtEdg> edges;
  std::vector<CVector3D> points;
  float lightFactor = 1.0f;

 private:
  void DrawPatch(CRC* rc, const CLgtPat& patch);
  // The patch's refined faces in their calculated colours, its texture over them.
  static void DrawRefined(CRC* rc, const CLgtPat& patch);
  void DrawRecord(CRC* rc, const CLgtPgn& record);
  // Draws an element's layers over its bound vertex arrays.
  static void DrawLayers(CRC* rc, const CMultiTxtAry& layers, const CFaceAry& faces);

  CPointIndex m_pointIndex;  // over points
  CPointIndex m_edgeIndex;   // edges by their from point
};
