#pragma once

#include <functional>
#include <memory>
#include <string>

#include "views/doc/EngineViewDoc.h"

class CAttach;
class CEditState;
class CEditViewGUI;
class COleOpenGL;
class COrvEditApp;
class CParts;
class QWidget;

// The view document of a parts-editor document: one engine edit document
// holding one part, made for a part file, for an import, or for a part
// placed in a model or another part; it loads imports, saves the part with
// its thumbnail, writes an edited placed part back into its owner when its
// window closes, and draws the part into its views.
class CEditViewDoc : public CEngineViewDoc<COrvEditApp> {
 public:
  // Writes an edited part back into the owner document that placed it; the
  // owner engine's answer (1 the window may close). Tests put their own.
  using WriteBack =
      std::function<int(QWidget* parent, void* owner, CAttach* placement, CParts* source, CParts* edited)>;
  static WriteBack SetWriteBack(WriteBack writeBack);

  explicit CEditViewDoc(std::string name);
  ~CEditViewDoc() override;

  // A document on the part file at `path` ("List") or an empty one for an
  // import ("Glimra", "SGA", "DXF") named after the file; its name, or ""
  // when the file fails the header check, the name is in use or the type
  // is unknown.
  static std::string Create(const std::string& type, const std::string& path);
  // Runs the import into the document of that name; 1, also without one; 0,
  // after saying so, when the file gave no part to edit.
  static int LoadImport(const std::string& name);
  // A document on the engine document of that id (a placed part opened for
  // editing); its name, or "" for a negative or unknown id.
  static std::string OpenAttached(int id);

  bool CallFailed(const std::function<void()>& call) const override;
  int SaveModified(const std::string& name, int id) override;
  int SaveDoc(int saveAs, int onlyIfModified, std::string& path) override;
  int Serialize(CArchive& ar) override;
  void RecoverFromError(int throttle) override;
  std::string GetKindName() const override { return "Edit"; }
  // A part's views keep their own cameras.
  int SetCamera(const CCamera& camera) override;
  int PumpProgress(int start, float step) override;

  CEditViewGUI* GetGUI() const;
  // The engine's state record; null without an engine document.
  CEditState* GetState() const;
  CParts* GetParts() const;
  // Fits every view's camera to the part and redraws it.
  void FitViews();

  std::string m_sourcePath;  // the file an import reads
  std::string m_importType;
  // The view that attached itself last: the parent of the write-back.
  COleOpenGL* m_ownerWindow = nullptr;

 private:
  // A new 73 x 60 thumbnail drawn by the first view, when asked for or
  // missing, and the part's stored view from that view.
  void UpdateThumbnail();
  int WriteBackToOwner();
};
