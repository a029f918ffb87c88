#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/geometry/pictures/Color.h"
#include "core/geometry/primitives/Box.h"
#include "core/geometry/primitives/Quad.h"
#include "core/geometry/primitives/Vector.h"
#include "core/scene/element/Element.h"
#include "core/scene/faces/FaceBatch.h"
#include "core/scene/mesh/PgnAttr.h"

class CArchive;
class CMaterial;
class CMaterialAry;
class CMultiTxtAry;
class CMatrix3D;
class CPC;
class CRC;
class CTexture;

// The mesh of the library: faces of three or four corners (sometimes more)
// over shared float vertex arrays, with one material, one texture, an
// attribute record and an optional list of texture layers. Parts, shape
// groups, mouldings and processed surfaces are made of them.
//
// The arrays agree with the counts: positions, per-vertex normals, per-vertex
// colours and texture coordinates hold m_nVertex entries when their flag is
// set and none otherwise; without kVertexNormals the normals are one per
// face; without kVertexColors the colours are empty or one single colour;
// corner counts hold m_nFace entries and indices m_nIndex vertex numbers,
// the sum of the corner counts, each below m_nVertex.
// The values of one vertex of a polygon, as SetVertex writes them.
struct CPolygonVertex {
  CVector3F position;
  CVector3F normal;
  CColor color;
  CTexCoord texCoord;
};

class CPolygon : public CElement {
 public:
  // Array flags.
  static constexpr int32_t kPositions = 0x01;
  static constexpr int32_t kVertexNormals = 0x02;
  static constexpr int32_t kVertexColors = 0x04;
  static constexpr int32_t kTexCoords = 0x08;

  CPolygon();
  // A copy held by `owner`: material, texture and texture layers are looked
  // up again by index in the owner's part. The display colour is not copied.
  CPolygon(const CPolygon& source, CElement* owner);
  CPolygon(const CPolygon&) = delete;
  CPolygon& operator=(const CPolygon&) = delete;
  ~CPolygon() override;

  // Frees every array and the layers and zeroes flags, counts, owner and
  // material; the texture stays.
  void FreeBuffers();
  // Storage, called in this order. AllocVertex does nothing for count <= 0;
  // it replaces the per-vertex arrays by zeroed ones for the flags (colours
  // (0, 0, 0, 1)). AllocIndex gives count indices; AllocFace count corner
  // counts and, without per-vertex normals, count zeroed face normals.
  void AllocVertex(int count, int flags);
  void AllocIndex(int count);
  void AllocFace(int count);

  // Appends the other polygon's vertices, faces and indices (renumbered); the
  // arrays follow this polygon's flags, and an empty polygon takes the
  // other's. Arrays the other lacks contribute zeros. Nothing for null or a
  // polygon without faces.
  void Merge(const CPolygon* other);
  // The same, then deletes the other polygon.
  void Merge(std::unique_ptr<CPolygon> other);

  // Welds vertices whose positions and per-vertex normals are equal within
  // the tolerance into the earliest of them and renumbers the indices; 1
  // when any vertex went, 0 otherwise.
  int Weld();
  // Gives every corner a vertex of its own; 1 when that changed the vertex
  // count, 0 otherwise.
  int Unweld();
  // Texture coordinates of a shape whose attribute asks for them to follow
  // it, laid on the texture (null: its own) seen along the axis nearest each
  // vertex normal; 1 when they were computed.
  int UpdateTexCoord(const CTexture* texture);

  void ExtendBox(CBox3D* box) const;
  CBox3D GetBox() const;
  // Average of the positions; zero without vertices.
  CVector3D GetCenter() const;
  // Writes the values of vertex i that the arrays hold by the flags:
  // position, vertex normal, vertex colour and texture coordinate. 0, with
  // nothing written, for an index outside the vertices.
  int SetVertex(int i, const CPolygonVertex& vertex);
  // The mean of the vertex normals (of the face normals without them),
  // normalised; (0, 0, -1) when the mean is no longer than 0.001, so that
  // faces turned against each other give the downward direction.
  CVector3F GetMeanNormal() const;
  // The face that starts at *position in the index array as a quad, its
  // corners placed and its vertex normals turned by the matrix when one is
  // given; *position moves past the face. A face of fewer than four corners
  // repeats its first corner and normal, one of more keeps its first four.
  void GetFace(CQuad3D& quad, int face, int* position, const CMatrix3D* matrix,
               std::array<CVector3F, CQuad3D::kCornerCount>& normals) const;

  // The owner, or for a polygon of a shape group the part above the groups;
  // null when there is none.
  CElement* GetOwner() const;
  // The owning part's material i (a negative i its first one) and texture i
  // (none for a negative i). An index beyond the part's array throws
  // std::out_of_range; without a part (or materials) the result is null.
  CMaterial* SetMaterialByIndex(int i);
  CTexture* SetTextureByIndex(int i);
  // Positions in the owning part's arrays; -1 without a part or when absent.
  int GetMaterialIndex() const;
  int GetTextureIndex() const;
  // Turns the single colour into a material of the array, which the polygon
  // then uses; nothing with per-vertex colours or without a colour.
  void ColorToMaterial(CMaterialAry* materials);

  // Planar texture coordinates: u = x / width and v = y / height of each
  // position placed by m (turned back by the texture's angle). A null
  // texture means the polygon's own; without any nothing happens.
  void ProjectTexCoords(const CMatrix3D& m, double width, double height, CTexture* texture);

  // Draws the faces with the polygon's material, texture and colours in the
  // context's current transparency pass, under the matrix when given, and
  // leaves the context's draw mode as it found it. A polygon whose owner is
  // hidden (a hidden shape group) draws nothing.
  void Draw(CRC* rc, const CMatrix3D* matrix);
  // Fills the faces translucently in the highlight colour while the context
  // highlights; 1 when it did (or when the owner is hidden), 0 when the
  // context does not highlight.
  int DrawHighlight(CRC* rc, const CMatrix3D* matrix);
  // Records the nearest accepted face under the pointer in the context; 1
  // when a face was recorded.
  int HitTest(CPC* pc, const CMatrix3D* matrix);

  static CArchive& Write(CArchive& ar, const CPolygon& polygon);
  // Reads a record into the polygon, whose owner must be set. A record whose
  // counts, corner counts or indices disagree, or whose material or texture
  // index is beyond the part's arrays, throws CArchiveException; reading
  // that fails leaves the polygon as it was.
  static CArchive& Read(CArchive& ar, CPolygon& polygon);

  bool HasPositions() const { return (m_flags & kPositions) != 0; }
  bool HasVertexNormals() const { return (m_flags & kVertexNormals) != 0; }
  bool HasVertexColors() const { return (m_flags & kVertexColors) != 0; }
  bool HasTexCoords() const { return (m_flags & kTexCoords) != 0; }
  // The layer list with at least one entry, or null.
  CMultiTxtAry* GetLayers() const;
  void SetLayers(std::unique_ptr<CMultiTxtAry> layers);
  // Works the texture layers out again: which are drawn and their
  // coordinates and covered faces, after the vertices, the faces or the
  // textures the layers show changed.
  void UpdateLayers();

  CPgnAttr m_attr;
  int32_t m_flags = 0;
  int32_t m_nVertex = 0;
  int32_t m_nIndex = 0;
  int32_t m_nFace = 0;
  CElement* m_pOwner = nullptr;      // the part or shape group holding the polygon; not owned
  CMaterial* m_pMaterial = nullptr;  // of the owning part's materials; not owned
  CTexture* m_pTexture = nullptr;    // of the owning part's textures; not owned
  std::vector<CVector3F> m_positions;
  std::vector<CVector3F> m_normals;  // per vertex with kVertexNormals, else per face
  std::vector<CColor> m_colors;      // per vertex with kVertexColors, else none or one
  std::vector<CTexCoord> m_texCoords;
  std::vector<int8_t> m_corners;   // corner count of each face
  std::vector<int32_t> m_indices;  // the corners of all faces, one face after another
  // Drawn when the polygon has neither a colour nor a current material; not
  // copied, not stored.
  CColor m_displayColor;

 private:
  // As many indices as the count says, each naming a vertex.
  bool HasValidIndices() const;
  // Moves the other polygon's geometry, attribute, material, texture and
  // layers into this one.
  void TakeGeometry(CPolygon& other);
  // Renumbers after a weld or unweld: source[i] is the old vertex that new
  // vertex i copies, indices the new index array.
  void Renumber(const std::vector<int32_t>& source, std::vector<int32_t> indices);

  // Steps of Draw once the pass accepts the polygon.
  void DrawFaces(CRC* rc, int alpha);
  void BindArrays() const;
  void ReleaseArrays() const;
  // Draws the faces one by one, or in batches when one is given, from the
  // positions bound to the vertex array (null when none are).
  void DrawBasePass(CRC* rc, const CFaceBatch* batch, const CVector3F* positions) const;
  // The faces as batches against the positions, rebuilt when they changed.
  const CFaceBatch& GetBatch() const;
  // Normals one per face rather than per vertex.
  bool HasFaceNormals() const;

  std::unique_ptr<CMultiTxtAry> m_layers;
  mutable CFaceBatch m_batch;
};

// An ordered list of polygons that owns them. Entries may be null.
class CPolygonAry {
 public:
  CPolygonAry() = default;
  CPolygonAry(const CPolygonAry&) = delete;
  CPolygonAry& operator=(const CPolygonAry&) = delete;
  virtual ~CPolygonAry() = default;

  int GetSize() const { return static_cast<int>(m_polygons.size()); }
  // Throws std::out_of_range for an index outside the list.
  CPolygon* GetAt(int i) const;
  CPolygon* operator[](int i) const { return GetAt(i); }
  // Appends a polygon that the list takes over.
  CPolygon* Add(std::unique_ptr<CPolygon> polygon);
  // Replaces entry i, deleting the polygon there; throws std::out_of_range
  // for an index outside the list.
  CPolygon* SetAt(int i, std::unique_ptr<CPolygon> polygon);
  // Position of this very polygon; -1 for null or when absent.
  int GetIndex(const CPolygon* polygon) const;
  // This very polygon when the list holds it; null for null or when absent.
  CPolygon* Find(const CPolygon* polygon) const;
  // Deletes every polygon and leaves n null entries (none for n <= 0).
  void Reset(int n);
  void DeleteAll() { Reset(0); }
  // Hands every entry over to the caller, in order, leaving the list empty.
  std::vector<std::unique_ptr<CPolygon>> TakeAll() { return std::exchange(m_polygons, {}); }

 private:
  std::vector<std::unique_ptr<CPolygon>> m_polygons;
};
