#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/geometry/primitives/Vector.h"
#include "core/scene/element/TreeElm.h"
#include "core/scene/faces/FaceBatch.h"

class CArchive;
class CProjection;
class CRC;
class CTexture;
class CTextureAry;
struct CFaceAry;
struct CVtxAry;

// One texture layer of a polygon: the texture of one projection of the part
// laid over the polygon, with the coordinates the projection computes for it
// and, for a clamped texture, which faces the image reaches.
class CMultiTxt : public CTreeElm {
 public:
  // A u or v below this marks a point that the projection does not cover.
  static constexpr float kUncovered = -1e10f;
  static constexpr uint8_t kFaceCovered = 1;

  // A new alive layer on the projection (not owned, may be null) with its
  // coordinates and face flags computed.
  CMultiTxt(CProjection* projection, const CVtxAry* vertices, const CFaceAry* faces);
  // The copy made when a polygon is copied: alive as the source; its
  // projection is found through the copy context: the target array's entry
  // at the source projection's index in the source array (none for -1), or
  // without a source array an equal projection of the target array or a
  // copy appended to it, whose texture is taken from `textures` when given.
  // Coordinates are computed without faces; there are no face flags. An
  // index beyond the target array throws std::out_of_range.
  CMultiTxt(const CMultiTxt& source, const CVtxAry* vertices, CTextureAry* textures = nullptr);
  CMultiTxt(const CMultiTxt&) = delete;
  CMultiTxt& operator=(const CMultiTxt&) = delete;
  ~CMultiTxt() override;

  // The projection's texture while the projection is alive; null otherwise
  // and for a layer without projection.
  CTexture* GetTexture() const;

  // Recomputes coordinates and face flags; 0 without vertices or projection.
  int Update(const CVtxAry* vertices, const CFaceAry* faces);
  // Marks the faces a clamped, not repeated texture reaches; 0, leaving the
  // flags as they are, for any other texture, without faces or without
  // coordinates.
  int UpdateFaceFlags(const CFaceAry* faces);

  // Draws the layer over the polygon whose vertex arrays are bound; nothing
  // for a dead layer, one without texture, or one without coordinates unless
  // its texture is a reflection map.
  void Draw(CRC* rc, const CFaceAry* faces) const;
  // The index of the projection in the copy context's source array (-1 when
  // absent or without projection); 0 when there was no source array to look
  // in, -1 being written then too.
  int Write(CArchive& ar) const;

  CProjection* GetProjection() const { return m_pProjection; }
  // Puts the layer on another projection of the part (the parts editor's
  // projection change); Update recomputes its coordinates.
  void SetProjection(CProjection* projection) { m_pProjection = projection; }
  // One per vertex for a planar projection, one per index entry otherwise.
  const std::vector<CTexCoord>& GetCoords() const { return m_coords; }
  // One per face; empty when every face is drawn.
  const std::vector<uint8_t>& GetFaceFlags() const { return m_faceFlags; }

 private:
  // Whether each corner has a coordinate of its own (any projection but the
  // planar one, whose coordinates go per vertex through the array).
  bool HasCornerCoords() const;
  // Whether every corner of the face that starts at index position `first`
  // finds its coordinate.
  bool HasCoordsFor(const CFaceAry& faces, int32_t first, int32_t count, bool coordArray) const;
  void DrawFaces(const CFaceAry& faces, bool coordArray) const;

  CProjection* m_pProjection = nullptr;  // of the part's projection array; not owned
  std::vector<CTexCoord> m_coords;
  std::vector<uint8_t> m_faceFlags;
  // Counts the changes of coordinates and face flags, which decide the faces drawn.
  uint64_t m_version = 0;
  mutable CFaceBatch m_batch;
};

// Reads one layer: the projection index selects the copy context's source
// array entry (a negative one gives a layer without projection), and the new
// layer's coordinates and face flags are computed. An index beyond the array,
// or any index without a source array, throws CArchiveException.
std::unique_ptr<CMultiTxt> ReadMultiTxt(CArchive& ar, const CVtxAry* vertices, const CFaceAry* faces);
