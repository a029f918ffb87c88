#pragma once

#include <array>
#include <numbers>

#include "core/geometry/primitives/Quad.h"
#include "core/scene/projection/Projection.h"

class CCamera;

// The six-face projection: each face of a polygon takes the image along the
// frame axis nearest to its normal, as on the faces of a box. Its coordinates
// are one per index entry.
class CPrjCube final : public CProjection {
 public:
  static constexpr int kFaceCount = 6;
  static constexpr double kMinExtent = 1.0;
  static constexpr double kDefaultThreshold = std::numbers::pi / 4.0;

  CPrjCube();
  CPrjCube(const CPrjCube& other) = default;

  std::unique_ptr<CProjection> Clone() const override;
  std::vector<CTexCoord> CalcTexCoords(const CVtxAry* vertices, const CFaceAry* faces) const override;
  // a = width, b = height, each at least 1.
  int SetParams(double a, double b) override;
  int GetParams(double& a, double& b) const override;
  void GetBox(CVector3D& min, CVector3D& max) const override;
  int Update() override;
  int HitTest(CPC* pc) const override;
  void Draw(CRC* rc) const override;
  int Read(CArchive& ar) override;
  int Write(CArchive& ar, const CTextureAry* textures) const override;

  const std::array<CQuad3D, kFaceCount>& GetFaces() const { return m_faces; }

  double m_width = kMinExtent;
  double m_height = kMinExtent;
  // A face goes to the z axis when its unit normal's abs(z) reaches this,
  // otherwise to x when abs(x) does, otherwise to y.
  double m_threshold = kDefaultThreshold;

 protected:
  bool HasEqualParams(const CProjection& other) const override;

 private:
  CPrjCube& operator=(const CPrjCube& other) = default;
  int ReadFields(CArchive& ar);
  // The faces that face the camera's viewer.
  std::array<bool, kFaceCount> GetVisibleFaces(const CCamera& camera) const;

  // Local z = +size, x = +size, z = -size, x = -size, y = -size, y = +size,
  // in part coordinates, normals outwards.
  std::array<CQuad3D, kFaceCount> m_faces;
};
