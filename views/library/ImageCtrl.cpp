/*
 * Runs the library browser: it shows one of four lists at a time and passes the shell's calls on
 * to the list shown. An item leaves by drag or clipboard along one path: ReadItem loads the
 * selected file into a memory block, and StartDrag or CopyItem hands that block to a data source.
 * Work that the shell has to do goes out as signals, and fields such as m_fileName and
 * m_convertedBmp must be set before the signal, because the handler may call straight back. File
 * dialogs and SaveAll use the module's shared state in theApp and Documents(), not the lists.
 */
#include "views/library/ImageCtrl.h"

#include <QDrag>
#include <QMimeData>
#include <QResizeEvent>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "core/scene/lamp/Lamp.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/parts/PartsFile.h"
#include "core/scene/surface/Material.h"
#include "core/scene/surface/Texture.h"
#include "edit/app/EditApp.h"
#include "platform/dialogs/dragdrop/DragData.h"
#include "platform/io/Path.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/MessageBox.h"
#include "views/control/OleOpenGL.h"
#include "views/doc/DocList.h"
#include "views/doc/ViewDoc.h"
#include "views/library/FolderOrder.h"
#include "views/library/LmpLst.h"
#include "views/library/MtlLst.h"
#include "views/library/PrtLst.h"
#include "views/library/TxtLst.h"
#include "views/module/EnvironmentSheet.h"
#include "views/module/Messages.h"
#include "views/module/OrvViewApp.h"
#include "views/module/UniqueFileName.h"

namespace {

using orv::DispKind;

constexpr unsigned kMsgWarning = 6;
constexpr unsigned kMsgError = 9;
constexpr char kFolderInfo[] = "【ﾘｽﾄで開いているﾌｫﾙﾀﾞ】 ";
constexpr char kPartDragError[] = "部品のﾄﾞﾗｯｸﾞ&ﾄﾞﾛｯﾌﾟでｴﾗｰが発生しました";
constexpr char kAboutText[] = "Image Control, Version 1.2";
constexpr char kAboutCaption[] = "About Image Control";

// The window system's drag loop.
DROPEFFECT RunQtDrag(QWidget& source, const COleDataSource& data, DROPEFFECT allowed) {
  // Created on the heap without a delete: Qt disposes of a QDrag itself once the drag is over.
  auto* drag = new QDrag(&source);
  // setMimeData takes ownership, hence the release(); a smart pointer kept here would free the
  // data a second time.
  drag->setMimeData(orv::MimeDataOf(data).release());
  Qt::DropActions actions;
  if (allowed & DROPEFFECT_COPY) actions |= Qt::CopyAction;
  if (allowed & DROPEFFECT_MOVE) actions |= Qt::MoveAction;
  switch (drag->exec(actions, Qt::CopyAction)) {
    case Qt::CopyAction:
      return DROPEFFECT_COPY;
    case Qt::MoveAction:
      return DROPEFFECT_MOVE;
    // A refused or cancelled drop arrives here, as does an action that has no counterpart among
    // the two effects.
    default:
      return DROPEFFECT_NONE;
  }
}

// The loop lives in a function-local static, so it is ready on first use whatever the order of
// static initialisation. SetDragLoop writes through the reference and StartDrag calls through it.
CImageCtrl::DragLoop& InstalledDragLoop() {
  static CImageCtrl::DragLoop loop = RunQtDrag;
  return loop;
}

constexpr unsigned kDialogFlags = orv::OFN_HIDEREADONLY | orv::OFN_OVERWRITEPROMPT;

// The open dialogs: each group starts in its folder and leaves the folder of
// the file chosen there for the next one.
struct OpenKind {
  const char* type;
  bool productNamed;  // the first filter is named after the product
  const char* filter;
  // Pointer to the member of theApp.m_folders that OpenDoc reads before the dialog and rewrites
  // after it.
  std::string ModuleFolders::*folder;
};
// "Parts" and "Glimra" share the shape folder, so choosing a .dxf in one folder makes the next
// .lib dialog start there too. The first filter of "Open" has no product name of its own; OpenDoc
// puts it directly in front of the text.
const OpenKind kOpenKinds[] = {
    {"Open", true,
     "ﾌｧｲﾙ (*.kvm, *.kvr, *.kvv)|*.kvm;*.kvr;*.kvv|ﾓﾃﾞﾘﾝｸﾞﾌｧｲﾙ (*.kvm)|*.kvm|ﾗｲﾃｨﾝｸﾞﾌｧｲﾙ (*.kvr)|*.kvr|"
     "ﾋﾞｭｰｱｰﾌｧｲﾙ (*.kvv)|*.kvv||",
     &ModuleFolders::document},
    {"Parts", false, "DXFﾌｧｲﾙ (*.dxf)|*.dxf||", &ModuleFolders::shape},
    {"Glimra", false, "Glimraﾌｧｲﾙ (*.lib)|*.lib||", &ModuleFolders::shape},
};

struct SaveKind {
  const char* type;
  const char* filter;
};
const SaveKind kSaveKinds[] = {
    {"Mdl", "ﾓﾃﾞﾙﾌｧｲﾙ (*.kvm)|*.kvm||"},
    {"Edt", "部品ﾌｧｲﾙ (*.kve)|*.kve||"},
    {"Lgt", "ﾗｲﾃｨﾝｸﾞﾌｧｲﾙ (*.kvr)|*.kvr||"},
};

// The kind whose type is exactly `type`; null for none.
template <class Kind, size_t N>
const Kind* FindKind(const Kind (&kinds)[N], const std::string& type) {
  // The comparison is case-sensitive: "Mdl" finds its row, "mdl" finds none and the caller returns
  // an empty path.
  for (const Kind& kind : kinds) {
    if (type == kind.type) return &kind;
  }
  return nullptr;
}

}  // namespace

const orv::DispatchTable& CImageCtrl::Dispatch() {
  // Identifiers are unique among the property and the methods taken together, while events count
  // on their own: 1 is both fileName and ConvertJPG, told apart by the kind.
  static const orv::DispatchTable table = {
      {1, "fileName", DispKind::property},  {10, "SaveDoc", DispKind::method},   {11, "OpenDoc", DispKind::method},
      {12, "SaveAll", DispKind::method},    {13, "OpenPrp", DispKind::method},   {14, "InitEnv", DispKind::method},
      {16, "CheckFile", DispKind::method},  {3, "ChangeList", DispKind::method}, {4, "ChangePath", DispKind::method},
      {5, "UpPath", DispKind::method},      {6, "HomePath", DispKind::method},   {7, "ConvertBMP", DispKind::method},
      {8, "NewList", DispKind::method},     {9, "UpdateList", DispKind::method}, {15, "CheckHome", DispKind::method},
      {-552, "AboutBox", DispKind::method}, {1, "ConvertJPG", DispKind::event},  {2, "OpenEditView", DispKind::event},
      {3, "UpdateInfo", DispKind::event},   {4, "UpdateDirUp", DispKind::event}, {5, "OpenLightView", DispKind::event},
  };
  return table;
}

CImageCtrl::DragLoop CImageCtrl::SetDragLoop(DragLoop loop) {
  // An empty function puts RunQtDrag back, so StartDrag can call the installed loop without
  // testing it; calling an empty std::function would throw.
  return std::exchange(InstalledDragLoop(), loop ? std::move(loop) : DragLoop(RunQtDrag));
}

CImageCtrl::CImageCtrl(QWidget* parent)
    : QWidget(parent),
      m_parts(new CPrtLst(*this, this)),
      m_materials(new CMtlLst(*this, this)),
      m_textures(new CTxtLst(*this, this)),
      m_lamps(new CLmpLst(*this, this)) {
  theApp.m_pImageCtrl = this;
  for (CLibLst* list : {static_cast<CLibLst*>(m_parts), static_cast<CLibLst*>(m_materials),
                        static_cast<CLibLst*>(m_textures), static_cast<CLibLst*>(m_lamps)}) {
    // Object names count from zero while list kinds count from one: kind 1 becomes "List0" and
    // kind 4 "List3".
    list->setObjectName(QString("List%1").arg(list->ListKind() - 1));
    list->setVisible(list == m_parts);
    list->Load();
  }
  // Set last, so m_current is still null while the lists load. From here on it is not null again,
  // since ChangeList replaces it only with a list that exists.
  m_current = m_parts;
}

CImageCtrl::~CImageCtrl() {
  // The module must not keep a control that is gone.
  if (theApp.m_pImageCtrl == this) theApp.m_pImageCtrl = nullptr;
}

// Only asks for a path: nothing is written here, and unlike OpenDoc it neither reads nor updates
// the remembered folders.
QString CImageCtrl::SaveDoc(const QString& type) {
  const SaveKind* kind = FindKind(kSaveKinds, type.toStdString());
  if (kind == nullptr) return {};
  orv::FileDialogRequest request;
  request.open = false;
  request.filter = kind->filter;
  request.flags = kDialogFlags;
  const orv::FileDialogResult chosen = orv::RunFileDialog(request);
  return chosen.ok ? QString::fromStdString(chosen.path) : QString();
}

QString CImageCtrl::OpenDoc(const QString& type) {
  const OpenKind* kind = FindKind(kOpenKinds, type.toStdString());
  if (kind == nullptr) return {};
  // A reference, so the assignment after the dialog changes the module's folder itself; on cancel
  // it keeps its old value.
  std::string& folder = theApp.m_folders.*kind->folder;
  orv::FileDialogRequest request;
  request.filter = (kind->productNamed ? LoadModuleString(IDS_PRODUCT) : std::string()) + kind->filter;
  request.flags = kDialogFlags;
  request.initialDir = orv::NativePath(folder).string();
  const orv::FileDialogResult chosen = orv::RunFileDialog(request);
  if (!chosen.ok) return {};
  // Keeps the directory without a trailing separator: "/work/a.kvm" leaves "/work".
  folder = std::filesystem::path(chosen.path).parent_path().string();
  return QString::fromStdString(chosen.path);
}

bool CImageCtrl::SaveAll() {
  // A save runs the shell's handlers, which may close documents: walk a copy
  // and skip those that left the list meanwhile.
  const std::vector<CViewDoc*> documents = Documents().documents;
  bool saved = false;
  for (CViewDoc* document : documents) {
    // Only the pointer value is compared, so a document that has been closed and deleted is
    // skipped without being touched.
    if (std::find(Documents().documents.begin(), Documents().documents.end(), document) ==
        Documents().documents.end()) {
      continue;
    }
    // A working copy, because the save may change or empty it. The document's own name is replaced
    // only when a non-empty name comes back.
    std::string name = document->m_name;
    if (!document->SaveDoc(0, 1, name)) continue;
    saved = true;
    // An empty name: the user cancelled, or a picture was written instead.
    if (name.empty()) continue;
    document->m_name = name;
    // The first view alone announces the new name, and a document without views is renamed
    // silently.
    if (!document->m_views.empty() && document->m_views.front() != nullptr) {
      document->m_views.front()->FireUpdateName(name);
    }
  }
  return saved;
}

void CImageCtrl::InitEnv() {
  ResetSettings(theApp.m_state);
  // Must follow the reset, or the engines would be given the old settings.
  theApp.GiveStateToEngines();
}

void CImageCtrl::OpenPrp() { OpenEnvironmentSheet(); }

bool CImageCtrl::CheckFile(const QString& name, bool fMessage) {
  const std::string path = name.toStdString();
  std::error_code error;
  // With an error code, exists() answers false instead of throwing, so a path that cannot be
  // queried counts as missing.
  if (std::filesystem::exists(orv::FindFileNoCase(orv::NativePath(path)), error)) return true;
  if (fMessage) ShowMsg(kMsgWarning, path + "\nﾌｧｲﾙが見つかりません。" + "\n正しいﾊﾟｽとﾌｧｲﾙ名を指定してください。");
  return false;
}

// Null for a kind outside 1 to 4; ChangeList and ReadItem rely on this to reject bad values from
// their callers.
CLibLst* CImageCtrl::List(int kind) const {
  switch (kind) {
    case kParts:
      return m_parts;
    case kMaterials:
      return m_materials;
    case kTextures:
      return m_textures;
    case kLamps:
      return m_lamps;
    default:
      return nullptr;
  }
}

void CImageCtrl::resizeEvent(QResizeEvent* event) {
  // Hidden lists are resized as well, so ChangeList only has to switch visibility.
  for (int kind = kParts; kind <= kLamps; ++kind) List(kind)->setGeometry(0, 0, width(), height());
  QWidget::resizeEvent(event);
}

void CImageCtrl::ChangeList(int type) {
  // An unknown type skips this block, and the lines below then report and redraw the list already
  // shown.
  if (CLibLst* chosen = List(type)) {
    for (int kind = kParts; kind <= kLamps; ++kind) List(kind)->setVisible(kind == type);
    m_current = chosen;
  }
  ShowFolderInfo(QString::fromStdString(m_current->CurPath()));
  // Drawn before the call returns: the shell may go on with a long call.
  repaint();
}

bool CImageCtrl::ChangePath(const QString& /*path*/) { return m_current != nullptr && m_current->ChangePath() != 0; }

bool CImageCtrl::UpPath() { return m_current != nullptr && m_current->UpPath() != 0; }

bool CImageCtrl::HomePath() { return m_current != nullptr && m_current->HomePath() != 0; }

void CImageCtrl::NewList() {
  if (m_current != nullptr) m_current->NewItem();
}

void CImageCtrl::UpdateList() {
  if (m_current != nullptr) m_current->Load();
}

bool CImageCtrl::CheckHome() {
  if (m_current == nullptr) return false;
  std::string current = m_current->CurPath();
  // A separator is added where it is missing, so "lib/parts" and "lib/parts/" compare alike. The
  // test is on text: two spellings of one folder count as different.
  if (current.empty() || current.back() != '/') current += '/';
  return current == m_current->HomePathName();
}

void CImageCtrl::AboutBox() { orv::MessageBox(kAboutText, kAboutCaption, orv::MB_OK | orv::MB_ICONINFORMATION); }

void CImageCtrl::ShowFolderInfo(const QString& path) {
  // Drops the trailing separator: "lib/parts/" is reported as "lib/parts". An empty path chops
  // nothing, since chopped() must not be asked for more characters than there are.
  emit UpdateInfo(kFolderInfo + path.chopped(path.isEmpty() ? 0 : 1));
}

// Loads the item from its file on each drag or copy, so the block holds what is on disk at that
// moment. The format may be set even when null is returned, so callers must test the block first.
// A selected folder has no path and gives null as well.
HGLOBAL CImageCtrl::ReadItem(int kind, CLIPFORMAT& format) {
  if (List(kind) == nullptr || List(kind) != m_current) return nullptr;
  const std::string path = m_current->GetSelectedPath();
  if (path.empty()) return nullptr;
  switch (kind) {
    case kParts: {
      std::unique_ptr<CParts> part = COrvEditApp::LoadParts(path);
      format = theApp.m_partsFormat;
      return part ? GetPartsGlobalData(*part) : nullptr;
    }
    case kMaterials: {
      CMaterial material;
      format = theApp.m_materialFormat;
      return material.Load(path, 0) ? material.GetGlobalData() : nullptr;
    }
    case kTextures: {
      CTexture texture;
      format = theApp.m_textureFormat;
      return texture.Load(path, 0, 1) ? texture.GetGlobalData() : nullptr;
    }
    // Reached for lamps only: any other kind was turned away by the List() test at the top.
    default: {
      CLamp lamp;
      format = theApp.m_lampFormat;
      return lamp.Load(path, 0) ? lamp.GetGlobalData() : nullptr;
    }
  }
}

int CImageCtrl::StartDrag(int kind) {
  // Shared by both branches below, which differ only in how they treat failure: parts show a
  // message for whatever is thrown, the other kinds give up quietly on a standard exception.
  const auto run = [this, kind] {
    CLIPFORMAT format = 0;
    HGLOBAL data = ReadItem(kind, format);
    if (data == nullptr) return 0;
    m_dragSource.CacheGlobalData(format, std::move(data));
    // Returns only when the drag is over, and the effect is not looked at: after a move this
    // method removes nothing from the library.
    InstalledDragLoop()(*m_current, m_dragSource, DROPEFFECT_COPY | DROPEFFECT_MOVE);
    // Empties the source after the drag, so the block is not held until the next one.
    m_dragSource = COleDataSource();
    return 1;
  };
  if (kind != kParts) {
    try {
      return run();
    } catch (const std::exception&) {
      // A damaged item file: no drag.
      return 0;
    }
  }
  try {
    run();
  } catch (...) {
    m_dragSource = COleDataSource();
    ShowMsg(kMsgError, kPartDragError);
  }
  return 1;
}

int CImageCtrl::CopyItem(int kind) {
  CLIPFORMAT format = 0;
  HGLOBAL data;
  try {
    data = ReadItem(kind, format);
  } catch (const std::exception&) {
    return 0;
  }
  if (data == nullptr) return 0;
  // A separate source, so copying leaves m_dragSource alone.
  COleDataSource source;
  source.CacheGlobalData(format, std::move(data));
  source.SetClipboard();
  return 1;
}

int CImageCtrl::OpenPartEditor(const QString& type) {
  if (m_current != m_parts) return 0;
  // For the two import types the shell has already set fileName. Any other type overwrites it with
  // the selection, and a folder or no selection leaves it empty, which ends the call with 0.
  if (type != "Glimra" && type != "DXF") m_fileName = m_parts->GetSelectedPath();
  if (m_fileName.empty()) return 0;
  emit OpenEditView(type);
  return 1;
}

int CImageCtrl::HandOffJpeg(const std::string& picturePath) {
  // Takes "photo.JPG" but not "photo.jpeg": only the exact extension, in either case, goes to the
  // shell.
  if (!EqualNoCase(CLibLst::ExtensionOf(picturePath), "jpg")) return 0;
  const std::string title = std::filesystem::path(picturePath).stem().string();
  const std::string bmp = GetUniqueFileName(title, "bmp");
  if (bmp.empty()) return 0;
  // Both fields must be set before the signal, because the shell calls ConvertBMP from inside its
  // handler, where the path is compared and the title is used.
  m_convertedTitle = title;
  m_convertedBmp = bmp;
  emit ConvertJPG(QString::fromStdString(picturePath), QString::fromStdString(bmp));
  // The conversion ran inside the event: nothing later is taken back.
  m_convertedBmp.clear();
  return 1;
}

void CImageCtrl::ConvertBMP(const QString& bmp) {
  const std::string path = bmp.toStdString();
  if (m_convertedBmp.empty() || path != m_convertedBmp) return;
  // Cleared before the work starts, so a second call with the same path does nothing.
  m_convertedBmp.clear();
  // Opening the file only proves that it exists and can be read; if the shell's conversion
  // produced nothing, no texture is made.
  if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
    std::fclose(file);
  } else {
    return;
  }
  m_textures->AddTextureFromPicture(path, m_convertedTitle);
  std::error_code ignored;
  // Comes after the texture has been made from the file; a failed removal is ignored and leaves
  // only a stray BMP behind.
  std::filesystem::remove(path, ignored);
}

int CImageCtrl::FireOpenLightView(const QString& name) {
  emit OpenLightView(name);
  return 1;
}
