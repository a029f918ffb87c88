#pragma once

#include <string>
#include <string_view>

#include "platform/os/Time.h"

class CDialog;
class QWidget;

// One pass of a dialog's data exchange: each call moves one member to its
// control (loading) or takes the control's value into the member (saving).
// Saving checks as it goes: a refused field shows the layer's message for its
// kind, takes the focus, leaves its member as it was and ends the pass (the
// members taken before it keep their new values).
//
// The message is the user's to answer only for what the user typed, and once:
// - an edit the user has not typed in since the program set its text keeps
//   its member quietly and the pass goes on (an empty field of a mixed
//   selection, say);
// - a pass run while the user types in one field (its change handler) ends
//   quietly at another field's refusal, leaving the focus where the user
//   types, and at the typed field's refusal for the text already refused
//   aloud (until a pass takes the field); OK, Apply and the other commands
//   say every refusal.
class CDataExchange {
 public:
  // Thrown to end a pass whose field was refused; UpdateData catches it.
  struct Refused {};

  CDataExchange(CDialog& dialog, bool saveAndValidate) : m_dialog(dialog), m_bSaveAndValidate(saveAndValidate) {}

  bool IsSaving() const { return m_bSaveAndValidate; }

  // Edits (and labels, on loading). maxChars < 0: no limit. A field given
  // its name (the text of its label, as the user reads it) is named in each
  // of its refusals: "「名前」には 32 文字以内で入力してください。"; a number
  // field held to a range names the range for any refused text: "「厚さ」には
  // 1 から 100000 までの数値を入力してください。".
  void Text(int id, std::string& value, int maxChars = -1, std::string_view field = {});
  // A name: as Text, and a text of nothing but blanks is refused, since it
  // would show as an empty label: "「部屋の名前」には空白以外の文字を入力してください。".
  void Name(int id, std::string& value, std::string_view field);
  void Text(int id, int& value, std::string_view field = {});
  void Text(int id, int& value, int min, int max, std::string_view field = {});
  void Text(int id, double& value, std::string_view field = {});
  void Text(int id, double& value, double min, double max, std::string_view field = {});
  void Text(int id, float& value, std::string_view field = {});
  void Text(int id, float& value, float min, float max, std::string_view field = {});
  // Saving only: the number the text starts with ("12mm" gives 12), named
  // and held to the range as above; a text that starts with no number
  // leaves the value as it was.
  void LeadingNumber(int id, double& value, double min, double max, std::string_view field);
  // Check boxes: 0, 1, or 2 for indeterminate.
  void Check(int id, int& value);
  // The index of the checked button of the radio group starting at firstId; -1: none.
  void Radio(int firstId, int& index);
  // The selected entry of a drop-down list, list box or list view; -1: none.
  void Index(int id, int& index);
  // A slider's position.
  void Slider(int id, int& pos);
  // A date or time picker.
  void Time(int id, CTime& time);

 private:
  QWidget& Control(int id) const;
  std::string TextOf(int id) const;
  void SetText(int id, const std::string& text) const;
  // Shows the message, gives the field the focus and ends the pass, as the
  // rules above say; returns only for text the user never typed, and for
  // text left in a field that is disabled (the user can neither mend it
  // nor mean it), whose member is then kept.
  void Refuse(int id, const std::string& message) const;
  // The field passed: a later refusal of it is said again.
  void Taken(int id) const;
  void Integer(int id, int& value, long long min, long long max, bool ranged, std::string_view field);
  void Number(int id, double& value, double min, double max, bool ranged, int digits, std::string_view field);

  CDialog& m_dialog;
  const bool m_bSaveAndValidate;
};
