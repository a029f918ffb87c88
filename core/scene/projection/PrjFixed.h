#pragma once

#include "core/scene/projection/Projection.h"

// The fixed projection: it computes nothing, and its polygons keep their own
// texture coordinates. It has no display shape, no parameters and no pick.
class CPrjFixed final : public CProjection {
 public:
  CPrjFixed();
  CPrjFixed(const CPrjFixed& other) = default;

  std::unique_ptr<CProjection> Clone() const override;
  std::vector<CTexCoord> CalcTexCoords(const CVtxAry* vertices, const CFaceAry* faces) const override;
  int SetParams(double a, double b) override;
  int GetParams(double& a, double& b) const override;
  void GetBox(CVector3D& min, CVector3D& max) const override;
  int Update() override { return 0; }
  int HitTest(CPC* pc) const override;
  void Draw(CRC* rc) const override;
  int Read(CArchive& ar) override;

 protected:
  // The frame has no part in the coordinates.
  bool ComparesFrame() const override { return false; }

 private:
  CPrjFixed& operator=(const CPrjFixed& other) = default;
};
