#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "player/core/doc/PlayerDoc.h"
#include "player/core/mode/PlayerMode.h"
#include "player/core/reader/KvvReader.h"
#include "player/core/scene/KvvScene.h"
#include "player/core/walk/world/WalkSettings.h"
#include "player/desktop/FileFetch.h"
#include "player/desktop/page/PageSettings.h"

namespace kvv {

class CKvvRC;
class CSceneRenderer;
class CViewRenderer;

// One viewer file shown in a view: its path, the scene read from it, the
// mode controller, the scene renderer and walk world made once it is read.
class CKvvDoc : public CPlayerDoc {
 public:
  // What the load tells its owner and asks of it: a reader's or fetch's
  // message, the progress position, whether the visitor stopped it, the
  // view whose angle and size the file's cameras are fitted to, and the
  // walker's eye heights and body radius; while a URL downloads, the bytes
  // received so far and the length the server announced (once more with the
  // whole file when it has arrived).
  struct Hooks {
    std::function<void(const std::string& message)> message;
    std::function<void(int position)> progress;
    std::function<void(std::span<const uint8_t> received, int64_t announced)> arriving;
    std::function<bool()> stopped;
    FetchOptions fetch;
    std::optional<KvvViewFit> view;
    WalkSettings walk;
  };

  explicit CKvvDoc(const std::string& path);
  ~CKvvDoc() override;

  // Reads the file (the one taken beforehand, else fetched now) into the
  // scene with the pump running between chunks; 0
  // only when the document went away or was marked for abort during the
  // load. A file that cannot be fetched or read leaves the scene empty.
  static int Open(CKvvDoc* document, const Hooks& hooks);

  // The command of the opening mode: walk for a camera that keeps its
  // distance, orbit otherwise.
  std::string OpeningCommand() const;
  // The view's renderer; the document draws through it once the scene is read.
  void Attach(CViewRenderer& renderer);
  // The view went: the document draws nowhere any more.
  void Detach();
  // Releases the GL objects of the scene in the view's context.
  void ReleaseGL();

  CAnimSet* GetAnimationSet() override { return &m_scene->animations; }
  const char* TypeName() const override { return "Player"; }

  CKvvScene& Scene() const { return *m_scene; }

  CPlayerMode kvvMode{*this};
  std::unique_ptr<CSceneRenderer> sceneRenderer;
  std::unique_ptr<CWalkWorld> walkWorld;
  int64_t downloadLength = 1;
  PageSettings page;  // the page written for the file, from the registry
  uint8_t readingIcons = 0;
  // A local file read before the load (for its view icons), which the load
  // then reads instead of opening the file again.
  std::optional<FetchedFile> fetched;

 protected:
  CSceneRenderer* DrawnScene() override { return sceneRenderer.get(); }

 private:
  // Shared with a load under way, which may still write to it after the
  // document went inside the pump.
  std::shared_ptr<CKvvScene> m_scene = std::make_shared<CKvvScene>();
  CViewRenderer* m_view = nullptr;
};

}  // namespace kvv
