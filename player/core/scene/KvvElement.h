#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/scene/element/ElementType.h"

namespace kvv {

// The viewer's element codes beyond the core's (kCategory*, kType*): the
// category of animations, parts and part references, and the animation types.
inline constexpr uint8_t kCategoryAnm = 19;
inline constexpr uint8_t kTypeAnmScn = 66;  // an animation set
inline constexpr uint8_t kTypeAnm = 67;
inline constexpr uint8_t kTypeAnmFrm = 68;  // named only: frames are no elements
inline constexpr uint8_t kTypeAnmKey = 69;
inline constexpr uint8_t kTypeAnmEvt = 70;  // named only: triggers keep type 0

// Display modes of an element; 1 and 2 are shown alike.
inline constexpr uint8_t kDisplayShown = 1;
inline constexpr uint8_t kDisplayShown2 = 2;
inline constexpr uint8_t kDisplayHidden = 3;
// The transparency byte that hides an element.
inline constexpr uint8_t kTransparencyHidden = 255;

// The display attributes of an element: identifier, name and mode bytes.
struct CTreeInfo {
  void ShowMode1() { display = kDisplayShown; }
  void ShowMode2() { display = kDisplayShown2; }
  void Hide() { display = kDisplayHidden; }
  void SetAttributeFlag(uint8_t value) { attribute = value; }
  bool Hidden() const { return display == kDisplayHidden; }
  // Display mode and transparency from a transparency byte: 255 hides.
  void SetTransparency(uint8_t value) {
    transparency = value;
    display = value == kTransparencyHidden ? kDisplayHidden : kDisplayShown;
  }

  int32_t id = 0;  // 0: none
  std::string name;
  uint8_t display = kDisplayShown;
  uint8_t attribute = 0;     // the attribute flag byte
  uint8_t transparency = 0;  // 0 opaque to 254; 255 hidden
};

// The root of every viewer scene element: kind, class, flag and alive bytes.
class CElement {
 public:
  CElement() = default;
  CElement(uint8_t kindByte, uint8_t classByte) : category(kindByte), type(classByte) {}
  virtual ~CElement() = default;
  CElement(const CElement&) = default;
  CElement(CElement&&) = default;
  CElement& operator=(const CElement&) = default;
  CElement& operator=(CElement&&) = default;

  // The display attributes, or null for an element without them.
  virtual CTreeInfo* GetTreeInfo() { return nullptr; }
  bool Alive() const { return alive != 0; }

  uint8_t category = 0;  // the kind byte
  uint8_t type = 0;      // the class byte
  uint8_t flag = 0;
  uint8_t alive = 1;  // 0: the element counts as absent
};

// An element with display attributes, as every named thing of a viewer scene is.
class CKvvTreeElm : public CElement, public CTreeInfo {
 public:
  using CElement::CElement;

  CTreeInfo* GetTreeInfo() override { return this; }
  // Only an alive element with an identifier takes the mode; it is then
  // appended to the list when one is given. False when it did not take it.
  virtual bool SetDisplay(std::vector<CKvvTreeElm*>* list, uint8_t mode);
};

}  // namespace kvv
