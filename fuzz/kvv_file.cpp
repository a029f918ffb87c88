// Viewer files from the network: a damaged file, and damaged element blocks,
// mesh groups, texture tables, part records and animation sets read alone, must
// end in the reader's message or the archive's exception and nothing else; an
// animation set that reads (a part's with picks of its groups, a whole file's
// with the parts' sets merged in) plays on a clock without harm.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/io/Archive.h"
#include "platform/io/ArchiveException.h"
#include "platform/io/MemFile.h"
#include "player/core/anim/KvvAnimSetPlayer.h"
#include "player/core/reader/KvvReader.h"

namespace {

constexpr uint8_t kVersions[] = {4, 8, 13};
constexpr int32_t kTicks = 40;
constexpr int32_t kTickMs = 100;
constexpr int32_t kGroupsPicked = 4;

// Starts the set, bound to the scene's elements, and steps it, with picks
// of the part's groups and key presses on the way.
void Play(const kvv::CAnimSet& set, kvv::CKvvScene& scene, kvv::CParts* part = nullptr) {
  kvv::CAnimSetPlayer player(set);
  CCamera camera;
  player.Bind(scene, &camera);
  kvv::CAnimContext context;
  int32_t time = 0;
  context.now = [&time] { return time; };
  context.camera = &camera;
  context.ResetClock();
  context.mode = kvv::kModeStarting;
  player.Step(context);
  context.mode = kvv::kModePlaying;
  player.Apply(context);
  for (int32_t tick = 1; tick <= kTicks; ++tick) {
    time = tick * kTickMs;
    context.SetTime(-1);
    context.interaction = tick % 3 == 0 ? kvv::kInteractionPick : (tick % 5 == 0 ? kvv::kInteractionKey : 0);
    context.keyCode = tick;
    context.pick.material = tick;
    if (part != nullptr) context.pick.SetGroup(part->Find(tick % kGroupsPicked));
    if (tick == kTicks / 2) context.mode = kvv::kModeRunThrough;
    player.Step(context);
  }
}

template <typename Read>
void ReadAlone(const uint8_t* data, size_t size, uint8_t version, Read read) {
  kvv::CKvvScene scene;
  scene.version = version;
  scene.box.min = CVector3F(0, 0, 0);
  scene.box.max = CVector3F(1000, 1000, 1000);
  scene.box.CalcSize();
  const kvv::KvvLoadHooks hooks;
  kvv::CKvvReader reader(scene, hooks);
  try {
    CMemFile file(data, size);
    CArchive ar(&file, CArchive::load);
    read(reader, ar, scene);
  } catch (const CArchiveException&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kvv::CKvvScene scene;
  if (kvv::ReadKvvScene(std::vector<uint8_t>(data, data + size), scene).result == kvv::KvvLoadResult::kLoaded)
    Play(scene.animations, scene, scene.parts.empty() ? nullptr : scene.parts[0].get());
  for (uint8_t version : kVersions) {
    ReadAlone(data, size, version, [](kvv::CKvvReader& reader, CArchive& ar, kvv::CKvvScene&) {
      kvv::CElementBlock block;
      reader.ReadElementBlock(ar, block);
    });
    ReadAlone(data, size, version, [](kvv::CKvvReader& reader, CArchive& ar, kvv::CKvvScene&) {
      std::vector<size_t> added;
      reader.ReadMesh(ar, false, true, 1, -1, added);
    });
    ReadAlone(data, size, version,
              [](kvv::CKvvReader& reader, CArchive& ar, kvv::CKvvScene&) { reader.ReadTextures(ar); });
    ReadAlone(data, size, version, [](kvv::CKvvReader& reader, CArchive& ar, kvv::CKvvScene& scene) {
      kvv::CParts part;
      reader.ReadParts(ar, part, 0);
      if (part.animations) Play(*part.animations, scene, &part);
    });
    ReadAlone(data, size, version, [](kvv::CKvvReader& reader, CArchive& ar, kvv::CKvvScene& scene) {
      kvv::CAnimSet set;
      reader.ReadAnimSet(ar, set);
      Play(set, scene);
    });
  }
  return 0;
}
