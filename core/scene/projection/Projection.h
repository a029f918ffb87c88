#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "core/geometry/primitives/Matrix.h"
#include "core/geometry/primitives/Vector.h"
#include "core/scene/element/TreeElm.h"
#include "core/scene/faces/FaceAry.h"
#include "core/scene/faces/VtxAry.h"
#include "platform/os/GlobalMemory.h"

class CArchive;
class CLine3D;
class CPC;
class CRC;
class CTexture;
class CTextureAry;

// Projection kinds: the kind byte of a projection and of its record.
inline constexpr uint8_t kPrjKindNone = 0;
inline constexpr uint8_t kPrjKindPlane = 1;
inline constexpr uint8_t kPrjKindCube = 2;
inline constexpr uint8_t kPrjKindCylinder = 3;
inline constexpr uint8_t kPrjKindSphere = 4;
inline constexpr uint8_t kPrjKindFixed = 5;

// The texture coordinate of a point that a clamped image does not reach; far
// outside the image, so the layer's face test drops the faces that have one.
inline constexpr float kPrjOutside = -2e10f;

// Hit codes that a projection's pick leaves in the context's hitKind.
inline constexpr int kPrjHitBody = 0;
inline constexpr int kPrjHitAxisLine = 0x120;    // | axis 1 to 3
inline constexpr int kPrjHitAxisHandle = 0x230;  // | axis 1 to 3
inline constexpr int kPrjHitCentre = 0x400;
inline constexpr int kPrjHitEdge = 0x800;  // | edge or outline number from 1

// Bits of the handle-state word that a projection draws besides the frame
// handles: its low byte names an edge or outline from 1.
inline constexpr int kPrjStateEdgeMask = 0xff;
inline constexpr int kPrjStateCentre = 0x400;
inline constexpr int kPrjStateEdge = 0x800;

// The label of a kind on the projection sheet; empty for the fixed kind and
// any other value.
std::string_view GetPrjKindLabel(int kind);

// How one texture is laid onto the polygons of a part: a placement frame (the
// local x and y axes span the image, the local z axis is the projection
// direction) and the mapping of one kind. It computes texture coordinates
// from a polygon's vertices and faces, keeps a display shape for the parts
// editor, and draws and picks it. A part's projection array owns it; the
// texture belongs to the part's texture array.
class CProjection : public CTreeElm {
 public:
  static constexpr uint8_t kRecordPresent = 1;
  static constexpr uint8_t kRecordMarker = 9;

  ~CProjection() override = default;

  // A new projection of the same kind with every field and the display shape.
  virtual std::unique_ptr<CProjection> Clone() const = 0;

  // 1 when the other projection has the same kind, an equal texture (or both
  // none), the same frame (the other's first placed by m when given: x and y
  // axes and origin within tolerance) and the same parameters of its kind.
  // A reflected texture ignores the frame and the parameters; angle and size
  // are not compared.
  int IsEqual(const CProjection* other, const CMatrix3D* m = nullptr) const;

  // One coordinate per vertex (planar kind) or per index entry (the others);
  // empty when a descriptor the kind needs or the texture is missing, and
  // always for the fixed kind, whose polygons keep their own coordinates.
  virtual std::vector<CTexCoord> CalcTexCoords(const CVtxAry* vertices, const CFaceAry* faces) const = 0;
  // The two parameters of the kind (see each kind); 1 when they changed and
  // the display shape was rebuilt, 0 when they were already set.
  virtual int SetParams(double a, double b) = 0;
  virtual int GetParams(double& a, double& b) const = 0;
  // The bounding box of the display shape; the empty box for kinds without one.
  virtual void GetBox(CVector3D& min, CVector3D& max) const = 0;
  // Rebuilds the display shape from frame, size and parameters; 1 when the
  // kind has a shape.
  virtual int Update() { return 1; }
  // 1 when the pointer hits the shape or a frame handle; hitKind then holds
  // the kPrjHit code. The base tests the frame handles.
  virtual int HitTest(CPC* pc) const;
  // The translucent shape, the frame handles and the highlighted edges, as
  // the context's highlight bits and handle-state word ask. The base draws
  // the frame handles. No flush of its own: a flush waits for the
  // rasteriser's threads, and the frame flushes once where it ends.
  virtual void Draw(CRC* rc) const;

  // Reads the record after the presence byte, kind and texture index. A
  // record cut short throws and leaves the projection as it was; 0 when an
  // end marker is wrong, with the fields read up to there taken.
  virtual int Read(CArchive& ar) = 0;
  // The whole record; the texture goes by its index in textures (-1 without).
  virtual int Write(CArchive& ar, const CTextureAry* textures) const;

  // Its texture's record, then its own (texture index -1), in a new
  // clipboard block; null without a texture.
  HGLOBAL GetGlobalData() const;

  // Takes a new frame, keeps the inverse in step and rebuilds the shape.
  int SetMatrix(const CMatrix3D& m);
  // The frame becomes one with its z axis along the normal and its origin
  // at the point. 1.
  int PlaceOnSurface(const CVector3D& normal, const CVector3D& point);
  int IsPlanar() const { return m_kind == kPrjKindPlane ? 1 : 0; }
  // Element bytes, tree entry, kind, texture, frame, inverse, angle and size.
  void CopyBase(const CProjection& other);

  uint8_t GetKind() const { return m_kind; }
  CTexture* GetTexture() const { return m_texture; }
  void SetTexture(CTexture* texture) { m_texture = texture; }
  const CMatrix3D& GetMatrix() const { return m_frame; }
  const CMatrix3D& GetInverse() const { return m_inverse; }

  double m_angle = 0.0;  // radians, the image turned on the surface
  // Half depth of the six-face box, radius of the cylinder and sphere; call
  // Update after changing it.
  double m_size = 0.0;

 protected:
  explicit CProjection(uint8_t kind);
  // Copies everything, element bytes and tree entry included; the kinds read
  // into a copy and assign it only once the record was read.
  CProjection(const CProjection& other) = default;
  CProjection& operator=(const CProjection& other) = default;

  // Frame, angle and, in level-1 records, size and end marker; 0 when the
  // end marker is wrong.
  int ReadBase(CArchive& ar, bool bracketed);
  // The marker pair that opens a kind's fields in level-1 records.
  static void SkipKindMarker(CArchive& ar, bool bracketed);
  static void WriteKindMarker(CArchive& ar);
  // 1 when the byte closing a kind's fields is right or absent.
  static int ReadKindEnd(CArchive& ar, bool bracketed);

  virtual bool HasEqualParams(const CProjection& /*other*/) const { return true; }
  // Whether the frame matters to the coordinates, and so to equality.
  virtual bool ComparesFrame() const { return true; }

  // The value kept within [min, max]; a value that is not a number becomes min.
  static double ClampParam(double value, double min, double max);

  // True when the texture is drawn clamped rather than repeated.
  bool IsClamped() const;
  // The image rotation about (centre, centre); none for an angle within
  // tolerance.
  std::optional<CMatrix2D> GetImageRotation(double centre) const;
  static CTexCoord Rotated(double u, double v, const std::optional<CMatrix2D>& rotation);

  // Whether the descriptors can be mapped: positions with a stride that
  // holds them, and faces with their corner counts and indices.
  static bool CanMapVertices(const CVtxAry* vertices);
  static bool CanMapFaces(const CVtxAry* vertices, const CFaceAry* faces);
  // Position of a vertex in the projection's local coordinates; false for a
  // vertex outside the descriptor.
  bool GetLocalPosition(const CVtxAry& vertices, int32_t vertex, CVector3D& local) const;
  // Calls map(vertex, local) with the local position of every vertex, so
  // that the kinds that give each corner a coordinate of its own transform
  // a vertex once however many faces share it.
  template <typename Map>
  void ForEachLocalPosition(const CVtxAry& vertices, Map map) const;
  static bool IsVertex(const CVtxAry& vertices, int32_t vertex) { return vertex >= 0 && vertex < vertices.vertexCount; }
  // Calls visit(first, count) with the index-array position and corner count
  // of every face, stopping at a face that would run past the index array.
  template <typename Visit>
  static void ForEachFace(const CFaceAry& faces, Visit visit);

  // The angle from local +z towards +x of a point (x, z) around the y axis,
  // in (-pi, pi]; +-pi/2 beside the axis.
  static double GetLongitude(double x, double z);
  // Moves u by one period towards the previous corner's u when they lie more
  // than half a period apart, so that a face across the seam stays narrow.
  static float CorrectSeam(float u, float previous, float period);

  // Segments of a display mesh over an angle: one per 15 degrees of it, at
  // least one, counted over at most maxAngle.
  static int GetSegmentCount(double angle, double maxAngle);

  // The common start of drawing: false when nothing is to be drawn;
  // otherwise filled drawing, blending on and the translucent highlight
  // colour set.
  bool BeginDraw(CRC* rc) const;
  bool IsSelected(const CRC* rc) const;
  static int GetHandleState(const CRC* rc);
  void DrawFrameHandles(CRC* rc) const;
  // hitKind from the frame handles; 0 when none was hit.
  int PickFrameHandles(CPC* pc) const;
  // False while tool input snaps and the context holds another object: the
  // projection then takes no part in the pick.
  bool TakesPart(const CPC* pc) const;
  // The editor's edges and handles take part only for the projection the
  // context holds, and not while tool input snaps; otherwise only the body.
  bool PicksOwnHandles(const CPC* pc) const;
  static void DrawLineStrip(const std::vector<CVector3D>& points);
  // CLine3D::HitTest of each segment of a point list in turn.
  static bool PickPointList(CPC* pc, const std::vector<CVector3D>& points);
  // The drag data of an edge hit: the screen direction of the segment, and
  // the direction (a world vector) in which dragging grows the shape.
  static void SetDragData(CPC* pc, const CLine3D& segment, const CVector3D& outwards);

  uint8_t m_kind = kPrjKindNone;
  CTexture* m_texture = nullptr;  // not owned
  CMatrix3D m_frame;              // in the coordinates of the owning part
  CMatrix3D m_inverse;            // part coordinates to local ones
};

template <typename Visit>
void CProjection::ForEachFace(const CFaceAry& faces, Visit visit) {
  int32_t first = 0;
  for (int32_t face = 0; face < faces.faceCount; ++face) {
    const int32_t count = faces.cornerCounts[face] > 0 ? faces.cornerCounts[face] : 0;
    if (count > faces.indexCount - first) return;
    visit(first, count);
    first += count;
  }
}

// Inline: called for every corner of every face.
inline CTexCoord CProjection::Rotated(double u, double v, const std::optional<CMatrix2D>& rotation) {
  CVector2D t(u, v);
  if (rotation) t *= *rotation;
  return {static_cast<float>(t.x), static_cast<float>(t.y)};
}

inline float CProjection::CorrectSeam(float u, float previous, float period) {
  const float step = u - previous;
  if (std::fabs(step) <= period / 2.0f) return u;
  return step > 0.0f ? u - period : u + period;
}

template <typename Map>
void CProjection::ForEachLocalPosition(const CVtxAry& vertices, Map map) const {
  CVector3D local;
  for (int32_t vertex = 0; vertex < vertices.vertexCount; ++vertex) {
    GetLocalPosition(vertices, vertex, local);
    map(vertex, local);
  }
}

// A new projection of a kind; null for any other value.
std::unique_ptr<CProjection> CreateProjection(int kind);

// Reads one projection record; null for a record whose presence byte is 0.
// The texture index selects the texture of `textures`. A record of an unknown
// kind, with a texture index beyond the array, or cut short throws the
// archive's exception.
std::unique_ptr<CProjection> ReadProjection(CArchive& ar, CTextureAry* textures);

// A new projection equal to src whose texture is taken from dstTextures: the
// entry at src's texture index in srcTextures when that is given, otherwise
// an equal texture of dstTextures or a copy added to it; without dstTextures
// the clone keeps src's texture. With m the clone's frame is src's placed by m.
std::unique_ptr<CProjection> CloneProjection(const CProjection* src, const CTextureAry* srcTextures,
                                             CTextureAry* dstTextures, const CMatrix3D* m);
