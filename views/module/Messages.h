#pragma once

#include <string>

// The control module's message box: twelve fixed kinds, each a text format,
// an icon and buttons, captioned with the product name. Every message of the
// module goes through it.

// Ids of the module's string table.
enum ModuleStringId : int {
  IDS_MODEL_DATA_ERROR = 205,
  IDS_PARTS_DATA_ERROR = 206,
  IDS_LIGHT_DATA_ERROR = 207,
  IDS_LIGHT_PREPARE_FAILED = 208,
  IDS_DISK_FULL = 210,
  IDS_MEMORY_SHORT = 211,
  IDS_CLOSE_WHILE_SAVING = 212,
  IDS_IMAGE_SAVING = 213,
  IDS_IMAGE_SAVED = 214,
  IDS_CONFIRM_BREAK = 215,
  IDS_PRODUCT = 216,
  IDS_CALC_FINISHED = 217,
  AFX_IDS_APP_TITLE = 57344,  // the caption of every module message box
};

// The kinds of message the documents show.
namespace msg {
inline constexpr unsigned kSaveChanges = 2;  // "save the changes of ...?" yes, no, cancel
inline constexpr unsigned kInUse = 4;        // the name is in use
inline constexpr unsigned kWarning = 6;
inline constexpr unsigned kReadError = 7;
inline constexpr unsigned kWriteError = 8;
inline constexpr unsigned kError = 9;         // the text alone, as an error
inline constexpr unsigned kUnreadable = 10;   // not a file of the kind
inline constexpr unsigned kInformation = 11;  // the text alone, for information
inline constexpr unsigned kSaveAsNow = 12;    // save under another name now? yes, no
}  // namespace msg

// The string-table entry; "" for an id the table lacks.
std::string LoadModuleString(int id);

// The text in the format of the kind (1 to 12), as its box shows it; the
// text alone for any other kind.
std::string MsgText(unsigned kind, const std::string& text);
// Shows the text in the format of the kind (1 to 12) and returns the button
// pressed (IDOK, IDCANCEL, IDYES, IDNO); 0 without showing anything for any
// other kind. A formatted text longer than 1023 bytes is cut there, at a
// character boundary.
int ShowMsg(unsigned kind, const std::string& text);
// The same with the text of a string-table entry.
int ShowMsgID(int kind, int id);
// Shows the text in the format of the kind with the reason below it, after a
// blank line; as ShowMsg without a reason.
int ShowMsg(unsigned kind, const std::string& text, const std::string& reason);
