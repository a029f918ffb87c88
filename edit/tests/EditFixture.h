#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/scene/element/OrvState.h"
#include "core/scene/mesh/tests/PolygonFixtures.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/parts/tests/PartsFixtures.h"
#include "edit/app/EditApp.h"
#include "testing/BlockParts.h"

namespace edit_test {

// Clipboard formats the tests give the engine.
inline constexpr int kFormatPart = 101;
inline constexpr int kFormatMaterial = 102;
inline constexpr int kFormatTexture = 103;
inline constexpr int kFormatLamp = 104;
inline constexpr int kFormatProjection = 105;

// A part of one four-cornered face spanning the box (0, 0, 0) .. size.
inline std::unique_ptr<CParts> MakeBoxPart(const std::string& name, const CVector3F& size) {
  auto part = std::make_unique<CParts>();
  part->GetTreeInfo()->SetName(name);
  pgn_test::MeshData face;
  face.positions = {{0.0f, 0.0f, 0.0f}, {size.x, 0.0f, 0.0f}, {size.x, size.y, size.z}, {0.0f, size.y, size.z}};
  face.normals = {{0.0f, -0.78f, 0.62f}};
  face.corners = {4};
  face.indices = {0, 1, 2, 3};
  parts_test::AddShape(*part, face, parts_test::AddMaterial(*part, "wood"));
  return part;
}

// A document on a block from the origin to `size`, with fixed ranges along X
// when given.
inline void* OpenBlock(const CVector3F& size, const CFixedRangeList& fixedX = {}) {
  block_part::Faces faces;
  faces.AddBox({0, 0, 0}, size);
  std::unique_ptr<CParts> part = block_part::MakePart("block", faces);
  if (!fixedX.empty()) part->SetFixedRanges(0, std::make_unique<CFixedRangeList>(fixedX));
  return COrvEditApp::New(std::move(part));
}

// Every test starts the engine as the host does and ends it.
class EditAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    COrvEditApp::Init(kFormatPart, kFormatMaterial, kFormatTexture, kFormatLamp, kFormatProjection, "/data");
    const COrvState state;
    COrvEditApp::SetOrvState(&state);
  }
  void TearDown() override {
    COrvEditApp::Exit();
    COrvEditApp::TakeLastError();
  }
};

}  // namespace edit_test
