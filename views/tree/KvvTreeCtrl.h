#pragma once

#include <string>
#include <vector>

#include "views/tree/ElmTreeCtrl.h"

// The camera tree of a viewer window: the root "視点" with one node for each
// camera of the viewer file; clicking a camera node tells the shell its
// number. It has no document, no popup menu and no label editing.
class CKvvTreeCtrl : public CElmTreeCtrl {
 public:
  CKvvTreeCtrl(int id, int count) : m_id(id), m_count(count) {}

  void OnClick(const QPoint& point) override;
  // Labels the camera nodes in order with the viewpoints' names; a node
  // without a name keeps its number label.
  void SetNames(const std::vector<std::string>& names);

  // The viewer window's tree id and the number of cameras.
  int m_id;
  int m_count;

 protected:
  void OnCreate() override;

 private:
  std::vector<HTREEITEM> m_cameras;
};
