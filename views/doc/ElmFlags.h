#pragma once

#include <cstdint>

class CElement;

// Which operations an element allows, by its type code alone: the view
// popups, the drop targets and the element tree ask before they offer a
// command or take a dragged item.
class CElmFlags {
 public:
  // Every flag off.
  void Reset();
  // The flags of an element of a model or parts-editor document; 0, every
  // flag off, for null.
  int Set(const CElement* element);

  // Whether a drag carrying the given formats may be dropped: the first
  // of part, lamp, material and texture that the drag carries decides.
  bool AcceptsDrop(bool part, bool lamp, bool material, bool texture) const;

  uint8_t treeSelectable = 0;  // "階層の選択(&T)", and "選択解除(&U)" in the views
  uint8_t unselectable = 0;    // the tree's "選択解除(&U)"
  uint8_t dropTarget = 0;      // the views take dragged items over it at all
  uint8_t copyable = 0;
  uint8_t pasteTarget = 0;  // the engine's paste query then decides
  uint8_t deletable = 0;
  uint8_t hideable = 0;
  uint8_t hasSettings = 0;  // "設定(&R)", and the tree's double click
  uint8_t hasMaterial = 0;  // "材質の選択(&M)"
  uint8_t acceptsPart = 0;
  uint8_t acceptsMaterial = 0;
  uint8_t acceptsTexture = 0;
  uint8_t acceptsLamp = 0;
};

// The same for the elements of lighting documents.
class CMenuFlags : public CElmFlags {
 public:
  // Non-zero; every flag off for null.
  int SetForElement(const CElement* element);
};
