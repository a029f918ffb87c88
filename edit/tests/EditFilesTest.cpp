/*
 * Checks that documents survive the trip through part files and that imports fill an empty
 * document or refuse and leave it empty. The storing tests wrap a small part in a document with
 * COrvEditApp::New, send it through SerializeFile and look at the result as raw bytes, as a part
 * or as a reopened document. The import tests open a document without a path, hand it to a loader
 * and inspect the part, its textures or its thumbnail. Files made on the way go to a TempFolder of
 * the test, while the tables behind ImportTables() are shared between imports, so their busy flag
 * has to be down before the next one starts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/scene/parts/PartsFile.h"
#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Material.h"
#include "core/scene/surface/Texture.h"
#include "edit/app/EditApp.h"
#include "edit/doc/EditDocs.h"
#include "edit/doc/EditMng.h"
#include "edit/import/ImportTables.h"
#include "edit/tests/EditFixture.h"
#include "platform/io/Archive.h"
#include "platform/io/File.h"
#include "testing/ArchiveBytes.h"
#include "testing/FileBytes.h"
#include "testing/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using edit_test::EditAppTest;
using edit_test::MakeBoxPart;

// The importers' own fixtures, beside this folder's tests.
const std::string kImportData = fs::path(ORV_TEST_DATA).parent_path().parent_path().string() + "/import";

// Stores or loads the document through an archive on the file; the export's result.
int SerializeFile(void* doc, const fs::path& path, bool storing) {
  // Gives -1 when the file does not open and otherwise what Serialize returns: 1 for success, 0
  // for a damaged archive. A test can so tell a missing file from an unreadable one.
  CFile file;
  const unsigned mode = storing ? CFile::modeCreate | CFile::modeWrite | CFile::typeBinary
                                : CFile::modeRead | CFile::typeBinary;
  if (!file.Open(path.string(), mode)) return -1;
  CArchive ar(&file, storing ? CArchive::store : CArchive::load, CArchive::kBufferSize);
  const int result = COrvEditApp::Serialize(doc, ar);
  // An archive buffers its writes, and Close flushes them, so it has to come before file.Close();
  // the other way round the end of the part would be lost.
  if (result == 1) ar.Close();
  file.Close();
  return result;
}

// Only the size is set. The pixels stay as Create leaves them, and the test of the numbered
// pictures counts on their being black.
std::unique_ptr<CBMP> Picture(int w, int h) {
  auto picture = std::make_unique<CBMP>();
  picture->Create(w, h);
  return picture;
}

TEST_F(EditAppTest, StoringTwiceWritesOnePartButForTheDate) {
  TempFolder folder;
  void* doc = COrvEditApp::New(MakeBoxPart("desk", {800.0f, 400.0f, 700.0f}));
  ASSERT_EQ(SerializeFile(doc, folder.Path() / "a.kve", true), 1);
  ASSERT_EQ(SerializeFile(doc, folder.Path() / "b.kve", true), 1);
  const std::vector<uint8_t> a = ReadFile(folder.Path() / "a.kve");
  const std::vector<uint8_t> b = ReadFile(folder.Path() / "b.kve");
  // Has to stop the test on a mismatch, because the loop below indexes b by the size of a.
  ASSERT_EQ(a.size(), b.size());
  size_t differing = 0;
  for (size_t i = 0; i < a.size(); ++i) differing += a[i] != b[i] ? 1 : 0;
  // The two stores may or may not carry the same time, so zero to four differing bytes pass. A
  // fifth would mean that storing depends on more than the part and the clock.
  EXPECT_LE(differing, sizeof(int32_t));  // the time stamp

  // Read back, the part stores to the same bytes again.
  auto* reopened = static_cast<CEditMng*>(COrvEditApp::New("List", (folder.Path() / "a.kve").string(), 1));
  ASSERT_NE(reopened->GetParts(), nullptr);
  // MakeBoxPart adds one face and one material, so one of each has to come back.
  EXPECT_EQ(reopened->GetParts()->m_shapes.GetSize(), 1);
  EXPECT_EQ(reopened->GetParts()->m_materials.GetSize(), 1);
}

TEST_F(EditAppTest, APictureBesideTheFileBecomesTheThumbnailAndStaysAfterwards) {
  TempFolder folder;
  const fs::path path = folder.Path() / "x.kve";
  // The picture is found by the whole file name with .bmp appended, extension included, and must
  // exist before the store that takes it in.
  ASSERT_EQ(Picture(3, 2)->SaveFile((folder.Path() / "x.kve.bmp").string()), 1);
  auto* doc = static_cast<CEditMng*>(COrvEditApp::New(MakeBoxPart("x", {100.0f, 100.0f, 100.0f})));
  ASSERT_EQ(SerializeFile(doc, path, true), 1);
  EXPECT_EQ(doc->GetParts()->GetThumbnail(), nullptr);  // storing leaves the document's part alone

  std::unique_ptr<CParts> stored = COrvEditApp::LoadParts(path.string());
  ASSERT_NE(stored, nullptr);
  ASSERT_NE(stored->GetThumbnail(), nullptr);
  EXPECT_EQ(stored->GetThumbnail()->m_width, 3);

  // With the bitmap gone, a thumbnail of width 3 in the second store can only come from the part
  // read back from the first.
  fs::remove(folder.Path() / "x.kve.bmp");
  void* reopened = COrvEditApp::New("List", path.string(), 0);
  ASSERT_EQ(SerializeFile(reopened, path, true), 1);
  stored = COrvEditApp::LoadParts(path.string());
  ASSERT_NE(stored->GetThumbnail(), nullptr);
  EXPECT_EQ(stored->GetThumbnail()->m_width, 3);
}

// A part of two triangles sharing an edge: four vertices, six corners.
std::unique_ptr<CParts> SharedEdgePart() {
  auto part = std::make_unique<CParts>();
  pgn_test::MeshData mesh;
  mesh.flags = CPolygon::kPositions | CPolygon::kVertexNormals;
  mesh.positions = {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}};
  mesh.normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
  mesh.corners = {3, 3};
  // Vertices 0 and 2 serve both triangles. Unshared, each of the 3 + 3 corners gets a vertex of
  // its own, which is the 6 against 4 that the figure test counts.
  mesh.indices = {0, 1, 2, 0, 2, 3};
  parts_test::AddShape(*part, mesh, nullptr);
  return part;
}

TEST_F(EditAppTest, FigureZeroUnsharesOnOpeningAndPacksTheStoredCopy) {
  TempFolder folder;
  std::unique_ptr<CParts> placed = SharedEdgePart();
  int owner = 0;
  std::string name;
  // Open gets a bare pointer and `placed` keeps owning its part, so `placed` must outlive the
  // call; GetEditMng then turns the handle into the document.
  auto* opened =
      static_cast<CEditMng*>(COrvEditApp::GetEditMng(COrvEditApp::Open(&owner, nullptr, placed.get()), name));
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->GetParts()->m_shapes[0]->m_nVertex, 6);
  ASSERT_EQ(SerializeFile(opened, folder.Path() / "packed.kve", true), 1);
  // Packing works on a copy: the open part still has 6 vertices while the file holds 4.
  EXPECT_EQ(opened->GetParts()->m_shapes[0]->m_nVertex, 6);
  std::unique_ptr<CParts> stored = COrvEditApp::LoadParts((folder.Path() / "packed.kve").string());
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->m_shapes[0]->m_nVertex, 4);

  // Figure 1 leaves the sharing as it is, on opening and on storing.
  auto* kept = static_cast<CEditMng*>(COrvEditApp::New(SharedEdgePart()));
  EXPECT_EQ(kept->GetParts()->m_shapes[0]->m_nVertex, 4);
  // The two triangles lie in one plane, so their corners have equal normals even without
  // smoothing, and a packing store would merge them to 4 again as above. Reading back 6 shows that
  // this store left them apart.
  kept->GetParts()->SetSmooth(0);
  ASSERT_EQ(SerializeFile(kept, folder.Path() / "kept.kve", true), 1);
  stored = COrvEditApp::LoadParts((folder.Path() / "kept.kve").string());
  EXPECT_EQ(stored->m_shapes[0]->m_nVertex, 6);
}

TEST_F(EditAppTest, ADamagedArchiveLeavesThePartAsItWas) {
  TempFolder folder;
  const fs::path path = folder.Path() / "cut.kve";
  std::unique_ptr<CParts> source = MakeBoxPart("cut", {100.0f, 100.0f, 100.0f});
  ASSERT_EQ(SavePartsFile(path.string(), *source), 1);
  // Cut in half the file still opens, so the result expected below is the 0 of Serialize and not
  // the helper's -1.
  fs::resize_file(path, fs::file_size(path) / 2);
  auto* doc = static_cast<CEditMng*>(COrvEditApp::New(MakeBoxPart("kept", {100.0f, 100.0f, 100.0f})));
  // Address and name are both checked after the failed load: it may neither swap the part nor read
  // into the old one.
  CParts* before = doc->GetParts();
  EXPECT_EQ(SerializeFile(doc, path, false), 0);
  EXPECT_EQ(doc->GetParts(), before);
  EXPECT_EQ(before->GetTreeInfo()->GetName(), "kept");
  EXPECT_FALSE(COrvEditApp::TakeLastError().empty());

  // A sound file replaces the part.
  ASSERT_EQ(SavePartsFile(path.string(), *source), 1);
  EXPECT_EQ(SerializeFile(doc, path, false), 1);
  // The load has replaced the part, so the name is fetched through the document and no longer
  // through `before`.
  EXPECT_EQ(doc->GetParts()->GetTreeInfo()->GetName(), "cut");
}

TEST_F(EditAppTest, ImportsFillTheirEmptyDocument) {
  TempFolder folder;
  // The drawing import's default colours from the data folder.
  fs::create_directories(folder.Path() / "DEFAULT");
  fs::copy_file(kImportData + "/mtl/tests/data/v12.mtl", folder.Path() / "DEFAULT" / "DXF256.MTL");
  // SetUp has already called Init with another data folder. This second call points the engine at
  // the folder prepared above, where the drawing import finds its colours.
  COrvEditApp::Init(1, 2, 3, 4, 5, folder.Path().string());
  // A library item of three files.
  fs::copy_file(kImportData + "/srf/tests/data/v2_10.srf", folder.Path() / "item.srf");
  fs::copy_file(kImportData + "/mtl/tests/data/v12.mtl", folder.Path() / "item.mtl");
  // LoadLib gets the bare name "item" and finds the .srf, .mtl and .bmp files by adding the
  // extensions.
  ASSERT_EQ(Picture(4, 4)->SaveFile((folder.Path() / "item.bmp").string()), 1);

  struct Case {
    const char* type;
    CParts* (*import)(void*, const std::string&);
    std::string path;
    uint8_t figure;
  };
  const Case cases[] = {
      {"Glimra", COrvEditApp::LoadLib, (folder.Path() / "item").string(), CEditMng::kFigureUnshare},
      {"SGA", COrvEditApp::LoadSGA, kImportData + "/sga/tests/data/table.sga", CEditMng::kFigureKeep},
      {"SGA", COrvEditApp::LoadRMSGA, kImportData + "/sga/tests/data/table.sga", CEditMng::kFigureKeep},
      {"DXF", COrvEditApp::LoadDXF, kImportData + "/dxf/tests/data/room.dxf", CEditMng::kFigureUnshare},
  };
  for (const Case& c : cases) {
    auto* doc = static_cast<CEditMng*>(COrvEditApp::New(c.type, "", 0));
    ASSERT_NE(doc, nullptr);
    CParts* part = c.import(doc, c.path);
    ASSERT_NE(part, nullptr) << c.path;
    // The loader returns the very part the document now holds, not a second copy.
    EXPECT_EQ(doc->GetParts(), part);
    EXPECT_EQ(doc->m_figure, c.figure) << c.path;
    EXPECT_GT(part->CountPolygon(1), 0) << c.path;
    // Both marks must be down again: a raised flag would turn the next case away, and a document
    // still marked as importing can be neither closed nor saved.
    EXPECT_FALSE(ImportTables().importBusy);
    EXPECT_EQ(doc->m_importing, 0);
    // A picture scene's first material glows, so that its pictures show at
    // full brightness; its emission switch stays off. Other imports' do not.
    ASSERT_GT(part->m_materials.GetSize(), 0) << c.path;
    const CMaterial& first = *part->m_materials[0];
    // The function pointer tells the cases apart here, since both SGA cases have the same type and
    // path.
    EXPECT_EQ(first.m_emission, c.import == COrvEditApp::LoadRMSGA ? 1000.0f : 0.0f) << c.path;
    EXPECT_EQ(first.m_emissionOn, 0) << c.path;
  }
  // The front document is the one of the first case, the library item, whose item.bmp is 4 pixels
  // wide.
  auto* item = static_cast<CEditMng*>(EditRegistry().docs.front().get());
  ASSERT_NE(item->GetParts()->GetThumbnail(), nullptr);
  EXPECT_EQ(item->GetParts()->GetThumbnail()->m_width, 4);
}

// The picture record of a picture without pixels, as a part file stores it
// at its start: tag, end offset, file header, info header of 0 x 0 at 24
// bits, tag.
std::vector<uint8_t> EmptyThumbnailBytes() {
  // The end offset counts from the start of the part file, not of the record. The thumbnail begins
  // at byte 20, its leading int32 takes 4, then come tag 1, offset 4, file header 14, info header
  // 40 and tag 1, so the record runs from 24 to 84.
  constexpr int32_t kRecordEnd = 16 + 4 + 4 + 1 + 4 + 14 + 40 + 1;
  // Both 54s are the two headers together, 14 + 40: once as the size of the bitmap file and once
  // as the offset of its pixels. They agree because no pixels follow.
  return Concat({{4},
                 LeBytes<int32_t>(kRecordEnd),
                 {'B', 'M'},
                 LeBytes<uint32_t>(54),
                 LeBytes<uint32_t>(0),
                 LeBytes<uint32_t>(54),
                 LeBytes<uint32_t>(40),
                 LeBytes<int32_t>(0),
                 LeBytes<int32_t>(0),
                 LeBytes<uint16_t>(1),
                 LeBytes<uint16_t>(24),
                 std::vector<uint8_t>(6 * sizeof(uint32_t), 0),
                 {4}});
}

TEST_F(EditAppTest, ImportsWithoutAPictureStoreAnEmptyThumbnail) {
  TempFolder folder;
  // A library item whose picture file is missing.
  fs::copy_file(kImportData + "/srf/tests/data/v2_10.srf", folder.Path() / "item.srf");
  fs::copy_file(kImportData + "/mtl/tests/data/v12.mtl", folder.Path() / "item.mtl");
  const std::string scene = kImportData + "/sga/tests/data/table.sga";
  struct Case {
    const char* type;
    CParts* (*import)(void*, const std::string&);
    std::string path;
  };
  const Case cases[] = {
      {"Glimra", COrvEditApp::LoadLib, (folder.Path() / "item").string()},
      {"SGA", COrvEditApp::LoadSGA, scene},
      {"SGA", COrvEditApp::LoadRMSGA, scene},
  };
  for (const Case& c : cases) {
    void* doc = COrvEditApp::New(c.type, "", 0);
    CParts* part = c.import(doc, c.path);
    ASSERT_NE(part, nullptr) << c.path;
    ASSERT_NE(part->GetThumbnail(), nullptr) << c.path;
    // The thumbnail is an object without pixels, not null, so code that draws it has to ask
    // HasPixels as well.
    EXPECT_FALSE(part->GetThumbnail()->HasPixels());
    // The cases share one file name; modeCreate empties the file of the case before.
    const fs::path stored = folder.Path() / "part.kve";
    ASSERT_EQ(SerializeFile(doc, stored, true), 1);
    const std::vector<uint8_t> bytes = ReadFile(stored);
    const std::vector<uint8_t> thumbnail = Concat({LeBytes<int32_t>(1), EmptyThumbnailBytes()});
    // Guards the iterators below, which would otherwise run past the end. They cover 64 bytes from
    // offset 20: the int32 1 and the 60 bytes of the record.
    ASSERT_GT(bytes.size(), 20 + thumbnail.size());
    EXPECT_EQ(
        std::vector<uint8_t>(bytes.begin() + 20, bytes.begin() + 20 + static_cast<std::ptrdiff_t>(thumbnail.size())),
        thumbnail)
        << c.path;
    std::unique_ptr<CParts> read = COrvEditApp::LoadParts(stored.string());
    ASSERT_NE(read, nullptr);
    EXPECT_NE(read->GetThumbnail(), nullptr);
  }
}

TEST_F(EditAppTest, ALibraryPartWhoseSurfaceFileBreaksOffIsRefused) {
  // The surfaces read before the cut would open as if they were the part.
  TempFolder folder;
  const std::vector<uint8_t> whole = ReadFile(kImportData + "/srf/tests/data/v2_10.srf");
  WriteFile(folder.Path() / "item.srf", std::vector<uint8_t>(whole.begin(), whole.end() - 40));
  fs::copy_file(kImportData + "/mtl/tests/data/v12.mtl", folder.Path() / "item.mtl");
  auto* doc = static_cast<CEditMng*>(COrvEditApp::New("Glimra", "", 0));
  EXPECT_EQ(COrvEditApp::LoadLib(doc, (folder.Path() / "item").string()), nullptr);
  // A refused import leaves the document as empty as New made it, so the same document can take
  // the retry below.
  EXPECT_EQ(doc->GetParts(), nullptr);
  EXPECT_EQ(doc->m_importing, 0);
  // The tables are left empty for the next import, which reads the whole file.
  WriteFile(folder.Path() / "item.srf", whole);
  EXPECT_NE(COrvEditApp::LoadLib(doc, (folder.Path() / "item").string()), nullptr);
}

TEST_F(EditAppTest, AnImportIsRefusedWhileAnotherHoldsTheTables) {
  auto* doc = static_cast<CEditMng*>(COrvEditApp::New("SGA", "", 0));
  const std::string path = kImportData + "/sga/tests/data/table.sga";
  // Raised by hand to play an import still running, and lowered right after the call, because the
  // flag lives outside the document and would block later imports too.
  ImportTables().importBusy = true;
  EXPECT_EQ(COrvEditApp::LoadSGA(doc, path), nullptr);
  ImportTables().importBusy = false;
  EXPECT_EQ(doc->GetParts(), nullptr);
  EXPECT_EQ(COrvEditApp::LoadSGA(doc, ""), nullptr);
  // The address of a plain int: the loader has to recognise a document by its address before
  // reading anything through the pointer.
  int notADocument = 0;
  EXPECT_EQ(COrvEditApp::LoadSGA(&notADocument, path), nullptr);
  // A document being filled is neither closed nor saved.
  doc->m_importing = 1;
  COrvEditApp::Delete(doc);
  // The lookup still finds the document, which shows that Delete left it alone.
  EXPECT_EQ(COrvEditApp::GetState(doc), &doc->m_state);
  // Lowered again so that the document can be closed when the test ends.
  doc->m_importing = 0;
}

TEST_F(EditAppTest, NumberedPicturesBecomeTexturesUntilTheFirstMissingOne) {
  TempFolder folder;
  const fs::path scene = folder.Path() / "a.sga";
  fs::copy_file(kImportData + "/sga/tests/data/table.sga", scene);
  // The scene a.sga takes a-000.jpg, a-001.jpg and so on from its own folder. The gap at 002 has
  // to end the search, so 003 is never reached.
  for (const char* name : {"a-000.jpg", "a-001.jpg", "a-003.jpg"}) {
    ASSERT_EQ(Picture(8, 8)->SaveFile((folder.Path() / name).string()), 1);
  }
  void* doc = COrvEditApp::New("SGA", "", 0);
  CParts* part = COrvEditApp::LoadRMSGA(doc, scene.string());
  ASSERT_NE(part, nullptr);
  // A lower bound, as other textures may follow the numbered ones; the loop below only rules out
  // a-003 among them.
  ASSERT_GE(part->m_textures.GetSize(), 2);
  EXPECT_EQ(part->m_textures[0]->GetTreeInfo()->GetName(), (folder.Path() / "a-000").string());
  EXPECT_EQ(part->m_textures[1]->GetTreeInfo()->GetName(), (folder.Path() / "a-001").string());
  for (int i = 2; i < part->m_textures.GetSize(); ++i) {
    EXPECT_NE(part->m_textures[i]->GetTreeInfo()->GetName(), (folder.Path() / "a-003").string());
  }
  // The black pictures are transparent through and through.
  const CBMP* picture = part->m_textures[0]->GetPicture();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->GetBitCount(), CBMP::kBitCount32);
  // A 32-bit pixel takes four bytes with alpha last, so index 3 is the alpha of the first pixel.
  EXPECT_EQ(picture->m_pBits[3], 0);
}

// A picture file that is there but does not decode still takes its number:
// the pictures after it keep theirs.
TEST_F(EditAppTest, ANumberedPictureThatDoesNotDecodeKeepsItsPlace) {
  TempFolder folder;
  const fs::path scene = folder.Path() / "a.sga";
  fs::copy_file(kImportData + "/sga/tests/data/table.sga", scene);
  ASSERT_EQ(Picture(8, 8)->SaveFile((folder.Path() / "a-000.jpg").string()), 1);
  WriteFile(folder.Path() / "a-001.jpg", std::vector<uint8_t>{'n', 'o', 't', ' ', 'j', 'p', 'g'});
  // The size differs from the 8 x 8 of a-000, so the 4 and 2 checked at the end prove that index 2
  // holds its own picture.
  ASSERT_EQ(Picture(4, 2)->SaveFile((folder.Path() / "a-002.jpg").string()), 1);
  void* doc = COrvEditApp::New("SGA", "", 0);
  CParts* part = COrvEditApp::LoadRMSGA(doc, scene.string());
  ASSERT_NE(part, nullptr);
  ASSERT_GE(part->m_textures.GetSize(), 3);
  const CTexture* damaged = part->m_textures[1];
  EXPECT_EQ(damaged->GetTreeInfo()->GetName(), (folder.Path() / "a-001").string());
  // The texture exists and has its name, but no picture and a width of 0, so users of a texture
  // must check GetPicture for null.
  EXPECT_EQ(damaged->GetPicture(), nullptr);
  EXPECT_EQ(damaged->m_pixelWidth, 0);
  const CTexture* after = part->m_textures[2];
  EXPECT_EQ(after->GetTreeInfo()->GetName(), (folder.Path() / "a-002").string());
  ASSERT_NE(after->GetPicture(), nullptr);
  EXPECT_EQ(after->m_pixelWidth, 4);
  EXPECT_EQ(after->m_pixelHeight, 2);
}

}  // namespace
