#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "core/scene/attach/Attach.h"
#include "core/scene/lamp/Lamp.h"
#include "core/scene/lamp/LampWeb.h"
#include "core/scene/mesh/Polygon.h"
#include "core/scene/mesh/StretchMap.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Material.h"
#include "core/scene/surface/Texture.h"
#include "edit/app/EditApp.h"
#include "library/LibraryFolders.h"
#include "library/PartThumbnail.h"
#include "library/SampleLamps.h"
#include "library/SampleLibrary.h"
#include "library/SampleParts.h"
#include "library/SampleTextures.h"
#include "model/convert/RoomToLight.h"
#include "model/elements/faces/panels/LinPnl.h"
#include "model/tests/BoxRoom.h"
#include "testing/Digest.h"
#include "testing/EngineStart.h"
#include "testing/ExpectedImage.h"
#include "testing/FileBytes.h"
#include "testing/SkipWithoutGl.h"
#include "testing/TempFolder.h"
#include "views/module/DocHeader.h"

namespace fs = std::filesystem;

namespace {

// The room the doors and windows are set into side by side, mm.
constexpr double kRoomWidth = 18000.0;
constexpr double kRoomDepth = 2700.0;
constexpr double kSillHeight = 900.0;
constexpr double kPartSpacing = 2200.0;
// How far a part set into a wall may reach past its faces, mm.
constexpr double kOnFace = 0.5;

// The item files of a kind below its folder, sorted by path.
std::vector<fs::path> ItemFiles(const fs::path& folder, const char* extension) {
  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file() && entry.path().extension() == extension) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// The digest of every file below the folder: relative paths and contents.
uint64_t TreeDigest(const fs::path& root) {
  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  Digest digest;
  for (const fs::path& file : files) {
    const std::string name = fs::relative(file, root).string();
    digest.Add(name.data(), name.size());
    const std::vector<uint8_t> bytes = ReadFile(file);
    digest.Add(bytes);
  }
  return digest.Value();
}

bool IsItemPicture(const CBMP* picture) {
  return picture != nullptr && picture->HasPixels() && picture->m_width == kItemPictureWidth &&
         picture->m_height == kItemPictureHeight;
}

// The library generated once for all tests of the suite.
class SampleLibraryTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_folder = fs::temp_directory_path() / ("vessaro_samplelib_" + std::to_string(::getpid()));
    fs::remove_all(s_folder);
    s_thumbnailer = PartThumbnailer::Create();
    if (s_thumbnailer) s_failed = WriteSampleLibrary(s_folder.string(), *s_thumbnailer);
  }
  static void TearDownTestSuite() {
    s_thumbnailer.reset();
    std::error_code ignored;
    fs::remove_all(s_folder, ignored);
  }
  void SetUp() override {
    if (!s_thumbnailer) ORV_SKIP_WITHOUT_GL("no off-screen GL context for the part thumbnails");
    ASSERT_TRUE(s_failed.empty()) << s_failed.front();
  }

  static fs::path Kind(const char* folder) { return s_folder / folder; }

  static inline fs::path s_folder;
  static inline std::unique_ptr<PartThumbnailer> s_thumbnailer;
  static inline std::vector<std::string> s_failed;
};

TEST_F(SampleLibraryTest, EachKindHoldsItsItemsUnderUniqueNamesThatItsListAccepts) {
  // clang-format off
  struct Case { const char* folder; const char* extension; size_t least; uint8_t kind; uint8_t version; };
  const Case cases[] = {
      {kPartsFolder, kPartsExtension, 20, 5, 4},
      {kMaterialFolder, kMaterialExtension, 20, 6, 3},
      {kTextureFolder, kTextureExtension, 12, 7, 3},
      {kLampFolder, kLampExtension, 8, 8, 3},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    const std::vector<fs::path> files = ItemFiles(Kind(c.folder), c.extension);
    EXPECT_GE(files.size(), c.least);
    std::set<std::string> names;
    for (const fs::path& file : files) {
      EXPECT_TRUE(names.insert(file.stem().string()).second) << "twice: " << file.stem();
      EXPECT_EQ(CheckDocHeader(file.string(), kDocHeaderAny, c.kind, c.version), kDocHeaderOk) << file;
    }
  }
}

TEST_F(SampleLibraryTest, PartsLoadAsTheProgramLoadsThemWithShapesFootprintAndThumbnail) {
  for (const fs::path& file : ItemFiles(Kind(kPartsFolder), kPartsExtension)) {
    SCOPED_TRACE(file.string());
    std::unique_ptr<CParts> part = COrvEditApp::LoadParts(file.string());
    ASSERT_NE(part, nullptr) << COrvEditApp::TakeLastError();
    EXPECT_GT(part->m_shapes.GetSize(), 0);
    EXPECT_GT(part->m_materials.GetSize(), 0);
    for (int i = 0; i < part->m_shapes.GetSize(); ++i) EXPECT_NE(part->m_shapes[i]->m_pMaterial, nullptr);
    EXPECT_NE(part->GetFootprint(), nullptr) << "a part that cannot be placed";
    CBMP thumbnail;
    ASSERT_EQ(thumbnail.ReadThumbnail(file.string()), 1);
    EXPECT_TRUE(IsItemPicture(&thumbnail));
  }
}

// Glass is one sheet lit on both sides, not a solid of two faces: light
// crossing a window's pane, a mirror or a pendant's shade is filtered once.
TEST_F(SampleLibraryTest, EverySeeThroughShapeIsOneSheetLitOnBothSides) {
  int seeThrough = 0;
  for (const fs::path& file : ItemFiles(Kind(kPartsFolder), kPartsExtension)) {
    std::unique_ptr<CParts> part = COrvEditApp::LoadParts(file.string());
    ASSERT_NE(part, nullptr) << COrvEditApp::TakeLastError();
    for (int i = 0; i < part->m_shapes.GetSize(); ++i) {
      const CPolygon& shape = *part->m_shapes[i];
      const CMaterial* material = shape.m_pMaterial;
      if (material == nullptr || material->m_transparencyOn == 0) continue;
      ++seeThrough;
      EXPECT_TRUE(shape.m_attr.IsTwoSided()) << file.stem() << ": " << material->GetName();
    }
  }
  EXPECT_GE(seeThrough, 4) << "the windows' panes, the mirror and the pendant's shade";
}

TEST_F(SampleLibraryTest, TheFloorLightCarriesItsLampAboveItsBowl) {
  const fs::path file = Kind(kPartsFolder) / "照明" / "フロアライト.kve";
  std::unique_ptr<CParts> part = COrvEditApp::LoadParts(file.string());
  ASSERT_NE(part, nullptr) << COrvEditApp::TakeLastError();
  ASSERT_EQ(part->m_lamps.GetSize(), 1);
  EXPECT_EQ(part->m_lamps[0]->GetTreeInfo()->GetName(), "アッパーライト");
  const CAttach* placed = part->FindByElement(part->m_lamps[0]);
  ASSERT_NE(placed, nullptr) << "the lamp is attached to the part";
  EXPECT_GT(placed->m_placement.GetOrigin().z, part->m_box.max.z - 1.0) << "it shines over the bowl";
}

TEST_F(SampleLibraryTest, MaterialsTexturesAndLampsLoadWithTheirNamesAndPictures) {
  for (const fs::path& file : ItemFiles(Kind(kMaterialFolder), kMaterialExtension)) {
    CMaterial material;
    ASSERT_EQ(material.Load(file.string(), 1), 1) << file;
    EXPECT_EQ(material.GetName(), file.stem().string());
    EXPECT_TRUE(IsItemPicture(material.GetSample())) << file;
  }
  for (const fs::path& file : ItemFiles(Kind(kTextureFolder), kTextureExtension)) {
    CTexture texture;
    ASSERT_EQ(texture.Load(file.string(), 1, 1), 1) << file;
    EXPECT_EQ(texture.GetName(), file.stem().string());
    EXPECT_TRUE(IsItemPicture(texture.GetPreview())) << file;
    ASSERT_NE(texture.GetPicture(), nullptr) << file;
    EXPECT_EQ(texture.GetPicture()->m_width, texture.m_pixelWidth) << file;
  }
  for (const fs::path& file : ItemFiles(Kind(kLampFolder), kLampExtension)) {
    CLamp lamp;
    ASSERT_EQ(lamp.Load(file.string(), 1), 1) << file;
    EXPECT_EQ(lamp.GetTreeInfo()->GetName(), file.stem().string());
    EXPECT_EQ(lamp.m_distribution, CLamp::kDistributionWeb) << file;
    ASSERT_NE(lamp.GetWeb(), nullptr) << file;
    EXPECT_GT(lamp.m_fluxFactor, 0.0f) << file;
    EXPECT_TRUE(IsItemPicture(lamp.GetThumbnail())) << file;
  }
}

// Each kind's order file names every sub-folder once, in entries the lists read.
TEST_F(SampleLibraryTest, OrderFilesNameEverySubFolderOnce) {
  for (const char* kind : {kPartsFolder, kMaterialFolder, kTextureFolder, kLampFolder}) {
    SCOPED_TRACE(kind);
    std::set<std::string> folders;
    for (const fs::directory_entry& entry : fs::directory_iterator(Kind(kind))) {
      if (entry.is_directory()) folders.insert(entry.path().filename().string());
    }
    std::ifstream in(Kind(kind) / (std::string(kind) + kFolderOrderExtension), std::ios::binary);
    ASSERT_TRUE(in.is_open());
    std::stringstream text;
    text << in.rdbuf();
    std::set<std::string> listed;
    int expectedOrder = 1;
    std::string line;
    while (std::getline(text, line)) {
      ASSERT_FALSE(line.empty());
      ASSERT_EQ(line.back(), '\r') << "entries end with CR LF";
      std::istringstream entry(line.substr(0, line.size() - 1));
      std::string key, order, caseChar, name;
      std::getline(entry, key, ':');
      std::getline(entry, order, ':');
      std::getline(entry, caseChar, ':');
      std::getline(entry, name);
      EXPECT_EQ(key, "ChildFolder");
      EXPECT_EQ(order, std::to_string(expectedOrder++));
      EXPECT_TRUE(caseChar != "L" && caseChar != "U") << "the names keep their case";
      EXPECT_TRUE(listed.insert(name).second) << name;
    }
    EXPECT_EQ(listed, folders);
  }
}

TEST_F(SampleLibraryTest, GeneratingAgainGivesTheSameBytes) {
  TempFolder again("samplelib-again");
  ASSERT_TRUE(WriteSampleLibrary(again.Path().string(), *s_thumbnailer).empty());
  EXPECT_EQ(TreeDigest(again.Path()), TreeDigest(s_folder));
}

// A second run over a library of an older build leaves no item of it behind.
TEST_F(SampleLibraryTest, GeneratingOverAnOlderLibraryRemovesItsStaleItems) {
  TempFolder again("samplelib-stale");
  const fs::path stale = again.Path() / kPartsFolder / "古い" / "古い部品.kve";
  fs::create_directories(stale.parent_path());
  std::ofstream(stale) << "old";
  ASSERT_TRUE(WriteSampleLibrary(again.Path().string(), *s_thumbnailer).empty());
  EXPECT_FALSE(fs::exists(stale.parent_path()));
}

// The thumbnail shows the part on its ground: the chair's pale seat puts it
// on the dark ground, the ground at the corners, the part in the middle.
TEST_F(SampleLibraryTest, PartThumbnailShowsThePartOnTheGround) {
  const fs::path file = Kind(kPartsFolder) / "椅子" / "ダイニングチェア.kve";
  CBMP thumbnail;
  ASSERT_EQ(thumbnail.ReadThumbnail(file.string()), 1);
  ASSERT_TRUE(IsItemPicture(&thumbnail));
  std::vector<uint8_t> packed;
  for (int y = 0; y < thumbnail.m_height; ++y) {
    const auto row = thumbnail.m_pBits.begin() + static_cast<std::ptrdiff_t>(y) * thumbnail.m_stride;
    packed.insert(packed.end(), row, row + thumbnail.m_width * 3);
  }
  EXPECT_TRUE(MatchesExpectedImage(packed, thumbnail.m_width, thumbnail.m_height, orv::GlPixelLayout::bgr,
                                   orv::GlRowOrder::bottomUp, ExpectedImages(ORV_TEST_DATA) / "chair_thumbnail.png",
                                   RenderTolerance(1)));
}

// The corners of the part's box as it is drawn in its placement: fitted to
// the thickness of the wall it is set into.
std::vector<CVector3D> StretchedCorners(CParts& part) {
  part.UpdateStretchBox();
  const CBox3D& own = part.m_box;
  CStretchMap* map = part.FitStretchBox();
  std::vector<CVector3D> corners;
  for (const double x : {own.min.x, own.max.x}) {
    for (const double y : {own.min.y, own.max.y}) {
      CVector3D corner(x, y, own.min.z);
      if (map != nullptr) map->Map(corner);
      corners.push_back(corner);
    }
  }
  return corners;
}

// Whether the part as placed has faces turned up at most kStep above the
// floor across the middle of its opening (at `along` on the wall) that
// together reach from one face of the wall to the other (y0 .. y1): what
// covers the wall's footprint under a door, where the wall is cut down to
// the floor. A threshold may be cut in strips where the leaves stand on it.
bool CoversTheFootOfItsOpening(CParts& part, const CAttach& placed, double along, double y0, double y1) {
  constexpr double kStep = 50.0;
  CStretchMap* map = part.FitStretchBox();
  // The spans across the wall of the faces that cover the foot there.
  std::vector<std::pair<double, double>> spans;
  for (int i = 0; i < part.m_shapes.GetSize(); ++i) {
    const CPolygon& shape = *part.m_shapes[i];
    size_t at = 0;
    for (const int8_t corners : shape.m_corners) {
      CBox3D face;
      std::vector<CVector3D> points;
      for (size_t k = 0; k < static_cast<size_t>(corners); ++k) {
        const CVector3F& p = shape.m_positions[static_cast<size_t>(shape.m_indices[at + k])];
        CVector3D point(p.x, p.y, p.z);
        if (map != nullptr) map->Map(point);
        points.push_back(placed.m_placement.Transform(point));
        face.Extend(points.back());
      }
      at += static_cast<size_t>(corners);
      if (points.size() < 3) continue;
      const CVector3D normal = (points[1] - points[0]).Cross(points[2] - points[0]);
      if (normal.z <= 0.0 || face.min.z < -kOnFace || face.max.z > kStep) continue;
      if (face.min.x < along && face.max.x > along) spans.emplace_back(face.min.y, face.max.y);
    }
  }
  std::sort(spans.begin(), spans.end());
  double reached = std::min(y0, y1);
  for (const auto& [from, to] : spans) {
    if (from > reached + kOnFace) break;
    reached = std::max(reached, to);
  }
  return reached >= std::max(y0, y1) - kOnFace;
}

// A new model holding the room of kRoomWidth x kRoomDepth; null when none opens.
CModelDoc* NewBoxRoomModel() {
  engine_start::StartModel(nullptr);
  CModelDoc* doc = engine_start::NewModelDoc(0);
  if (doc == nullptr) return nullptr;
  doc->m_basPln.SetExtents(-20000.0, 20000.0, -20000.0, 20000.0);
  AddBoxWalls(kRoomWidth, kRoomDepth);
  RebuildAll(*doc);
  return doc;
}

// A window or door of the library set into a wall of a room opens the wall
// on its far face as well, so daylight comes in through it; the part stands
// in the wall between its faces, where its leaf or panes fill the opening.
TEST(SamplePartPlacementTest, DoorsAndWindowsCutBothFacesOfTheWallTheyAreSetInto) {
  CModelDoc* doc = NewBoxRoomModel();
  ASSERT_NE(doc, nullptr);
  const CRoom* room = FindRoom(*doc, false);
  ASSERT_NE(room, nullptr);
  CLinPnl* inside = FaceAlong(*room, 0.0);
  ASSERT_NE(inside, nullptr);
  double along = kPartSpacing;
  for (const SamplePart& sample : SampleParts()) {
    if (sample.placement != SamplePart::Placement::door && sample.placement != SamplePart::Placement::window) continue;
    SCOPED_TRACE(sample.name);
    CParts* part = doc->m_parts.Append(MakeSamplePart(sample));
    const double height = sample.placement == SamplePart::Placement::window ? kSillHeight : 0.0;
    const double at = along;
    CAttach* placed = inside->AttachAt(part, {at, inside->GetStart().y, height}, 0);
    along += kPartSpacing;
    ASSERT_NE(placed, nullptr);
    ASSERT_GE(placed->GetLinks().size(), 2u);
    const CTreeElm* outside = placed->GetLinks()[1]->GetTarget();
    ASSERT_NE(outside, nullptr);
    EXPECT_NE(outside, inside);
    const CLoop3D* hole = placed->GetHoleLoop(outside);
    ASSERT_NE(hole, nullptr) << "the far face is not cut";
    EXPECT_GE(hole->points.size(), 4u);
    EXPECT_TRUE(IsDaylightOpening(*placed));
    const auto* far = dynamic_cast<const CLinPnl*>(outside);
    ASSERT_NE(far, nullptr);
    // The part as drawn, fitted to the wall's thickness; an open leaf
    // stands out into the room by its swing and no more.
    CBox3D box;
    for (const CVector3D& corner : StretchedCorners(*part)) box.Extend(placed->m_placement.Transform(corner));
    EXPECT_NEAR(box.max.y, inside->GetStart().y + sample.swing, kOnFace)
        << "the front on the face, or the leaf's swing";
    EXPECT_GE(box.min.y, far->GetStart().y - kOnFace) << "nothing stands out of the house";
    // A door leaves no hole in the floor under its opening, seen through
    // it from either room.
    if (sample.placement == SamplePart::Placement::door) {
      EXPECT_TRUE(CoversTheFootOfItsOpening(*part, *placed, at, inside->GetStart().y, far->GetStart().y))
          << "nothing covers the foot of the opening";
    }
  }
  COrvModelApp::Exit();
}

// The library's ceiling lights go under a room's ceiling, their tops on it,
// each with its lamp below its shapes shining down.
TEST(SamplePartPlacementTest, CeilingLightsHangFromTheCeilingWithTheirLampsShiningDown) {
  CModelDoc* doc = NewBoxRoomModel();
  ASSERT_NE(doc, nullptr);
  CRoom* room = FindRoom(*doc, false);
  ASSERT_NE(room, nullptr);
  ASSERT_FALSE(room->m_ceiling.m_surfaces.empty());
  CContainer* ceiling = room->m_ceiling.m_surfaces.front();
  const double height = ceiling->GetOutline()->points.front().z;
  int lights = 0;
  double along = kPartSpacing;
  for (const SamplePart& sample : SampleParts()) {
    if (sample.placement != SamplePart::Placement::ceiling && sample.placement != SamplePart::Placement::hanging) {
      continue;
    }
    SCOPED_TRACE(sample.name);
    ++lights;
    CParts* part = doc->m_parts.Append(MakeSamplePart(sample));
    EXPECT_EQ(part->m_carrierKind, CParts::kCarrierCeiling);
    ASSERT_EQ(part->m_lamps.GetSize(), 1);
    const CAttach* lamp = part->FindByElement(part->m_lamps[0]);
    ASSERT_NE(lamp, nullptr);
    CBox3D shapes;
    for (int i = 0; i < part->m_shapes.GetSize(); ++i) part->m_shapes[i]->ExtendBox(&shapes);
    EXPECT_LT(lamp->m_placement.GetOrigin().z, shapes.min.z) << "below the shade";
    EXPECT_LT(lamp->m_placement.GetAxis(2).z, -0.99) << "shining down";

    CAttach* placed = ceiling->AttachAt(part, {along, kRoomDepth / 2, height}, 0);
    along += kPartSpacing;
    ASSERT_NE(placed, nullptr);
    EXPECT_TRUE(placed->CElement::IsAlive()) << "the ceiling refused it";
    CBox3D box;
    for (const double z : {shapes.min.z, shapes.max.z}) {
      box.Extend(placed->m_placement.Transform(CVector3D(part->m_reference.x, part->m_reference.y, z)));
    }
    EXPECT_NEAR(box.max.z, height, kOnFace) << "its top on the ceiling";
    EXPECT_NEAR(box.max.z - box.min.z, shapes.max.z - shapes.min.z, kOnFace) << "upright";
    const CVector3D light = (lamp->m_placement * placed->m_placement).GetOrigin();
    EXPECT_LT(light.z, box.min.z) << "the lamp under the part in the room";
  }
  EXPECT_EQ(lights, 2) << "a pendant and a downlight";
  COrvModelApp::Exit();
}

// A texture's list picture shows its pattern to its edges: no black margin
// at either side, where the square pattern scaled into the wider picture
// used to leave one.
TEST(SampleTextureTest, ListPicturesShowThePatternToTheirEdges) {
  for (const SampleTexture& sample : SampleTextures()) {
    SCOPED_TRACE(sample.name);
    const std::unique_ptr<CTexture> texture = MakeSampleTexture(sample);
    ASSERT_NE(texture, nullptr);
    const CBMP* preview = texture->GetPreview();
    ASSERT_TRUE(IsItemPicture(preview));
    const auto columnBrightness = [&](int x) {
      int sum = 0;
      for (int y = 0; y < preview->m_height; ++y) {
        const uint8_t* pixel = preview->m_pBits.data() + static_cast<size_t>(y) * preview->m_stride + size_t{3} * x;
        sum += pixel[0] + pixel[1] + pixel[2];
      }
      return sum;
    };
    const int middle = columnBrightness(preview->m_width / 2);
    EXPECT_GT(columnBrightness(0), middle / 2) << "left edge";
    EXPECT_GT(columnBrightness(preview->m_width - 1), middle / 2) << "right edge";
  }
}

// A cosine table of I candela on the axis gives π I lumens, as a diffuse
// downlight throws.
TEST(SampleLampTest, CosineTableGivesTheFluxOfACosineLaw) {
  const SampleLamp diffuse{"", "cosine", Spread::cosine, 100.0f, CColor::White};
  const std::unique_ptr<CLamp> lamp = MakeSampleLamp(diffuse);
  const double thrown = lamp->m_intensity / CLampWeb::kRatedIntensity;
  EXPECT_NEAR(thrown * lamp->m_fluxFactor, 100.0 * std::numbers::pi, 5.0 * std::numbers::pi);
  EXPECT_NEAR(thrown * lamp->GetWeb()->GetIntensity(CVector3F(0.0f, 0.0f, -1.0f)), 0.0, 1e-6);
}

// Each library lamp throws the intensity its brightness field shows on its
// axis, and its spread around it: a focused downlight of 700 cd is 700 / 250
// times as bright under it as a diffuse one of 250 cd, not that squared.
TEST(SampleLampTest, EachLampThrowsItsIntensityOnItsAxisAndItsSpreadAround) {
  for (const SampleLamp& sample : SampleLamps()) {
    const std::unique_ptr<CLamp> lamp = MakeSampleLamp(sample);
    ASSERT_NE(lamp->GetWeb(), nullptr) << sample.name;
    EXPECT_FLOAT_EQ(lamp->m_intensity, sample.intensity) << sample.name;
    const double thrown = lamp->m_intensity / CLampWeb::kRatedIntensity;
    for (const double polar : {0.0, 0.3, 0.6, 1.2, 2.0}) {
      const CVector3F towards(static_cast<float>(std::sin(polar)), 0.0f, static_cast<float>(std::cos(polar)));
      EXPECT_NEAR(thrown * lamp->GetWeb()->GetIntensity(towards),
                  sample.intensity * SpreadIntensity(sample.spread, polar), 0.02 * sample.intensity)
          << sample.name << " at " << polar;
    }
  }
}

}  // namespace
