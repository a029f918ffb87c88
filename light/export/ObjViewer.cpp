/*
 * Builds the viewer file of one part in memory, then has the frame put it on disk and closes the
 * report. The writes form one sequential stream, so their order and the version checks are the
 * layout of the file. The part's polygon sets first become plain objects, one per set in the same
 * order, and are then written as a separate item block that goes zipped into the outer stream. An
 * object names its texture by position in the part's list, so the textures at the end must keep
 * that order. Report rows are gathered along the way.
 */
#include "light/export/ObjViewer.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "core/scene/element/TreeElm.h"
#include "core/scene/mesh/Polygon.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/projection/Projection.h"
#include "core/scene/render/context/RenderContext.h"
#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Material.h"
#include "core/scene/surface/Texture.h"
#include "core/scene/viewerfile/KvvBlock.h"
#include "core/scene/viewerfile/KvvBox.h"
#include "core/scene/viewerfile/KvvCamera.h"
#include "core/scene/viewerfile/KvvHeader.h"
#include "core/scene/viewerfile/KvvProjection.h"
#include "core/scene/viewerfile/KvvState.h"
#include "core/scene/viewerfile/KvvVector.h"
#include "light/export/KvvColor.h"
#include "light/export/KvvFile.h"
#include "light/export/KvvLayers.h"
#include "light/export/KvvObjects.h"
#include "light/export/KvvReport.h"
#include "light/export/KvvTextures.h"
#include "platform/io/Archive.h"
#include "platform/io/FormatText.h"
#include "platform/io/MemFile.h"

namespace {

constexpr char kWhich[] = "object";
constexpr char kApplication[] = "Velmarodine/Quenn Ver.2.0.0";
// The columns are shape number, polygon count, flags, mesh level, part identification number and
// name. ReportSet pads its rows to these widths, so the two must change together.
constexpr char kTableHeader[] = " 形状番号  ﾎﾟﾘｺﾞﾝ  設定ﾌﾗｸﾞ ﾒｯｼｭﾚﾍﾞﾙ 部分識別番号  名前\n";
constexpr float kPercent = 100.0f;
constexpr uint8_t kWalkNoTest = 1;
constexpr int32_t kPolygonTest = 0x40000000;  // shape id 0 with the polygon test
constexpr uint8_t kVersionReserved = 6;
constexpr uint8_t kVersionLayers = 7;
constexpr size_t kBalanceBytes = 9;
constexpr float kMergeFineBelow = 0.005f;
constexpr float kInitialProgress = 0.05f;
// Report flag letters and the attribute bits they show.
constexpr uint8_t kFlagCastsNoShadow = 0x02;
constexpr uint8_t kFlagReceivesNoShadow = 0x80;
constexpr uint8_t kFlagTwoSided = 0x04;
constexpr uint8_t kFlagMeshDivision = 0x10;

// A set without an owner, or whose owner is no tree element, counts as shown.
bool IsHiddenSet(const CPolygon& polygon) {
  const auto* owner = dynamic_cast<const CTreeElm*>(polygon.m_pOwner);
  return owner != nullptr && owner->IsHidden();
}

// A null texture gives -1, which ObjectOf reads as untextured when it picks the face colour.
int16_t IndexOf(const CTextureAry& textures, const CTexture* texture) {
  return static_cast<int16_t>(texture != nullptr ? textures.GetIndex(texture) : -1);
}

// Per-vertex normals; a polygon with face normals gives each vertex the
// normal of the last face that uses it.
std::vector<CVector3F> VertexNormals(const CPolygon& polygon) {
  if (polygon.HasVertexNormals()) return polygon.m_normals;
  std::vector<CVector3F> normals(polygon.m_positions.size());
  // Runs on through the flat index list across faces: with faces of 4 and 3 corners the first
  // takes entries 0 to 3, the second 4 to 6.
  size_t at = 0;
  for (size_t face = 0; face < polygon.m_corners.size() && face < polygon.m_normals.size(); ++face)
    for (int c = 0; c < polygon.m_corners[face] && at < polygon.m_indices.size(); ++c, ++at)
      normals[static_cast<size_t>(polygon.m_indices[at])] = polygon.m_normals[face];
  return normals;
}

// Copies a set into the form the object writer takes. A hidden set is converted as well and merely
// marked as not present, which keeps objects and polygons index for index alike.
KvvObject ObjectOf(const CPolygon& polygon, const CParts& part, const std::vector<const CProjection*>& listed) {
  KvvObject object;
  object.present = !IsHiddenSet(polygon);
  const CMaterial* material = polygon.m_pMaterial;
  object.textureIndex = IndexOf(part.m_textures, polygon.m_pTexture);
  object.color = KvvFaceColor(material, object.textureIndex >= 0);
  object.selfIllumination = KvvSelfIllumination(material);
  object.writeObjectNumber = true;
  object.objectNumber = polygon.m_attr.fourth;
  object.writeExtras = true;
  // Without a material the highlight, gloss and emission stay at the object's defaults.
  if (material != nullptr) {
    // As the material draws: a highlight of its strength and gloss only while its switch is on.
    object.highlight = material->m_highlightOn != 0 ? static_cast<uint8_t>(material->m_highlight * kPercent) : 0;
    // The fraction becomes a whole percentage with the rest cut off, so 0.256 gives 25. Unlike the
    // highlight, gloss and emission do not depend on the switch.
    object.gloss = static_cast<uint8_t>(material->m_gloss * kPercent);
    object.emission = material->m_emission;
  }
  object.layers = KvvLayerList(polygon.GetLayers(), listed);
  object.fitted = KvvTextureFitted(polygon.m_pTexture);
  object.positions = polygon.m_positions;
  object.normals = VertexNormals(polygon);
  object.texCoords = polygon.m_texCoords;
  // Brings the coordinates to one per position: missing ones are filled with default values,
  // surplus ones dropped.
  object.texCoords.resize(object.positions.size());
  for (int8_t size : polygon.m_corners) object.faceSizes.push_back(static_cast<uint8_t>(size));
  object.indices = polygon.m_indices;
  return object;
}

// Writes one table row. The flag column has a fixed place for each letter: flags 0x14 with the
// default fourth attribute show as "--DM-".
void ReportSet(CKvvReport& report, int number, const CPolygon& polygon) {
  const CPgnAttr& attr = polygon.m_attr;
  const bool numbered = attr.fourth != CPgnAttr::kDefaultFourth;
  std::string line = FormatText(" %8d%8d     ", number, polygon.m_nFace);
  line += (attr.flags & kFlagCastsNoShadow) != 0 ? 'C' : '-';
  line += (attr.flags & kFlagReceivesNoShadow) != 0 ? 'R' : '-';
  line += (attr.flags & kFlagTwoSided) != 0 ? 'D' : '-';
  line += (attr.flags & kFlagMeshDivision) != 0 ? 'M' : '-';
  line += numbered ? 'I' : '-';
  // The level is shown just for sets with mesh division; the blanks otherwise keep the later
  // columns in place.
  line += (attr.flags & kFlagMeshDivision) != 0 ? FormatText("%9d", attr.level) : std::string(9, ' ');
  line += numbered ? FormatText("%13d", attr.fourth) : std::string(13, ' ');
  const CElement* owner = polygon.GetOwner();
  const CTreeInfo* info = owner != nullptr ? owner->GetTreeInfo() : nullptr;
  line += FormatText("  %s\n", info != nullptr ? info->GetName().c_str() : "");
  report.Write(line);
}

// The item block: the empty own mesh, one sub-item with the part's sets.
std::vector<uint8_t> ItemBytes(CParts& part, const CKvvState& settings, uint8_t version, CKvvReport& report,
                               float& progress) {
  std::vector<CPolygon*> polygons;
  part.GetAllShapes(&polygons);
  // Both the layer lists of the objects and the projections written below are built from this one
  // list, so it must not change in between.
  const std::vector<const CProjection*> listed = KvvLiveProjections(&part.m_projections);
  std::vector<KvvObject> objects;
  CBox3F mesh;
  mesh.Reset();
  // Hidden sets enter the box too, so they influence the merge tolerance derived from its longest
  // side.
  for (const CPolygon* polygon : polygons) {
    objects.push_back(ObjectOf(*polygon, part, listed));
    for (const CVector3F& p : polygon->m_positions) mesh.AddPnt(p);
  }
  mesh.CalcSize();
  // Rows are numbered over the shown sets alone: shown, hidden, shown gives rows 1 and 2, so a row
  // number is no index into the objects.
  int number = 0;
  for (size_t i = 0; i < polygons.size(); ++i)
    if (objects[i].present) ReportSet(report, ++number, *polygons[i]);

  CMemFile file;
  CArchive ar(&file, CArchive::store);
  ar << int16_t{0} << int16_t{0} << int16_t{1} << kWalkNoTest;
  if (version >= kVersionReserved) ar << uint8_t{1} << kPolygonTest;
  // The count includes the hidden sets, matching the full list handed to WriteKvvObjects. It is
  // stored in 16 bits.
  ar << int16_t{0} << static_cast<int16_t>(objects.size()) << int16_t{0};
  if (version >= kVersionReserved) ar << int16_t{0};
  if (version >= kVersionLayers) {
    WriteKvvProjections(ar, listed, [&](const CTexture* t) { return IndexOf(part.m_textures, t); });
  }
  KvvSectionSettings section;
  section.version = version;
  section.vertexOptimize = settings.vertexOptimize != 0;
  section.normalVector = settings.normalVector != 0;
  // The precision is relative to the part's size: a longest side of 2000 with precision 0.001
  // gives a tolerance of 2, and that precision also turns on the fine merge.
  section.tolerance = static_cast<double>(mesh.GetMaxLen()) * settings.geometryPrecision;
  section.uvPrecision = settings.uvPrecision;
  section.fineMerge = settings.geometryPrecision < kMergeFineBelow;
  progress = kInitialProgress;
  // Writes straight into the caller's variable through the reference, so progress can be read
  // while the objects are being written.
  section.progress = [&](double fraction) { progress = static_cast<float>(fraction); };
  const KvvSectionStats stats = WriteKvvObjects(ar, objects, section);
  ar.Close();
  report.Dash();
  report.Write(FormatText("polygon: %d\n", stats.faces));
  report.Write(FormatText("duplicate vertex: %d\n", stats.repeats));
  report.Write(FormatText("high quality vertex: %d\n", stats.vertices16));
  return file.Detach();
}

}  // namespace

int WriteObjViewer(CParts* part, const std::string& path, CRC* rc, std::vector<CBMP*>* icons, const CKvvState& settings,
                   float& progress, const KvvReductionQuestion& ask) {
  // Receives the icons ahead of the null check, so the early return frees them as well.
  CKvvFileFrame frame(icons);
  if (part == nullptr || rc == nullptr) return 0;
  const uint8_t version = kKvvWriterVersion;
  CKvvReport report;
  report.Begin(path, kWhich, kApplication, version, settings, kTableHeader);

  CMemFile file;
  CArchive ar(&file, CArchive::store);
  frame.Begin(ar, settings, version);
  ar << 0.0f;  // gamma 0: no light mapping
  if (version >= kVersionReserved) {
    ar << 0.0f;
    for (size_t i = 0; i < kBalanceBytes; ++i) ar << uint8_t{0};
  }
  ar << KvvChannel(rc->backColor.r) << KvvChannel(rc->backColor.g) << KvvChannel(rc->backColor.b);
  WriteKvvCamera(ar, rc->camera);
  ar << uint8_t{0};
  if (version >= kVersionReserved) ar << settings.reservedValue;
  const CBox3D box = part->GetBox();
  WriteKvvVector(ar, box.min);
  WriteKvvVector(ar, box.max);

  ar << int16_t{1} << int16_t{1};
  // The block is complete before its zipped form enters the outer stream. Building it also adds
  // the set rows and vertex counts to the report, ahead of what the texture writer adds.
  WriteZipBlock(ar, ItemBytes(*part, settings, version, report, progress));
  ar << int32_t{0};
  if (version >= kVersionReserved) ar << settings.reservedValue;

  // A missing entry keeps its number with a default texture.
  const CTexture blank;
  // With entries A, null, C a set using C holds index 2; the default texture at 1 keeps C there.
  std::vector<const CTexture*> textures;
  for (int i = 0; i < part->m_textures.GetSize(); ++i) {
    const CTexture* texture = part->m_textures.GetAt(i);
    textures.push_back(texture != nullptr ? texture : &blank);
  }
  WriteKvvTextures(ar, textures, settings, version, &report, ask);
  ar.Close();

  std::vector<uint8_t> bytes = file.Detach();
  // The report is closed after the file has been finished successfully, since it takes the final
  // sizes and must not appear for a failed export.
  if (!frame.Finish(bytes, path)) return 0;
  report.Close(frame.IconBytes(), static_cast<int64_t>(bytes.size()));
  return 1;
}
