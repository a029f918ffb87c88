// Faces drawn in batches of triangles give the very pixels, depths and
// current attributes that drawing each face as a GL polygon gives.
#include "core/scene/faces/FaceBatch.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "testing/TopView.h"

namespace {

constexpr int kBatchViewSize = 128;
constexpr int kGrid = 24;  // vertices per side
constexpr float kCell = 5.0f;
constexpr int kBatchFaceCount = 900;
constexpr int kTextureSize = 8;

// A crumpled grid of vertices with faces of none to six corners between
// neighbours, overlapping at random, each vertex with its own normal,
// colour and texture coordinate.
struct Mesh {
  std::vector<float> positions;
  std::vector<float> normals;
  std::vector<float> colors;
  std::vector<float> texCoords;
  std::vector<float> faceNormals;  // one per face
  std::vector<int8_t> corners;
  std::vector<int32_t> indices;
};

float Unit(std::mt19937& random) { return static_cast<float>(random() % 1001) / 1000.0f; }

Mesh RandomMesh() {
  std::mt19937 random(24);
  Mesh mesh;
  for (int y = 0; y < kGrid; ++y) {
    for (int x = 0; x < kGrid; ++x) {
      const float half = kGrid * kCell / 2.0f;
      const float px = x * kCell - half + 2.0f * Unit(random);
      const float py = y * kCell - half + 2.0f * Unit(random);
      mesh.positions.insert(mesh.positions.end(), {px, py, 40.0f * Unit(random) - 20.0f});
      mesh.normals.insert(mesh.normals.end(), {Unit(random) - 0.5f, Unit(random) - 0.5f, 1.0f});
      mesh.colors.insert(mesh.colors.end(), {Unit(random), Unit(random), Unit(random), 0.25f + Unit(random) / 2.0f});
      mesh.texCoords.insert(mesh.texCoords.end(), {3.0f * Unit(random), 3.0f * Unit(random)});
    }
  }
  const auto vertex = [](int x, int y) { return static_cast<int32_t>(y * kGrid + x); };
  for (int f = 0; f < kBatchFaceCount; ++f) {
    const int x = static_cast<int>(random() % (kGrid - 3));
    const int y = static_cast<int>(random() % (kGrid - 3));
    const int span = 1 + static_cast<int>(random() % 2);
    const int kind = static_cast<int>(random() % 10);
    // Mostly quads and triangles, counter-clockwise or not, now and then a
    // larger face or one GL draws nothing of.
    std::vector<int32_t> face;
    if (kind < 4) {
      face = {vertex(x, y), vertex(x + span, y), vertex(x + span, y + span), vertex(x, y + span)};
    } else if (kind < 7) {
      face = {vertex(x, y), vertex(x + span, y + span), vertex(x, y + span)};
    } else if (kind == 7) {
      face = {vertex(x, y), vertex(x + 1, y), vertex(x + 2, y + 1), vertex(x + 1, y + 2), vertex(x, y + 1)};
    } else if (kind == 8) {
      face = {vertex(x + span, y), vertex(x, y), vertex(x, y + span), vertex(x + span, y + span)};
    } else {
      face.assign(random() % 3, vertex(x, y));
    }
    mesh.corners.push_back(static_cast<int8_t>(face.size()));
    mesh.indices.insert(mesh.indices.end(), face.begin(), face.end());
  }
  // The normals come from a stream of their own, so that the faces stay
  // those the other tests were made for.
  std::mt19937 normals(7);
  for (int f = 0; f < kBatchFaceCount; ++f) {
    mesh.faceNormals.insert(mesh.faceNormals.end(), {Unit(normals) - 0.5f, Unit(normals) - 0.5f, 1.0f});
  }
  return mesh;
}

// What one drawing leaves: colours, depths and the current attributes.
struct Result {
  std::vector<uint8_t> colors;
  std::vector<float> depths;
  std::vector<float> current;

  bool operator==(const Result&) const = default;
};

enum class State { lit, twoSidedColours, texturedBlended, litFaceNormals };

class FaceBatchTest : public TopViewTest {
 protected:
  FaceBatchTest() : TopViewTest(kBatchViewSize) {}

  void SetUp() override {
    TopViewTest::SetUp();
    // A checker board of white and coloured, partly see-through texels.
    std::vector<uint8_t> checker(kTextureSize * kTextureSize * 4);
    for (size_t i = 0; i < checker.size(); ++i) {
      const bool white = (i / 4 + i / (4 * kTextureSize)) % 2 != 0;
      checker[i] = static_cast<uint8_t>(white ? 255 : 40 + i % 4 * 50);
    }
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kTextureSize, kTextureSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, checker.data());
  }

  void TearDown() override { glDeleteTextures(1, &texture); }

  void Apply(State state) {
    // Outlines stay face by face; batches are for filled faces.
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, mesh.positions.data());
    switch (state) {
      case State::lit:
        ApplyLights();
        glEnable(GL_LIGHTING);
        glEnable(GL_CULL_FACE);
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, 0, mesh.normals.data());
        break;
      case State::twoSidedColours:
        ApplyLights();
        glEnable(GL_LIGHTING);
        glEnable(GL_COLOR_MATERIAL);
        glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, 0, mesh.normals.data());
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(4, GL_FLOAT, 0, mesh.colors.data());
        break;
      case State::litFaceNormals:
        ApplyLights();
        glEnable(GL_LIGHTING);
        glEnable(GL_CULL_FACE);
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(4, GL_FLOAT, 0, mesh.colors.data());
        glEnable(GL_COLOR_MATERIAL);
        break;
      case State::texturedBlended:
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(-1.0f, -1.0f);
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(4, GL_FLOAT, 0, mesh.colors.data());
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, 0, mesh.texCoords.data());
        break;
    }
  }

  void Release() {
    for (GLenum array : {GL_VERTEX_ARRAY, GL_NORMAL_ARRAY, GL_COLOR_ARRAY, GL_TEXTURE_COORD_ARRAY}) {
      glDisableClientState(array);
    }
    for (GLenum capability :
         {GL_LIGHTING, GL_COLOR_MATERIAL, GL_CULL_FACE, GL_TEXTURE_2D, GL_BLEND, GL_POLYGON_OFFSET_FILL}) {
      glDisable(capability);
    }
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0);
  }

  // Each face on its own, as the polygons were drawn before batches; with
  // its own normal when the faces have one each.
  void DrawOne(int32_t face, int32_t first, int32_t count) const {
    glBegin(GL_POLYGON);
    if (faceNormals) FaceNormal(face);
    for (int32_t k = first; k < first + count; ++k) glArrayElement(mesh.indices[static_cast<size_t>(k)]);
    glEnd();
  }

  void DrawFaceByFace() const {
    size_t at = 0;
    for (size_t face = 0; face < mesh.corners.size(); ++face) {
      DrawOne(static_cast<int32_t>(face), static_cast<int32_t>(at), mesh.corners[face]);
      at += static_cast<size_t>(mesh.corners[face]);
    }
  }

  // The mesh's faces in a batch.
  CFaceBatch Batched() const {
    CFaceBatch batch;
    batch.Begin(1, mesh.positions.size() / 3);
    size_t first = 0;
    for (size_t face = 0; face < mesh.corners.size(); ++face) {
      batch.Add(static_cast<int32_t>(face), mesh.indices.data(), static_cast<int32_t>(first), mesh.corners[face]);
      first += static_cast<size_t>(mesh.corners[face]);
    }
    batch.End();
    return batch;
  }

  void FaceNormal(int32_t face) const { glNormal3fv(&mesh.faceNormals[static_cast<size_t>(face) * 3]); }

  template <typename Draw>
  Result Drawn(State state, Draw draw) {
    Clear();
    glColor4f(0.1f, 0.2f, 0.3f, 0.4f);
    glNormal3f(0.0f, 0.0f, 1.0f);
    glTexCoord2f(0.5f, 0.5f);
    Apply(state);
    draw();
    Release();
    Result result;
    result.current.resize(12);
    glGetFloatv(GL_CURRENT_COLOR, result.current.data());
    glGetFloatv(GL_CURRENT_NORMAL, result.current.data() + 4);
    glGetFloatv(GL_CURRENT_TEXTURE_COORDS, result.current.data() + 8);
    result.colors.resize(static_cast<size_t>(kBatchViewSize) * kBatchViewSize * 4);
    result.depths.resize(static_cast<size_t>(kBatchViewSize) * kBatchViewSize);
    glReadPixels(0, 0, kBatchViewSize, kBatchViewSize, GL_RGBA, GL_UNSIGNED_BYTE, result.colors.data());
    glReadPixels(0, 0, kBatchViewSize, kBatchViewSize, GL_DEPTH_COMPONENT, GL_FLOAT, result.depths.data());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    return result;
  }

  Mesh mesh = RandomMesh();
  GLuint texture = 0;
  bool faceNormals = false;
};

TEST_F(FaceBatchTest, BatchesDrawWhatFaceByFaceDrawingDraws) {
  const CFaceBatch batch = Batched();
  const auto drawOne = [&](int32_t face, int32_t at, int32_t count) { DrawOne(face, at, count); };

  for (State state : {State::lit, State::twoSidedColours, State::texturedBlended}) {
    const Result faceByFace = Drawn(state, [&] { DrawFaceByFace(); });
    const Result batched = Drawn(state, [&] { batch.Draw(mesh.indices.data(), drawOne); });
    EXPECT_EQ(batched.current, faceByFace.current) << static_cast<int>(state);
    EXPECT_TRUE(batched.colors == faceByFace.colors) << static_cast<int>(state);
    EXPECT_TRUE(batched.depths == faceByFace.depths) << static_cast<int>(state);
    // The picture is not empty, so the comparison says something.
    EXPECT_GT(std::count(faceByFace.depths.begin(), faceByFace.depths.end(), 1.0f), 0);
    EXPECT_LT(std::count(faceByFace.depths.begin(), faceByFace.depths.end(), 1.0f),
              kBatchViewSize * kBatchViewSize / 2);
  }
}

// Faces of a normal each, in the batch's runs between glBegin and glEnd with
// a normal for each face: the pixels and current attributes of drawing them
// face by face, even where faces of other kinds break the runs.
TEST_F(FaceBatchTest, ImmediateRunsWithANormalPerFaceDrawWhatFaceByFaceDrawingDraws) {
  faceNormals = true;
  const CFaceBatch batch = Batched();
  const Result faceByFace = Drawn(State::litFaceNormals, [&] { DrawFaceByFace(); });
  int faces = 0;
  const Result immediate = Drawn(State::litFaceNormals, [&] {
    batch.DrawImmediate(
        mesh.indices.data(),
        [&](int32_t face) {
          ++faces;
          FaceNormal(face);
        },
        [&](int32_t vertex) { glArrayElement(vertex); },
        [&](int32_t face, int32_t at, int32_t count) { DrawOne(face, at, count); });
    // Drawing face by face leaves the last face's normal current.
    FaceNormal(static_cast<int32_t>(mesh.corners.size()) - 1);
  });
  EXPECT_EQ(immediate.current, faceByFace.current);
  EXPECT_TRUE(immediate.colors == faceByFace.colors);
  EXPECT_TRUE(immediate.depths == faceByFace.depths);
  // Most faces went in runs, each face's normal given once.
  EXPECT_GT(faces, kBatchFaceCount / 2);
  EXPECT_LT(faces, kBatchFaceCount);
  EXPECT_LT(std::count(faceByFace.depths.begin(), faceByFace.depths.end(), 1.0f), kBatchViewSize * kBatchViewSize / 2);
}

TEST(FaceBatchDigestTest, DigestFollowsEveryChange) {
  const std::vector<int8_t> corners = {4, 3};
  const std::vector<int32_t> indices = {0, 1, 2, 3, 2, 1, 0};
  const uint64_t digest = CFaceBatch::Digest(corners, indices, 4);
  EXPECT_EQ(CFaceBatch::Digest(corners, indices, 4), digest);
  EXPECT_NE(CFaceBatch::Digest(corners, indices, 5), digest);
  EXPECT_NE(CFaceBatch::Digest({3, 4}, indices, 4), digest);
  EXPECT_NE(CFaceBatch::Digest(corners, {0, 1, 2, 3, 2, 0, 1}, 4), digest);
  EXPECT_NE(CFaceBatch::Digest(corners, {0, 1, 2, 3, 2, 1, 0, 0}, 4), digest);
  EXPECT_NE(CFaceBatch::Digest(digest, 1), CFaceBatch::Digest(digest, 2));
}

}  // namespace
