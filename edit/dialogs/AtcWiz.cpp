/*
 * Turns a part's five placement bytes into the answers of a wizard and, when the user finishes,
 * turns the answers back into bytes. OpenAtcWiz fills the pages, runs the sheet and writes back,
 * in that order, on one wizard object that is kept between runs. The pages share one class and
 * differ by a constant layout, from which the dialog template, pictures and radios are built. A
 * page holds its own answers and asks the wizard for its route and buttons, which depend on
 * answers given on other pages too. Fill and WriteBack must agree on what each radio index means.
 */
#include "edit/dialogs/AtcWiz.h"

#include <algorithm>
#include <memory>

#include "core/scene/parts/Parts.h"
#include "edit/dialogs/AttachPicture.h"
#include "platform/dialogs/DataExchange.h"
#include "platform/dialogs/controls/StaticControls.h"

using namespace orv;

namespace edt {
namespace {

constexpr char kCaption[] = "部品の配置の設定";

// An answer's position in the list is what m_choice holds, so the order carries meaning. Fill and
// WriteBack copy this page's index straight from and to m_carrierKind, so the answers must stand
// at the positions the kCarrier constants give.
const AtcPageLayout kPnlLayout = {
    IDD_ATC_PNL,
    "配置する場所",
    "部品を配置する場所を指定してください。",
    {{{1004, "床に配置する部品", 155}, {1005, "天井に配置する部品", 164}, {1006, "壁に配置する部品", 163}, {}}}};
const AtcPageLayout kCelLayout = {
    IDD_ATC_CEL,
    "天井への設置方法",
    "天井への配置方法を指定してください。",
    {{{1010, "天井につけるだけ", 153}, {1011, "天井に埋め込む", 170}, {1012, "天井からぶら下げる", 161}, {}}}};
const AtcPageLayout kFlrLayout = {
    IDD_ATC_FLR,
    "床への設置方法",
    "床への配置方法を指定してください。",
    {{{1007, "床に置くだけ", 152}, {1008, "床に埋め込む", 174}, {1009, "天井にあわせて伸縮する", 169}, {}}}};
// The position is stored unchanged in m_wallSide: 0 back, 1 front, 2 right, 3 left. The
// identifiers do not run in that order, so the position cannot be worked out from them.
const AtcPageLayout kDirLayout = {
    IDD_ATC_DIR,
    "壁への設置方向",
    "部品のどの方向を壁へあわせるかを指定してください。",
    {{{1018, "部品の後", 160}, {1017, "部品の前", 159}, {1016, "部品の右", 158}, {1019, "部品の左", 157}}}};
const AtcPageLayout kWalLayout = {
    IDD_ATC_WAL,
    "壁への設置方法",
    "壁への配置方法を指定してください。",
    {{{1013, "壁につけるだけ", 162}, {1014, "壁に埋め込む", 167}, {1015, "天井や床にあわせる", 154}, {}}}};
// The third entry becomes a check box and its state goes to m_touchesFloor, so m_choice here is 0
// for one side or 1 for both.
const AtcPageLayout kEmbLayout = {
    IDD_ATC_EMB,
    "埋め込み",
    "埋め込み方法を指定してください。",
    {{{1025, "片面だけ埋め込む", 175}, {1028, "両面を埋め込む", 166}, {IDC_ATC_TOUCHES_FLOOR, "床に接する", 156}, {}}}};
// The index plus 1 is the contact byte, so these answers must keep the order of the kContact
// values.
const AtcPageLayout kLnkLayout = {
    IDD_ATC_LNK,
    "接続する面",
    "部品が接する面を指定してください。",
    {{{1022, "床に接する", 172}, {1023, "天井に接する", 171}, {1024, "床と天井に接する", 165}, {}}}};
const AtcPageLayout kHolLayout = {
    IDD_ATC_HOL,
    "面の加工",
    "部品が配置される面の加工を指定してください。",
    {{{1021, "部品を配置するだけで加工しない", 177}, {1020, "部品にあわせて穴を空ける", 178}, {}, {}}}};
const AtcPageLayout kPlyLayout = {IDD_PLY_HOL,
                                  "穴の形状",
                                  "穴の形状を指定してください。",
                                  {{{1036, "矩形の穴を使用する", 166}, {1037, "多角形の穴を使用する", 176}, {}, {}}}};
const AtcPageLayout kSkyLayout = {IDD_SKY_HOL,
                                  "天空光",
                                  "開口部の天空光の設定を指定してください。",
                                  {{{1034, "天空光を使用しない", 180}, {1035, "天空光を使用する", 179}, {}, {}}}};

// Page layout in dialog units: the answers share the width in columns, a
// picture of 59 x 52 above each.
constexpr int kMargin = 7;
constexpr int kPictureWidth = 59;
constexpr int kPictureHeight = 52;
constexpr int kPictureTop = 22;
constexpr int kAnswerTop = 78;
constexpr int kAnswerHeight = 20;
constexpr int kPageWidth = 300;
constexpr int kPageHeight = 104;

DialogTemplate PageTemplate(const AtcPageLayout& layout) {
  DialogTemplate t{layout.templateId, std::string(layout.title), kPageWidth, kPageHeight};
  t.controls.push_back({ControlKind::kLabel, IDC_STATIC, std::string(layout.instruction), kMargin, kMargin,
                        kPageWidth - 2 * kMargin, 10});
  // Counts the answers up to the first id 0. Three answers give columns of 286 / 3 = 95 units, so
  // the first picture starts at 7 + (95 - 59) / 2 = 25; the max with 1 keeps an empty list from
  // dividing by zero.
  std::size_t count = 0;
  while (count < layout.choices.size() && layout.choices[count].id != 0) ++count;
  const int column = (kPageWidth - 2 * kMargin) / static_cast<int>(std::max<std::size_t>(count, 1));
  const auto left = [column](std::size_t k) { return kMargin + static_cast<int>(k) * column; };
  // The pictures first: a control between two radios would end their group.
  for (std::size_t k = 0; k < count; ++k) {
    t.controls.push_back({ControlKind::kPicture,
                          IDC_ATC_PICTURE + static_cast<int>(k),
                          {},
                          left(k) + (column - kPictureWidth) / 2,
                          kPictureTop,
                          kPictureWidth,
                          kPictureHeight,
                          kFrame});
  }
  for (std::size_t k = 0; k < count; ++k) {
    const AtcChoice& choice = layout.choices[k];
    const bool check = choice.id == IDC_ATC_TOUCHES_FLOOR;
    // Only the first answer carries kGroup, so the radios that follow belong to its group and
    // exclude one another.
    t.controls.push_back({check ? ControlKind::kCheckBox : ControlKind::kRadioButton, choice.id,
                          std::string(choice.text), left(k) + 2, kAnswerTop, column - 4, kAnswerHeight,
                          k == 0 ? unsigned{kGroup} : 0u});
  }
  return t;
}

constexpr unsigned kBackNext = PSWIZB_BACK | PSWIZB_NEXT;
constexpr unsigned kBackFinish = PSWIZB_BACK | PSWIZB_FINISH;

}  // namespace

CAtcPag::CAtcPag(CAtcWiz& wizard, const AtcPageLayout& layout)
    : CPropertyPage(PageTemplate(layout)), m_wizard(wizard), m_layout(layout) {}

int CAtcPag::Choices() const {
  int count = 0;
  for (const AtcChoice& choice : m_layout.choices) {
    if (choice.id != 0 && choice.id != IDC_ATC_TOUCHES_FLOOR) ++count;
  }
  return count;
}

bool CAtcPag::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  for (std::size_t k = 0; k < m_layout.choices.size(); ++k) {
    const AtcChoice& choice = m_layout.choices[k];
    // Stopping at id 0, as PageTemplate does, keeps k in step with the picture numbers, which are
    // IDC_ATC_PICTURE + k.
    if (choice.id == 0) break;
    if (auto* picture = Item<CPictureCtrl>(IDC_ATC_PICTURE + static_cast<int>(k))) {
      picture->SetPicture(AttachPicture(choice.bitmap, picture->ContentsSize()));
    }
    // The floor check gets no handler, as it changes neither the route nor the buttons;
    // DoDataExchange reads it.
    if (choice.id != IDC_ATC_TOUCHES_FLOOR) OnClicked(choice.id, [this, k] { OnChoice(static_cast<int>(k)); });
  }
  return true;
}

void CAtcPag::DoDataExchange(CDataExchange& dx) {
  // The group is addressed by its first radio, and m_choice is the index within it. The check
  // exists on the embedding page alone, so the exchange below must not run for other templates.
  dx.Radio(m_layout.choices[0].id, m_choice);
  if (m_layout.templateId == IDD_ATC_EMB) dx.Check(IDC_ATC_TOUCHES_FLOOR, m_touchesFloor);
}

void CAtcPag::OnChoice(int index) {
  const int id = m_layout.templateId;
  // These two pages take the click at once. On the others m_choice keeps the former answer until
  // Next or Finish calls UpdateData, which is why ButtonsOfChoice is handed the clicked index.
  if (id == IDD_ATC_PNL || id == IDD_ATC_WAL) m_choice = index;
  if (const unsigned buttons = m_wizard.ButtonsOfChoice(id, index); buttons != 0) GetSheet()->SetWizardButtons(buttons);
}

bool CAtcPag::OnSetActive() {
  CPropertyPage::OnSetActive();
  // Buttons are set afresh at each activation, because the page shown before left its own set on
  // the shared sheet.
  GetSheet()->SetWizardButtons(m_wizard.ButtonsOn(m_layout.templateId));
  return true;
}

int CAtcPag::OnWizardNext() {
  // The controls must be read first, since NextOf decides from m_choice. A failed exchange keeps
  // the page open.
  if (!UpdateData(true)) return kWizardStay;
  return m_wizard.NextOf(m_layout.templateId);
}

int CAtcPag::OnWizardBack() { return m_wizard.BackOf(m_layout.templateId); }

bool CAtcPag::OnWizardFinish() { return UpdateData(true); }

CAtcWiz::CAtcWiz()
    : CPropertySheet(kCaption),
      m_pnlPage(*this, kPnlLayout),
      m_celPage(*this, kCelLayout),
      m_flrPage(*this, kFlrLayout),
      m_dirPage(*this, kDirLayout),
      m_walPage(*this, kWalLayout),
      m_embPage(*this, kEmbLayout),
      m_lnkPage(*this, kLnkLayout),
      m_holPage(*this, kHolLayout),
      m_plyPage(*this, kPlyLayout),
      m_skyPage(*this, kSkyLayout) {
  setObjectName("CAtcWiz");
  // The order counts where NextOf or BackOf returns kWizardDefaultPage and leaves the target to
  // the sheet: the hole shape page has to follow the hole page.
  for (CAtcPag* page : {&m_pnlPage, &m_celPage, &m_flrPage, &m_dirPage, &m_walPage, &m_embPage, &m_lnkPage, &m_holPage,
                        &m_plyPage, &m_skyPage}) {
    AddPage(page);
  }
  SetWizardMode();
}

CAtcWiz::~CAtcWiz() = default;

namespace {

constexpr int kFloor = CParts::kCarrierFloor;
constexpr int kCeiling = CParts::kCarrierCeiling;
constexpr int kWall = CParts::kCarrierWall;

bool Has(uint8_t flags, uint8_t bit) { return (flags & bit) != 0; }

}  // namespace

void CAtcWiz::Fill(const CParts& part) {
  // The wizard is reused, so answers of an earlier part must be cleared. The location, direction
  // and sky light pages are missing here because they get their values just below.
  for (CAtcPag* page : {&m_celPage, &m_flrPage, &m_walPage, &m_embPage, &m_lnkPage, &m_holPage, &m_plyPage}) {
    page->m_choice = 0;
    page->m_touchesFloor = 0;
  }
  m_pnlPage.m_choice = part.m_carrierKind;
  m_dirPage.m_choice = part.m_wallSide;
  m_skyPage.m_choice = 1;
  const uint8_t flags = part.m_placeFlags;
  const bool polygon = Has(flags, CParts::kPlacePolygonHole);
  switch (part.m_carrierKind) {
    case kFloor:
      if (part.m_fixing == CParts::kFixOnSurface) {
        // Room height on a part that merely stands on the floor means the stretching answer with
        // no hole; kFixHoleCut is the same answer with the hole page at 1.
        m_flrPage.m_choice = Has(flags, CParts::kPlaceRoomHeight) ? 2 : 0;
      } else if (part.m_fixing == CParts::kFixHoleCut) {
        m_flrPage.m_choice = 2;
        m_holPage.m_choice = 1;
        if (polygon) m_plyPage.m_choice = 1;
      } else if (part.m_fixing == CParts::kFixEmbedded) {
        m_flrPage.m_choice = 1;
        if (polygon) m_plyPage.m_choice = 1;
      }
      break;
    case kCeiling:
      if (part.m_fixing == CParts::kFixOnSurface) {
        m_celPage.m_choice = Has(flags, CParts::kPlaceHanging) ? 2 : 0;
      } else if (part.m_fixing == CParts::kFixEmbedded) {
        m_celPage.m_choice = 1;
        if (polygon) m_plyPage.m_choice = 1;
        if (Has(flags, CParts::kPlaceNoSkyLight)) m_skyPage.m_choice = 0;
      }
      break;
    case kWall:
      if (part.m_fixing == CParts::kFixOnSurface) {
        const int contact = part.m_contact;
        // A contact within the range selects the answer that fits the part to floor or ceiling.
        // The link page counts from 0, so contact 2 becomes index 1, and WriteBack adds the 1
        // again.
        m_walPage.m_choice = contact >= CParts::kContactFloor && contact <= CParts::kContactBoth ? 2 : 0;
        if (m_walPage.m_choice == 2) m_lnkPage.m_choice = contact - 1;
      } else if (part.m_fixing == CParts::kFixEmbedded || part.m_fixing == CParts::kFixThroughWall) {
        m_walPage.m_choice = 1;
        m_embPage.m_choice = part.m_fixing == CParts::kFixThroughWall ? 1 : 0;
        m_embPage.m_touchesFloor = part.m_contact == CParts::kContactFloor ? 1 : 0;
        if (polygon) m_plyPage.m_choice = 1;
        // For a wall the sky light answer counts only when the part goes through it, matching the
        // route, which shows that page for no other wall fixing.
        if (part.m_fixing == CParts::kFixThroughWall && Has(flags, CParts::kPlaceNoSkyLight)) m_skyPage.m_choice = 0;
      }
      break;
    default:
      break;
  }
}

void CAtcWiz::WriteBack(CParts& part) const {
  part.m_carrierKind = static_cast<uint8_t>(m_pnlPage.m_choice);
  part.m_wallSide = static_cast<uint8_t>(m_dirPage.m_choice);
  // The defaults describe a part simply placed on its surface; the branches change only what
  // differs. All five bytes are overwritten, so flag bits the wizard does not ask about are
  // cleared.
  int method = CParts::kFixOnSurface;
  int flags = 0;
  int contact = CParts::kContactNone;
  // Worked out once but used only in branches that make a hole, so a leftover answer on the shape
  // page has no effect on a part that is just placed.
  const int polygon = m_plyPage.m_choice == 1 ? CParts::kPlacePolygonHole : 0;
  switch (m_pnlPage.m_choice) {
    case kFloor:
      if (m_flrPage.m_choice == 1) {
        method = CParts::kFixEmbedded;
        flags = polygon;
      } else if (m_flrPage.m_choice == 2) {
        // Example: floor, stretching, cut a hole, polygon gives kFixHoleCut, kPlaceRoomHeight with
        // kPlacePolygonHole, and kContactCeiling. Without the hole the fixing stays kFixOnSurface
        // and the polygon bit is left out.
        contact = CParts::kContactCeiling;
        flags = CParts::kPlaceRoomHeight;
        if (m_holPage.m_choice == 1) {
          method = CParts::kFixHoleCut;
          flags = CParts::kPlaceRoomHeight | polygon;
        }
      }
      break;
    case kCeiling:
      if (m_celPage.m_choice == 1) {
        method = CParts::kFixEmbedded;
        flags = polygon | (m_skyPage.m_choice == 0 ? CParts::kPlaceNoSkyLight : 0);
      } else if (m_celPage.m_choice == 2) {
        flags = CParts::kPlaceHanging;
      }
      break;
    case kWall:
      if (m_walPage.m_choice == 1) {
        if (m_embPage.m_choice == 1) {
          method = CParts::kFixThroughWall;
          if (m_skyPage.m_choice == 0) flags = CParts::kPlaceNoSkyLight;
        } else {
          method = CParts::kFixEmbedded;
        }
        if (m_embPage.m_touchesFloor != 0) contact = CParts::kContactFloor;
        // Added with |= because the sky light bit may already be set above.
        flags |= polygon;
      } else if (m_walPage.m_choice == 2) {
        contact = m_lnkPage.m_choice + 1;
        if (contact == CParts::kContactBoth) flags = CParts::kPlaceRoomHeight;
      }
      break;
    default:
      break;
  }
  part.m_fixing = static_cast<uint8_t>(method);
  part.m_placeFlags = static_cast<uint8_t>(flags);
  part.m_contact = static_cast<uint8_t>(contact);
}

// The buttons when a page opens, from the stored answers: Finish where the current answer ends the
// questions, Next where another page follows. They have to agree with NextOf, or Next would be
// offered where NextOf returns kWizardStay.
unsigned CAtcWiz::ButtonsOn(int templateId) const {
  const int location = m_pnlPage.m_choice;
  switch (templateId) {
    case IDD_ATC_PNL:
      return PSWIZB_NEXT;
    case IDD_ATC_DIR:
    case IDD_ATC_EMB:
      return kBackNext;
    case IDD_ATC_FLR:
      return m_flrPage.m_choice != 0 ? kBackNext : kBackFinish;
    case IDD_ATC_CEL:
      return m_celPage.m_choice == 1 ? kBackNext : kBackFinish;
    case IDD_ATC_WAL:
      return m_walPage.m_choice != 0 ? kBackNext : kBackFinish;
    case IDD_ATC_HOL:
      return m_holPage.m_choice == 1 ? kBackNext : kBackFinish;
    case IDD_PLY_HOL:
      if (location == kFloor) return kBackFinish;
      if (location == kCeiling) return kBackNext;
      // Behind the hole shape only an opening through the wall leads on to the sky light page; a
      // part sunk into one side ends here.
      if (location == kWall) return m_embPage.m_choice == 1 ? kBackNext : kBackFinish;
      return PSWIZB_BACK;
    default:
      return kBackFinish;
  }
}

// The route forward. The direction page comes second for every location, and only then do the ways
// part for floor, ceiling and wall.
int CAtcWiz::NextOf(int templateId) const {
  const int location = m_pnlPage.m_choice;
  switch (templateId) {
    case IDD_ATC_PNL:
      return IDD_ATC_DIR;
    case IDD_ATC_DIR:
      if (location == kFloor) return IDD_ATC_FLR;
      if (location == kCeiling) return IDD_ATC_CEL;
      return location == kWall ? IDD_ATC_WAL : kWizardStay;
    case IDD_ATC_FLR:
      if (m_flrPage.m_choice == 1) return IDD_PLY_HOL;
      return m_flrPage.m_choice == 2 ? IDD_ATC_HOL : kWizardStay;
    case IDD_ATC_CEL:
    case IDD_ATC_EMB:
      return IDD_PLY_HOL;
    case IDD_ATC_WAL:
      if (m_walPage.m_choice == 1) return IDD_ATC_EMB;
      return m_walPage.m_choice == 2 ? IDD_ATC_LNK : kWizardStay;
    case IDD_ATC_HOL:
      return kWizardDefaultPage;
    case IDD_PLY_HOL:
      return IDD_SKY_HOL;
    default:
      return kWizardStay;
  }
}

int CAtcWiz::BackOf(int templateId) const {
  const int location = m_pnlPage.m_choice;
  switch (templateId) {
    case IDD_ATC_DIR:
      return IDD_ATC_PNL;
    case IDD_ATC_FLR:
    case IDD_ATC_CEL:
    case IDD_ATC_WAL:
      return IDD_ATC_DIR;
    case IDD_ATC_EMB:
    case IDD_ATC_LNK:
      return IDD_ATC_WAL;
    case IDD_ATC_HOL:
      return location == kFloor ? IDD_ATC_FLR : kWizardDefaultPage;
    case IDD_PLY_HOL:
      if (location == kCeiling) return IDD_ATC_CEL;
      if (location == kWall) return IDD_ATC_EMB;
      // On the floor the shape page is reached in two ways: straight from the floor page when
      // embedded, or through the hole page when stretching. The stored floor answer tells which
      // one to retrace.
      if (m_flrPage.m_choice == 1) return IDD_ATC_FLR;
      return m_flrPage.m_choice == 2 ? IDD_ATC_HOL : IDD_ATC_CEL;
    case IDD_SKY_HOL:
      if (location == kCeiling) return IDD_ATC_CEL;
      return location == kWall ? IDD_PLY_HOL : kWizardDefaultPage;
    default:
      return kWizardStay;
  }
}

// Judges by the clicked index instead of m_choice, which may still be the former one. On the floor
// page index 0 offers Finish and 1 or 2 offer Next; on the ceiling page only index 1 offers Next.
unsigned CAtcWiz::ButtonsOfChoice(int templateId, int index) const {
  switch (templateId) {
    case IDD_ATC_CEL:
    case IDD_ATC_HOL:
      return index == 1 ? kBackNext : kBackFinish;
    case IDD_ATC_FLR:
    case IDD_ATC_WAL:
      return index == 0 ? kBackFinish : kBackNext;
    case IDD_ATC_LNK:
      return kBackFinish;
    default:
      return 0;
  }
}

namespace {

// Keeps the pointer inside a function so that AtcWiz and DeleteAtcWiz share one slot, created on
// first use. After a delete the next AtcWiz call makes a new wizard.
std::unique_ptr<CAtcWiz>& Wizard() {
  static std::unique_ptr<CAtcWiz> wizard;
  return wizard;
}

}  // namespace

CAtcWiz& AtcWiz() {
  if (!Wizard()) Wizard() = std::make_unique<CAtcWiz>();
  return *Wizard();
}

void DeleteAtcWiz() { Wizard().reset(); }

int OpenAtcWiz(CParts& part) {
  CAtcWiz& wizard = AtcWiz();
  wizard.Fill(part);
  // Up to here only the wizard has changed, so leaving on any result but Finish needs no undoing.
  if (wizard.DoModal() != ID_WIZFINISH) return 0;
  wizard.WriteBack(part);
  return 1;
}

}  // namespace edt
