#pragma once

#include <memory>
#include <string>

#include "views/doc/ViewDoc.h"

class CModelState;
class CModelViewGUI;

// The view document of a model: the modelling engine's document with the
// views that show it, its GUI and its element tree; reads and writes the
// model file, draws the views and recovers from engine errors.
class CModelViewDoc : public CViewDoc {
 public:
  explicit CModelViewDoc(std::string name);
  ~CModelViewDoc() override;

  // A new model document named `name`, or with type "Open" one to be read
  // from the file of that name. The name, or "" when the name is taken or
  // the engine document was not made.
  static std::string NewDoc(const std::string& type, const std::string& name);
  // Reads the document from the file of its name into the engine document
  // made for it and sets up its views. 1 when read.
  int OpenDoc();

  int SaveModified(const std::string& name, int id) override;
  int SaveDoc(int saveAs, int onlyIfModified, std::string& path) override;
  int DeleteEngineDoc(const std::string& name, int id) override;
  int Serialize(CArchive& ar) override;
  void RecoverFromError(int throttle) override;
  std::string GetKindName() const override { return "Model"; }
  void DrawView(CRC* rc, int protect) override;
  int SetCamera(const CCamera& camera) override;
  int PumpProgress(int start, float step) override;
  int DrawForImage(CRC* rc, const CFrustum& frustum) override;
  void Activate(COleOpenGL* view) override;

  CModelViewGUI* GetGUI() const;
  // The engine's state record; null without an engine document.
  CModelState* GetState() const;

 protected:
  void StoreViews() override;

 private:
  // Ends the current tool and leaves none current.
  void EndTool();
};

// Starts and ends a frame that only sets the viewport and the view: the
// window shows the background of the view.
void SetupFrame(CRC* rc);
