/*
 * Keeps the list of living views: constructors add to its end, the destructor removes the view
 * again.
 */
#include "views/doc/DocView.h"

#include <algorithm>

namespace {

std::vector<CDocView*>& ViewList() {
  static std::vector<CDocView*> views;
  return views;
}

}  // namespace

CDocView::CDocView() { ViewList().push_back(this); }

CDocView::~CDocView() { std::erase(ViewList(), this); }

const std::vector<CDocView*>& CDocView::Views() { return ViewList(); }
