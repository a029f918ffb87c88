#pragma once

#include <vector>

#include "core/scene/element/Element.h"
#include "core/scene/element/TreeInfo.h"

// An element with an entry in the host's element tree.
class CTreeElm : public CElement {
 public:
  CTreeElm() = default;
  // Copies the element bytes and the tree entry, item handle included.
  CTreeElm(const CTreeElm&) = default;
  CTreeElm& operator=(const CTreeElm& other) {
    CopyElmAttr(other);
    return *this;
  }
  // The host removes the tree item itself; the destructor leaves it alone.
  ~CTreeElm() override = default;

  CTreeInfo* GetTreeInfo() override { return &m_treeInfo; }
  const CTreeInfo* GetTreeInfo() const override { return &m_treeInfo; }

  // Sets the display state of a live element that has a tree item and appends
  // it to `changed` (when given), also when the state was already `state`:
  // the host refreshes the state image of every element that comes back.
  virtual void SetDisplay(std::vector<CTreeElm*>* changed, char state);

  // Copies the element bytes and the tree entry.
  void CopyElmAttr(const CTreeElm& other);

  bool IsHidden() const { return m_treeInfo.IsHidden(); }

 private:
  CTreeInfo m_treeInfo;
};
