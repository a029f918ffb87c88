#pragma once

#include <functional>
#include <memory>
#include <string>

#include "views/doc/EngineViewDoc.h"

class CLightState;
class COrvLightApp;
class CLightViewGUI;
struct CKvvState;

// The view document of a lighting document: one lighting engine document
// shared by the Light views that show it. It is made empty for a file or
// converted from an open model, loads and saves the .kvr file, draws the lit
// scene, shows the progress of long operations while pumping messages,
// offers to save after an engine error and writes the viewer file.
class CLightViewDoc : public CEngineViewDoc<COrvLightApp> {
 public:
  explicit CLightViewDoc(std::string name);
  ~CLightViewDoc() override;

  // A new document named `name`: converted from the open model document
  // named `modelName`, or empty for Load when modelName is "". Its name, or
  // "" when the name is taken, the model is not open or no engine document
  // was made.
  static std::string Create(const std::string& modelName, const std::string& name);
  // Reads the document of that name from the file of its name; 1 also when
  // there is no such document or the engine reported a reading error, 0
  // when the file fails the header check or cannot be opened.
  static int Load(const std::string& name);
  // Asks for a viewer file and writes it with the views' thumbnails; 1 when
  // written, 0 when cancelled.
  int ExportViewer();

  bool CallFailed(const std::function<void()>& call) const override;
  int SaveModified(const std::string& name, int id) override;
  int SaveDoc(int saveAs, int onlyIfModified, std::string& path) override;
  void RecoverFromError(int throttle) override;
  std::string GetKindName() const override { return "Light"; }
  int PumpProgress(int start, float step) override;

  CLightViewGUI* GetGUI() const;
  // The engine's state record; null without an engine document.
  CLightState* GetState() const;
  // The engine's viewer-output settings; null without an engine document.
  CKvvState* GetKvvState() const;

  // Set when a viewer file was written; the next timer tick of a view
  // clears it and tells the shell.
  int m_kvvWritten = 0;

 protected:
  void StoreViews() override;
};
