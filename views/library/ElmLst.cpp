/*
 * Lists item files of one kind and reads each one when it is first needed. Load adds rows from
 * file headers alone and leaves their m_items entries null; Element and ReadPicture fill them. A
 * file that fails to read is remembered in m_damaged and dropped by a queued reload. Saving an
 * edited or new element ends in another Load, so the rows are rebuilt from the folder.
 */
#include "views/library/ElmLst.h"

#include <QTimer>
#include <exception>
#include <filesystem>

#include "core/scene/element/TreeElm.h"
#include "views/library/ListSave.h"
#include "views/module/DocHeader.h"

namespace fs = std::filesystem;

namespace {

// The newest format version of material, texture and lamp files.
constexpr uint8_t kItemVersion = 3;
constexpr int kNewMode = 0;
constexpr int kLibraryMode = 1;

std::string NameOf(const CTreeElm& element) { return element.GetTreeInfo()->GetName(); }

}  // namespace

CElmLst::CElmLst(CImageCtrl& control, int listKind, const char* subFolder, MenuCommands commands, uint8_t fileKind,
                 QWidget* parent)
    : CLibLst(control, listKind, subFolder, commands, parent), m_fileKind(fileKind) {}

CElmLst::~CElmLst() = default;

int CElmLst::Load(const std::string& select) {
  if (!ListFolders()) return 0;
  ClearItems();
  // The folder rows come first and get null entries, then each added item appends one. m_items
  // must stay as long as the rows, as both are indexed by row.
  m_items.resize(Kinds().size());
  const std::vector<std::string> files = ItemFiles();
  for (const std::string& path : files) {
    if (CheckDocHeader(path, kDocHeaderAny, m_fileKind, kItemVersion) != kDocHeaderOk) continue;
    if (const auto damaged = m_damaged.find(path); damaged != m_damaged.end()) {
      std::error_code error;
      // An unchanged time keeps the file out; a new one gives it another chance.
      if (fs::last_write_time(path, error) == damaged->second) continue;
      m_damaged.erase(damaged);
    }
    // Items are read when first shown: a folder of thousands opens at once.
    AddItem(fs::path(path).stem().string(), path);
    m_items.emplace_back();
  }
  return EndLoad(select, !files.empty());
}

// The pointer belongs to m_items and is valid until the next Load.
CTreeElm* CElmLst::Element(int row) {
  if (row < 0 || static_cast<size_t>(row) >= m_items.size()) return nullptr;
  Picture(row);
  return m_items[static_cast<size_t>(row)].get();
}

const CBMP* CElmLst::ReadPicture(int row) {
  const std::string& path = Paths()[static_cast<size_t>(row)];
  std::unique_ptr<CTreeElm> element = NewElement();
  int read = 0;
  try {
    read = LoadElement(*element, path, true);
  } catch (const std::exception&) {
    read = 0;
  }
  if (!read) {
    // A damaged body: the item leaves the list at a reload right after this
    // one (it may be drawing now), and stays out until the file changes.
    std::error_code error;
    m_damaged[path] = fs::last_write_time(path, error);
    // Passing this as context cancels the reload if the list is destroyed first.
    QTimer::singleShot(0, this, [this] { Load(); });
    return nullptr;
  }
  // Replaces the file stem shown so far by the element's own name, which SavePath later compares
  // with.
  SetCaption(row, NameOf(*element));
  m_items[static_cast<size_t>(row)] = std::move(element);
  return ElementPicture(*m_items[static_cast<size_t>(row)]);
}

std::string CElmLst::SavePath(int row, const CTreeElm& element) {
  const std::string name = NameOf(element);
  if (row >= 0 && static_cast<size_t>(row) < Paths().size() && Caption(row) == name &&
      !Paths()[static_cast<size_t>(row)].empty()) {
    return Paths()[static_cast<size_t>(row)];
  }
  // Reached for a new element, passed as row -1, and for a renamed one.
  return (Folder() / vw::ListFileName(name, Extension())).string();
}

bool CElmLst::SaveReported(CTreeElm& element, const std::string& path) const {
  return vw::SaveListFile(path, [this, &element](const std::string& file) { return SaveElement(element, file); });
}

void CElmLst::Cancelled(const ItemDialogResult& result) {
  Select(-1);
  if (result.savedToList) Load();
}

int CElmLst::NewElementItem() {
  std::unique_ptr<CTreeElm> element = NewElement();
  const ItemDialogResult result = RunDialog(kNewMode, *element);
  if (!result.ok) {
    if (result.savedToList) Load();
    return 0;
  }
  // The preview is stored in the file, so it must be made before saving.
  MakePreview(*element);
  SaveReported(*element, SavePath(-1, *element));
  Load(NameOf(*element));
  return 1;
}

void CElmLst::EditItem(int row) {
  CTreeElm* element = Element(row);
  if (element == nullptr) return;
  // The dialog shows the preview: make sure the element has it.
  Picture(row);
  const ItemDialogResult result = RunDialog(kLibraryMode, *element);
  if (!result.ok) {
    Cancelled(result);
    return;
  }
  MakePreview(*element);
  KeepPicture(row, ElementPicture(*element));
  SaveReported(*element, SavePath(row, *element));
  // Load clears m_items and with it frees the element; the pointer must not be used afterwards.
  Load();
}
