#include "library/ShapeBuilder.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>

#include "core/geometry/primitives/Loop.h"
#include "core/scene/mesh/Polygon.h"
#include "core/scene/parts/Parts.h"

namespace {

// Every face of every kind of shape is a proper flat face wound counter-clockwise
// about its normal, which points away from the shape's middle: GL culls the
// back faces, so a face wound the wrong way or collapsed is not drawn. A face
// has three or four corners: the ends of cylinders and the sides of
// extrusions are cut into quads and a triangle.
TEST(ShapeBuilderTest, FacesAreWholeAndFaceOutwards) {
  struct Case {
    const char* name;
    std::function<void(ShapeBuilder&)> build;
    int faces;
  };
  const Case cases[] = {
      {"box",
       [](ShapeBuilder& b) {
         b.Box({-100, -50, 0}, {100, 50, 30});
       },
       6},
      {"box cut at the planes across it, one outside it left out",
       [](ShapeBuilder& b) {
         b.Box({-100, -50, 0}, {100, 50, 30}, {20, -20, 80});
       },
       14},
      {"cylinder along x",
       [](ShapeBuilder& b) {
         b.Cylinder({0, 0, 0}, {300, 0, 0}, 20, 12);
       },
       22},
      {"cone to a point",
       [](ShapeBuilder& b) {
         b.Cone({0, 0, 0}, {0, 0, 100}, 50, 0, 8);
       },
       11},
      {"extrusion",
       [](ShapeBuilder& b) {
         b.ExtrudeY({{0, 0}, {100, 0}, {100, 80}, {50, 120}, {0, 80}}, 200, -100);
       },
       9},
      {"cone sheet, open at both ends",
       [](ShapeBuilder& b) {
         b.ConeSheet({0, 0, 0}, {0, 0, 100}, 80, 20, 8);
       },
       8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CParts part;
    ShapeBuilder builder(part);
    builder.Use("m", Finish{});
    c.build(builder);
    ASSERT_EQ(part.m_shapes.GetSize(), 1);
    const CPolygon& shape = *part.m_shapes[0];
    EXPECT_EQ(shape.m_nFace, c.faces);
    EXPECT_NE(shape.m_pMaterial, nullptr);
    const CVector3D middle = shape.GetCenter();
    size_t at = 0;
    for (int f = 0; f < shape.m_nFace; ++f) {
      const int corners = shape.m_corners[static_cast<size_t>(f)];
      ASSERT_TRUE(corners == 3 || corners == 4) << "face " << f << " has " << corners << " corners";
      CLoop3D face;
      for (int k = 0; k < corners; ++k) {
        face.points.emplace_back(shape.m_positions[static_cast<size_t>(shape.m_indices[at++])]);
      }
      face.CalcNormal();
      const CVector3D normal(shape.m_normals[static_cast<size_t>(f)]);
      ASSERT_NEAR(face.normal.Length(), 1.0, 1e-9) << "face " << f << " has no area";
      EXPECT_NEAR(face.normal.Dot(normal), 1.0, 1e-5) << "face " << f << " winds against its normal";
      EXPECT_GT((face.GetCenter() - middle).Dot(normal), 0.0) << "face " << f << " faces inwards";
    }
  }
}

// A sheet and a cone sheet are one surface drawn and lit on both sides: the
// light crossing it is filtered once. Solids have an inside and are not.
TEST(ShapeBuilderTest, SheetsAreTwoSidedAndSolidsAreNot) {
  struct Case {
    const char* name;
    std::function<void(ShapeBuilder&)> build;
    bool twoSided;
  };
  const Case cases[] = {
      {"sheet",
       [](ShapeBuilder& b) {
         b.Sheet({-100, 0, 0}, {100, 0, 300});
       },
       true},
      {"cone sheet",
       [](ShapeBuilder& b) {
         b.ConeSheet({0, 0, 0}, {0, 0, 100}, 80, 20, 8);
       },
       true},
      {"box",
       [](ShapeBuilder& b) {
         b.Box({-100, -50, 0}, {100, 50, 30});
       },
       false},
      {"cone",
       [](ShapeBuilder& b) {
         b.Cone({0, 0, 0}, {0, 0, 100}, 80, 20, 8);
       },
       false},
  };
  for (const Case& c : cases) {
    CParts part;
    ShapeBuilder builder(part);
    builder.Use("m", Finish{});
    c.build(builder);
    ASSERT_EQ(part.m_shapes.GetSize(), 1) << c.name;
    EXPECT_EQ(part.m_shapes[0]->m_attr.IsTwoSided(), c.twoSided) << c.name;
  }
}

}  // namespace
