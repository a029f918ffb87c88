#include <filesystem>
#include <utility>

#include "core/scene/parts/Parts.h"
#include "core/scene/parts/PartsFile.h"
#include "core/scene/parts/PartsRecord.h"
#include "core/scene/surface/Bmp.h"
#include "edit/app/EditApp.h"
#include "edit/app/EditModule.h"
#include "edit/app/ExportGuard.h"
#include "edit/doc/EditMng.h"
#include "edit/import/ImportTables.h"
#include "edit/import/ObjToParts.h"
#include "edit/import/dxf/Dxf.h"
#include "edit/import/geometry/tables/GomTable.h"
#include "edit/import/mtl/Mtl.h"
#include "edit/import/sga/Sga.h"
#include "edit/import/sga/SgaTextures.h"
#include "edit/import/srf/Srf.h"
#include "platform/io/Archive.h"
#include "platform/io/File.h"
#include "platform/io/Path.h"
#include "platform/os/Time.h"

namespace {

using edt::Exports;

constexpr char kThumbnailSuffix[] = ".bmp";
constexpr char kDrawingMaterials[] = "\\DEFAULT\\DXF256.MTL";
constexpr size_t kExtensionLength = 4;  // ".sga"
// Emission of the first material of a scene with pictures, so that its
// textured faces are drawn at full brightness (the material's emission
// switch stays off: the light calculation takes no light from it).
constexpr float kPictureSceneEmission = 1000.0f;

void ClearTables() {
  DelAllMtl();
  DelAllObj();
  DelAllSrf();
}

// Holds the importers' tables and the document for one import frame: the
// tables are emptied before and after, and the document refuses to close.
class ImportFrame {
 public:
  explicit ImportFrame(CEditMng& doc) : m_doc(doc) {
    m_doc.m_importing = 1;
    DelAllObj();
    DelAllSrf();
  }
  ~ImportFrame() {
    ClearTables();
    m_doc.m_importing = 0;
  }
  ImportFrame(const ImportFrame&) = delete;
  ImportFrame& operator=(const ImportFrame&) = delete;

 private:
  CEditMng& m_doc;
};

// Runs one import into an empty document; the importer's part goes to the
// document, unsharing its vertices with `unshare`.
template <typename Import>
CParts* RunImport(void* handle, const std::string& path, Import import) {
  return Exports().Run<CParts*>(nullptr, [&]() -> CParts* {
    CEditMng* doc = COrvEditApp::FindDoc(handle);
    // While an import pumps messages the tables are its own.
    if (doc == nullptr || path.empty() || ImportTables().importBusy || doc->m_importing != 0) return nullptr;
    std::unique_ptr<CParts> part;
    bool unshare = false;
    {
      ImportFrame frame(*doc);
      part = import(*doc, unshare);
    }
    if (part == nullptr) return nullptr;
    CParts* taken = part.get();
    doc->SetPart(std::move(part), unshare);
    return taken;
  });
}

std::string ArchivePath(const CArchive& ar) { return ar.GetFile() != nullptr ? ar.GetFile()->GetFilePath() : ""; }

// The picture file beside the archive, else the part's own thumbnail.
std::unique_ptr<CBMP> ThumbnailFor(const CArchive& ar, const CParts& part) {
  const std::string path = ArchivePath(ar);
  if (!path.empty()) {
    auto picture = std::make_unique<CBMP>();
    const std::filesystem::path file = orv::FindFileNoCase(orv::NativePath(path + kThumbnailSuffix));
    if (std::filesystem::exists(file) && picture->Read(file.string())) return picture;
  }
  return part.GetThumbnail() != nullptr ? std::make_unique<CBMP>(*part.GetThumbnail()) : nullptr;
}

}  // namespace

std::unique_ptr<CParts> COrvEditApp::LoadParts(const std::string& path) {
  return Exports().Run<std::unique_ptr<CParts>>(nullptr, [&] {
    std::unique_ptr<CParts> part = LoadPartsFile(path);
    if (part) part->GetTreeInfo()->SetName(orv::NativePath(path).stem().string());
    return part;
  });
}

int COrvEditApp::Serialize(void* handle, CArchive& ar) {
  return Exports().Run(0, [&] {
    CEditMng* doc = FindDoc(handle);
    if (doc == nullptr || doc->m_importing != 0) return 0;
    if (ar.IsLoading()) {
      // Read into a part of its own, so that a damaged record changes nothing.
      auto part = std::make_unique<CParts>();
      ReadPartsRecord(ar, *part);
      doc->ReplacePart(std::move(part));
      return 1;
    }
    if (doc->GetParts() == nullptr) return 0;
    CParts copy(*doc->GetParts());
    copy.SetThumbnail(ThumbnailFor(ar, *doc->GetParts()));
    if (doc->m_figure == CEditMng::kFigureUnshare) copy.SetSmooth(1);
    copy.m_time = CTime::GetCurrentTime();
    WritePartsRecord(ar, copy);
    return 1;
  });
}

CParts* COrvEditApp::LoadLib(void* doc, const std::string& base) {
  return RunImport(doc, base, [&](CEditMng&, bool& unshare) -> std::unique_ptr<CParts> {
    // A surface file that breaks off or contradicts itself is refused whole:
    // a part of what it held would open as if it were the part.
    if (ReadSrfFile(base + ".srf") != 0) return nullptr;
    ReadMtl(base + ".mtl");
    std::unique_ptr<CParts> part = CvtObjToParts(nullptr);
    // The picture becomes the thumbnail whether it reads or not: a part file
    // then carries an empty picture record for it.
    auto thumbnail = std::make_unique<CBMP>();
    thumbnail->Read(orv::FindFileNoCase(orv::NativePath(base + ".bmp")).string());
    part->SetThumbnail(std::move(thumbnail));
    unshare = true;
    return part;
  });
}

CParts* COrvEditApp::LoadSGA(void* doc, const std::string& path) {
  return RunImport(doc, path, [&](CEditMng& target, bool&) {
    ReadSGA(path);
    target.m_figure = CEditMng::kFigureKeep;
    std::unique_ptr<CParts> part = CvtObjToParts(nullptr);
    part->SetThumbnail(std::make_unique<CBMP>());
    return part;
  });
}

CParts* COrvEditApp::LoadRMSGA(void* doc, const std::string& path) {
  return RunImport(doc, path, [&](CEditMng& target, bool&) {
    ReadSGA(path);
    auto part = std::make_unique<CParts>();
    const std::string base = path.size() > kExtensionLength ? path.substr(0, path.size() - kExtensionLength) : "";
    for (int n = 0;; ++n) {
      std::unique_ptr<CTexture> texture = ReadNumberedTexture(NumberedTexturePath(base, n));
      if (texture == nullptr) break;
      part->m_textures.Append(std::move(texture));
    }
    target.m_figure = CEditMng::kFigureKeep;
    part = CvtObjToParts(std::move(part));
    part->SetThumbnail(std::make_unique<CBMP>());
    if (part->m_materials.GetSize() > 0 && part->m_materials[0] != nullptr) {
      part->m_materials[0]->m_emission = kPictureSceneEmission;
    }
    return part;
  });
}

CParts* COrvEditApp::LoadDXF(void* doc, const std::string& path) {
  return RunImport(doc, path, [&](CEditMng& target, bool& unshare) {
    ReadMtl(EditModule().dataFolder + kDrawingMaterials);
    ReadDXF(path, &target.m_state.m_progress, &target.m_state.m_ratioChanged);
    target.m_importCounts = DxfEntityCounts();
    unshare = true;
    return CvtObjToParts(nullptr);
  });
}

DxfCounts COrvEditApp::GetImportCounts(void* doc) {
  return Exports().Run(DxfCounts(), [&] {
    const CEditMng* target = FindDoc(doc);
    return target != nullptr ? target->m_importCounts : DxfCounts();
  });
}
