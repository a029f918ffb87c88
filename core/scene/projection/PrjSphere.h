#pragma once

#include <numbers>
#include <vector>

#include "core/geometry/primitives/Quad.h"
#include "core/scene/projection/Projection.h"

// The spherical projection: the image is wrapped around the frame's origin,
// u following the longitude over a horizontal angle centred on local +z, v the
// latitude over a vertical angle centred on the equator. Its coordinates are
// one per index entry.
class CPrjSphere final : public CProjection {
 public:
  static constexpr double kMinAngle = std::numbers::pi / 36.0;
  static constexpr double kMaxHAngle = 2.0 * std::numbers::pi;
  static constexpr double kMaxVAngle = std::numbers::pi;

  CPrjSphere();
  CPrjSphere(const CPrjSphere& other) = default;

  std::unique_ptr<CProjection> Clone() const override;
  std::vector<CTexCoord> CalcTexCoords(const CVtxAry* vertices, const CFaceAry* faces) const override;
  // a = horizontal angle, within 5 degrees and a full turn; b = vertical
  // angle, within 5 degrees and a half turn.
  int SetParams(double a, double b) override;
  int GetParams(double& a, double& b) const override;
  // The empty box: the mesh is not boxed.
  void GetBox(CVector3D& min, CVector3D& max) const override;
  int Update() override;
  int HitTest(CPC* pc) const override;
  void Draw(CRC* rc) const override;
  int Read(CArchive& ar) override;
  int Write(CArchive& ar, const CTextureAry* textures) const override;

  const std::vector<CQuad3D>& GetQuads() const { return m_quads; }
  const std::vector<CVector3D>& GetTopRow() const { return m_topRow; }
  const std::vector<CVector3D>& GetBottomRow() const { return m_bottomRow; }
  const std::vector<CVector3D>& GetFirstColumn() const { return m_firstColumn; }
  const std::vector<CVector3D>& GetLastColumn() const { return m_lastColumn; }

  double m_vAngle = kMaxVAngle;  // latitude range, radians
  double m_hAngle = kMaxHAngle;  // longitude range, radians

 protected:
  bool HasEqualParams(const CProjection& other) const override;

 private:
  CPrjSphere& operator=(const CPrjSphere& other) = default;
  int ReadFields(CArchive& ar);

  // The display grid in part coordinates, row by row from the top: one quad
  // per cell of at most 15 by 15 degrees, and its four outlines.
  std::vector<CQuad3D> m_quads;
  std::vector<CVector3D> m_topRow;
  std::vector<CVector3D> m_bottomRow;
  std::vector<CVector3D> m_firstColumn;
  std::vector<CVector3D> m_lastColumn;
};
