/*
 * Carries toolbar events and file requests to document windows, which it reaches by member name
 * through Call, CallIfPresent and Get, so it needs none of their classes. Most documents open
 * through OpenWith: Create makes the window and hands it to m_area, a first call loads it, and
 * EblDoc then decides whether it comes to the front or is unloaded. NewModel follows the same path
 * by itself because it must also give back its number on failure. ToolClick wraps its work in
 * Trap; the other requests let exceptions through to their caller, who can use Trap too.
 */
#include "shell/dispatch/Dispatcher.h"

#include <QWidget>
#include <exception>
#include <string>

#include "platform/ui/MessageBox.h"
#include "shell/dispatch/DocumentArea.h"
#include "shell/dispatch/LateBound.h"
#include "shell/dispatch/LibraryControl.h"

namespace {

constexpr int kTab = 9;
constexpr int kEnter = 13;
constexpr int kShiftMask = 1;
// The endings are the last three characters of a path.
constexpr int kEndingLength = 3;

constexpr char kErrorText[] = "ｴﾗｰが発生しました。";
constexpr char kInvalidFileText[] = "無効なﾌｧｲﾙが指定されました。";
// The first view of a four-view window: it owns the document.
constexpr char kFirstModelView[] = "ModelView1";

void Warn(const char* text) { orv::MessageBox(text, {}, orv::MB_OK | orv::MB_ICONWARNING); }

void Inform(const QString& text) { orv::MessageBox(text.toStdString(), {}, orv::MB_OK | orv::MB_ICONINFORMATION); }

// "A.KVM" gives "kvm". A path shorter than three characters comes back whole and so matches no
// ending.
QString Ending(const QString& path) { return path.right(kEndingLength).toLower(); }

bool Loaded(const QObject& window) { return Get(window, "EblDoc").toBool(); }

// The variant holds only the pointer, so the tool must outlive the call it is passed to.
QVariant ToolArgument(QObject& tool) { return QVariant::fromValue(&tool); }

}  // namespace

std::optional<DocumentKind> KindOfPath(const QString& path) {
  const QString ending = Ending(path);
  if (ending == "kvm") return DocumentKind::model;
  if (ending == "kvr") return DocumentKind::lighting;
  if (ending == "kvv") return DocumentKind::viewer;
  return std::nullopt;
}

CDispatcher::CDispatcher(CDocumentArea& area, const CDocumentKinds& kinds, CLibraryControl& library,
                         MainActions actions)
    : m_area(area), m_kinds(kinds), m_library(library), m_actions(std::move(actions)) {}

// Runs the request before returning, which is why callers may capture their locals by reference.
// Only exceptions derived from std::exception are caught, and whatever the request did before
// throwing stays done.
void CDispatcher::Trap(const std::function<void()>& request) {
  try {
    request();
  } catch (const std::exception&) {
    Warn(kErrorText);
  }
}

void CDispatcher::ToolClick(QObject& tool, const QString& name) {
  Trap([this, &tool, &name] {
    // Own names are tried first, so the active window never receives them through Execute.
    if (RunOwnTool(name)) return;
    if (QObject* active = m_area.Active()) Call(*active, "Execute", {ToolArgument(tool)});
  });
}

bool CDispatcher::RunOwnTool(const QString& name) {
  QObject* active = m_area.Active();
  if (name == "new") {
    NewModel();
  } else if (name == "open") {
    OpenDocument();
  } else if (name == "save" || name == "saveas") {
    // Both names share one member; the argument is true only for "saveas". Without an active
    // window the click still counts as handled and nothing happens.
    if (active != nullptr) Call(*active, "SaveModel", {name == "saveas"});
  } else if (name == "saveall") {
    SaveAllDocuments();
  } else if (name == "print") {
    m_actions.print();
  } else if (name == "EnvPrp") {
    m_library.OpenPrp();
  } else if (name == "IniEnv") {
    m_library.InitEnv();
  } else if (name == "miHContents") {
    m_actions.showManual();
  } else if (name == "miHAbout") {
    m_actions.showAbout();
  } else if (name == "exit") {
    m_actions.exit();
  } else if (name == "EdtNew") {
    ImportParts();
  } else if (name == "EdtImpGlimra") {
    ImportLibrary();
  } else if (name == "EdtImpDXF") {
    // Named by no tool of the layout; answered with nothing.
  } else if (name == QString::fromUtf8("上下に並べて表示")) {
    m_area.Arrange(Arrangement::tileHorizontally);
  } else if (name == QString::fromUtf8("左右に並べて表示")) {
    m_area.Arrange(Arrangement::tileVertically);
  } else if (name == QString::fromUtf8("重ねて表示")) {
    m_area.Arrange(Arrangement::cascade);
  } else if (name == QString::fromUtf8("ｱｲｺﾝの整列")) {
    m_area.Arrange(Arrangement::arrangeIcons);
  } else {
    return false;
  }
  return true;
}

void CDispatcher::TextChange(QObject& tool) {
  if (QObject* active = m_area.Active()) CallIfPresent(*active, "TextChange", {ToolArgument(tool)});
}

void CDispatcher::GotFocus(QObject& tool) {
  if (QObject* active = m_area.Active()) CallIfPresent(*active, "GotFocus", {ToolArgument(tool)});
}

void CDispatcher::PageChange(const QString& band, int left) {
  if (QObject* active = m_area.Active()) CallIfPresent(*active, "LeavePage", {band, left});
}

void CDispatcher::ToolKeyDown(int key, int shift) {
  QObject* active = m_area.Active();
  if (active == nullptr) return;
  if (key == kTab) {
    // Only the lowest bit counts: a shift of 3 gives PrevValue, a shift of 2 gives NextValue.
    CallIfPresent(*active, (shift & kShiftMask) != 0 ? "PrevValue" : "NextValue");
  } else if (key == kEnter) {
    CallIfPresent(*active, "EnterValue");
  }
}

QWidget* CDispatcher::Create(DocumentKind kind, const QString& path) {
  std::unique_ptr<QWidget> window = m_kinds.Make(kind);
  if (!window) {
    Inform(KindMissingText(kind, path));
    return nullptr;
  }
  // Ownership passes to the area here; callers get a plain pointer and must remove the window
  // through Unload, not delete it.
  return &m_area.Add(std::move(window));
}

void CDispatcher::OpenWith(DocumentKind kind, const QString& path, const std::function<void(QObject&)>& firstCall) {
  QWidget* window = Create(kind, path);
  if (window == nullptr) return;
  firstCall(*window);
  // Read only after the first call, since that call is what loads the document. This catches a
  // load that failed without throwing.
  if (Loaded(*window)) {
    m_area.Front(*window);
  } else {
    m_area.Unload(*window);
  }
}

void CDispatcher::OpenFile(const QString& path) {
  // An empty path, as OpenDocument may pass on from the dialog, ends quietly here instead of
  // reaching the warning for unknown endings.
  if (path.isEmpty()) return;
  const std::optional<DocumentKind> kind = KindOfPath(path);
  if (!kind) {
    Warn(kInvalidFileText);
    return;
  }
  switch (*kind) {
    case DocumentKind::model:
      OpenWith(*kind, path, [&path](QObject& window) { Call(window, "NewDoc", {QString("Open"), path}); });
      break;
    case DocumentKind::lighting:
      OpenLightFile(path);
      break;
    case DocumentKind::viewer:
      OpenViewer(path);
      break;
    case DocumentKind::partsEditor:
      // No file ending opens the parts editor.
      break;
  }
}

void CDispatcher::OpenDocument() { OpenFile(m_library.OpenDoc("Open")); }

void CDispatcher::NewModel() {
  // Asked before counting, so a missing kind uses up no number. The window from Create is used
  // below without a null check, which relies on Has and Make agreeing.
  if (!m_kinds.Has(DocumentKind::model)) {
    Inform(KindMissingText(DocumentKind::model, {}));
    return;
  }
  ++m_modelCount;
  const QString name = QString::fromUtf8("ﾓﾃﾞﾘﾝｸﾞ") + QString::number(m_modelCount);
  QWidget* window = Create(DocumentKind::model, {});
  Call(*window, "NewDoc", {QString("New"), name});
  if (Loaded(*window)) {
    m_area.Front(*window);
    return;
  }
  // Whatever the failed call created goes with the window; its number is free again.
  if (QObject* view = window->findChild<QObject*>(kFirstModelView)) {
    CallIfPresent(*view, "CloseDoc", {name});
    CallIfPresent(*view, "DeleteDocument", {name});
  }
  // If the first model fails, the count returns from 1 to 0 and the next attempt is again number
  // 1.
  --m_modelCount;
  m_area.Unload(*window);
}

void CDispatcher::OpenLightView(const QString& modelName) {
  if (!m_kinds.Has(DocumentKind::lighting)) {
    Inform(KindMissingText(DocumentKind::lighting, {}));
    return;
  }
  // OpenWith returns no result, so the number stays used even if the window is unloaded: after a
  // failed first one, the next is number 2.
  ++m_lightCount;
  const QString name = QString::fromUtf8("ﾗｲﾃｨﾝｸﾞ") + QString::number(m_lightCount);
  OpenWith(DocumentKind::lighting, {}, [&modelName, &name](QObject& window) {
    Call(window, "NewDoc", {modelName, name});
  });
}

void CDispatcher::EditParts(int id) {
  // The parts editor is entered through OpenDoc with an id here, while the imports use NewDoc with
  // a type and a path.
  OpenWith(DocumentKind::partsEditor, {}, [id](QObject& window) { Call(window, "OpenDoc", {id}); });
}

void CDispatcher::SaveAllDocuments() { m_library.SaveAll(); }

void CDispatcher::ImportParts() {
  const QString path = m_library.OpenDoc("Parts");
  if (path.isEmpty()) return;
  const QString ending = Ending(path);
  // Picks the import type that NewDoc expects: "door.SGA" has the ending "sga" and gives "SGA".
  const char* type = ending == "lib" ? "Glimra" : ending == "sga" ? "SGA" : ending == "dxf" ? "DXF" : nullptr;
  // An ending no importer reads ends the command as a failed one, not as
  // an invalid document file.
  if (type == nullptr) {
    Warn(kErrorText);
    return;
  }
  OpenWith(DocumentKind::partsEditor, path, [type, &path](QObject& window) {
    Call(window, "NewDoc", {QString(type), path});
  });
}

void CDispatcher::ImportLibrary() {
  const QString path = m_library.OpenDoc("Glimra");
  if (path.isEmpty()) return;
  // The type is fixed, so unlike ImportParts the ending is not looked at.
  OpenWith(DocumentKind::partsEditor, path, [&path](QObject& window) {
    Call(window, "NewDoc", {QString("Glimra"), path});
  });
}

void CDispatcher::OpenLightFile(const QString& path) {
  // Same member as in OpenLightView, but without a model name, and with a file path where that one
  // passes the new window's name.
  OpenWith(DocumentKind::lighting, path, [&path](QObject& window) { Call(window, "NewDoc", {QString(), path}); });
}

void CDispatcher::OpenEditView(const QString& type) {
  // Kept as a local copy, so the window gets this path even if the library's file name changes
  // while it is being made.
  const QString path = m_library.fileName();
  OpenWith(DocumentKind::partsEditor, path, [&type, &path](QObject& window) { Call(window, "NewDoc", {type, path}); });
}

void CDispatcher::OpenViewer(const QString& path) {
  // OpenFile has already turned away empty paths; this covers requests that come here directly.
  if (path.isEmpty()) return;
  OpenWith(DocumentKind::viewer, path, [&path](QObject& window) { Call(window, "NewDoc", {path}); });
}
