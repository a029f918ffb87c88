#pragma once

#include <string>
#include <string_view>
#include <vector>

// How a dialog is declared: its caption, font and size, and its controls with
// their identifiers, texts and places, in dialog units (converted to pixels by
// the dialog font's base units, platform/ui/DialogUnits.h). The system's texts are
// UTF-8 in the source.
namespace orv {

enum class ControlKind {
  kLabel,  // static text, left aligned
  kGroupBox,
  kEdit,
  kButton,
  kDefaultButton,  // the button that Enter presses
  kCheckBox,
  kThreeStateCheckBox,  // unchecked, checked, indeterminate (2)
  kRadioButton,
  kComboBox,  // drop-down list: the user picks, never types
  kListBox,
  kListView,  // rows with a small picture each
  kSlider,    // trackbar
  kSpin,      // up-down arrows
  kScrollBar,
  kPicture,       // a picture, or an empty frame that shows one (previews)
  kColorButton,   // owner-drawn button showing a colour
  kSampleButton,  // owner-drawn button showing a sample picture
  kDatePicker,
  kTimePicker,
};

// Control styles, combined with |.
enum ControlStyle : unsigned {
  kHidden = 1u << 0,
  kDisabled = 1u << 1,
  kGroup = 1u << 2,       // starts a new radio group
  kVertical = 1u << 3,    // slider, scroll bar: minimum at the top
  kAutoTicks = 1u << 4,   // slider: tick marks
  kReadOnly = 1u << 5,    // edit
  kMultiline = 1u << 6,   // edit, label (label text wraps anyway)
  kPushLike = 1u << 7,    // check box, radio button drawn as a push button
  kFrame = 1u << 8,       // picture, label: a sunken frame around it
  kRightAlign = 1u << 9,  // label, edit
  kCentre = 1u << 10,     // label text, picture centred
  kFlat = 1u << 11,       // button
};

// The text of the label before a field, from the name that the field's
// messages give it: the name and "：".
inline std::string FieldLabel(std::string_view name) { return std::string(name) + "："; }

struct ControlTemplate {
  ControlKind kind = ControlKind::kLabel;
  int id = -1;  // IDC_STATIC for controls nobody addresses
  std::string text{};
  int x = 0;  // dialog units, from the top left of the client area
  int y = 0;
  int width = 0;
  int height = 0;
  unsigned style = 0;
};

struct DialogTemplate {
  int id = 0;  // the template number of the system
  std::string caption{};
  int width = 0;  // dialog units, the client area
  int height = 0;
  std::string fontName = "ＭＳ Ｐゴシック";
  int fontPoints = 9;
  std::vector<ControlTemplate> controls{};  // in tab order
};

}  // namespace orv
