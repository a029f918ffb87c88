/*
 * Builds a root with m_count numbered camera nodes once the window is made, and passes the number
 * of a clicked camera node to the owner control.
 */
#include "views/tree/KvvTreeCtrl.h"

#include <cstdio>
#include <string>

#include "views/tree/ETreeCtrl.h"

namespace {

constexpr char kRootLabel[] = "視点";
// The label of a camera node, formatted with its number from 1.
constexpr char kCameraLabel[] = "視点-%d";
constexpr std::size_t kLabelSize = 32;

}  // namespace

void CKvvTreeCtrl::OnCreate() {
  HTREEITEM root = InsertItem(kRootLabel, kImageFolder, kImageFolderOpen, nullptr);
  for (int i = 1; i <= m_count; ++i) {
    char label[kLabelSize];
    std::snprintf(label, sizeof label, kCameraLabel, i);
    HTREEITEM camera = InsertItem(label, kImageElement, kImageElementSelected, root);
    camera->number = i;
    m_cameras.push_back(camera);
  }
  Expand(root);
}

// m_cameras[i] holds camera i + 1, so names[0] labels the node numbered 1; surplus names, and
// names given before OnCreate has filled the list, are ignored.
void CKvvTreeCtrl::SetNames(const std::vector<std::string>& names) {
  for (std::size_t i = 0; i < names.size() && i < m_cameras.size(); ++i) {
    if (!names[i].empty()) SetItemText(m_cameras[i], names[i]);
  }
}

void CKvvTreeCtrl::OnClick(const QPoint& point) {
  HTREEITEM item = HitTest(point);
  if (item != nullptr && item->number > 0 && m_pOwner != nullptr)
    m_pOwner->FireSelectKvvCamera(static_cast<int>(item->number));
}
