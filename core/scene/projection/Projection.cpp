/*
 * Holds what the projection kinds share: comparing, record reading and writing, the vertex and
 * angle arithmetic behind texture coordinates, and drawing and picking of the frame handles,
 * besides the functions that create, read and clone a projection of any kind. Mapping runs through
 * m_inverse, so whatever sets m_frame must renew the inverse too, as SetMatrix and ReadBase do.
 * ReadProjection consumes the head of a record, lets CreateProjection choose the class and leaves
 * the rest to that class's Read. CanMapVertices or CanMapFaces has to pass before
 * GetLocalPosition, which does not test the positions pointer itself.
 */
#include "core/scene/projection/Projection.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "core/geometry/ArcVersion.h"
#include "core/geometry/pictures/Color.h"
#include "core/geometry/primitives/Line.h"
#include "core/scene/element/ClipData.h"
#include "core/scene/faces/FaceAry.h"
#include "core/scene/faces/VtxAry.h"
#include "core/scene/projection/PrjCube.h"
#include "core/scene/projection/PrjCylinder.h"
#include "core/scene/projection/PrjFixed.h"
#include "core/scene/projection/PrjPlane.h"
#include "core/scene/projection/PrjSphere.h"
#include "core/scene/render/camera/Camera.h"
#include "core/scene/render/context/RenderContext.h"
#include "core/scene/render/handles/Handles.h"
#include "core/scene/render/pick/PickContext.h"
#include "core/scene/surface/Texture.h"
#include "platform/io/Archive.h"
#include "platform/io/ArchiveException.h"

namespace {

constexpr double kPi = std::numbers::pi;
// Matrix columns of CMatrix3D::GetAxis.
constexpr int kFrameAxisX = 0;
constexpr int kFrameAxisY = 1;
constexpr float kSelectedAlpha = 0.5f;
constexpr float kShownAlpha = 0.25f;
// A drag's window direction is this long in units of the viewport width, the
// span of normalised device coordinates.
constexpr double kDragScreenSpan = 2.0;

// Sized by the last labelled kind, so the fixed kind, numbered after the sphere, has no entry.
constexpr std::array<std::string_view, kPrjKindSphere> kKindLabels = {"平面投影", "6面投影", "円柱面投影", "球面投影"};

}  // namespace

std::string_view GetPrjKindLabel(int kind) {
  if (kind < kPrjKindPlane || kind > kPrjKindSphere) return {};
  return kKindLabels[kind - kPrjKindPlane];
}

CProjection::CProjection(uint8_t kind) : m_kind(kind) {
  m_category = kCategoryAtt;
  m_type = kTypePrj;
  m_alive = kElementAlive;
}

int CProjection::IsEqual(const CProjection* other, const CMatrix3D* m) const {
  if (!other || other->m_kind != m_kind) return 0;
  // Two projections without a texture compare by their frames and parameters.
  if (m_texture || other->m_texture) {
    if (!m_texture || !m_texture->IsEqual(other->m_texture)) return 0;
    // An environment map ignores where the projection lies.
    if (m_texture->m_reflectionOn) return 1;
  }
  if (ComparesFrame()) {
    // The other frame is applied first and m after it, the same product CloneProjection builds, so
    // a clone made with m matches its source compared with that m.
    const CMatrix3D frame = m ? other->m_frame * *m : other->m_frame;
    if (!m_frame.GetAxis(kFrameAxisX).IsEqual(frame.GetAxis(kFrameAxisX), kTolerance) ||
        !m_frame.GetAxis(kFrameAxisY).IsEqual(frame.GetAxis(kFrameAxisY), kTolerance) ||
        !m_frame.GetOrigin().IsEqual(frame.GetOrigin(), kTolerance)) {
      return 0;
    }
  }
  return HasEqualParams(*other) ? 1 : 0;
}

// The detailed code stays in hitKind; the result only says whether there was a hit.
int CProjection::HitTest(CPC* pc) const { return PickFrameHandles(pc) != 0 ? 1 : 0; }

void CProjection::Draw(CRC* rc) const { DrawFrameHandles(rc); }

// ReadProjection takes the first three values and ReadBase the rest, so the order and widths here
// must match both. An index of -1 makes the reader leave the texture unset.
int CProjection::Write(CArchive& ar, const CTextureAry* textures) const {
  const int32_t textureIndex = textures ? textures->GetIndex(m_texture) : -1;
  ar << kRecordPresent << m_kind << textureIndex;
  ar << kRecordMarker << kArcRecordEnd;
  ar << m_frame << m_angle << m_size << kRecordMarker;
  return 1;
}

HGLOBAL CProjection::GetGlobalData() const {
  if (m_texture == nullptr) return nullptr;
  return WriteClipData([this](CArchive& ar) {
    CTexture::Write(ar, *m_texture);
    // Write is virtual, so the fields of the actual kind are included.
    Write(ar, nullptr);
  });
}

int CProjection::SetMatrix(const CMatrix3D& m) {
  m_frame = m;
  // The inverse is renewed before Update, so that a kind's rebuild sees both matrices in step.
  m_frame.Inverse(m_inverse);
  Update();
  return 1;
}

int CProjection::PlaceOnSurface(const CVector3D& normal, const CVector3D& point) {
  // Starts from a new matrix, so the previous turn of the image about the normal is not kept.
  CMatrix3D frame;
  frame.SetZAxis(normal.GetUnit());
  frame.SetOrigin(point);
  return SetMatrix(frame);
}

// Display shapes are not part of this copy and Update is not called; a kind has to copy or rebuild
// its own.
void CProjection::CopyBase(const CProjection& other) {
  CopyElmAttr(other);
  m_kind = other.m_kind;
  m_texture = other.m_texture;
  m_frame = other.m_frame;
  m_inverse = other.m_inverse;
  m_angle = other.m_angle;
  m_size = other.m_size;
}

// Reads straight into the members, so an exception halfway leaves this object partly changed.
// Records that are not bracketed carry neither size nor markers, and m_size then keeps its value.
// The display shape is not rebuilt here.
int CProjection::ReadBase(CArchive& ar, bool bracketed) {
  SkipKindMarker(ar, bracketed);
  ar >> m_frame >> m_angle;
  // The inverse is not stored in the record and has to be derived again.
  m_frame.Inverse(m_inverse);
  if (!bracketed) return 1;
  uint8_t end = 0;
  ar >> m_size >> end;
  // The kind's fields would be left unread and the stream out of step.
  if (end != kRecordMarker) {
    throw CArchiveException::Refusal(CArchiveException::badSchema, "投影の基本項目の終わりの印がありません");
  }
  return 1;
}

void CProjection::SkipKindMarker(CArchive& ar, bool bracketed) {
  if (!bracketed) return;
  uint8_t marker = 0;
  int32_t end = 0;
  // Both values are read only to move the stream past them; they are not compared with the
  // expected markers.
  ar >> marker >> end;
}

void CProjection::WriteKindMarker(CArchive& ar) { ar << kRecordMarker << kArcRecordEnd; }

int CProjection::ReadKindEnd(CArchive& ar, bool bracketed) {
  if (!bracketed) return 1;
  uint8_t end = 0;
  ar >> end;
  // A wrong byte is reported by the result, whereas ReadBase throws for its own end marker.
  return end == kRecordMarker ? 1 : 0;
}

double CProjection::ClampParam(double value, double min, double max) {
  // Written as a negated comparison because every comparison with NaN is false: value < min would
  // let NaN through both tests and return it.
  if (!(value >= min)) return min;
  return value > max ? max : value;
}

bool CProjection::IsClamped() const { return m_texture && m_texture->m_alphaOn && !m_texture->m_repeatOn; }

std::optional<CMatrix2D> CProjection::GetImageRotation(double centre) const {
  if (std::fabs(m_angle) <= kTolerance) return std::nullopt;
  CMatrix2D rotation;
  // Moves the centre to the origin, turns, and moves it back, so the centre itself stays fixed.
  // Turning the coordinates by the negative angle makes the image appear turned by the positive
  // one.
  rotation.Translate(-centre, -centre);
  rotation.Rotate(-m_angle);
  rotation.Translate(centre, centre);
  return rotation;
}

bool CProjection::CanMapVertices(const CVtxAry* vertices) {
  return vertices && vertices->positions && vertices->stride >= CVtxAry::kDefaultStride && vertices->vertexCount > 0;
}

bool CProjection::CanMapFaces(const CVtxAry* vertices, const CFaceAry* faces) {
  // With no faces the corner counts may be null, since ForEachFace then never reads them.
  return CanMapVertices(vertices) && faces && faces->indexCount > 0 && faces->indices &&
         (faces->faceCount <= 0 || faces->cornerCounts);
}

bool CProjection::GetLocalPosition(const CVtxAry& vertices, int32_t vertex, CVector3D& local) const {
  if (!IsVertex(vertices, vertex)) return false;
  // The stride counts floats, not bytes. Widening before the multiplication keeps the offset of a
  // large mesh from overflowing 32 bits.
  const float* p = vertices.positions + static_cast<size_t>(vertex) * vertices.stride;
  local = CVector3D(p[0], p[1], p[2]) * m_inverse;
  return true;
}

double CProjection::GetLongitude(double x, double z) {
  // Avoids dividing by a z near zero; a point on the axis itself, with x = 0, gets -pi/2.
  if (std::fabs(z) <= kTolerance) return x > 0.0 ? kPi / 2.0 : -kPi / 2.0;
  double theta = std::atan(x / z);
  // atan covers only the half with positive z, so points behind are shifted by half a turn. For x
  // = 1, z = -1 it gives -pi/4, and adding pi makes 3pi/4; for x = -1, z = -1 it gives pi/4, which
  // becomes -3pi/4.
  if (z < -kTolerance) theta += x > 0.0 ? kPi : -kPi;
  return theta;
}

int CProjection::GetSegmentCount(double angle, double maxAngle) {
  constexpr double kSegmentsPerHalfTurn = 12.0;
  // Also keeps a damaged record's huge or undefined angle to a bounded mesh.
  const double counted = ClampParam(angle, 0.0, maxAngle);
  // The cast drops fractions: 2.0 radians gives 7.64 and so 7 segments, while 0.2 gives 0.76,
  // which becomes 0 and is raised to 1.
  return std::max(1, static_cast<int>(counted * kSegmentsPerHalfTurn / kPi));
}

void CProjection::DrawLineStrip(const std::vector<CVector3D>& points) {
  glBegin(GL_LINE_STRIP);
  for (const CVector3D& p : points) glVertex3d(p.x, p.y, p.z);
  glEnd();
}

bool CProjection::PickPointList(CPC* pc, const std::vector<CVector3D>& points) {
  // Counting from the second point means an empty or one-point list is simply not hit; size() - 1
  // would wrap round for an empty one.
  for (size_t i = 1; i < points.size(); ++i) {
    if (!CLine3D(points[i - 1], points[i]).HitTest(pc)) continue;
    pc->hitObject = nullptr;  // the segment was a temporary
    return true;
  }
  return false;
}

bool CProjection::IsSelected(const CRC* rc) const { return (rc->highlightMode & kHighlightSelected) != 0; }

int CProjection::GetHandleState(const CRC* rc) { return rc->handleState ? *rc->handleState : 0; }

// On true, blending and the colour stay set for the shape the caller draws next; on false, no
// drawing state has been touched.
bool CProjection::BeginDraw(CRC* rc) const {
  if (!IsAlive() || (rc->highlightMode & kHighlightAny) == 0) return false;
  CColor color = rc->highlightColor;
  color.a = IsSelected(rc) ? kSelectedAlpha : kShownAlpha;
  rc->SetDrawMode(kDrawDepthTest | kDrawFilled);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glColor4fv(color);
  return true;
}

void CProjection::DrawFrameHandles(CRC* rc) const { m_frame.DrawAxes(rc); }

int CProjection::PickFrameHandles(CPC* pc) const {
  constexpr int kCodeGroup = 0xf0;
  constexpr int kCodeAxis = 0x0f;
  // The code's high four bits tell line from handle and its low four bits name the axis. A hit on
  // the line of axis 2 thus becomes 0x120 | 2 = 0x122. On a miss hitKind is left as it was.
  const int code = m_frame.PickAxes(pc);
  switch (code & kCodeGroup) {
    case kPickAxisLine:
      pc->hitKind = kPrjHitAxisLine | (code & kCodeAxis);
      return pc->hitKind;
    case kPickAxisHandle:
      pc->hitKind = kPrjHitAxisHandle | (code & kCodeAxis);
      return pc->hitKind;
    default:
      return 0;
  }
}

bool CProjection::TakesPart(const CPC* pc) const { return !pc->refSnap || pc->hitObject == this; }

// While snapping, a projection the context holds passes TakesPart but not this test, so only its
// body can be hit.
bool CProjection::PicksOwnHandles(const CPC* pc) const { return !pc->refSnap && pc->hitObject == this; }

void CProjection::SetDragData(CPC* pc, const CLine3D& segment, const CVector3D& outwards) {
  const CVector3D start = pc->camera->WorldToScreen(segment.start);
  const CVector3D end = pc->camera->WorldToScreen(segment.end);
  CVector2D direction(end.x - start.x, end.y - start.y);
  // Scales the direction to 2 / width, for example 0.0025 for a viewport 800 wide; the test avoids
  // a division by zero.
  if (pc->camera->m_width > 0) direction.Normalize(kDragScreenSpan / pc->camera->m_width);
  pc->snapDir = direction;
  pc->hitNormal = outwards;
}

std::unique_ptr<CProjection> CreateProjection(int kind) {
  switch (kind) {
    case kPrjKindPlane:
      return std::make_unique<CPrjPlane>();
    case kPrjKindCube:
      return std::make_unique<CPrjCube>();
    case kPrjKindCylinder:
      return std::make_unique<CPrjCylinder>();
    case kPrjKindSphere:
      return std::make_unique<CPrjSphere>();
    case kPrjKindFixed:
      return std::make_unique<CPrjFixed>();
    // A new kind needs its case above, or ReadProjection refuses its records.
    default:
      return nullptr;
  }
}

std::unique_ptr<CProjection> ReadProjection(CArchive& ar, CTextureAry* textures) {
  uint8_t present = 0;
  ar >> present;
  if (present == 0) return nullptr;
  uint8_t kind = 0;
  int32_t textureIndex = 0;
  ar >> kind >> textureIndex;
  // The fields that follow depend on the kind: an unknown one cannot be read past.
  std::unique_ptr<CProjection> projection = CreateProjection(kind);
  if (!projection)
    throw CArchiveException::Refusal(CArchiveException::badClass, "投影の種類が1から5のどれでもありません");
  // A negative index means no texture; without a texture array the index is ignored.
  if (textureIndex >= 0 && textures) {
    if (textureIndex >= textures->GetSize()) throw CArchiveException(CArchiveException::badIndex);
    projection->SetTexture(textures->GetAt(textureIndex));
  }
  projection->Read(ar);
  if (CTexture* texture = projection->GetTexture()) projection->GetTreeInfo()->SetName(texture->GetName());
  return projection;
}

std::unique_ptr<CProjection> CloneProjection(const CProjection* src, const CTextureAry* srcTextures,
                                             CTextureAry* dstTextures, const CMatrix3D* m) {
  if (!src) return nullptr;
  std::unique_ptr<CProjection> clone = src->Clone();
  if (srcTextures) {
    // Pairs the two arrays by position, so dstTextures must be in the order of srcTextures. A
    // texture not found there, or a null dstTextures, leaves the clone without one.
    const int index = srcTextures->GetIndex(src->GetTexture());
    clone->SetTexture(index >= 0 && dstTextures ? dstTextures->GetAt(index) : nullptr);
  } else if (dstTextures) {
    int added = 0;
    clone->SetTexture(dstTextures->Add(src->GetTexture(), &added));
  }
  // SetMatrix also renews the inverse and the display shape that Clone copied from src.
  if (m) clone->SetMatrix(src->GetMatrix() * *m);
  if (CTexture* texture = clone->GetTexture()) clone->GetTreeInfo()->SetName(texture->GetName());
  return clone;
}
