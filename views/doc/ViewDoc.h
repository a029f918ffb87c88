#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/geometry/pictures/Color.h"
#include "platform/ui/TreeItem.h"

class CArchive;
class CBMP;
class CCamera;
class CCameraElm;
class CCamGUI;
class CDocView;
class CRC;

// The element tree of a document as its views drive it: built from the
// document once it is read, then kept in step with the engine's change lists.
class CDocTree {
 public:
  virtual ~CDocTree() = default;
  // Fills the tree from the document.
  virtual void Build() = 0;
  // Applies the engine's queued tree changes; clears the engine's tree flag
  // once the lists are empty.
  virtual void ApplyChanges() = 0;
  // Updates item texts and state pictures from the engine's display list.
  virtual void ApplyDisplay() = 0;
  // Selects an item in the tree's window.
  virtual void SelectItem(HTREEITEM item) = 0;
};

// The part of the view plane that one off-screen tile shows: view-plane
// edges of the tile with its margin, and the size of one output pixel.
struct CFrustum {
  double left = 0.0;
  double right = 0.0;
  double bottom = 0.0;
  double top = 0.0;
  double dx = 0.0;
  double dy = 0.0;
};

// The control module's document: one per open engine document, found by
// name in the module's document list, which it joins when constructed and
// leaves when destroyed. Several views (controls) show one document; each
// attaches with its render context, and one of them carries the frame of
// the active view. The document owns the GUI that turns the views'
// commands and input into engine calls, and its element tree. View
// documents are made with new; the module destroys those still open when it
// shuts down.
class CViewDoc {
 public:
  // Kinds.
  static constexpr int kModel = 1;
  static constexpr int kEdit = 2;
  static constexpr int kLight = 3;
  // The id of documents opened by name.
  static constexpr int kNoId = -1;

  // How the documents of a kind make their element tree; none makes none.
  using TreeFactory = std::function<std::unique_ptr<CDocTree>(CViewDoc& doc)>;
  // Installs the way for the kind; returns the previous one.
  static TreeFactory SetTreeFactory(int kind, TreeFactory factory);

  CViewDoc(int kind, std::string name, int id = kNoId);
  CViewDoc(const CViewDoc&) = delete;
  CViewDoc& operator=(const CViewDoc&) = delete;
  // Leaves the list; every control forgets the document.
  virtual ~CViewDoc();

  int GetKind() const { return m_kind; }

  // Whether the window of a view of this document may close: 1 yes, 0 no
  // (the user cancelled, or the document is busy).
  virtual int SaveModified(const std::string& name, int id);
  // Writes the document; `path` is the name to write to, and on return the
  // path written or "" when nothing was.
  virtual int SaveDoc(int saveAs, int onlyIfModified, std::string& path);
  virtual int DeleteEngineDoc(const std::string& name, int id);
  // Makes this the module's active document; returns the previous one.
  virtual CViewDoc* SetActive();
  virtual int Serialize(CArchive& ar);
  // An engine call failed: offers to save the document under another name.
  // With throttle, at most once every 10 seconds.
  virtual void RecoverFromError(int throttle);
  virtual std::string GetKindName() const;
  // Draws one view's frame; with protect an engine error is recovered from.
  virtual void DrawView(CRC* rc, int protect);
  virtual void RedrawAll();
  virtual int SetCamera(const CCamera& camera);
  // Starts (start non-zero), advances by `step` or, with a step of 0.001 or
  // less, ends the progress display, then dispatches pending messages.
  virtual int PumpProgress(int start, float step);
  virtual int DrawForImage(CRC* rc, const CFrustum& frustum);
  virtual void Activate(CDocView* view);

  void AttachView(CDocView* view, CRC* rc);
  // The first remaining view becomes active when the active one leaves.
  void DetachView(CDocView* view);
  // Moves the active frame: the old active view is redrawn without it.
  void SetActiveView(CDocView* view);
  bool IsActiveDocument() const;
  void SetBackColorAll(const CColor& color);
  // Whether a long operation of the document (loading, picture output) runs.
  bool IsBusy() const { return m_busy != 0; }

  // Gives the document its element tree the way installed for its kind;
  // each kind's constructor calls it once.
  void MakeTree();

  // Makes the context current, starts its frame and loads the projection of
  // one tile of a picture; false when the context cannot be made current.
  static bool BeginTile(CRC* rc, const CFrustum& frustum);

  // Picture output. The off-screen target has the size of the view's
  // viewport; tiles no larger than it, each optionally anti-aliased,
  // make up pictures of any size.
  CRC* CreateOffscreen(CRC* viewRC);
  void DestroyOffscreen();
  int RenderTile(CRC* rc, int width, int height, const CFrustum& frustum, float step);
  // Renders the view at the configured picture size into a BMP or JPEG
  // file, by the extension; 0 on failure.
  int RenderToFile(const std::string& path, CDocView* view, CRC* viewRC);
  // A w x h picture rendered at f times the size and reduced; null on failure.
  std::unique_ptr<CBMP> RenderThumbnail(CDocView* view, int w, int h, int f);
  // A 32 x 32 icon of the view, drawn in the view's own context.
  std::unique_ptr<CBMP> RenderIcon(CDocView* view, CRC* rc);
  // Icons of the current view and of each listed camera, in order.
  std::vector<std::unique_ptr<CBMP>> RenderCameraIcons(CDocView* view, CRC* rc, const std::vector<CCamera*>& cameras);

  // The engine document; null until created.
  void* m_engine = nullptr;
  // The document's path once saved or opened, else its caption name.
  std::string m_name;
  // The command name of the current tool, shared by all views; "" for none.
  std::string m_mode;
  // A parts-editor document of a placed part carries the engine's edit id.
  int m_id;
  int m_untitled = 1;
  // Created for opening and not read yet: views draw only the background.
  int m_loading = 0;
  int m_errorSeen = 0;
  std::time_t m_lastErrorPrompt = 0;
  // Attached views and their render contexts, at the same positions.
  std::vector<CDocView*> m_views;
  std::vector<CRC*> m_rcs;
  std::unique_ptr<CCamGUI> m_gui;
  std::unique_ptr<CDocTree> m_tree;
  // The progress fraction last reported to the shell.
  float m_lastRatio = 0.0f;
  // The camera chosen in the element tree; not owned.
  CCameraElm* m_camera = nullptr;
  CDocView* m_activeView = nullptr;

 protected:
  // What the save dialog of a document kind decided.
  enum class SaveChoice { kCancelled, kPicture, kDocument };
  // The save dialog of a kind whose filter offers its own file type
  // (`extension`) and then jpg and bmp pictures. `path` proposes the name
  // and becomes the file to write, with the chosen type's extension when
  // none was typed; its folder becomes the document folder. A picture type
  // writes the first view's picture at once, telling of it in `status`
  // through the view. After a picture, a cancel or a refused type `path`
  // is empty.
  SaveChoice AskSavePath(std::string& path, const char* filter, const char* extension, std::string* status);
  // Whether an engine error is to be prompted now, at most once every 10
  // seconds with throttle; the error counts as seen.
  bool ErrorPromptDue(int throttle);
  // Writes the document's file through a file beside `path` renamed over it
  // once complete: StoreViews, then Serialize. 0, after the write error's
  // message (shown once the partial file is removed), when it could not be
  // written.
  int WriteFile(const std::string& path);
  // Stores what the views show into the engine document before it is written.
  virtual void StoreViews() {}
  // Reads the document from the file at `path` through Serialize: a file of
  // the document kind `fileKind` in a format version up to `version`. -1 when
  // the file fails the header check (said in a message) or cannot be opened,
  // else what Serialize answered.
  int ReadFile(const std::string& path, uint8_t fileKind, uint8_t version);
  // After a read: each view takes its window's size and its camera and draws.
  void ShowViews();
  // Asks whether the changes of the document named `name` are to be saved
  // before it closes: kSaveTheChanges when they are, else what SaveModified
  // answers (0 the user cancelled, 1 the document closes unsaved).
  static constexpr int kSaveTheChanges = -1;
  static int AskSaveChanges(const std::string& name);
  // After an engine error: asks for a file of the document's kind (the save
  // dialog's filter and extension) and writes a copy there; the document
  // keeps its name. The dialog asks before the copy replaces a file.
  void SaveCopy(const char* filter, const char* extension);

  // One frame of a view: the engine's drawing and the active view's frame,
  // or only the background while the document loads. `draw` runs the
  // engine's drawing, guarded when asked, and tells whether it failed; a
  // failure of a protected frame is recovered from. With a scissor box (GL's
  // x, y, width and height) the frame clears and draws inside it alone, the
  // surface keeps every pixel outside it, and the window copies only the box.
  // Without clear, the drawing puts back a kept picture over the whole box.
  void DrawEngineFrame(CRC* rc, int protect, const std::function<bool(bool guarded)>& draw,
                       const std::array<int, 4>* scissor = nullptr, bool clear = true);
  // While set, DrawEngineFrame hands each frame to GL and goes on, and
  // PresentFrames shows them all: GL draws one view's pixels while the next
  // view is built. A context's frame is shown before another begins on it.
  bool m_presentLater = false;
  void PresentFrames();

  // The picture output target while one picture is rendered.
  std::unique_ptr<CRC> m_offscreen;
  // Set while a long operation of this document runs; see IsBusy.
  uint8_t m_busy = 0;

 private:
  int m_kind;
  // Contexts whose frame went to GL and is not shown yet.
  std::vector<CRC*> m_unpresented;
};

// Starts and ends a frame that only sets the viewport and the view: the
// window shows the background of the view.
void SetupFrame(CRC* rc);
