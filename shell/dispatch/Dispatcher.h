#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "shell/dispatch/DocumentKinds.h"

class CDocumentArea;
class CLibraryControl;
class QObject;
class QWidget;

// The main window's own actions that the tool table names.
struct MainActions {
  std::function<void()> print;       // "print"
  std::function<void()> showManual;  // "miHContents"
  std::function<void()> showAbout;   // "miHAbout"
  std::function<void()> exit;        // "exit"
};

// Turns the toolbar's events into actions: a few tools are the main window's
// own, every other goes by name to the active document window. It also opens
// and creates documents, choosing the window kind by the file's ending and
// numbering new windows.
class CDispatcher {
 public:
  CDispatcher(CDocumentArea& area, const CDocumentKinds& kinds, CLibraryControl& library, MainActions actions);

  // A tool clicked. Any failure ends the click with "ｴﾗｰが発生しました。".
  void ToolClick(QObject& tool, const QString& name);
  // Text of a text or combo tool changed; a tool got the focus: passed on to
  // the active document window when it has the member.
  void TextChange(QObject& tool);
  void GotFocus(QObject& tool);
  // A key inside a tool: Tab moves to the next value (with Shift to the
  // previous one), Enter enters the values.
  void ToolKeyDown(int key, int shift);
  // A document bar turned to another page: the active window leaves the
  // page it showed.
  void PageChange(const QString& band, int left);

  // Opens a document file in the window of its kind (kvm, kvr, kvv).
  void OpenFile(const QString& path);
  // The open-file dialog, then OpenFile.
  void OpenDocument();
  // A new model document "ﾓﾃﾞﾘﾝｸﾞ<n>".
  void NewModel();
  // A new lighting document "ﾗｲﾃｨﾝｸﾞ<n>" made from an open model document.
  void OpenLightView(const QString& modelName);
  // A parts editor on the copy of a placed part registered under id.
  void EditParts(int id);
  void SaveAllDocuments();
  // A parts editor on a part file to import (lib, sga, dxf).
  void ImportParts();
  // A parts editor on a library part (lib).
  void ImportLibrary();
  // The library browser's requests: a lighting document file, a parts editor
  // on its fileName with the import kind.
  void OpenLightFile(const QString& path);
  void OpenEditView(const QString& type);
  // A lighting window's request: a new viewer window on the viewer file
  // just written, also when the file is shown in another one already.
  void OpenViewer(const QString& path);

  // Runs one request from outside, reporting any failure as a tool click does.
  void Trap(const std::function<void()>& request);

  int ModelCount() const { return m_modelCount; }
  int LightCount() const { return m_lightCount; }

 private:
  // A new window of the kind in the area; null when the kind has no window
  // yet (the user is told, naming `path`).
  QWidget* Create(DocumentKind kind, const QString& path);
  // Makes a window and gives it its first call; unloads it when the call
  // left EblDoc False.
  void OpenWith(DocumentKind kind, const QString& path, const std::function<void(QObject&)>& firstCall);
  // The main window's own tools; false for a name that is not one.
  bool RunOwnTool(const QString& name);

  CDocumentArea& m_area;
  const CDocumentKinds& m_kinds;
  CLibraryControl& m_library;
  MainActions m_actions;
  int m_modelCount = 0;
  int m_lightCount = 0;
};

// The kind of document a path ends in, without regard to case; none for
// another ending.
std::optional<DocumentKind> KindOfPath(const QString& path);
