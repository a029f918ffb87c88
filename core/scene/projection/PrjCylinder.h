#pragma once

#include <numbers>
#include <vector>

#include "core/geometry/primitives/Line.h"
#include "core/geometry/primitives/Quad.h"
#include "core/scene/projection/Projection.h"

// The cylindrical projection: the image is wrapped around the frame's y axis,
// u following the angle over an arc centred on local +z, v the height along
// the axis. Its coordinates are one per index entry.
class CPrjCylinder final : public CProjection {
 public:
  static constexpr double kMinArc = std::numbers::pi / 36.0;
  static constexpr double kMaxArc = 2.0 * std::numbers::pi;

  CPrjCylinder();
  CPrjCylinder(const CPrjCylinder& other) = default;

  std::unique_ptr<CProjection> Clone() const override;
  std::vector<CTexCoord> CalcTexCoords(const CVtxAry* vertices, const CFaceAry* faces) const override;
  // a = arc, kept within 5 degrees and a full turn; b = height as given.
  int SetParams(double a, double b) override;
  int GetParams(double& a, double& b) const override;
  void GetBox(CVector3D& min, CVector3D& max) const override;
  int Update() override;
  int HitTest(CPC* pc) const override;
  void Draw(CRC* rc) const override;
  int Read(CArchive& ar) override;
  int Write(CArchive& ar, const CTextureAry* textures) const override;

  const std::vector<CQuad3D>& GetQuads() const { return m_quads; }
  const std::vector<CVector3D>& GetTopRing() const { return m_topRing; }
  const std::vector<CVector3D>& GetBottomRing() const { return m_bottomRing; }
  const CLine3D& GetStartEdge() const { return m_startEdge; }
  const CLine3D& GetEndEdge() const { return m_endEdge; }

  double m_height = 1.0;   // extent of the image along local y
  double m_arc = kMaxArc;  // radians around local y

 protected:
  bool HasEqualParams(const CProjection& other) const override;

 private:
  CPrjCylinder& operator=(const CPrjCylinder& other) = default;
  int ReadFields(CArchive& ar);

  // The display mesh in part coordinates: one quad per segment of at most
  // 15 degrees, the upper and lower edges (segments + 1 points each) and the
  // two straight edges at the ends of the arc.
  std::vector<CQuad3D> m_quads;
  std::vector<CVector3D> m_topRing;
  std::vector<CVector3D> m_bottomRing;
  CLine3D m_startEdge;  // first bottom point to first top point
  CLine3D m_endEdge;    // last top point to last bottom point
};
