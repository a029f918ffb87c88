#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/TreeItem.h"

class CElement;

// A node of an element tree, what the elements' item handles point at: a
// folder or the node of an element, with its label, its normal and
// selected images and its state image.
struct TreeItem {
  TreeItem* parent = nullptr;
  // Its place among its parent's children.
  int row = 0;
  std::vector<std::unique_ptr<TreeItem>> children;
  std::string label;
  int image = 0;
  int selectedImage = 0;
  // The state image index; 0 shows none.
  int state = 0;
  // The element shown; null for folders and for nodes that stand for a number.
  CElement* element = nullptr;
  // The item data of nodes that show no element (a viewer camera's number).
  long number = 0;
};
