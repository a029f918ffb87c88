#pragma once

#include "core/geometry/primitives/Quad.h"
#include "core/scene/projection/Projection.h"

// The planar projection: the image lies on a width x height rectangle
// centred on the frame's origin and is projected along the local z axis.
// Its coordinates are one per vertex.
class CPrjPlane final : public CProjection {
 public:
  static constexpr double kMinExtent = 1.0;
  static constexpr double kDefaultDepth = 1e10;

  CPrjPlane();
  CPrjPlane(const CPrjPlane& other) = default;

  std::unique_ptr<CProjection> Clone() const override;
  std::vector<CTexCoord> CalcTexCoords(const CVtxAry* vertices, const CFaceAry* faces) const override;
  // a = width, b = height, each at least 1; the depth becomes half the
  // larger of the two.
  int SetParams(double a, double b) override;
  int GetParams(double& a, double& b) const override;
  void GetBox(CVector3D& min, CVector3D& max) const override;
  int Update() override;
  int HitTest(CPC* pc) const override;
  void Draw(CRC* rc) const override;
  int Read(CArchive& ar) override;
  int Write(CArchive& ar, const CTextureAry* textures) const override;

  const CQuad3D& GetQuad() const { return m_quad; }

  double m_width = 0.0;
  double m_height = 0.0;
  // With a clamped texture only points with local abs(z) below it receive the image.
  double m_depth = kDefaultDepth;
  uint8_t m_reserved = 1;  // stored, copied and compared only
  // With a clamped texture: 1 only faces turned towards the projector get
  // the image, 0 both sides.
  uint8_t m_frontOnly = 1;

 protected:
  bool HasEqualParams(const CProjection& other) const override;

 private:
  CPrjPlane& operator=(const CPrjPlane& other) = default;
  int ReadFields(CArchive& ar);
  // The centre marker: the local origin under the frame.
  void DrawCentre(CRC* rc) const;

  CQuad3D m_quad;  // the image rectangle in part coordinates
};
