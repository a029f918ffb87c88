#pragma once

#include <functional>
#include <string>
#include <utility>

#include "views/doc/ViewDoc.h"

// The view document of one engine, reached through `App`, the engine's
// application class: what the documents of every engine do alike with their
// engine document. It deletes, draws, activates and reads the engine document
// through the engine's calls, each guarded by CallFailed, ends the current
// tool, and after an engine error offers to save a copy. Each engine's view
// document derives from it with its own files, state record and progress.
// The members are defined in EngineViewDocImpl.h, which each engine's view
// document instantiates.
template <typename App>
class CEngineViewDoc : public CViewDoc {
 public:
  CEngineViewDoc(int kind, std::string name) : CViewDoc(kind, std::move(name), kNoId) {}

  // Runs a call into the engine. True when it failed with an error: an
  // exception, or an error the engine caught at its boundary and kept.
  virtual bool CallFailed(const std::function<void()>& call) const = 0;

  int DeleteEngineDoc(const std::string& name, int id) override;
  // Reads or writes the engine document; 0, after a message, when the engine failed.
  int Serialize(CArchive& ar) override;
  void DrawView(CRC* rc, int protect) override;
  // The view that gave the last command takes the camera and draws.
  int SetCamera(const CCamera& camera) override;
  int DrawForImage(CRC* rc, const CFrustum& frustum) override;
  void Activate(CDocView* view) override;

 protected:
  // Ends the current tool and leaves none current.
  void EndTool();
  // After an engine error (at most once every 10 seconds with throttle): ends
  // the tool and, when the user says yes to `question`, writes a copy of the
  // document to a file the save dialog of its kind chooses.
  void OfferCopyAfterError(int throttle, const std::string& question, const char* filter, const char* extension);
};
