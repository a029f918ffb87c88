/*
 * Runs the dimming panel of a document: a sheet with a tab for each room that has light groups and
 * a last one for daylight, with one row per group. OpenControll finds or makes the document's
 * panel, and its first opening with a calculation builds the pages from the groups. The rows keep
 * pointers to the group entries and change them directly, so ForgetDimmingPanel has to run before
 * the entries move or go. While the document is busy a row refuses the change and shows the stored
 * state again.
 */
#include "light/dialogs/EmtCtlDlg.h"

#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <map>

#include "core/scene/lamp/Lamp.h"
#include "light/dialogs/LightScales.h"
#include "light/doc/LightDoc.h"
#include "light/solver/driver/EmtTbl.h"
#include "light/solver/driver/LgtClc.h"
#include "platform/dialogs/Modal.h"
#include "platform/dialogs/controls/Buttons.h"
#include "platform/dialogs/controls/ScrollControls.h"
#include "platform/io/Encoding.h"
#include "platform/ui/CommonDialogs.h"

using namespace orv;

namespace lgt {
namespace {

constexpr char kCaption[] = "調光ﾊﾟﾈﾙ";
constexpr char kDaylightTab[] = "昼光";
constexpr int kRowMargin = 2;    // pixels around the rows in the frame
constexpr int kRowSlack = 8;     // pixels below the last row
constexpr int kValueSteps = 10;  // dimming in tenths
constexpr float kByteScale = 255.0f;
constexpr int kPageWidth = 290;
constexpr int kPageHeight = 140;

// A lead byte of a two-byte character of the multibyte encoding.
bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// The panel of each document, while the document keeps its calculation. The
// main window it stays above deletes it when it goes first, at the program's
// end: the guard then reads null.
std::map<const CLightDoc*, QPointer<CEmtCtlDlg>>& Panels() {
  static std::map<const CLightDoc*, QPointer<CEmtCtlDlg>> panels;
  return panels;
}

// The room a group's tab is for: a material's owner room, a lamp's room; null
// for the sun and anything outside the rooms.
const void* RoomOf(const CEmtEnt& entry, const CLightDoc& doc) {
  // A lamp is found by its address in the document's list, a material by its key among the rooms.
  // A miss gives null, and BuildPages puts such a group on the daylight tab.
  if (entry.kind == CEmtEnt::kKindLamp) {
    for (const CLampItem& item : doc.lampItems) {
      if (item.lamp == entry.target) return item.room;
    }
    return nullptr;
  }
  for (size_t r = 0; r < doc.rooms.size(); ++r) {
    if (doc.rooms[r] == entry.key) return entry.key;
  }
  return nullptr;
}

std::string RoomName(const void* key, const CLightDoc& doc) {
  for (size_t r = 0; r < doc.rooms.size(); ++r) {
    if (doc.rooms[r] == key) return doc.rooms[r]->GetTreeInfo()->GetName();
  }
  return {};
}

}  // namespace

std::string TabCaption(const std::string& name) {
  const std::string bytes = Utf8ToCp932(name);
  const size_t n = bytes.size();
  if (n <= static_cast<size_t>(kTabCaptionBytes)) return name;
  // Walk the characters from the start to the first that begins within the last 20 bytes.
  const size_t from = n - kTabCaptionBytes;
  // Starting in the middle would not do, since a second byte can look like a lead byte. Eleven
  // two-byte characters and a letter make 23 bytes: from is 3, at goes 0, 2, 4, and 19 bytes of
  // whole characters are kept.
  size_t at = 0;
  while (at < from) at += IsLeadByte(static_cast<unsigned char>(bytes[at])) && at + 1 < n ? 2 : 1;
  return Cp932ToUtf8(std::string_view(bytes).substr(at));
}

int TabCaptionWidth(const std::string& caption) {
  // Counts bytes of the multibyte encoding, where a full-width character takes two, so the count
  // roughly follows the width on screen.
  const int n = static_cast<int>(Utf8ToCp932(caption).size());
  return std::max(std::min(n, kTabCaptionBytes), kTabMinBytes);
}

int RowOverflow(int rows, int rowHeight, int frameHeight) {
  // Ten rows of 20 pixels in a frame of 150 give 200 + 8 - 150 = 58; rows that fit give 0, which
  // leaves the bar hidden.
  return std::max(rows * rowHeight + kRowSlack - frameHeight, 0);
}

int ScrollTarget(int code, int pos, int thumb, int lo, int hi, int rowHeight) {
  int target = pos;
  switch (code) {
    case SB_LINEUP:
      target = pos - rowHeight;
      break;
    case SB_LINEDOWN:
      target = pos + rowHeight;
      break;
    case SB_PAGEUP:
    case SB_TOP:
      target = lo;
      break;
    case SB_PAGEDOWN:
    case SB_BOTTOM:
      target = hi;
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      target = thumb;
      break;
    default:
      break;
  }
  // From 5 a line up of 20 pixels gives -15, which is held at lo.
  return std::clamp(target, lo, hi);
}

// The name takes most of the row, so that lamp names such as
// "フロアライト (アッパーライト)" show whole before the slider.
const DialogTemplate CEmtRowDlg::kDialog{.id = 1002,
                                         .caption = "",
                                         .width = 262,
                                         .height = 15,
                                         .controls = {
                                             {ControlKind::kLabel, CEmtRowDlg::kName, "ﾗﾝﾌﾟの名前", 2, 4, 150, 8},
                                             {ControlKind::kSlider, CEmtRowDlg::kSlider, "", 156, 1, 66, 13},
                                             {ControlKind::kCheckBox, CEmtRowDlg::kSwitch, "", 225, 3, 10, 10},
                                             {ControlKind::kColorButton, CEmtRowDlg::kColor, "", 238, 1, 22, 13},
                                         }};

CEmtRowDlg::CEmtRowDlg(CEmtEnt* entry) : CDialog(kDialog), m_entry(entry) {
  OnClicked(kSwitch, [this] {
    // The check box has already flipped by now; Busy sets it back when it refuses.
    if (Busy()) return;
    m_entry->Switch(static_cast<uint8_t>(IsDlgButtonChecked(kSwitch) != 0 ? 1 : 0));
  });
  OnClicked(kColor, [this] { ChooseColorOfGroup(); });
}

bool CEmtRowDlg::OnInitDialog() {
  m_name = m_entry->name;
  // A name longer than the label ends in "…"; the pointer shows it whole.
  auto* label = qobject_cast<QLabel*>(GetDlgItem(kName));
  const QString name = QString::fromStdString(m_name);
  label->setText(label->fontMetrics().elidedText(name, Qt::ElideRight, label->width()));
  label->setToolTip(name);
  Item<CSliderCtrl>(kSlider)->SetRange(0, kValueSteps);
  ShowEntry();
  return true;
}

void CEmtRowDlg::ShowEntry() {
  Item<CSliderCtrl>(kSlider)->SetPos(TruncSetting(m_entry->value * kValueSteps));
  CheckDlgButton(kSwitch, m_entry->on != 0 ? 1 : 0);
  const CColor* base = m_entry->GetBaseColor();
  Item<CColorButton>(kColor)->SetColor(base != nullptr ? base->GetRGB() : RGB(0, 0, 0));
}

// Has a side effect: when it answers true it has redrawn the row, so a control the user moved
// drops back to the stored value. An entry without a calculation, or one whose scene is no
// CLightDoc, counts as free.
bool CEmtRowDlg::Busy() {
  const CLgtClc* calc = m_entry->owner;
  // The scene a document's calculation works on is the document.
  const auto* doc = calc != nullptr ? dynamic_cast<const CLightDoc*>(calc->scene) : nullptr;
  if (doc == nullptr || !doc->IsBusy()) return false;
  // The calculation runs underneath: the row shows the group as it stays.
  ShowEntry();
  return true;
}

void CEmtRowDlg::OnHScroll(int code, int pos, int id) {
  // Only the thumb's release dims the group.
  if (id != kSlider || code != TB_ENDTRACK || Busy()) return;
  m_entry->SetValue(static_cast<float>(pos * 0.1));
}

void CEmtRowDlg::ChooseColorOfGroup() {
  if (Busy()) return;
  const CColor* base = m_entry->GetBaseColor();
  COLORREF color = base != nullptr ? base->GetRGB() : RGB(0, 0, 0);
  if (!ChooseColor(color, false)) return;
  CColor chosen(GetRValue(color) / kByteScale, GetGValue(color) / kByteScale, GetBValue(color) / kByteScale);
  chosen.a = 1.0f;
  m_entry->SetColor(chosen);
  // Asked again after SetColor, so the button shows what the group now holds; without a base
  // colour it shows the chosen one.
  base = m_entry->GetBaseColor();
  Item<CColorButton>(kColor)->SetColor(base != nullptr ? base->GetRGB() : color);
}

DialogTemplate CEmtCtlPag::Template(int placeholderBytes) {
  return DialogTemplate{.id = 1016,
                        .caption = std::string(static_cast<size_t>(placeholderBytes), 'X'),
                        .width = kPageWidth,
                        .height = kPageHeight,
                        .controls = {
                            {ControlKind::kPicture, kFrame, "", 4, 4, 272, 132, kFrame},
                            {ControlKind::kScrollBar, kScroll, "", 277, 4, 9, 132, kHidden | kVertical},
                        }};
}

// The base class is built first, so TabCaptionWidth reads the caption before std::move takes it.
// The base gets a placeholder of that many X; the real title follows through SetPageTitle.
CEmtCtlPag::CEmtCtlPag(const void* key, int index, std::string caption)
    : CPropertyPage(Template(TabCaptionWidth(caption))), m_key(key), m_index(index), m_caption(std::move(caption)) {}

CEmtCtlPag::~CEmtCtlPag() = default;

bool CEmtCtlPag::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  if (GetSheet() != nullptr) GetSheet()->SetPageTitle(m_index, m_caption);
  QWidget* frame = GetDlgItem(kFrame);
  // The rows are created before they are measured, and PlaceRows and the overflow need the
  // measured height, so this order has to stay. The rows share one template, so the last one's
  // height serves for all.
  for (size_t k = 0; k < m_rows.size(); ++k) {
    CEmtRowDlg& row = *m_rows[k];
    row.Create(frame);
    row.show();
    m_rowWidth = row.width();
    m_rowHeight = row.height();
  }
  PlaceRows(0);
  auto* bar = Item<CScrollBar>(kScroll);
  const int overflow = RowOverflow(static_cast<int>(m_rows.size()), m_rowHeight, frame->height());
  if (overflow > 0) {
    bar->SetScrollRange(0, overflow);
    bar->SetScrollPos(0);
    bar->show();
  }
  return true;
}

void CEmtCtlPag::OnVScroll(int code, int pos, int id) {
  if (id != kScroll) return;
  auto* bar = Item<CScrollBar>(kScroll);
  const int now = bar->GetScrollPos();
  const int target = ScrollTarget(code, now, pos, bar->minimum(), bar->maximum(), m_rowHeight);
  if (target == now) return;
  bar->SetScrollPos(target);
  PlaceRows(target);
}

void CEmtCtlPag::PlaceRows(int offset) {
  for (size_t k = 0; k < m_rows.size(); ++k) {
    // With rows of 20 pixels and offset 30, row 2 lies at 2 + 40 - 30 = 12.
    m_rows[k]->move(kRowMargin, kRowMargin + static_cast<int>(k) * m_rowHeight - offset);
  }
}

CEmtCtlDlg::CEmtCtlDlg() : CPropertySheet(kCaption) { setObjectName("lgt::CEmtCtlDlg"); }

CEmtCtlDlg::~CEmtCtlDlg() {
  // AddPage gave the sheet plain pointers to the pages, so its window goes before they are freed.
  DestroyWindow();
  m_pages.clear();
}

void CEmtCtlDlg::BuildPages(CEmtTbl& groups, const CLightDoc& doc) {
  if (m_pagesBuilt != 0) return;
  std::vector<const void*> keys;
  // Each room is taken once, in the order its first group appears: groups of rooms A, B, A and the
  // sun give the tabs A, B and daylight.
  for (const CEmtEnt& entry : groups.entries) {
    const void* room = RoomOf(entry, doc);
    if (room != nullptr && std::find(keys.begin(), keys.end(), room) == keys.end()) keys.push_back(room);
  }
  // The null key matches what RoomOf returns for groups outside the rooms; this tab is there even
  // when it has no rows.
  keys.push_back(nullptr);
  for (size_t i = 0; i < keys.size(); ++i) {
    const std::string caption = keys[i] != nullptr ? TabCaption(RoomName(keys[i], doc)) : std::string(kDaylightTab);
    auto page = std::make_unique<CEmtCtlPag>(keys[i], static_cast<int>(i), caption);
    for (CEmtEnt& entry : groups.entries) {
      if (RoomOf(entry, doc) == keys[i]) page->m_rows.push_back(std::make_unique<CEmtRowDlg>(&entry));
    }
    AddPage(page.get());
    m_pages.push_back(std::move(page));
  }
  m_pagesBuilt = 1;
}

int CEmtCtlDlg::Open(const CLightDoc& doc) {
  if (HasWindow()) return 1;
  // Without a calculation nothing is built and m_pagesBuilt stays 0, so a later opening tries
  // again.
  if (m_pagesBuilt == 0 && doc.clc != nullptr) BuildPages(doc.clc->groups, doc);
  for (const auto& page : m_pages) SetPageTitle(page->m_index, page->m_caption);
  // A window of the main window: it stays above it and never hides behind it.
  Create(DialogOwner());
  return 1;
}

int OpenControll(CLightDoc& doc) {
  QPointer<CEmtCtlDlg>& panel = Panels()[&doc];
  // Null for a document seen for the first time, whose guard the map has just made, and also after
  // the main window deleted the panel.
  if (panel == nullptr) panel = new CEmtCtlDlg();
  return panel->Open(doc);
}

CEmtCtlDlg* DimmingPanelOf(const CLightDoc& doc) {
  const auto found = Panels().find(&doc);
  return found != Panels().end() ? found->second.data() : nullptr;
}

void ForgetDimmingPanel(const CLightDoc& doc) {
  const auto found = Panels().find(&doc);
  if (found == Panels().end()) return;
  // Deleting null does nothing, which covers a panel that went with the main window. The guard is
  // erased too, since the map is keyed by address and a new document could get the same one.
  delete found->second.data();
  Panels().erase(found);
}

}  // namespace lgt
