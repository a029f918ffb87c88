#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/geometry/primitives/Vector.h"
#include "library/LibraryMaterial.h"

class CLamp;
class CMaterial;
class CParts;

// Builds the shapes of a part from boxes, cylinders, cones and extrusions,
// each one polygon with flat faces facing outwards, in millimetres with z up.
class ShapeBuilder {
 public:
  explicit ShapeBuilder(CParts& part) : m_part(part) {}

  // Adds a material to the part and makes it the one the next shapes use.
  CMaterial* Use(const std::string& name, const Finish& finish);
  // Makes an earlier material of the part current again.
  void Use(CMaterial* material) { m_material = material; }

  // The axis-aligned box between two corners.
  void Box(const CVector3D& min, const CVector3D& max) { Box(min, max, {}); }
  // The same box with each face along y split at the planes y = c of `cutsY`
  // that cross it. The lighting calculation lights a face as a whole where it
  // is small, so a face that reaches past something standing against it (a
  // door frame's jamb past the leaf) must end there, or the light one side
  // takes shows and shoots on the other.
  void Box(const CVector3D& min, const CVector3D& max, const std::vector<double>& cutsY);
  // A truncated cone from `from` (radius r0) to `to` (radius r1), its ends
  // closed; a radius of 0 makes a point.
  void Cone(const CVector3D& from, const CVector3D& to, double r0, double r1, int segments);
  void Cylinder(const CVector3D& from, const CVector3D& to, double radius, int segments) {
    Cone(from, to, radius, radius, segments);
  }
  // The side of a truncated cone alone, open at both ends: one surface,
  // drawn and lit on both sides, as a lamp's glass shade is.
  void ConeSheet(const CVector3D& from, const CVector3D& to, double r0, double r1, int segments);
  // A convex outline in the xz plane (x, z pairs) swept along y from y0 to y1.
  void ExtrudeY(const std::vector<CVector2D>& outline, double y0, double y1);
  // The axis-aligned rectangle between two corners that share one
  // coordinate: one face, drawn and lit on both sides. A pane of glass or a
  // mirror is one, so that light crossing it is filtered once, as its
  // material says.
  void Sheet(const CVector3D& min, const CVector3D& max);
  // A lamp of the part, its light centre at `at`, its axis (the direction
  // its distribution calls 0°) along `axis`.
  void Lamp(std::unique_ptr<CLamp> lamp, const CVector3D& at, const CVector3D& axis = CVector3D::AxisZ);

 private:
  // One polygon being built: corners of flat faces, each with its normal.
  struct Mesh {
    std::vector<CVector3D> positions;
    std::vector<std::vector<int>> faces;
    std::vector<CVector3D> normals;
  };
  // Adds a convex face, its corners turned so that it faces along `outward`;
  // one of more than four corners is added as quads and a triangle.
  static void AddFace(Mesh& mesh, std::vector<CVector3D> corners, const CVector3D& outward);
  // The side faces of a truncated cone, one between each two radial directions.
  static void AddConeSide(Mesh& mesh, const CVector3D& from, const CVector3D& to, double r0, double r1,
                          const std::vector<CVector3D>& radial);
  void AddShape(const Mesh& mesh, uint8_t flags = 0);

  CParts& m_part;
  CMaterial* m_material = nullptr;
};
