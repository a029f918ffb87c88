#pragma once

#include <memory>
#include <vector>

#include "player/core/anim/KvvPlayback.h"
#include "player/core/scene/KvvScene.h"

namespace kvv {

// Playback of an animation set: one player per animation, stepped together.
// The sets it plays must outlive it.
class CAnimSetPlayer {
 public:
  explicit CAnimSetPlayer(const CAnimSet& set);

  // Camera flights move the camera; groups and materials are the elements
  // found while reading; part references (of animations and of pick
  // triggers) are the first nodes placing a part's reference found while
  // reading, or else placing the scene's reference of that number.
  void Bind(CKvvScene& scene, CCamera* camera);
  void BindCamera(CCamera* camera);
  // Steps every animation; 3 when one runs, else 1 when one waits, else 4
  // when one finished, else 5. The ids posted during the step become current.
  int Step(CAnimContext& context);
  // Rewinds every animation and applies the first keys of those that ask for it.
  int Apply(CAnimContext& context);

  size_t Size() const { return m_players.size(); }
  // The player of the set's animation i, or null.
  CAnimPlayer* Player(size_t i) { return i < m_players.size() ? m_players[i].get() : nullptr; }
  // The player of an animation, or null.
  const CAnimPlayer* PlayerOf(const CAnimation* animation) const;

 private:
  std::vector<std::unique_ptr<CAnimPlayer>> m_players;
};

}  // namespace kvv
