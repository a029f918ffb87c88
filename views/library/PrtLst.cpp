/*
 * Lists the part files of the current folder and passes opening and importing on to the control.
 * Load takes the folders first, then the files whose header checks out; thumbnails are read later,
 * row by row, and stay owned by this list until the next ClearItems.
 */
#include "views/library/PrtLst.h"

#include <algorithm>
#include <filesystem>

#include "core/scene/surface/Bmp.h"
#include "views/library/FolderOrder.h"
#include "views/library/ImageCtrl.h"
#include "views/module/DocHeader.h"
#include "views/module/OrvViewApp.h"

namespace fs = std::filesystem;

namespace {

constexpr uint8_t kPartsKind = 5;
constexpr uint8_t kPartsVersion = 4;
constexpr char kImportFilter[] = "DXFﾌｧｲﾙ (*.dxf)|*.dxf||";

}  // namespace

CPrtLst::CPrtLst(CImageCtrl& control, QWidget* parent) : CLibLst(control, kListKind, "Parts", kCommands, parent) {}

CPrtLst::~CPrtLst() = default;

void CPrtLst::ClearItems() { m_thumbnails.clear(); }

int CPrtLst::Load(const std::string& select) {
  // Must come before ClearItems: on failure the old rows stay, and they still point at the old
  // thumbnails.
  if (!ListFolders()) return 0;
  ClearItems();
  std::vector<std::string> files = ItemFiles();
  // By title: "Chair" before "Chair (old)", which the whole file names would
  // put the other way round (a space sorts before the dot).
  std::stable_sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
    return CompareFolderKeys(fs::path(a).stem().string(), fs::path(b).stem().string()) < 0;
  });
  for (const std::string& path : files) {
    if (CheckDocHeader(path, kDocHeaderAny, kPartsKind, kPartsVersion) != kDocHeaderOk) continue;
    AddItem(fs::path(path).stem().string(), path);
  }
  // Counts the files found, including those skipped above for their header.
  return EndLoad(select, !files.empty());
}

const CBMP* CPrtLst::ReadPicture(int row) {
  auto thumbnail = std::make_unique<CBMP>();
  // A damaged picture record reads as none: the part is listed without one.
  if (!thumbnail->ReadThumbnail(Paths()[static_cast<size_t>(row)])) return nullptr;
  // The vector holds pointers, so its growth does not move a CBMP that a row already refers to.
  m_thumbnails.push_back(std::move(thumbnail));
  return m_thumbnails.back().get();
}

int CPrtLst::NewItem() {
  const std::string path = ChooseSourceFile(kImportFilter, theApp.m_folders.shape);
  if (path.empty()) return 0;
  const std::string extension = ExtensionOf(path);
  const bool library = EqualNoCase(extension, "lib");
  if (!library && !EqualNoCase(extension, "dxf")) return 0;
  const size_t slash = path.rfind('/');
  // "/parts/a.dxf" makes "/parts" the next starting folder; "/a.dxf" has its slash at 0 and leaves
  // the folder as it was.
  if (slash != std::string::npos && slash > 0) theApp.m_folders.shape = path.substr(0, slash);
  m_control.SetFileName(QString::fromStdString(path));
  m_control.OpenPartEditor(library ? "Glimra" : "DXF");
  return 1;
}

void CPrtLst::EditItem(int /*row*/) { m_control.OpenPartEditor("List"); }
