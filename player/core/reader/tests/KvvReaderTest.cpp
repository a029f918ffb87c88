#include "player/core/reader/KvvReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "core/geometry/pictures/JpegImage.h"
#include "core/scene/render/camera/Camera.h"
#include "core/scene/surface/Bmp.h"
#include "core/scene/viewerfile/KvvBlock.h"
#include "core/scene/viewerfile/KvvHeader.h"
#include "core/scene/viewerfile/KvvImage.h"
#include "core/scene/viewerfile/KvvState.h"
#include "platform/io/Archive.h"
#include "platform/io/MemFile.h"
#include "player/core/anim/KvvAnimSetPlayer.h"
#include "player/core/mesh/KvvPanel.h"
#include "player/core/reader/tests/KvvEncoder.h"
#include "player/core/scene/Volume.h"
#include "player/core/texture/KvvPicture.h"
#include "player/core/texture/KvvRampTexture.h"
#include "player/core/tree/KvvObjectTree.h"
#include "player/core/walk/world/WalkWorld.h"

namespace kvv_reader_test {

using kvv::CKvvScene;
using kvv::KvvLoadResult;

std::vector<uint8_t> Header(uint8_t kind, uint8_t version) {
  CMemFile file;
  CArchive ar(&file, CArchive::store);
  WriteKvvHeader(ar, CKvvState(), version);
  ar.Close();
  std::vector<uint8_t> bytes = file.Detach();
  bytes[3] = kind;
  return bytes;
}

// An image record as viewer files lay it out: its length, then a JPEG whose
// three components hold blue, green and red in that order. Encoded here with
// the JPEG library itself, not the viewer writer.
std::vector<uint8_t> Jpeg(int width, int height, uint8_t b, uint8_t g, uint8_t r) {
  CImageJpgImpl jpeg("");
  jpeg.Create(width, height, 24, CImageImpl::kColorRgb);
  for (int y = 0; y < height; ++y) {
    uint8_t* row = jpeg.bits + static_cast<size_t>(y) * jpeg.lineBytes;
    for (int x = 0; x < width; ++x) {
      row[3 * x] = b;
      row[3 * x + 1] = g;
      row[3 * x + 2] = r;
    }
  }
  char* buffer = nullptr;
  size_t size = 0;
  std::FILE* stream = open_memstream(&buffer, &size);
  jpeg.stream = stream;
  const int savedQuality = GetJpegQuality();
  SetJpegQuality(90);
  jpeg.Write("");
  SetJpegQuality(savedQuality);
  std::fclose(stream);
  KvvEncoder e;
  e.I32(static_cast<int32_t>(size + sizeof(int32_t)));
  e.bytes.insert(e.bytes.end(), buffer, buffer + size);
  std::free(buffer);
  return e.bytes;
}

void Camera(KvvEncoder& e, const std::string& name, float eyeX) {
  e.Str(name).U8(1).U8(0).U8(2).Floats({5000, 45, 10, 100000, 4, 3}).Floats({eyeX, 0, 1500}).Floats({0, 0, 1000});
  e.Floats({0, 0, 1});
}

// The head of a file up to the scene box: no icons, the given parameter record.
KvvEncoder Head(uint8_t version, float gamma) {
  KvvEncoder e;
  e.Raw(Header(9, version)).I32(0).I32(0);
  if (version >= 9) e.U8(0x04);
  e.F32(gamma);
  if (version >= 6) e.F32(0.5f).Zeros(9);
  if (version >= 9) {
    // Switches, options (cel shading, smooth), ramp, steps, five tenths, three colours, light angles.
    e.U8(0x13).U8(0x82).I8(16).I8(4).Raw({15, 10, 5, 3, 2}).Raw({255, 0, 0, 0, 255, 0, 0, 0, 255}).Raw({0, 255});
    e.U8(0);  // no background picture
  }
  e.Raw({51, 102, 153});
  Camera(e, "view", 100);
  e.U8(0);
  if (version >= 6) e.I32(0);
  if (version >= 2) e.Floats({0, 0, 0, 1000, 1000, 1000});
  return e;
}

// Where an element block's panel lies (its height in 16-bit steps of the
// scene box, facing up or down) and the volume kind of its node.
struct BlockPlace {
  uint16_t height = 0;
  bool facingDown = false;
  uint8_t volumeKind = kvv::CVolume::kPickBoxToo;
};

// The element block of a version-13 file: a flat panel, a polygon mesh of
// five vertices whose last repeats the first through the shared table, and
// one node slot with a triangle of 8-bit positions.
std::vector<uint8_t> ElementBlock13(uint16_t panelTexture = 0x8000, const BlockPlace& place = {}) {
  KvvEncoder e;
  e.U16(1).U16(1).I16(0).I16(0).I16(0);  // one panel, one polygon mesh, no instance, matrices or projections
  // Its corners A, B, C, D: B along x (along y facing down), D the other way.
  const uint16_t z = place.height;
  const uint16_t far = 65535;
  e.I16(4).U16(0).U16(0).U16(z);
  if (place.facingDown) {
    e.U16(0).U16(far).U16(z).U16(far).U16(far).U16(z).U16(far).U16(0).U16(z);
  } else {
    e.U16(far).U16(0).U16(z).U16(far).U16(far).U16(z).U16(0).U16(far).U16(z);
  }
  e.I16(2).I16(0).I16(1).I16(3).I16(2);  // side 0 runs A to B, side 1 D to C
  e.U8(0).U8(0);                         // no edge points, no list matrix
  e.Raw({200, 150, 100, 255}).U8(7).I16(0).U8(1).Raw({1, 0, 1, 0}).U16(panelTexture);
  if ((panelTexture & 0x8000) == 0) e.I16(-1);  // no mapping matrix
  e.U8(0);
  e.I16(0).I16(1).I16(0).I16(1).U8(0x03).U8(2).Raw({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  e.Floats({0, 0, 0, 1000, 1000, 1000}).U8(0x81);  // list box; sharing by short deltas
  e.U8(1).Raw({128, 128, 128, 255}).U8(0).U8(0).I16(-1).U16(0x8000).U8(0);
  e.U8(0).U8(5).U8(2).U8(6);                                  // counts by byte: 5 vertices, 2 faces, 6 indices
  e.U16(0).U16(0).U16(0).U16(65535).U16(65535).U16(0).U8(1);  // local box, delta positions
  e.U8(0x0F);                                                 // vertices 0-3 new, 4 repeats
  // (0, 0, 0); x absolute 0x7FFF; y absolute 0x017F; x absolute 0
  e.Raw({0, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0x81, 0x7F, 0, 0x80, 0, 0, 0});
  e.U8(0);  // index 0 again
  e.U8(0);  // no normals
  e.U8(1).Raw({10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150});
  e.U8(0x00).Raw({0, 1, 2, 4, 2, 3}).U8(1).U8(0x02);
  e.U8(0);                                                        // no outline
  e.I16(1).U8(place.volumeKind).U8(0).U8(1).I32(5 | 0x40000000);  // one node slot with a volume identifier
  e.U16(0).U16(1).I16(0).I16(0).I16(0).Floats({0, 0, 0, 1000, 1000, 1000}).U8(0);
  e.U8(1).Raw({255, 255, 255, 255}).U8(0).U8(9).U8(0).I16(-1).U16(0x8000).U8(0);
  e.U8(0x00).U8(3).U8(1).U8(3).U16(0).U16(0).U16(0).U16(65535).U16(65535).U16(65535).U8(0);
  e.Raw({0, 0, 0, 255, 0, 0, 0, 255, 0}).U8(0).U8(0).Raw({1, 1, 1}).U8(0).Raw({0, 1, 2}).U8(0);
  return e.bytes;
}

// A material record of version 3 with its 7-byte gap, override index and extra fields.
void Material(KvvEncoder& e, const std::string& name) {
  e.Raw({1, 1, 0, 0, 6, 3, 0, 0}).I32(0).I32(0).I32(-1).I32(0).I32(0).Raw({0xFF, 0xFF, 0xFF, 0, 0, 0, 1});
  e.Str(name).Raw({1, 0, 1, 0, 0});
  e.Floats({0.5f, 0.25f, 0.125f, 0.8f, 0.3f, 0.2f, 0, 0}).I32(-1).U8(1).F32(0.5f).U8(6);
}

// A version-13 file of one object of the element blocks; the texture's flags can be chosen.
std::vector<uint8_t> File13Of(const std::vector<std::vector<uint8_t>>& blocks, uint8_t textureFlags = 0x39) {
  KvvEncoder e = Head(13, 1.0f);
  e.U32(1);
  Material(e, "wood");
  e.U32(0);  // no parts
  e.I16(1).I16(static_cast<int16_t>(blocks.size()));
  for (const std::vector<uint8_t>& block : blocks) e.RawBlock(block);
  e.I32(0);
  e.I32(0);
  e.Zeros(5).U8(3).Zeros(10).I32(0).Zeros(12);  // an empty animation set with its settings
  e.I16(1).U8(textureFlags);
  if ((textureFlags & 0x01) != 0) e.Floats({1200, 900});
  e.Raw(Jpeg(2, 2, 200, 100, 50));
  if ((textureFlags & 0x10) != 0) e.RawBlock({0, 64, 128, 255});
  return e.bytes;
}

// The panel's texture index (bit 15: none) and the texture's flags can be chosen.
std::vector<uint8_t> File13(uint16_t panelTexture = 0x8000, uint8_t textureFlags = 0x39) {
  return File13Of({ElementBlock13(panelTexture)}, textureFlags);
}

std::vector<uint8_t> ReadFile(const std::string& name) {
  std::ifstream in(std::string(ORV_TEST_DATA) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(KvvReaderTest, HeadersAreAcceptedOrRefusedByKindAndVersion) {
  struct Case {
    uint8_t kind;
    uint8_t version;
    KvvLoadResult result;
    std::string message;
  };
  const Case cases[] = {{9, 13, KvvLoadResult::kLoaded, ""},
                        {14, 13, KvvLoadResult::kLoaded, ""},
                        {9, 14, KvvLoadResult::kRefused, kKvvMessageNewer},
                        {10, 13, KvvLoadResult::kRefused, kKvvMessageForeign}};
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = File13();
    bytes[3] = c.kind;
    bytes[4] = c.version;
    CKvvScene scene;
    const kvv::KvvLoad load = kvv::ReadKvvScene(bytes, scene);
    EXPECT_EQ(load.result, c.result) << int{c.kind} << "/" << int{c.version};
    EXPECT_EQ(load.message, c.message);
    if (c.result != KvvLoadResult::kLoaded) {
      EXPECT_TRUE(scene.cameras.empty());
    }
  }
  // Foreign bytes are refused as foreign however short the file is; a file
  // of ours that ends inside its header is unreadable.
  struct Short {
    std::vector<uint8_t> bytes;
    KvvLoadResult result;
    std::string message;
  };
  std::vector<uint8_t> foreign = File13();
  foreign[0] = 'X';
  const Short shorts[] = {{foreign, KvvLoadResult::kRefused, kKvvMessageForeign},
                          {{'X', 'Y', 'Z'}, KvvLoadResult::kRefused, kKvvMessageForeign},
                          {{'a', 'b', 'c', '\n'}, KvvLoadResult::kRefused, kKvvMessageForeign},
                          {{'K', 'V', 'V', 9}, KvvLoadResult::kDamaged, kvv::kKvvMessageUnreadable}};
  for (const Short& c : shorts) {
    CKvvScene scene;
    const kvv::KvvLoad load = kvv::ReadKvvScene(c.bytes, scene);
    EXPECT_EQ(load.result, c.result) << c.bytes.size();
    EXPECT_EQ(load.message, c.message) << c.bytes.size();
  }
}

TEST(KvvReaderTest, AVersion13FileReadsItsHeadMaterialsMeshesAndTextures) {
  CKvvScene scene;
  ASSERT_EQ(kvv::ReadKvvScene(File13(), scene).result, KvvLoadResult::kLoaded);
  EXPECT_EQ(scene.displayFlags, 0x04);
  EXPECT_EQ(scene.litMeshes, 0);
  ASSERT_TRUE(scene.hasStyle);
  EXPECT_EQ(scene.style.switches, 0x13);
  EXPECT_EQ(scene.style.options[1], 1) << "cel shading";
  EXPECT_EQ(scene.style.smooth, 1);
  EXPECT_EQ(scene.style.rampSize, 16);
  EXPECT_FLOAT_EQ(scene.style.outlineWidth, 1.5f);
  EXPECT_FLOAT_EQ(scene.style.edgeColor.g, 1.0f);
  EXPECT_NEAR(scene.style.lightDirection.z, 1.0f, 1e-6f) << "elevation byte 255 points up";
  EXPECT_FLOAT_EQ(scene.backColor.b, 0.6f);
  ASSERT_EQ(scene.cameras.size(), 1u) << "a count byte of 0 leaves the opening view alone";
  EXPECT_EQ(scene.cameras[0]->m_eye.x, 100.0);
  ASSERT_EQ(scene.materials.size(), 1u);
  EXPECT_EQ(scene.materials[0]->name, "wood");
  EXPECT_EQ(scene.materials[0]->flags[5], 1);
  EXPECT_FLOAT_EQ(scene.materials[0]->extraFactor, 0.5f);

  ASSERT_EQ(scene.objects.size(), 1u);
  ASSERT_EQ(scene.objects[0].blocks.size(), 1u);
  const kvv::CElementBlock& block = scene.objects[0].blocks[0];
  ASSERT_EQ(block.meshes.size(), 2u);
  const kvv::CMeshElm& panel = *scene.meshes[block.meshes[0]];
  EXPECT_TRUE(panel.panelCell);
  EXPECT_EQ(panel.materialIndex, 0);
  EXPECT_EQ(panel.edgeFlags, (std::array<uint8_t, 4>{1, 0, 1, 0}));
  ASSERT_EQ(panel.positions.size(), 4u);
  EXPECT_EQ(panel.positions[1], CVector3F(1000, 0, 0));
  EXPECT_EQ(panel.positions[2], CVector3F(1000, 1000, 0));
  EXPECT_EQ(panel.positions[3], CVector3F(0, 1000, 0));
  EXPECT_EQ(panel.rawColors[3], (kvv::Rgb{10, 11, 12}));

  const kvv::CMeshElm& mesh = *scene.meshes[block.meshes[1]];
  ASSERT_EQ(mesh.positions.size(), 5u);
  // 0x7FFF doubles to 65534; 0x81 0x7F is the absolute 0x017F; a delta 0 keeps it.
  EXPECT_NEAR(mesh.positions[1].x, 1000.0f * 65534 / 65535, 1e-3f);
  EXPECT_EQ(mesh.positions[2].x, mesh.positions[1].x);
  EXPECT_NEAR(mesh.positions[2].y, 1000.0f * 0x02FE / 65535, 1e-3f);
  EXPECT_EQ(mesh.positions[3].x, 0.0f);
  EXPECT_EQ(mesh.positions[4], mesh.positions[0]) << "the repeat takes the shared table's entry";
  EXPECT_EQ(mesh.indices, (std::vector<int32_t>{0, 1, 2, 4, 2, 3}));
  EXPECT_EQ(mesh.faceFlags, (std::vector<bool>{false, true}));
  EXPECT_EQ(mesh.rawColors[4], (kvv::Rgb{130, 140, 150}));
  ASSERT_EQ(mesh.shadedColors.size(), 5u);
  for (size_t i : {size_t{0}, size_t{4}}) {
    uint8_t expected[3];
    scene.param.MapColor(expected, mesh.rawColors[i].data(), mesh.color.data());
    EXPECT_EQ(mesh.shadedColors[i], (kvv::Rgb{expected[0], expected[1], expected[2]}));
  }
  EXPECT_NE(mesh.shadedColors[0], mesh.shadedColors[4]);

  ASSERT_EQ(block.nodes.size(), 1u);
  EXPECT_EQ(block.nodes[0].volumeId, 5 | 0x40000000);
  ASSERT_EQ(block.nodes[0].meshes.size(), 1u);
  const kvv::CMeshElm& node = *scene.meshes[block.nodes[0].meshes[0]];
  EXPECT_EQ(node.subId, 9) << "a node's meshes carry pick sub-identifiers from version 10";
  EXPECT_EQ(node.positions[1], CVector3F(1000, 0, 0));
  EXPECT_EQ(scene.polygonCount, 1 + 2 + 1);

  ASSERT_EQ(scene.textures.size(), 1u);
  const kvv::CTexture& texture = *scene.textures[0];
  EXPECT_TRUE(texture.tiled);
  EXPECT_FALSE(texture.sphereMap);
  EXPECT_TRUE(texture.repeat);
  EXPECT_FLOAT_EQ(texture.sizeHeight, 900.0f);
  ASSERT_EQ(texture.width, 2);
  EXPECT_NEAR(texture.rgba[0], 50, 4) << "red first";
  EXPECT_NEAR(texture.rgba[2], 200, 4);
  EXPECT_EQ(texture.rgba[3], 0);
  EXPECT_EQ(texture.rgba[15], 255) << "the alpha plane's bytes in pixel order";
  EXPECT_EQ(scene.ready, 1);
}

TEST(KvvReaderTest, AVersion5FileDerivesItsDisplayFlagsFromTheExponent) {
  for (const auto& [gamma, flags, lit] : {std::tuple{1.0f, 12, 0}, std::tuple{0.0005f, 10, 1}}) {
    KvvEncoder e = Head(5, gamma);
    e.I16(0).I16(0);  // no objects, no textures
    CKvvScene scene;
    ASSERT_EQ(kvv::ReadKvvScene(e.bytes, scene).result, KvvLoadResult::kLoaded);
    EXPECT_EQ(scene.displayFlags, flags);
    EXPECT_EQ(scene.litMeshes, lit);
    EXPECT_FALSE(scene.hasStyle);
    EXPECT_FLOAT_EQ(scene.box.size.y, 1000.0f);
  }
}

TEST(KvvReaderTest, TheLightingWritersFileReadsBackItsCamerasPanelsAndRecords) {
  CKvvScene scene;
  ASSERT_EQ(kvv::ReadKvvScene(ReadFile("room.kvv"), scene).result, KvvLoadResult::kLoaded);
  EXPECT_EQ(scene.version, 8);
  EXPECT_EQ(scene.displayFlags, 12);
  EXPECT_NEAR(scene.backColor.g, 0.4f, 0.003f);
  // The fixture's view was widened after its cameras were copied: both look elsewhere.
  ASSERT_EQ(scene.cameras.size(), 3u);
  EXPECT_EQ(scene.cameras[0]->m_eye, CVector3D(1, 2, 3));
  EXPECT_EQ(scene.cameras[0]->m_viewAngle, 45.0);
  EXPECT_EQ(scene.cameras[2]->m_name, "窓辺");
  EXPECT_EQ(scene.cameras[2]->m_eye, CVector3D(5, 5, 5));
  EXPECT_EQ(scene.box.max.x, 4000.0f);

  ASSERT_EQ(scene.objects.size(), 1u);
  const kvv::CKvvObject& room = scene.objects[0];
  ASSERT_EQ(room.blocks.size(), 3u) << "the floor, then the door's two boundary items";
  const kvv::CElementBlock& floor = room.blocks[0];
  ASSERT_EQ(floor.meshes.size(), 1u);
  const kvv::CMeshElm& patch = *scene.meshes[floor.meshes[0]];
  // Sides 0 and 1 run forward: the corners are the floor's four points in turn.
  EXPECT_EQ(patch.positions[0], CVector3F(0, 0, 0));
  EXPECT_EQ(patch.positions[1], CVector3F(4000, 0, 0));
  EXPECT_EQ(patch.positions[2], CVector3F(4000, 4000, 0));
  EXPECT_EQ(patch.positions[3], CVector3F(0, 4000, 0));
  EXPECT_EQ(patch.rawColors, (std::vector<kvv::Rgb>{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}}));
  ASSERT_EQ(floor.nodes.size(), 1u) << "the desk; the door's slot is empty";
  EXPECT_EQ(floor.nodes[0].volumeId, 5 | 0x40000000);
  const kvv::CMeshElm& desk = *scene.meshes[floor.nodes[0].meshes.at(0)];
  EXPECT_EQ(desk.subId, 255);
  EXPECT_EQ(desk.faceSizes, (std::vector<uint8_t>{4, 3}));
  EXPECT_EQ(desk.indices, (std::vector<int32_t>{0, 1, 2, 3, 3, 2, 4}));
  EXPECT_EQ(desk.rawColors, std::vector<kvv::Rgb>(5, kvv::Rgb{10, 20, 30}));
  EXPECT_NEAR(desk.positions[4].x, 1300.0f, 3.0f);
  EXPECT_NEAR(desk.positions[4].y, 800.0f, 3.0f);
  EXPECT_NEAR(desk.positions[4].z, 700.0f, 3.0f);
  ASSERT_EQ(room.blocks[1].nodes.size(), 1u);
  EXPECT_EQ(room.blocks[1].nodes[0].volumeKind, 4) << "the door's walk mode";
  EXPECT_TRUE(scene.textures.empty());
  EXPECT_EQ(scene.polygonCount, 1 + 2 + 2);
}

// A file whose opening camera walks (its distance-mode flag set) with a
// narrow view of its own, and whose further camera orbits; the scene box is
// 8000 across at its widest.
std::vector<uint8_t> CamerasFile(uint8_t version) {
  KvvEncoder e;
  e.Raw(Header(9, version)).I32(0).I32(0).F32(1.0f);
  if (version >= 6) e.F32(0.5f).Zeros(9);
  e.Raw({0, 0, 0});
  e.Str("walk").U8(1).U8(1).U8(2).Floats({5000, 30, 10, 100000, 4, 3}).Floats({0, -5000, 1500});
  e.Floats({0, 0, 1500}).Floats({0, 0, 1});
  e.U8(1);
  e.Str("orbit").U8(1).U8(0).U8(2).Floats({5000, 45, 10, 100000, 4, 3}).Floats({5000, 0, 3000});
  e.Floats({0, 0, 1000}).Floats({0, 0, 1});
  if (version >= 6) e.I32(0);
  e.Floats({0, 0, 0, 8000, 4000, 2500});
  e.I16(0);  // no objects
  if (version >= 6) e.I32(0);
  e.I16(0);  // no textures
  return e.bytes;
}

// Fitted to a view of 75 degrees in 400 x 200 pixels, the walk camera takes
// the view's angle; its near plane moves out so that the view is 100 wide
// there, unless (from version 5) the scene box sets both cameras' clip planes.
TEST(KvvReaderTest, TheCamerasAreFittedToTheViewAndTakeTheirClipPlanesFromTheSceneBox) {
  constexpr double kTolerance = 1e-6;
  const double tan75 = std::tan(37.5 * std::numbers::pi / 180.0);
  const double tan45 = std::tan(22.5 * std::numbers::pi / 180.0);
  struct Expected {
    double angle, nearPlane, farPlane, halfWidth, halfHeight;
  };
  const struct {
    uint8_t version;
    Expected walk, orbit;
  } cases[] = {
      // The further camera keeps the aspect that fitting the opening one gave.
      {4, {75, 50 / tan75, 100000, 100, 50}, {45, 10, 100000, 6, 3}},
      {8, {75, 80, 32000, 160 * tan75, 80 * tan75}, {45, 80, 32000, 160 * tan45, 80 * tan45}},
  };
  for (const auto& c : cases) {
    kvv::KvvLoadHooks hooks;
    hooks.view = kvv::KvvViewFit{75.0, 400, 200};
    CKvvScene scene;
    ASSERT_EQ(kvv::ReadKvvScene(CamerasFile(c.version), scene, hooks).result, KvvLoadResult::kLoaded);
    ASSERT_EQ(scene.cameras.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
      const CCamera& camera = *scene.cameras[i];
      const Expected& e = i == 0 ? c.walk : c.orbit;
      SCOPED_TRACE(testing::Message() << "version " << int{c.version} << " camera " << i);
      EXPECT_NEAR(camera.m_viewAngle, e.angle, kTolerance);
      EXPECT_NEAR(camera.m_near, e.nearPlane, kTolerance);
      EXPECT_NEAR(camera.m_far, e.farPlane, kTolerance);
      EXPECT_NEAR(camera.m_halfWidth, e.halfWidth, kTolerance);
      EXPECT_NEAR(camera.m_halfHeight, e.halfHeight, kTolerance);
      EXPECT_EQ(camera.m_autoClip, c.version >= 5 ? 1 : 0);
    }
  }
  // Without a view the cameras stay as recorded.
  CKvvScene scene;
  ASSERT_EQ(kvv::ReadKvvScene(CamerasFile(8), scene).result, KvvLoadResult::kLoaded);
  EXPECT_EQ(scene.cameras[0]->m_viewAngle, 30.0);
  EXPECT_EQ(scene.cameras[0]->m_near, 10.0);
  EXPECT_EQ(scene.cameras[0]->m_autoClip, 0);
}

// A view angle from the settings or the page that has no projection (0, 180,
// not a number) reaches the walk camera clamped as a zoom clamps it.
TEST(KvvReaderTest, TheViewAngleAWalkCameraTakesIsClamped) {
  const struct {
    double fovy, taken;
  } cases[] = {{0.0, 1.0}, {180.0, 135.0}, {-5.0, 1.0}, {std::nan(""), 1.0}, {75.0, 75.0}};
  for (const auto& c : cases) {
    kvv::KvvLoadHooks hooks;
    hooks.view = kvv::KvvViewFit{c.fovy, 400, 200};
    CKvvScene scene;
    ASSERT_EQ(kvv::ReadKvvScene(CamerasFile(8), scene, hooks).result, KvvLoadResult::kLoaded);
    EXPECT_EQ(scene.cameras[0]->m_viewAngle, c.taken) << c.fovy;
    EXPECT_TRUE(std::isfinite(scene.cameras[0]->m_halfWidth) && scene.cameras[0]->m_halfWidth > 0.0) << c.fovy;
  }
}

// Indices of the parts file, each of which can be made to point past its list.
struct PartIndices {
  int32_t subPart = 0;        // of the part's reference
  int32_t childRef = 0;       // of the node's child slot
  int32_t groupPolygons = 1;  // of the node's group tree
};
std::vector<uint8_t> PartsFile(uint8_t version, PartIndices indices = {}, bool layered = false, bool panel = false);
std::vector<uint8_t> PatchFile();

TEST(KvvReaderTest, EveryTruncationAndACorruptCountEndInTheMessageWithTheSceneFreed) {
  for (const std::vector<uint8_t>& whole :
       {ReadFile("room.kvv"), File13(), PartsFile(13), PartsFile(13, {}, true), PatchFile()}) {
    for (size_t size = 0; size + 1 < whole.size(); ++size) {
      CKvvScene scene;
      const kvv::KvvLoad load = kvv::ReadKvvScene(std::vector<uint8_t>(whole.begin(), whole.begin() + size), scene);
      ASSERT_EQ(load.result, KvvLoadResult::kDamaged) << size;
      EXPECT_EQ(load.message, kvv::kKvvMessageUnreadable);
      EXPECT_TRUE(scene.meshes.empty());
      EXPECT_TRUE(scene.cameras.empty());
    }
  }
}

// A damaged file whose scene box puts a panel near 1e34 mm ends in the
// message (it is damaged further on), without undefined behaviour on the
// way: the seams of cells that far out are not sought.
TEST(KvvReaderTest, APanelFarOutsideAnyHomeEndsInTheMessageWithoutHarm) {
  CKvvScene scene;
  const kvv::KvvLoad load = kvv::ReadKvvScene(ReadFile("seam-huge-coordinate.kvv"), scene);
  EXPECT_EQ(load.result, KvvLoadResult::kDamaged);
  EXPECT_EQ(load.message, kvv::kKvvMessageUnreadable);
}

TEST(KvvReaderTest, AnIndexOutsideItsTableIsAnErrorOfTheFile) {
  std::vector<uint8_t> bytes = File13();
  // The last face index of the polygon mesh, 3, becomes 5 of 5 vertices.
  const std::vector<uint8_t> indices = {0, 1, 2, 4, 2, 3};
  const auto at = std::search(bytes.begin(), bytes.end(), indices.begin(), indices.end());
  ASSERT_NE(at, bytes.end());
  *(at + 5) = 5;
  CKvvScene scene;
  EXPECT_EQ(kvv::ReadKvvScene(bytes, scene).result, KvvLoadResult::kDamaged);
}

// A block that inflates to other than it announced, and a file whose blocks
// ask for more than the reader may allocate for one file, are damage.
TEST(KvvReaderTest, BlocksOverTheirLengthOrTheFilesLimitAreDamage) {
  CKvvScene scene;
  // Its first element block announces 2 GiB and inflates to 197 bytes.
  const kvv::KvvLoad overstated = kvv::ReadKvvScene(ReadFile("overstated.kvv"), scene);
  EXPECT_EQ(overstated.result, KvvLoadResult::kDamaged);
  EXPECT_EQ(overstated.message, kvv::kKvvMessageUnreadable);

  kvv::KvvLoadHooks hooks;
  hooks.blockLimit = 64;
  const kvv::KvvLoad limited = kvv::ReadKvvScene(File13(), scene, hooks);
  EXPECT_EQ(limited.result, KvvLoadResult::kDamaged);
  EXPECT_EQ(limited.message, kvv::kKvvMessageUnreadable);
  EXPECT_TRUE(scene.objects.empty());
  EXPECT_EQ(kvv::ReadKvvScene(File13(), scene).result, KvvLoadResult::kLoaded);
}

TEST(KvvReaderTest, ThePumpStopsTheLoadAfterABlockAndTheProgressClimbs) {
  const std::vector<uint8_t> bytes = ReadFile("room.kvv");
  std::vector<int> positions;
  kvv::KvvLoadHooks hooks;
  hooks.progress = [&](int p) { positions.push_back(p); };
  int pumps = 0;
  hooks.pump = [&] { return ++pumps < 2; };
  CKvvScene scene;
  EXPECT_EQ(kvv::ReadKvvScene(bytes, scene, hooks).result, KvvLoadResult::kStopped);
  EXPECT_EQ(scene.ready, 1);
  ASSERT_EQ(scene.objects.size(), 1u);
  EXPECT_EQ(scene.objects[0].blocks.size(), 2u) << "the stop comes after the second element block";
  EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
  EXPECT_LE(positions.back(), kvv::KvvLoadHooks::kProgressRange);
}

// Three blocks: a panel facing down at the foot of the scene box, one facing
// up halfway above it whose node holds a rectangle facing the wall behind
// it, which is the first panel, and a plain block after them.
std::vector<uint8_t> FacingRectangleFile() {
  constexpr uint16_t kHalfway = 32768;
  return File13Of({ElementBlock13(0x8000, {0, true}),
                   ElementBlock13(0x8000, {kHalfway, false, kvv::CVolume::kFacingRectangle}), ElementBlock13()});
}

// A load stopped after any chunk finishes the scene with what it read as a
// whole load does: the nodes read keep the rest placement the whole file
// gives them, the volumes read lie on their walls, the parts' animations
// play in the scene's set, and the bounds carry their size.
TEST(KvvReaderTest, AStoppedLoadFinishesTheSceneWithWhatItRead) {
  int placedNodes = 0;
  int placedVolumes = 0;
  int animatedStops = 0;
  const std::pair<std::string, std::vector<uint8_t>> files[] = {{"parts13.kvv", ReadFile("parts13.kvv")},
                                                                {"animated.kvv", ReadFile("animated.kvv")},
                                                                {"room.kvv", ReadFile("room.kvv")},
                                                                {"a facing rectangle", FacingRectangleFile()}};
  for (const auto& [name, bytes] : files) {
    CKvvScene whole;
    ASSERT_EQ(kvv::ReadKvvScene(bytes, whole).result, KvvLoadResult::kLoaded) << name;
    for (int stopAt = 1;; ++stopAt) {
      SCOPED_TRACE(testing::Message() << name << " stopped at pump " << stopAt);
      kvv::KvvLoadHooks hooks;
      int pumps = 0;
      hooks.pump = [&] { return ++pumps < stopAt; };
      CKvvScene scene;
      const KvvLoadResult result = kvv::ReadKvvScene(bytes, scene, hooks).result;
      if (result == KvvLoadResult::kLoaded) break;
      ASSERT_EQ(result, KvvLoadResult::kStopped);
      const CVector3F size = scene.bounds.max - scene.bounds.min;
      EXPECT_EQ(scene.bounds.size.x, size.x);
      EXPECT_EQ(scene.bounds.size.z, size.z);
      for (size_t o = 0; o < scene.objects.size(); ++o) {
        for (size_t b = 0; b < scene.objects[o].blocks.size(); ++b) {
          const std::vector<kvv::CNode>& nodes = scene.objects[o].blocks[b].nodes;
          const std::vector<kvv::CNode>& read = whole.objects.at(o).blocks.at(b).nodes;
          for (size_t n = 0; n < nodes.size(); ++n) {
            EXPECT_EQ(nodes[n].restInverse.m, read.at(n).restInverse.m) << "node " << n;
            if (read[n].restInverse.m != CMatrix3D().m) ++placedNodes;
          }
        }
      }
      for (size_t v = 0; v < scene.volumes.volumes.size(); ++v) {
        const kvv::CVolume& volume = *scene.volumes.volumes[v];
        if (!volume.hasQuad1) continue;
        if (volume.kind != kvv::CVolume::kFacingRectangle && volume.kind != kvv::CVolume::kFadeZone) continue;
        ASSERT_TRUE(volume.hasQuad2) << "a volume left off its wall";
        const CVector3D placed = volume.quad2.GetCenter();
        EXPECT_NEAR((placed - whole.volumes.volumes.at(v)->quad2.GetCenter()).Length(), 0.0, 1e-3) << "volume " << v;
        if ((placed - volume.quad1.GetCenter()).Length() > 1.0) ++placedVolumes;
      }
      const bool partAnimated = std::any_of(scene.parts.begin(), scene.parts.end(), [](const auto& part) {
        return part->animations != nullptr && !part->animations->Empty();
      });
      if (partAnimated) ++animatedStops;
      EXPECT_EQ(!scene.animations.Empty(), partAnimated);
    }
  }
  EXPECT_GT(placedNodes, 0) << "no node of the files is placed away from its rest";
  EXPECT_GT(placedVolumes, 0) << "no stop came after a volume that lies on another wall";
  EXPECT_GT(animatedStops, 0) << "no stop came after a part with animations";
}

TEST(KvvReaderTest, ToggleHeightReturnsToTheHighPosition) {
  CKvvScene scene;
  EXPECT_EQ(scene.eyeHigh, 1);
  EXPECT_EQ(scene.pickOverlay, 0);
  EXPECT_EQ(scene.ToggleHeight(), 0);
  EXPECT_EQ(scene.ToggleHeight(), 1);
}

}  // namespace kvv_reader_test

namespace kvv_reader_test {

// A polygon group of one triangle of 8-bit positions in the box 0..1000; a
// node's mesh carries a sub-identifier.
// With `layered` the triangle lies under one layer of a planar projection of
// texture 0, 1000 wide, whose u runs along z from -500.
// With `panel` a flat panel of the corners (0, 0, 0), (1000, 0, 0),
// (1000, 1000, 0) and (0, 1000, 0) comes before the triangle.
void Triangle(KvvEncoder& e, int16_t instancing, int16_t material = -1, bool node = false, bool layered = false,
              bool panel = false) {
  e.U16(panel ? 1 : 0).U16(1).I16(instancing).I16(0);
  if (layered) {
    e.I16(1).U8(1).I16(0).Floats({1000, 1000}).U8(1).U8(1).Floats({1e10f});
    e.Floats({0, 0, 1, 0, 1, 0, -1, 0, 0, 0, 0, 0}).Floats({0});
  } else {
    e.I16(0);
  }
  if (panel) {
    e.I16(4).Raw({0, 0, 0, 0, 0, 0}).U16(65535).U16(0).U16(0).U16(65535).U16(65535).U16(0).U16(0).U16(65535).U16(0);
    e.I16(2).I16(0).I16(1).I16(3).I16(2).U8(0).U8(0);
    e.Raw({200, 150, 100, 255}).U8(255).U8(0).I16(-1).U8(0).U16(0x8000).U8(0);
    e.I16(0).I16(1).I16(0).I16(1).U8(0x03).U8(2).Raw({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  }
  e.Floats({0, 0, 0, 1000, 1000, 1000}).U8(0);
  e.U8(1).Raw({255, 255, 255, 255}).U8(0);
  if (node) e.U8(255);
  e.U8(0).I16(material).U16(0x8000);
  if (layered) {
    e.U8(1).U8(0);
  } else {
    e.U8(0);
  }
  e.U8(0x00).U8(3).U8(1).U8(3).U16(0).U16(0).U16(0).U16(65535).U16(65535).U16(65535).U8(0);
  e.Raw({0, 0, 0, 255, 0, 0, 0, 255, 0}).U8(0).U8(0).Raw({1, 1, 1}).U8(0).Raw({0, 2, 1}).U8(1).U8(1);
}

TEST(KvvReaderTest, APlacedInstanceRepeatsItsDefinitionsGeometryMoved) {
  KvvEncoder own;
  Triangle(own, -1);
  // Uses instance 0 with a placement moved by (5000, 0, 0); only its colours are read.
  own.U16(0).U16(1).I16(1).U8(1).Floats({1, 0, 0, 0, 1, 0, 0, 0, 1, 5000, 0, 0}).I16(0).I16(0);
  own.Floats({0, 0, 0, 1000, 1000, 1000});
  own.U8(1).Raw({255, 255, 255, 255}).U8(0).U8(0).I16(-1).U16(0x8000).U8(0).U8(0).Raw({2, 2, 2});
  KvvEncoder e = Head(13, 1.0f);
  e.U32(0).U32(0).I16(1).I16(0).RawBlock(own.bytes).I32(0);
  e.Zeros(5).U8(1).Zeros(10).I32(0).I16(0);
  CKvvScene scene;
  ASSERT_EQ(kvv::ReadKvvScene(e.bytes, scene).result, KvvLoadResult::kLoaded);
  ASSERT_EQ(scene.meshes.size(), 2u);
  const kvv::CMeshElm& copy = *scene.meshes[1];
  EXPECT_EQ(copy.positions[1], CVector3F(6000, 0, 0));
  EXPECT_EQ(copy.indices, (std::vector<int32_t>{0, 2, 1}));
  EXPECT_EQ(copy.faceFlags, (std::vector<bool>{true}));
  EXPECT_EQ(copy.rawColors[2], (kvv::Rgb{2, 2, 2}));
  // The triangle (0, 0, 0), (0, 1000, 0), (1000, 0, 0) stores no normals: they are computed, and moved with the copy.
  EXPECT_EQ(scene.meshes[0]->normals, std::vector<CVector3F>(3, CVector3F(0, 0, -1)));
  EXPECT_EQ(copy.normals, std::vector<CVector3F>(3, CVector3F(0, 0, -1)));

  // Instance 1 was never defined.
  std::vector<uint8_t> damaged = e.bytes;
  const std::vector<uint8_t> marker = {0, 0, 1, 0, 1, 0, 1};  // U16 0, U16 1, I16 1, placement byte
  const auto at = std::search(damaged.begin(), damaged.end(), marker.begin(), marker.end());
  ASSERT_NE(at, damaged.end());
  *(at + 4) = 2;
  EXPECT_EQ(kvv::ReadKvvScene(damaged, scene).result, KvvLoadResult::kDamaged);
}

}  // namespace kvv_reader_test

namespace kvv_reader_test {

std::vector<uint8_t> CameraRecord(double eyeX) {
  CCamera camera;
  camera.m_eye = CVector3D(eyeX, 0, 0);
  CMemFile file;
  CArchive ar(&file, CArchive::store);
  camera.Write(ar);
  ar.Close();
  return file.Detach();
}

TEST(KvvReaderTest, AnAnimationSetKeepsTheAnimationsWhoseTargetsExistWithTheirTriggers) {
  KvvEncoder e = Head(13, 1.0f);
  e.U32(1);
  Material(e, "wood");
  e.U32(0).I16(0).I32(0);
  e.Zeros(5).U8(3).Zeros(10).I32(3);
  // A camera flight of two keys, a material change of no material (-1), a signal.
  e.Str("flight").I32(1).I32(2000).Raw({3, 1, 6}).I32(1).U8(0).U32(2);
  e.Str("k0").Raw(CameraRecord(100)).Str("k1").Raw(CameraRecord(200));
  e.Str("paint").I32(4).I32(500).Raw({1, 0, 5}).I32(1).U8(1).I32(-1).U32(1).Str("k0");
  Material(e, "red");
  e.Str("bell").I32(5).I32(100).Raw({1, 0, 5}).I32(1).U8(1).U32(1).Str("k0").I32(7).I32(-1);
  // Triggers of the two kept animations: after animation 1, then on key 7.
  e.U8(2).I32(0).U8(0).I32(0).U8(0).I32(1);
  e.U8(5).I32(0).U8(0).I32(0).I32(7);
  e.I16(640).I16(480).Raw({1, 0, 1, 15}).I32(9);
  e.I16(0);
  CKvvScene scene;
  ASSERT_EQ(kvv::ReadKvvScene(e.bytes, scene).result, KvvLoadResult::kLoaded);
  const kvv::CAnimSet& set = scene.animations;
  ASSERT_EQ(set.animations.size(), 2u) << "the change of no material is dropped";
  const kvv::CAnimation& flight = set.animations[0];
  EXPECT_EQ(flight.name, "flight");
  EXPECT_EQ(flight.duration, 2000);
  EXPECT_EQ(flight.direction, 3);
  EXPECT_EQ(flight.smoothing, 1);
  EXPECT_EQ(flight.play, 6);
  EXPECT_EQ(flight.applyFirst, 0);
  ASSERT_EQ(flight.keys.size(), 2u);
  EXPECT_EQ(flight.keys[1].camera->m_eye.x, 200.0);
  EXPECT_EQ(flight.trigger.kind, 2);
  EXPECT_EQ(flight.trigger.after, 1);
  EXPECT_EQ(set.animations[1].keys[0].signal, 7);
  EXPECT_EQ(set.animations[1].trigger.keyCode, 7);
  EXPECT_EQ(set.width, 640);
  EXPECT_EQ(set.settings, 9);

  // A trigger after an animation the set does not have watches none.
  const std::vector<uint8_t> after = {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
  auto at = std::search(e.bytes.begin(), e.bytes.end(), after.begin(), after.end());
  ASSERT_NE(at, e.bytes.end());
  *(at + 11) = 2;
  ASSERT_EQ(kvv::ReadKvvScene(e.bytes, scene).result, KvvLoadResult::kLoaded);
  EXPECT_EQ(scene.animations.animations[0].trigger.after, -1);

  // A material index at the end of the list or past it is damage: the load stops with the message.
  for (int32_t index : {1, 5}) {
    std::vector<uint8_t> damaged = e.bytes;
    const std::vector<uint8_t> paint = {'p', 'a', 'i', 'n', 't', 4, 0, 0, 0};
    const auto named = std::search(damaged.begin(), damaged.end(), paint.begin(), paint.end());
    ASSERT_NE(named, damaged.end());
    // The index follows the name, kind, duration, three bytes, repeat and apply-first byte.
    const auto target = named + 5 + 4 + 4 + 3 + 4 + 1;
    std::copy_n(reinterpret_cast<const uint8_t*>(&index), sizeof index, target);
    CKvvScene read;
    const kvv::KvvLoad load = kvv::ReadKvvScene(damaged, read);
    EXPECT_EQ(load.result, KvvLoadResult::kDamaged) << index;
    EXPECT_EQ(load.message, kvv::kKvvMessageUnreadable) << index;
  }
}

// An animation of a kind this viewer does not know keeps its name, numbers
// and keys; its keys have no value and it plays nothing.
TEST(KvvReaderTest, AnAnimationOfAnUnknownKindKeepsItsKeysWithoutValues) {
  KvvEncoder e = Head(13, 1.0f);
  e.U32(0).U32(0).I16(0).I32(0);
  e.Zeros(5).U8(3).Zeros(10).I32(2);
  e.Str("future").I32(9).I32(1500).Raw({1, 0, 6}).I32(1).U8(1).U32(2).Str("a").Str("b");
  e.Str("bell").I32(5).I32(100).Raw({1, 0, 5}).I32(1).U8(1).U32(1).Str("k0").I32(7).I32(-1);
  e.U8(1).I32(0).U8(0).I32(0);  // the first starts with the set
  e.U8(0);                      // the second has no trigger
  e.I16(320).I16(256).Raw({1, 0, 1, 15}).I32(0);
  e.I16(0);
  CKvvScene scene;
  ASSERT_EQ(kvv::ReadKvvScene(e.bytes, scene).result, KvvLoadResult::kLoaded);
  const kvv::CAnimSet& set = scene.animations;
  ASSERT_EQ(set.animations.size(), 2u);
  const kvv::CAnimation& future = set.animations[0];
  EXPECT_EQ(future.name, "future");
  EXPECT_EQ(future.kind, 9);
  EXPECT_EQ(future.duration, 1500);
  ASSERT_EQ(future.keys.size(), 2u);
  EXPECT_EQ(future.keys[1].name, "b");
  EXPECT_EQ(future.keys[1].camera, nullptr);
  EXPECT_EQ(future.keys[1].material, nullptr);
  EXPECT_EQ(future.trigger.kind, 1);
  EXPECT_EQ(set.animations[1].keys[0].signal, 7);

  // Played, it shows nothing and harms nothing.
  kvv::CAnimSetPlayer player(set);
  CCamera camera;
  player.Bind(scene, &camera);
  kvv::CAnimContext context;
  int32_t time = 0;
  context.now = [&time] { return time; };
  context.camera = &camera;
  context.ResetClock();
  context.mode = kvv::kModePlaying;
  player.Apply(context);
  for (time = 0; time <= 2000; time += 100) player.Step(context);
}

// A colour picture that does not decode ends the texture stage: the scene
// stays, shown, with no texture on any mesh and no message.
TEST(KvvReaderTest, ATexturePictureThatDoesNotDecodeLeavesTheSceneWithoutTextures) {
  std::vector<uint8_t> bytes = File13(0, 0x29);
  // The JPEG of the only texture, its length kept: bytes that are no JPEG.
  const std::vector<uint8_t> jpeg = Jpeg(2, 2, 200, 100, 50);
  auto at = std::search(bytes.begin(), bytes.end(), jpeg.begin(), jpeg.end());
  ASSERT_NE(at, bytes.end());
  std::fill(at + 4, at + static_cast<std::ptrdiff_t>(jpeg.size()), uint8_t{0x55});
  CKvvScene scene;
  const kvv::KvvLoad load = kvv::ReadKvvScene(bytes, scene);
  EXPECT_EQ(load.result, KvvLoadResult::kLoaded);
  EXPECT_EQ(load.message, "");
  ASSERT_EQ(scene.objects.size(), 1u);
  EXPECT_EQ(scene.meshes.size(), 3u);
  EXPECT_TRUE(scene.textures.empty());
  EXPECT_EQ(scene.ready, 1);
  // The same table read whole binds its texture.
  ASSERT_EQ(kvv::ReadKvvScene(File13(0, 0x29), scene).result, KvvLoadResult::kLoaded);
  EXPECT_EQ(scene.textures.size(), 1u);
}

}  // namespace kvv_reader_test

namespace kvv_reader_test {

TEST(KvvReaderTest, ProgressCountsTheBytesOfTheFileNotWhatTheyInflateTo) {
  // Own meshes padded with 20 000 bytes that compress to almost nothing.
  KvvEncoder own;
  Triangle(own, 0);
  own.Zeros(20000);
  CMemFile file;
  CArchive block(&file, CArchive::store);
  WriteZipBlock(block, own.bytes);
  block.Close();
  KvvEncoder e = Head(13, 1.0f);
  e.U32(0).U32(0).I16(1).I16(0).Raw(file.Detach()).I32(0);
  e.Zeros(5).U8(1).Zeros(10).I32(0).I16(0);
  const auto size = static_cast<int32_t>(e.bytes.size());
  std::memcpy(e.bytes.data() + Header(9, 13).size(), &size, sizeof(size));
  int last = 0;
  kvv::KvvLoadHooks hooks;
  hooks.progress = [&](int p) { last = p; };
  CKvvScene scene;
  ASSERT_EQ(kvv::ReadKvvScene(e.bytes, scene, hooks).result, KvvLoadResult::kLoaded);
  EXPECT_GT(last, 0);
  EXPECT_LE(last, kvv::KvvLoadHooks::kProgressRange);
}

}  // namespace kvv_reader_test

namespace kvv_reader_test {

// An animation set of version 1 whose animations move the part references numbered by targets.
void PartRefAnimations(KvvEncoder& e, std::initializer_list<int32_t> targets) {
  e.Zeros(5).U8(1).Zeros(10).I32(static_cast<int32_t>(targets.size()));
  for (int32_t target : targets) e.Str("move").I32(3).I32(1000).Raw({1, 1, 0}).I32(1).I32(target).U32(0);
}

// The style byte 2 and a display-style record: ignored byte and int32; option and five switches; rebuild, spare;
// widths; three colours; ramp size, steps, ramp scale; light; spare int; smooth; factors; spare int 2; ignored byte.
void Style(KvvEncoder& e) {
  e.U8(2).U8(0).I32(0).Raw({1, 1, 0, 1, 0, 0}).Raw({0, 0}).Floats({2, 1}).Floats({1, 0, 0, 0, 1, 0, 0, 0, 1});
  e.I32(24).I32(6).F32(1).Floats({0, 0, 1}).I32(0).U8(1).Floats({1, 1}).I32(0).U8(0);
}

// The part's own set of version 1: a move of its reference 0 without a
// trigger; a swing of group 2 started by a pick of group 1; a swing of the
// missing group 3; a tint of its material 0 without a trigger.
void PartAnimations(KvvEncoder& e) {
  e.Zeros(5).U8(1).Zeros(10).I32(4);
  e.Str("move").I32(3).I32(1000).Raw({1, 1, 0}).I32(1).I32(0).U32(0);
  e.Str("swing").I32(2).I32(1000).Raw({1, 0, 5}).I32(1).I32(2).U32(2);
  e.Str("k0").Matrix().Str("k1").Matrix(0, 0, 300);
  e.Str("lost").I32(2).I32(1000).Raw({1, 0, 5}).I32(1).I32(3).U32(0);
  e.Str("tint").I32(4).I32(1000).Raw({1, 0, 5}).I32(1).I32(0).U32(0);
  e.U8(0).U8(3).I32(0).U8(3).I32(1).U8(0);
}

// One part: a shape group with a child, the material "oak", the texture
// "grain", an empty sub-part, a reference to it animated by the part's own
// set and, from version 13, a display style.
void Part(KvvEncoder& e, uint8_t version, int32_t subPart) {
  e.U32(1).Matrix().Matrix().U32(1).Matrix(0, 0, 10).Matrix().U32(0);
  e.U32(1);
  Material(e, "oak");
  e.U32(1).Zeros(5).U8(3).Zeros(10).I32(0).I32(0).Zeros(7).Str("grain").U8(1).U8(1).I32(64).I32(32);
  e.F64(1200).F64(900).F64(0.5).F64(0).F64(0).Floats({0.5f, 0.25f, 0.125f}).U8(0).Raw({0, 1, 1}).I32(0);
  e.U32(1).U32(0).U32(0).U32(0).U32(0).U32(0).U8(0);  // the sub-part, empty
  if (version >= 13) Style(e);
  e.U32(1).I32(subPart).Matrix(100, 0, 0);
  e.U8(1);
  PartAnimations(e);
  if (version >= 13) Style(e);
}

// A file whose element block (with an outline from version 13) places the part at a node slot (reference
// number 7, hidden), whose node holds a child node of the part's reference
// and a triangle of the part's material gathered by a group tree moved up by 500.
std::vector<uint8_t> PartsFile(uint8_t version, PartIndices indices, bool layered, bool panel) {
  KvvEncoder block;
  block.U16(0).U16(0);                                                                 // no panel group
  if (version >= 13) block.U8(1).I16(3).Floats({0, 0, 0, 1000, 0, 0, 1000, 1000, 0});  // the block's outline
  block.I16(1).U8(2).U8(1).I32(7).I32(0).Matrix(0, 2000, 0).U8(0xFF);
  block.U8(0).I16(1).U8(3).I32(indices.childRef);  // no volume; one child slot of the part's reference 0
  block.U8(0).I16(0);
  Triangle(block, 0, -1, true);
  block.U8(0);  // the child has no group tree
  Triangle(block, 0, 0, true, layered, panel);
  block.U8(1).I32(panel ? 1 : 0).I32(indices.groupPolygons).I32(0).Floats({1, 0, 0, 0, 1, 0, 0, 0, 500});
  KvvEncoder e = Head(version, 1.0f);
  e.U32(0).U32(1);
  Part(e, version, indices.subPart);
  e.I16(1).I16(1).RawBlock(block.bytes).I32(0).I32(0);
  PartRefAnimations(e, {7, 8});
  e.U8(0);
  if (layered) {
    e.I16(1).U8(0x08).Raw(Jpeg(2, 2, 200, 100, 50));  // one repeating texture
  } else {
    e.I16(0);
  }
  return e.bytes;
}

TEST(KvvReaderTest, PartRecordsAndThePartsPlacedAtNodeSlotsAreRead) {
  for (uint8_t version : {12, 13}) {
    CKvvScene scene;
    ASSERT_EQ(kvv::ReadKvvScene(PartsFile(version), scene).result, KvvLoadResult::kLoaded) << int{version};
    ASSERT_EQ(scene.parts.size(), 1u);
    const kvv::CParts& part = *scene.parts[0];
    ASSERT_EQ(part.children.size(), 1u);
    ASSERT_EQ(part.children[0]->children.size(), 1u);
    EXPECT_EQ(part.children[0]->children[0]->local.GetOrigin(), CVector3D(0, 0, 10));
    EXPECT_EQ(part.children[0]->children[0]->parent, part.children[0].get());
    ASSERT_EQ(part.materials.size(), 1u);
    EXPECT_EQ(part.materials[0]->name, "oak");
    ASSERT_EQ(part.textures.size(), 1u);
    const kvv::CTexture& grain = *part.textures[0];
    EXPECT_EQ(grain.name, "grain");
    EXPECT_EQ(grain.width, 64);
    EXPECT_FLOAT_EQ(grain.sizeHeight, 900.0f);
    EXPECT_FLOAT_EQ(grain.color.g, 0.25f);
    EXPECT_FALSE(grain.repeat);
    EXPECT_TRUE(grain.alpha);
    ASSERT_EQ(part.parts.size(), 1u);
    ASSERT_EQ(part.references.size(), 1u);
    EXPECT_EQ(part.references[0].part, part.parts[0].get());
    EXPECT_EQ(part.references[0].placement.GetOrigin(), CVector3D(100, 0, 0));
    EXPECT_TRUE(part.references[0].animated);
    EXPECT_EQ(part.hasStyle, version >= 13) << "a version-12 part record ends after its animation byte";
    if (version >= 13) {
      EXPECT_EQ(part.styleByte, 2);
      EXPECT_EQ(part.style.rampSize, 24);
      EXPECT_EQ(part.style.options[3], 1);
      EXPECT_FLOAT_EQ(part.style.fillColor.b, 1.0f);
    }

    const kvv::CElementBlock& block = scene.objects.at(0).blocks.at(0);
    if (version >= 13) {
      EXPECT_EQ(block.outline, (std::vector<CVector3F>{{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}}));
    } else {
      EXPECT_TRUE(block.outline.empty());
    }
    ASSERT_EQ(block.nodes.size(), 1u);
    const kvv::CNode& node = block.nodes[0];
    ASSERT_TRUE(node.hasReference);
    EXPECT_EQ(node.reference.number, 7);
    EXPECT_EQ(node.reference.part, &part);
    EXPECT_EQ(node.reference.display, kvv::CPartsRef::kHidden);
    ASSERT_EQ(node.children.size(), 1u);
    EXPECT_EQ(node.children[0].reference.part, part.parts[0].get());
    EXPECT_EQ(node.children[0].meshes.size(), 1u);
    ASSERT_EQ(node.meshes.size(), 1u);
    const kvv::CMeshElm& mesh = *scene.meshes[node.meshes[0]];
    EXPECT_EQ(mesh.materialIndex, 0) << "an index into the part's materials, not the scene's";
    ASSERT_EQ(node.groups.size(), 1u);
    EXPECT_EQ(node.groups[0].meshes, node.meshes);
    EXPECT_EQ(mesh.positions[1], CVector3F(1000, 0, 500)) << "the group's axes move its meshes";
    EXPECT_EQ(node.groups[0].restInverse.GetOrigin(), CVector3D(0, -2000, 0))
        << "the group's placement as read, from which its moves are drawn";
    ASSERT_EQ(scene.animations.animations.size(), 1u) << "the move of reference 8 is dropped";
    EXPECT_EQ(scene.animations.animations[0].target, 7);
  }
}

// The reader shows every mesh as it is read: panels at their finest level,
// polygon meshes at their coarse one; from format 12 a node's meshes once
// the node is read whole, the child's first, with its part's materials.
TEST(KvvReaderTest, MeshesAreShownAsTheyAreRead) {
  struct Shown {
    const kvv::CMeshElm* mesh;
    int detail;
    const kvv::CMaterial* material;
  };
  std::vector<Shown> shown;
  kvv::KvvLoadHooks hooks;
  hooks.shown = [&shown](const kvv::CMeshElm& mesh, int detail, kvv::CMaterial* material) {
    shown.push_back({&mesh, detail, material});
  };
  CKvvScene room;
  ASSERT_EQ(kvv::ReadKvvScene(ReadFile("room.kvv"), room, hooks).result, KvvLoadResult::kLoaded);
  ASSERT_EQ(shown.size(), room.meshes.size());
  for (size_t i = 0; i < shown.size(); ++i) {
    EXPECT_EQ(shown[i].mesh, room.meshes[i].get()) << i;
    EXPECT_EQ(shown[i].detail, room.meshes[i]->panelCell ? 8 : 0) << i;
  }

  shown.clear();
  CKvvScene parts;
  ASSERT_EQ(kvv::ReadKvvScene(PartsFile(13), parts, hooks).result, KvvLoadResult::kLoaded);
  const kvv::CNode& node = parts.objects.at(0).blocks.at(0).nodes.at(0);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].mesh, parts.meshes[node.children.at(0).meshes.at(0)].get());
  EXPECT_EQ(shown[1].mesh, parts.meshes[node.meshes.at(0)].get());
  EXPECT_EQ(shown[1].mesh->positions[1], CVector3F(1000, 0, 500)) << "shown where the group's axes put it";
  EXPECT_EQ(shown[1].detail, 8);
  ASSERT_NE(shown[1].material, nullptr);
  EXPECT_EQ(shown[1].material->name, "oak");
}

// A file whose bytes stop coming after `arrived` of them because its load was stopped.
class StoppedFile : public CMemFile {
 public:
  StoppedFile(const std::vector<uint8_t>& bytes, size_t arrived)
      : CMemFile(bytes.data(), bytes.size()), m_arrived(arrived) {}
  uint32_t Read(void* buffer, uint32_t count) override {
    if (GetPosition() >= m_arrived) throw kvv::KvvLoadStopped();
    return CMemFile::Read(buffer, static_cast<uint32_t>(std::min<uint64_t>(count, m_arrived - GetPosition())));
  }

 private:
  size_t m_arrived;
};

// A load stopped while the file still arrives ends stopped, with the objects
// read whole before the stop and the meshes read of the one under way.
TEST(KvvReaderTest, ALoadStoppedWhileTheBytesArriveKeepsWhatWasRead) {
  const std::vector<uint8_t> bytes = ReadFile("room.kvv");
  CKvvScene whole;
  ASSERT_EQ(kvv::ReadKvvScene(bytes, whole).result, KvvLoadResult::kLoaded);
  size_t previousMeshes = 0;
  for (size_t arrived = 0; arrived < bytes.size(); arrived += bytes.size() / 16) {
    SCOPED_TRACE(arrived);
    StoppedFile file(bytes, arrived);
    CKvvScene scene;
    EXPECT_EQ(kvv::ReadKvvScene(file, scene).result, KvvLoadResult::kStopped);
    EXPECT_LE(scene.objects.size(), whole.objects.size());
    EXPECT_GE(scene.meshes.size(), previousMeshes) << "more bytes never show less";
    EXPECT_TRUE(scene.textures.empty());
    previousMeshes = scene.meshes.size();
  }
  EXPECT_GT(previousMeshes, 0u);
}

// The group's axes move a panel of the node with its corners, which its
// culling and picking take as its quad.
TEST(KvvReaderTest, TheGroupsAxesMoveAPanelsCornersWithItsPositions) {
  CKvvScene scene;
  ASSERT_EQ(kvv::ReadKvvScene(PartsFile(13, {}, false, true), scene).result, KvvLoadResult::kLoaded);
  const kvv::CNode& node = scene.objects.at(0).blocks.at(0).nodes.at(0);
  ASSERT_EQ(node.groups.at(0).meshes.size(), 2u);
  const kvv::CMeshElm& panel = *scene.meshes[node.groups[0].meshes[0]];
  ASSERT_TRUE(panel.quad);
  for (size_t i = 0; i < panel.quad->size(); ++i) {
    EXPECT_EQ((*panel.quad)[i], panel.positions.at(i)) << i;
    EXPECT_FLOAT_EQ((*panel.quad)[i].z, 500.0f) << i;
  }
}

// The group's axes move the node's triangle up by 500 before its layer is
// laid: the plane, whose u runs along z, lays it by the moved corners.
TEST(KvvReaderTest, ALayerOfAGroupsMeshIsLaidWhereTheGroupsAxesPutTheMesh) {
  CKvvScene scene;
  ASSERT_EQ(kvv::ReadKvvScene(PartsFile(13, {}, true), scene).result, KvvLoadResult::kLoaded);
  const kvv::CNode& node = scene.objects.at(0).blocks.at(0).nodes.at(0);
  const kvv::CMeshElm& mesh = *scene.meshes[node.meshes.at(0)];
  ASSERT_EQ(mesh.layerCoords.size(), 1u);
  const std::vector<CTexCoord>& coords = mesh.layerCoords[0].coords;
  ASSERT_EQ(coords.size(), mesh.positions.size());
  for (size_t i = 0; i < coords.size(); ++i) {
    EXPECT_NEAR(coords[i].u, (mesh.positions[i].z + 500.0f) / 1000.0f, 1e-5f) << i;
    EXPECT_NEAR(coords[i].u, 1.0f, 1e-5f) << "every corner lies at z = 500 once moved";
  }
}

TEST(KvvReaderTest, APartsAnimationsFindItsGroupsByNumberAndPlayInTheScenesSet) {
  CKvvScene scene;
  ASSERT_EQ(kvv::ReadKvvScene(PartsFile(13), scene).result, KvvLoadResult::kLoaded);
  kvv::CParts& part = *scene.parts[0];
  const kvv::CShapeGroup& root = *part.children.at(0);
  kvv::CShapeGroup& child = *root.children.at(0);
  EXPECT_EQ(part.number, 0);
  EXPECT_EQ(root.number, 1);
  EXPECT_EQ(child.number, 2);
  const std::vector<kvv::CAnimation>& own = part.animations->animations;
  ASSERT_EQ(own.size(), 3u) << "the swing of the missing group 3 is dropped";
  EXPECT_EQ(own[1].element, &child);
  EXPECT_EQ(own[1].trigger.pickTarget, &root);
  EXPECT_EQ(own[2].element, part.materials[0].get()) << "an index into the part's materials";
  ASSERT_EQ(scene.animations.merged.size(), 3u);
  EXPECT_EQ(scene.animations.merged[1], &own[1]);
  const kvv::CNode& node = scene.objects[0].blocks[0].nodes[0];
  EXPECT_EQ(node.groups[0].element, &part);
  // The part's move of its reference 0 is bound to the child node placing it,
  // never to a node of the scene's reference numbered 0.
  EXPECT_EQ(own[0].element, &part.references[0]);
  EXPECT_EQ(node.children[0].source, &part.references[0]);
  EXPECT_EQ(kvv::FindNodePlacing(scene, own[0].element), &node.children[0].reference);
  EXPECT_EQ(kvv::FindNodeReference(scene, 0), nullptr);
  EXPECT_EQ(kvv::FindNodeReference(scene, 7), &node.reference);

  // A pick of the child group starts the swing triggered on the group holding it.
  kvv::CAnimSetPlayer player(scene.animations);
  CCamera camera;
  player.Bind(scene, &camera);
  kvv::CAnimContext context;
  int32_t time = 0;
  context.now = [&time] { return time; };
  context.ResetClock();
  context.mode = kvv::kModeStarting;
  player.Step(context);
  context.mode = kvv::kModePlaying;
  player.Apply(context);
  for (int32_t ms : {100, 200, 600}) {
    time = ms;
    context.SetTime(-1);
    context.ClearChanged();
    context.interaction = ms == 100 ? kvv::kInteractionPick : 0;
    context.pick.SetGroup(&child);
    player.Step(context);
  }
  EXPECT_NEAR(child.local.GetOrigin().z, 150.0, 10.0);
  const kvv::CShapeGroup* holder = &part;
  EXPECT_NE(std::find(context.changed.begin(), context.changed.end(), holder), context.changed.end())
      << "the part holding the group is re-placed";
}

TEST(KvvReaderTest, AnIndexOfAPartRecordOutsideItsListIsAnErrorOfTheFile) {
  for (const PartIndices& indices : {PartIndices{1, 0, 1}, PartIndices{0, 1, 1}, PartIndices{0, 0, 2}}) {
    CKvvScene scene;
    EXPECT_EQ(kvv::ReadKvvScene(PartsFile(13, indices), scene).result, KvvLoadResult::kDamaged)
        << indices.subPart << indices.childRef << indices.groupPolygons;
  }
}

}  // namespace kvv_reader_test

namespace kvv_reader_test {

// room.kvv as an earlier build wrote it: its lead values right after the
// version byte. Its total size names its length, so it reads as the same
// scene; with a size field of 0 it cannot be told apart and is refused.
TEST(KvvReaderTest, AFileOfAnEarlierBuildReadsWhereItsTotalSizeTellsItsLayout) {
  const std::vector<uint8_t> current = ReadFile("room.kvv");
  CKvvScene expected;
  ASSERT_EQ(kvv::ReadKvvScene(current, expected).result, KvvLoadResult::kLoaded);
  constexpr size_t kVersionEnd = 5;
  constexpr size_t kReserved = 3;
  std::vector<uint8_t> earlier(current);
  earlier.erase(earlier.begin() + kVersionEnd, earlier.begin() + kVersionEnd + kReserved);
  const size_t sizeAt = Header(9, 8).size() - kReserved;
  const auto length = static_cast<int32_t>(earlier.size());
  std::memcpy(earlier.data() + sizeAt, &length, sizeof(length));
  CKvvScene scene;
  ASSERT_EQ(kvv::ReadKvvScene(earlier, scene).result, KvvLoadResult::kLoaded);
  ASSERT_EQ(scene.cameras.size(), expected.cameras.size());
  EXPECT_EQ(scene.cameras.front()->m_eye.x, expected.cameras.front()->m_eye.x);
  EXPECT_EQ(scene.polygonCount, expected.polygonCount);
  const int32_t unknown = 0;
  std::memcpy(earlier.data() + sizeAt, &unknown, sizeof(unknown));
  EXPECT_NE(kvv::ReadKvvScene(earlier, scene).result, KvvLoadResult::kLoaded);
}

TEST(KvvReaderTest, FilesBeforeVersion3HaveThreeReservedBytesInPlaceOfTheLeadingBlock) {
  for (uint8_t version : {1, 2}) {
    KvvEncoder e;
    e.Raw({'K', 'V', 'V', 9, version, 0xAA, 0xBB, 0xCC}).I32(0).I32(0).F32(1.0f).Raw({51, 102, 153});
    Camera(e, "view", 100);
    e.U8(0);
    if (version >= 2) e.Floats({0, 0, 0, 1000, 1000, 1000});
    e.I16(0).I16(0);
    CKvvScene scene;
    ASSERT_EQ(kvv::ReadKvvScene(e.bytes, scene).result, KvvLoadResult::kLoaded) << int{version};
    EXPECT_EQ(scene.cameras.at(0)->m_eye.x, 100.0);
    EXPECT_FLOAT_EQ(scene.backColor.g, 0.4f);
  }
}

}  // namespace kvv_reader_test

namespace kvv_reader_test {

TEST(KvvReaderTest, APictureTooLargeForTheFileIsAnErrorOfTheFile) {
  // A material's sample picture of 2^30 x 2^31 - 1 pixels of 32767 bits: its size overflows 64 bits.
  KvvEncoder e = Head(13, 1.0f);
  e.U32(1).Zeros(5).U8(3).Zeros(10).I32(0).I32(1);
  e.U8(0).I32(0).Zeros(14).I32(40).I32(0x40000000).I32(0x7FFFFFFF).I16(1).I16(32767).I32(0).Zeros(20);
  e.Zeros(64);
  CKvvScene scene;
  EXPECT_EQ(kvv::ReadKvvScene(e.bytes, scene).result, KvvLoadResult::kDamaged);
}

}  // namespace kvv_reader_test

namespace kvv_reader_test {

// A texture index past the table names no texture; the scene loads.
TEST(KvvReaderTest, MeshesTakeTheirTexturesAfterTheTableAndAnIndexPastItNamesNone) {
  struct Case {
    uint16_t texture;
    uint8_t flags;
    int16_t bound;
    bool sphereMapped;
  };
  for (const Case& c : {Case{0, 0x39, 0, false}, Case{0, 0x2A, 0, true}, Case{1, 0x39, -1, false}}) {
    CKvvScene scene;
    ASSERT_EQ(kvv::ReadKvvScene(File13(c.texture, c.flags), scene).result, KvvLoadResult::kLoaded) << c.texture;
    const kvv::CMeshElm& panel = *scene.meshes.at(scene.objects.at(0).blocks.at(0).meshes.at(0));
    EXPECT_EQ(panel.textureIndex, c.bound) << c.texture;
    EXPECT_EQ(panel.sphereMapped, c.sphereMapped) << c.texture;
  }
}

TEST(KvvReaderTest, TexturePicturesAreFittedToPowersOfTwo) {
  struct Case {
    int width, height, fittedWidth, fittedHeight;
  };
  for (const Case& c : {Case{2, 2, 2, 2}, Case{5, 2, 4, 2}, Case{100, 50, 128, 64}, Case{300, 200, 256, 256},
                        Case{2, 8, 2, 8}, Case{1, 1, 1, 1}, Case{200, 300, 256, 256}, Case{50, 200, 64, 256}}) {
    CBMP picture;
    picture.Create(c.width, c.height);
    // Left half red, right half blue (stored blue, green, red).
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x)
        picture.m_pBits[static_cast<size_t>(y) * picture.m_stride + static_cast<size_t>(x) * 3 +
                        (x < c.width / 2 ? 2 : 0)] = 255;
    kvv::MakePowerOfTwo(picture);
    EXPECT_EQ(picture.m_width, c.fittedWidth) << c.width << "x" << c.height;
    EXPECT_EQ(picture.m_height, c.fittedHeight);
    if (c.width >= 100) {
      const uint8_t* row = picture.m_pBits.data();
      EXPECT_EQ(row[2], 255) << "the left edge stays red";
      EXPECT_EQ(row[static_cast<size_t>(picture.m_width - 1) * 3], 255) << "the right edge stays blue";
    }
  }
}

}  // namespace kvv_reader_test

namespace kvv_reader_test {

// A version-13 file of one patch panel over the square (0..1000)² with panel
// key 7: its sides' lists hold the midpoints given, and one interior point at
// the centre when `centre`.
struct PatchCase {
  bool centre = true;
  std::array<int16_t, 4> sidePoints{1, 1, 1, 1};
  int16_t key = 7;
  int16_t listKey = 7;
  int16_t interior = -1;  // the count written; -1 the true one
};

// The mesh group of PatchFile's panel; a node's panel has its sub-identifier byte.
void PatchGroup(KvvEncoder& b, const PatchCase& c, bool node = false) {
  b.U16(1).U16(0).I16(0).I16(0).I16(0);
  // Corners (0, 0), (0, S), (R, S), (R, 0): v runs along x, u along y.
  b.I16(4).U16(0).U16(0).U16(0).U16(65535).U16(0).U16(0).U16(65535).U16(65535).U16(0).U16(0).U16(65535).U16(0);
  b.I16(4).I16(0).I16(1).I16(3).I16(2).I16(0).I16(3).I16(1).I16(2);
  b.U8(1).I16(4);
  for (int16_t v = 0; v < 4; ++v) b.I16(v).I16(7).Raw({100, 100, 100});
  b.I16(4);
  for (int16_t edge = 0; edge < 4; ++edge) {
    b.I16(edge).I16(c.listKey).I16(c.sidePoints[static_cast<size_t>(edge)]);
    if (c.sidePoints[static_cast<size_t>(edge)] > 0) b.U8(1).U8(128).Raw({50, 50, 50});
  }
  b.U8(0);
  b.Raw({255, 255, 255, 255});
  if (node) b.U8(255);
  b.U8(0).I16(-1).U8(0).U16(0x8000).U8(0);
  b.I16(0).I16(1).I16(2).I16(3).U8(0x0F).U8(1);
  b.U8(1).U8(1).I16(c.interior >= 0 ? c.interior : (c.centre ? 1 : 0)).I16(c.key);
  if (c.centre) b.U8(1).U8(128).U8(128);
  b.U8(255);
  if (c.centre) b.Raw({200, 200, 200});
}

std::vector<uint8_t> PatchFile(const PatchCase& c) {
  KvvEncoder b;
  PatchGroup(b, c);
  b.U8(0).I16(0);
  KvvEncoder e = Head(13, 1.0f);
  e.U32(0).U32(0).I16(1).I16(1).RawBlock(b.bytes).I32(0);
  e.I32(0);
  e.Zeros(5).U8(3).Zeros(10).I32(0).Zeros(12);
  e.I16(0);
  return e.bytes;
}

std::vector<uint8_t> PatchFile() { return PatchFile(PatchCase{}); }

// The patch panel as the mesh of a part placed at a node slot, gathered by a
// group tree whose axes move it up by 500: both its geometries move.
TEST(KvvReaderTest, TheGroupsAxesMoveAPatchPanelsCoarseGeometryWithItsFineOne) {
  KvvEncoder b;
  b.U16(0).U16(0).U8(0);
  b.I16(1).U8(2).U8(1).I32(7).I32(0).Matrix().U8(0);
  b.U8(0).I16(0);  // no volume, no child slots
  PatchGroup(b, PatchCase{}, true);
  b.U8(1).I32(1).I32(0).I32(0).Floats({1, 0, 0, 0, 1, 0, 0, 0, 500});
  KvvEncoder e = Head(13, 1.0f);
  e.U32(0).U32(1);
  Part(e, 13, 0);
  e.I16(1).I16(1).RawBlock(b.bytes).I32(0).I32(0);
  e.Zeros(5).U8(3).Zeros(10).I32(0).Zeros(12);
  e.I16(0);
  CKvvScene scene;
  ASSERT_EQ(kvv::ReadKvvScene(e.bytes, scene).result, KvvLoadResult::kLoaded);
  ASSERT_EQ(scene.meshes.size(), 1u);
  const kvv::CMeshElm& panel = *scene.meshes[0];
  ASSERT_NE(panel.coarse, nullptr);
  EXPECT_EQ(panel.positions[4], CVector3F(500, 500, 500));
  for (const CVector3F& p : panel.coarse->positions) EXPECT_FLOAT_EQ(p.z, 500.0f) << "the coarse geometry moves too";
}

TEST(KvvReaderTest, APatchPanelIsCutIntoCellsAtItsFineAndCoarseLevels) {
  CKvvScene scene;
  ASSERT_EQ(kvv::ReadKvvScene(PatchFile({}), scene).result, KvvLoadResult::kLoaded);
  ASSERT_EQ(scene.meshes.size(), 1u);
  const kvv::CMeshElm& mesh = *scene.meshes[0];
  // Corners, side midpoints and the centre: four quads; the coarse level has the corners only.
  ASSERT_EQ(mesh.positions.size(), 9u);
  EXPECT_EQ(mesh.faceSizes, (std::vector<uint8_t>{4, 4, 4, 4}));
  EXPECT_EQ(scene.polygonCount, 4);
  ASSERT_NE(mesh.coarse, nullptr);
  EXPECT_EQ(mesh.coarse->positions.size(), 4u);
  EXPECT_EQ(mesh.coarse->faceSizes, (std::vector<uint8_t>{4}));
  // Points in order of u, then v: the centre is the fifth, placed between the corners.
  EXPECT_EQ(mesh.positions[4], CVector3F(500, 500, 0));
  EXPECT_EQ(mesh.positions[1], CVector3F(500, 0, 0)) << "v runs along side 0";
  EXPECT_EQ(mesh.rawColors[4], (kvv::Rgb{200, 200, 200}));
  EXPECT_EQ(mesh.rawColors[1], (kvv::Rgb{50, 50, 50}));
  EXPECT_EQ(mesh.rawColors[0], (kvv::Rgb{100, 100, 100}));
  // Every face uses each of its cell's corners once.
  std::vector<int> uses(mesh.positions.size());
  for (int32_t index : mesh.indices) ++uses[static_cast<size_t>(index)];
  EXPECT_EQ(uses, (std::vector<int>{1, 2, 1, 2, 4, 2, 1, 2, 1}));
}

// The walker meets a patch panel at its four corners, not at the first
// points of its grid.
TEST(KvvReaderTest, APatchPanelIsAFloorAllOverForBothColliders) {
  CKvvScene scene;
  ASSERT_EQ(kvv::ReadKvvScene(PatchFile({}), scene).result, KvvLoadResult::kLoaded);
  kvv::CWalkWorld world(scene, -1.0, kvv::CWalkLimits::kBodyRadius);
  for (kvv::CWalkLimits* collider : {&world.walls, &world.floors}) {
    for (const auto& [x, y] : {std::pair{250.0, 250.0}, std::pair{750.0, 750.0}, std::pair{750.0, 250.0}}) {
      CVector3D point(x, y, 2000.0);
      EXPECT_TRUE(collider->FloorTest(point)) << x << ", " << y;
      EXPECT_NEAR(point.z, kvv::CWalkLimits::kHighEye, 1e-3) << x << ", " << y;
    }
  }
}

TEST(KvvReaderTest, APatchCellWithSidePointsIsAFanOfTrianglesCoveringIt) {
  struct Case {
    std::array<int16_t, 4> sidePoints;
    size_t points;
    size_t triangles;
  };
  // One side point: three triangles; side points on sides 0 and 2, which meet at a corner: four.
  for (const Case& c : {Case{{1, 0, 0, 0}, 5, 3}, Case{{1, 0, 1, 0}, 6, 4}}) {
    PatchCase patch;
    patch.centre = false;
    patch.sidePoints = c.sidePoints;
    CKvvScene scene;
    ASSERT_EQ(kvv::ReadKvvScene(PatchFile(patch), scene).result, KvvLoadResult::kLoaded);
    ASSERT_EQ(scene.meshes.size(), 1u);
    const kvv::CMeshElm& mesh = *scene.meshes[0];
    EXPECT_EQ(mesh.positions.size(), c.points);
    ASSERT_EQ(mesh.faceSizes, std::vector<uint8_t>(c.triangles, 3));
    double area = 0;
    for (size_t f = 0; f < c.triangles; ++f) {
      const CVector3F& p = mesh.positions[static_cast<size_t>(mesh.indices[f * 3])];
      const CVector3F& q = mesh.positions[static_cast<size_t>(mesh.indices[f * 3 + 1])];
      const CVector3F& r = mesh.positions[static_cast<size_t>(mesh.indices[f * 3 + 2])];
      const double a = (q - p).Cross(r - p).Length() / 2;
      EXPECT_GT(a, 1.0) << "no flat triangle";
      area += a;
    }
    EXPECT_NEAR(area, 1e6, 1.0) << "the fan covers the cell";
  }
}

TEST(KvvReaderTest, PatchPanelsWithoutTheirListsOrWithBadCountsAreSkippedOrRefused) {
  struct Case {
    const char* what;
    PatchCase patch;
    KvvLoadResult result;
  };
  PatchCase negative;
  negative.key = -1;
  PatchCase unlisted;
  unlisted.listKey = 8;
  PatchCase miscounted;
  miscounted.interior = 2;
  for (const Case& c : {Case{"a negative key makes no mesh", negative, KvvLoadResult::kLoaded},
                        Case{"a side without its list makes no mesh", unlisted, KvvLoadResult::kLoaded},
                        Case{"more colours announced than points", miscounted, KvvLoadResult::kDamaged}}) {
    CKvvScene scene;
    const kvv::KvvLoad load = kvv::ReadKvvScene(PatchFile(c.patch), scene);
    EXPECT_EQ(load.result, c.result) << c.what;
    EXPECT_TRUE(scene.meshes.empty()) << c.what;
  }
}

}  // namespace kvv_reader_test

namespace kvv_reader_test {

TEST(KvvReaderTest, BandedShadingGivesMaterialsTexturesAndUntexturedOwnMaterialsTheirRamps) {
  CKvvScene scene;
  ASSERT_EQ(kvv::ReadKvvScene(File13(), scene).result, KvvLoadResult::kLoaded);
  ASSERT_TRUE(kvv::CelShading(scene));
  ASSERT_NE(scene.materials[0]->ramp, nullptr);
  EXPECT_EQ(scene.materials[0]->ramp->texels, scene.style.rampSize);
  const kvv::CElementBlock& block = scene.objects.at(0).blocks.at(0);
  EXPECT_EQ(scene.meshes[block.meshes[0]]->ramp, nullptr) << "the panel is drawn with material 0";
  EXPECT_NE(scene.meshes[block.meshes[1]]->ramp, nullptr);
  // A texture's ramp shades in the bands of its picture's colour.
  const kvv::CTexture& texture = *scene.textures.at(0);
  ASSERT_NE(texture.ramp, nullptr);
  EXPECT_EQ(texture.ramp->pixels, kvv::MakeRamp(texture, scene.style, kvv::DoubledRamps(scene))->pixels);
  EXPECT_NE(texture.ramp->pixels, scene.materials[0]->ramp->pixels);
  // Without banded shading nothing has a ramp.
  std::vector<uint8_t> flat = File13();
  const std::vector<uint8_t> options = {0x13, 0x82};
  const auto at = std::search(flat.begin(), flat.end(), options.begin(), options.end());
  ASSERT_NE(at, flat.end());
  *(at + 1) = 0x80;
  CKvvScene plain;
  ASSERT_EQ(kvv::ReadKvvScene(flat, plain).result, KvvLoadResult::kLoaded);
  EXPECT_EQ(plain.materials[0]->ramp, nullptr);
  for (const auto& mesh : plain.meshes) EXPECT_EQ(mesh->ramp, nullptr);
  EXPECT_EQ(plain.textures.at(0)->ramp, nullptr);
}

}  // namespace kvv_reader_test

namespace kvv_reader_test {

TEST(KvvReaderTest, AMeshOfASphereMapWithoutAFrameGetsNormalsForItsGeneratedCoordinates) {
  CKvvScene scene;
  // The panel takes texture 0, a sphere map (flags: sphere, repeat, smooth).
  ASSERT_EQ(kvv::ReadKvvScene(File13(0, 0x2A), scene).result, KvvLoadResult::kLoaded);
  const kvv::CMeshElm& panel = *scene.meshes[scene.objects.at(0).blocks.at(0).meshes.at(0)];
  EXPECT_TRUE(panel.sphereMapped);
  ASSERT_EQ(panel.normals.size(), 4u);
  EXPECT_NEAR(std::fabs(panel.normals[0].z), 1.0f, 1e-6f);
}

}  // namespace kvv_reader_test

namespace kvv_reader_test {

TEST(KvvReaderTest, AnElementBlockBuildsItsGridPanelAndItsNodesVolume) {
  CKvvScene scene;
  ASSERT_EQ(kvv::ReadKvvScene(File13(), scene).result, KvvLoadResult::kLoaded);
  ASSERT_EQ(scene.panels.size(), 1u);
  const kvv::CKvvPanel& panel = *scene.panels[0];
  EXPECT_FLOAT_EQ(panel.width, 1000.0f);
  EXPECT_FLOAT_EQ(panel.height, 1000.0f);
  ASSERT_EQ(panel.rectangles.size(), 1u);
  const kvv::CElementBlock& block = scene.objects.at(0).blocks.at(0);
  const kvv::CMeshElm& cell = *scene.meshes[block.meshes.at(0)];
  EXPECT_EQ(cell.panel, 0);
  EXPECT_EQ(panel.rectangles[0].positions, cell.positions);
  EXPECT_EQ(scene.meshes[block.meshes.at(1)]->panel, -1) << "a polygon mesh is no cell";
  // The node's mesh group declares an identifier that its own quads are picked by.
  ASSERT_EQ(scene.volumes.volumes.size(), 1u);
  EXPECT_EQ(scene.volumes.volumes[0]->kind, 1);
  EXPECT_EQ(scene.volumes.volumes[0]->id, 5 | 0x40000000);
  EXPECT_EQ(scene.meshes[block.nodes.at(0).meshes.at(0)]->pickId, 5 | 0x40000000);
  EXPECT_EQ(block.nodes.at(0).number, 0) << "numbered once read";
  // The block's polygon mesh belongs to no volume.
  EXPECT_EQ(scene.meshes[block.meshes.at(1)]->pickId, -1);
}

}  // namespace kvv_reader_test

namespace kvv_reader_test {

// One polygon mesh with a layer of one fixed projection of the given texture
// index, then the given texture table.
std::vector<uint8_t> LayeredFile(int16_t projectionTexture, const std::vector<uint8_t>& textures) {
  KvvEncoder own;
  own.U16(0).U16(1).I16(0).I16(0).I16(1).U8(5).I16(projectionTexture);
  own.Floats({0, 0, 0, 1000, 1000, 1000}).U8(0);
  own.U8(1).Raw({200, 100, 50, 255}).U8(0).U8(0).I16(-1).U16(0x8000).U8(1).U8(0);  // one layer of projection 0
  own.U8(0x00).U8(3).U8(1).U8(3).U16(0).U16(0).U16(0).U16(65535).U16(65535).U16(65535).U8(0);
  own.Raw({0, 0, 0, 255, 0, 0, 0, 255, 0}).U8(0).U8(0).Raw({90, 90, 90}).U8(0).Raw({0, 2, 1}).U8(0);
  own.U16(0).U16(0);  // the second group is empty
  KvvEncoder e = Head(13, 1.0f);
  e.U32(0).U32(0).I16(1).I16(0).RawBlock(own.bytes).I32(0);
  e.Zeros(5).U8(1).Zeros(10).I32(0).Raw(textures);
  return e.bytes;
}

// A projection whose texture the table does not hold, because the index is
// past it or the table ended early, lays no texture; the scene loads.
TEST(KvvReaderTest, AProjectionOfATextureTheTableLacksLaysNone) {
  KvvEncoder undecodable;
  undecodable.I16(1).U8(0x08).I32(8).Raw({0x55, 0x55, 0x55, 0x55});
  KvvEncoder whole;
  whole.I16(1).U8(0x08).Raw(Jpeg(2, 2, 200, 100, 50));
  struct Case {
    int16_t projectionTexture;
    std::vector<uint8_t> textures;
    int16_t bound;
  };
  const Case cases[] = {{0, undecodable.bytes, -1}, {0, whole.bytes, 0}, {1, whole.bytes, -1}, {0, {0, 0}, -1}};
  for (const Case& c : cases) {
    CKvvScene scene;
    ASSERT_EQ(kvv::ReadKvvScene(LayeredFile(c.projectionTexture, c.textures), scene).result, KvvLoadResult::kLoaded)
        << c.textures.size();
    EXPECT_EQ(scene.projectionTables.at(0).at(0).textureIndex, c.bound) << c.textures.size();
    EXPECT_EQ(scene.meshes.at(0)->layerCoords.size(), 1u);
  }
}

TEST(KvvReaderTest, AMeshWithTextureLayersKeepsItsLightMappedAgainstWhite) {
  const std::vector<uint8_t> bytes = LayeredFile(-1, {0, 0});  // no textures
  CKvvScene scene;
  ASSERT_EQ(kvv::ReadKvvScene(bytes, scene).result, KvvLoadResult::kLoaded);
  const kvv::CMeshElm& mesh = *scene.meshes.at(0);
  ASSERT_EQ(mesh.layers, (std::vector<uint8_t>{0}));
  ASSERT_EQ(mesh.projectionTable, 0);
  EXPECT_EQ(scene.projectionTables[0].at(0).kind, 5);
  ASSERT_EQ(mesh.layerCoords.size(), 1u) << "laid once the textures are read";
  EXPECT_TRUE(mesh.layerCoords[0].coords.empty()) << "a fixed projection keeps the mesh's own coordinates";
  ASSERT_EQ(mesh.layerColors.size(), 3u);
  for (size_t c = 0; c < 3; ++c)
    EXPECT_EQ(mesh.layerColors[2][c], scene.param.MapChannel(static_cast<int>(c), 90, 255)) << c;
  EXPECT_NE(mesh.layerColors[0], mesh.shadedColors[0]) << "the shaded colours follow the mesh colour";
}

}  // namespace kvv_reader_test

namespace kvv_reader_test {

TEST(KvvReaderTest, AnAnimationSetOfTheFirstVersionHasTriggersWithoutIds) {
  KvvEncoder e = Head(13, 1.0f);
  e.U32(0).U32(0).I16(0).I32(0);
  e.Zeros(5).U8(1).Zeros(10).I32(1);
  e.Str("bell").I32(5).I32(100).Raw({1, 0, 5}).I32(1).U32(1).Str("k0").I32(7);
  e.U8(6).I32(40);  // on id, after 40 ms
  e.I16(0);
  CKvvScene scene;
  ASSERT_EQ(kvv::ReadKvvScene(e.bytes, scene).result, KvvLoadResult::kLoaded);
  ASSERT_EQ(scene.animations.animations.size(), 1u);
  const kvv::CAnimation& bell = scene.animations.animations[0];
  EXPECT_EQ(bell.applyFirst, 1);
  EXPECT_EQ(bell.keys[0].signal, 7);
  EXPECT_EQ(bell.trigger.kind, kvv::kTriggerId);
  EXPECT_EQ(bell.trigger.delay, 40);
  EXPECT_EQ(bell.trigger.idEnabled, 0);
  EXPECT_EQ(bell.trigger.startId, 0);
}

}  // namespace kvv_reader_test
