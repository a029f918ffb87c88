/*
 * Turns a file's cameras into list entries and maps between entry and camera numbers.
 * ListViewpoints asks Shown whether the first camera repeats a later one, leaves it out if so, and
 * finds the opening entry through EntryOf. Entry and camera numbers then differ by one.
 */
#include "player/core/scene/KvvViewpoints.h"

#include <algorithm>

#include "platform/io/FormatText.h"

namespace kvv {

namespace {

constexpr char kOpeningLabel[] = "初期視点";
constexpr char kNumberedLabel[] = "視点-%d";

// The later camera that an opening camera shows, or 0 for none.
int Shown(const std::vector<const CCamera*>& cameras) {
  // The list must not be empty here. The search below starts at 1, which leaves 0 free to mean
  // none.
  const CCamera& opening = *cameras.front();
  if (opening.m_name.empty()) return 0;
  for (size_t k = 1; k < cameras.size(); ++k) {
    if (cameras[k]->m_name == opening.m_name && cameras[k]->IsSameView(opening) != 0) return static_cast<int>(k);
  }
  return 0;
}

}  // namespace

int KvvViewpoints::CameraOf(int entry) const {
  return entry >= 0 && entry < Count() ? cameras[static_cast<size_t>(entry)] : -1;
}

int KvvViewpoints::EntryOf(int camera) const {
  const auto found = std::find(cameras.begin(), cameras.end(), camera);
  return found != cameras.end() ? static_cast<int>(found - cameras.begin()) : -1;
}

KvvViewpoints ListViewpoints(const std::vector<const CCamera*>& cameras) {
  KvvViewpoints list;
  if (cameras.empty()) {
    list.opening = -1;
    return list;
  }
  const int shown = Shown(cameras);
  for (size_t k = shown != 0 ? 1 : 0; k < cameras.size(); ++k) {
    const int entry = list.Count();
    const std::string& name = cameras[k]->m_name;
    list.cameras.push_back(static_cast<int>(k));
    // The number counts entries, not cameras: with camera 0 left out, an unnamed camera 1 gets
    // number 1.
    list.labels.push_back(!name.empty() ? name : k == 0 ? kOpeningLabel : FormatText(kNumberedLabel, entry + 1));
  }
  // Has to follow the loop, as EntryOf searches the cameras just added: if camera 2 is shown, it
  // is found at entry 1.
  list.opening = list.EntryOf(shown);
  return list;
}

KvvViewpoints ListViewpoints(const std::vector<std::unique_ptr<CCamera>>& cameras) {
  std::vector<const CCamera*> views;
  for (const auto& camera : cameras) views.push_back(camera.get());
  return ListViewpoints(views);
}

KvvViewpoints NumberedViewpoints(int count) {
  KvvViewpoints list;
  for (int k = 0; k < count; ++k) {
    list.cameras.push_back(k);
    list.labels.push_back(FormatText(kNumberedLabel, k + 1));
  }
  list.opening = count > 0 ? 0 : -1;
  return list;
}

}  // namespace kvv
