#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "views/doc/EngineViewDoc.h"

class CBox3D;
class COleOpenGL;
class COrvModelApp;
class CDrawRegion;
struct CDrawChangeList;
class CModelState;
class CModelViewGUI;

// The view document of a model: the modelling engine's document with the
// views that show it, its GUI and its element tree; reads and writes the
// model file, draws the views and recovers from engine errors.
class CModelViewDoc : public CEngineViewDoc<COrvModelApp> {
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

  bool CallFailed(const std::function<void()>& call) const override;
  int SaveModified(const std::string& name, int id) override;
  int SaveDoc(int saveAs, int onlyIfModified, std::string& path) override;
  void RecoverFromError(int throttle) override;
  std::string GetKindName() const override { return "Model"; }
  void DrawView(CRC* rc, int protect) override;
  // Draws every shown view. In a tracked step, a view whose surface still
  // shows the picture before the step draws only the region the engine's
  // changes touch, over what it keeps; any other view, and every view
  // outside a tracked step or after changes the engine cannot bound, draws
  // its whole frame.
  void RedrawAll() override;
  int PumpProgress(int start, float step) override;

  CModelViewGUI* GetGUI() const;

  // Set by the GUI while one pointer step of a tool runs whose changes the
  // engine's change tracking bounds (walls and columns drawn by the pointer,
  // and the drags of the move tools but the floor and ceiling edges).
  bool m_trackedStep = false;
  // Off: every frame is drawn whole (the long way, for comparison).
  bool m_keepPictures = true;
  // Frames drawn over a kept picture, a region alone, since the document was made.
  int m_regionFrames = 0;
  // Of those, the steps of a dragged reference line drawn from the layers
  // kept beneath it.
  int m_layerFrames = 0;
  // The engine's state record; null without an engine document.
  CModelState* GetState() const;

 protected:
  void StoreViews() override;

 private:
  // One frame of the view; with a region, drawn inside its scissor box alone.
  void DrawModelFrame(CRC* rc, int protect, const CDrawRegion* region);
  // The frame of a view whose kept picture shows the state before the
  // changes: the region they touch, or nothing when they touch none; the
  // whole frame when the region is most of the view.
  void DrawChanged(CRC* rc, const CDrawChangeList& changes);
  // A step that moved only a reference line with nothing on it: the view's
  // layers beneath the line put back inside the changed region, or drawn
  // whole and kept at the first step, then the line's pixels and what lies
  // over the model; the whole frame when the context keeps no layers.
  void DrawLineStep(CRC* rc, COleOpenGL& view, const CDrawChangeList& changes);
  // The view's region of what the changes touch: their boxes and the
  // highlights with their handles, grown by a margin.
  static CDrawRegion ChangedRegion(const CRC& rc, const CDrawChangeList& changes);
  // The region as a GL scissor box.
  static std::array<int, 4> ScissorBox(const CRC& rc, const CDrawRegion& region);
};
