#pragma once

#include <array>
#include <string_view>

#include "platform/dialogs/PropertySheet.h"

class CParts;

namespace edt {

class CAtcWiz;

// Template numbers of the wizard's pages.
inline constexpr int IDD_ATC_PNL = 102;
inline constexpr int IDD_ATC_CEL = 103;
inline constexpr int IDD_ATC_FLR = 104;
inline constexpr int IDD_ATC_WAL = 105;
inline constexpr int IDD_ATC_EMB = 106;
inline constexpr int IDD_ATC_LNK = 107;
inline constexpr int IDD_ATC_HOL = 108;
inline constexpr int IDD_ATC_DIR = 109;
inline constexpr int IDD_PLY_HOL = 143;
inline constexpr int IDD_SKY_HOL = 144;
// The check of the embedding page.
inline constexpr int IDC_ATC_TOUCHES_FLOOR = 1026;
// The pictures above the radios: this number plus the radio's index.
inline constexpr int IDC_ATC_PICTURE = 2000;

// One answer of a page: the radio's identifier and text and the picture above it.
struct AtcChoice {
  int id;
  std::string_view text;
  int bitmap;
};

// What a page shows: its template, title, instruction line and answers.
struct AtcPageLayout {
  int templateId;
  std::string_view title;
  std::string_view instruction;
  std::array<AtcChoice, 4> choices;  // id 0 ends the list
};

// One page of the attach wizard: pictures with a radio button below each,
// and on the embedding page the floor check. Where to go on Back and Next,
// and which buttons show, the wizard decides from the answers so far.
class CAtcPag : public CPropertyPage {
  Q_OBJECT
 public:
  CAtcPag(CAtcWiz& wizard, const AtcPageLayout& layout);

  int m_choice = 0;
  // The embedding page's check.
  int m_touchesFloor = 0;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange& dx) override;
  bool OnSetActive() override;
  int OnWizardNext() override;
  int OnWizardBack() override;
  bool OnWizardFinish() override;

 private:
  int Choices() const;
  // The radio clicked: the buttons it offers, and the choice where the
  // page takes it at once.
  void OnChoice(int index);

  CAtcWiz& m_wizard;
  const AtcPageLayout& m_layout;
};

// The attach wizard "部品の配置の設定": asks in up to seven pages how the part
// is placed in a room and gives the answers back as the part's five
// placement bytes.
class CAtcWiz : public CPropertySheet {
  Q_OBJECT
 public:
  CAtcWiz();
  ~CAtcWiz() override;

  // The pages' answers from the part's placement bytes.
  void Fill(const CParts& part);
  // All five placement bytes from the answers.
  void WriteBack(CParts& part) const;

  // Navigation of the page with that template.
  unsigned ButtonsOn(int templateId) const;
  int NextOf(int templateId) const;
  int BackOf(int templateId) const;
  // The buttons a radio offers when clicked, 0 when it leaves them.
  unsigned ButtonsOfChoice(int templateId, int index) const;

  CAtcPag m_pnlPage;
  CAtcPag m_celPage;
  CAtcPag m_flrPage;
  CAtcPag m_dirPage;
  CAtcPag m_walPage;
  CAtcPag m_embPage;
  CAtcPag m_lnkPage;
  CAtcPag m_holPage;
  CAtcPag m_plyPage;
  CAtcPag m_skyPage;
};

// The module's wizard, made at the first call and kept until DeleteAtcWiz.
CAtcWiz& AtcWiz();
void DeleteAtcWiz();
// Fills the wizard from the part, runs it and on Finish writes the placement
// bytes back: 1 then, 0 when it was cancelled (the part is untouched).
int OpenAtcWiz(CParts& part);

}  // namespace edt
