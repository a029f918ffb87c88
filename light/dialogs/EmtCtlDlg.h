#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/PropertySheet.h"

class CEmtEnt;
class CEmtTbl;
class CLightDoc;

namespace lgt {

// The longest tab caption in bytes of the system's multibyte encoding, and
// the shortest tab a caption gets.
inline constexpr int kTabCaptionBytes = 20;
inline constexpr int kTabMinBytes = 4;

// A room's name as its tab shows it: the last 20 bytes (in the multibyte
// encoding) of a longer one, starting on a character, never inside a
// two-byte character.
std::string TabCaption(const std::string& name);
// The caption's length in multibyte bytes, at least kTabMinBytes: the width
// of the placeholder caption that sizes the tab.
int TabCaptionWidth(const std::string& caption);

// The scroll range beyond the frame that rows of `rowHeight` need (0: they fit).
int RowOverflow(int rows, int rowHeight, int frameHeight);
// Where a scroll notification moves the rows: by a row for a line, to an end
// for a page, to the thumb while it is dragged, held within lo..hi.
int ScrollTarget(int code, int pos, int thumb, int lo, int hi, int rowHeight);

// One dimming group: its name, its dimming slider, its switch and its colour.
class CEmtRowDlg : public CDialog {
  Q_OBJECT
 public:
  enum ControlId : int {
    kSlider = 1002,
    kSwitch = 1003,
    kName = 1043,
    kColor = 1044,
  };
  static const orv::DialogTemplate kDialog;

  explicit CEmtRowDlg(CEmtEnt* entry);

  CEmtEnt* m_entry;
  std::string m_name;

 protected:
  bool OnInitDialog() override;
  void OnHScroll(int code, int pos, int id) override;

 private:
  // The slider, switch and colour as the group has them.
  void ShowEntry();
  // A calculation, load or export runs on the document: the group must wait.
  bool Busy();
  void ChooseColorOfGroup();
};

// One tab of the panel: the rows of the groups of one room (key null: the
// groups of no room, "昼光"), scrolled when they do not fit the frame.
class CEmtCtlPag : public CPropertyPage {
  Q_OBJECT
 public:
  enum ControlId : int {
    kScroll = 1047,
    kFrame = 1048,
  };
  static orv::DialogTemplate Template(int placeholderBytes);

  CEmtCtlPag(const void* key, int index, std::string caption);
  ~CEmtCtlPag() override;

  const void* m_key;
  int m_index;
  std::string m_caption;
  std::vector<std::unique_ptr<CEmtRowDlg>> m_rows;
  int m_rowWidth = 0;
  int m_rowHeight = 0;

 protected:
  bool OnInitDialog() override;
  void OnVScroll(int code, int pos, int id) override;

 private:
  void PlaceRows(int offset);
};

// "調光ﾊﾟﾈﾙ": a modeless sheet with a tab per room and "昼光", each listing
// the dimming groups of its sources. Its pages are built once from the
// calculation's groups and kept when the window closes.
class CEmtCtlDlg : public CPropertySheet {
  Q_OBJECT
 public:
  CEmtCtlDlg();
  ~CEmtCtlDlg() override;

  // The pages and rows from the groups (once); room names come from the document.
  void BuildPages(CEmtTbl& groups, const CLightDoc& doc);
  // Builds the pages when needed and shows the window; 1.
  int Open(const CLightDoc& doc);

  std::vector<std::unique_ptr<CEmtCtlPag>> m_pages;
  int32_t m_pagesBuilt = 0;
};

// Shows the document's dimming panel, made on first use and kept until the
// document or its calculation goes; 1 when shown.
int OpenControll(CLightDoc& doc);
// The document's panel, null when it has none.
CEmtCtlDlg* DimmingPanelOf(const CLightDoc& doc);
// Destroys the document's panel.
void ForgetDimmingPanel(const CLightDoc& doc);

}  // namespace lgt
