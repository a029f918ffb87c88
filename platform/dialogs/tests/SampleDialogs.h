#pragma once

#include <string>
#include <vector>

#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/PropertySheet.h"
#include "platform/drawing/Gdi.h"
#include "platform/os/Time.h"

// Small dialogs that exercise the layer the way the system's dialogs do.
namespace sample {

inline constexpr int kName = 1001;
inline constexpr int kWidthSlider = 1002;
inline constexpr int kWidth = 1003;
inline constexpr int kCount = 1004;
inline constexpr int kFrameOn = 1005;
inline constexpr int kFrameGroup = 1006;
inline constexpr int kFrameWidth = 1007;
inline constexpr int kShapeFirst = 1010;   // radios 1010, 1011, 1012
inline constexpr int kFinishFirst = 1013;  // radios 1013, 1014 (a second group)
inline constexpr int kKind = 1015;
inline constexpr int kColor = 1016;
inline constexpr int kSample = 1017;
inline constexpr int kMixed = 1018;

// A settings dialog: a name, a width with its slider (10 mm per step), an
// integer count, a switch that enables a framed row, two radio groups, a kind
// list, an owner-drawn colour button opening the colour dialog, a sample
// button opening a nested dialog, and OK, "ｷｬﾝｾﾙ" and "適用" (which takes the
// fields, moves the slider and counts itself).
class CSmpDlg : public CDialog {
  Q_OBJECT
 public:
  static const orv::DialogTemplate kTemplate;

  CSmpDlg();

  std::string name;
  double width = 0;
  int count = 0;
  int frameOn = 0;
  double frameWidth = 0;
  int shape = 0;
  int finish = 0;
  int kind = 0;
  int mixed = 0;
  COLORREF color = RGB(0, 0, 0);
  int applied = 0;
  int initialised = 0;
  int samplesEdited = 0;
  std::vector<int> scrollCodes;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange& dx) override;
  void OnHScroll(int code, int pos, int id) override;

 private:
  void Refresh();
};

// The nested dialog that the sample button opens.
class CSmpSubDlg : public CDialog {
  Q_OBJECT
 public:
  CSmpSubDlg();
  std::string label;

 protected:
  void DoDataExchange(CDataExchange& dx) override;
};

// A dialog laid out by Qt layouts instead of template coordinates.
class CSmpLayoutDlg : public CDialog {
  Q_OBJECT
 public:
  CSmpLayoutDlg();
  std::string note;

 protected:
  void CreateControls() override;
  void DoDataExchange(CDataExchange& dx) override;
};

// Pages of a sheet and of a wizard: each holds one number with a range and
// counts its initialisations and applications.
class CSmpPag : public CPropertyPage {
  Q_OBJECT
 public:
  CSmpPag(int templateId, std::string caption, double min, double max);

  double value = 0;
  int initialised = 0;
  int applied = 0;
  int next = orv::kWizardDefaultPage;                      // what OnWizardNext answers
  unsigned buttons = orv::PSWIZB_BACK | orv::PSWIZB_NEXT;  // set on activation (wizards)

 protected:
  bool OnInitDialog() override;
  bool OnSetActive() override;
  void DoDataExchange(CDataExchange& dx) override;
  bool OnApply() override;
  int OnWizardNext() override { return next; }

 private:
  double m_min;
  double m_max;
};

inline constexpr int kValue = 2001;
inline constexpr int kValueSlider = 2002;

// A sheet of three pages, as the system's settings sheets are built.
class CSmpPrp : public CPropertySheet {
  Q_OBJECT
 public:
  CSmpPrp()
      : CPropertySheet("環境設定"),
        first(1006, "作業平面", 1, 100),
        second(1007, "ﾎﾟﾘｺﾞﾝ変換", 0, 90),
        third(1537, "その他", 0, 10) {
    AddPage(&first);
    AddPage(&second);
    AddPage(&third);
  }
  CSmpPag first;
  CSmpPag second;
  CSmpPag third;
};

// Three pages; the first can jump straight to the last by its template id.
class CSmpWiz : public CPropertySheet {
  Q_OBJECT
 public:
  CSmpWiz()
      : CPropertySheet("照明計算の設定"),
        level(1011, "画質のレベル", -3, 3),
        date(1013, "日時の設定", 0, 24),
        window(1015, "ライティングウィンドウの設定", 0, 2) {
    AddPage(&level);
    AddPage(&date);
    AddPage(&window);
    SetWizardMode();
    level.buttons = orv::PSWIZB_NEXT;
    window.buttons = orv::PSWIZB_BACK | orv::PSWIZB_FINISH;
  }
  CSmpPag level;
  CSmpPag date;
  CSmpPag window;
};

// Two pages in a sheet, or in a wizard, to be photographed.
class CShotPrp : public CPropertySheet {
  Q_OBJECT
 public:
  explicit CShotPrp(bool wizard)
      : CPropertySheet("環境設定"), first(1006, "作業平面", 0, 10), second(1007, "ﾎﾟﾘｺﾞﾝ変換", 0, 10) {
    AddPage(&first);
    AddPage(&second);
    if (wizard) {
      SetWizardMode();
    }
  }
  CSmpPag first;
  CSmpPag second;
};

// A dialog made of whatever controls a test gives it.
class CLayDlg : public CDialog {
  Q_OBJECT
 public:
  explicit CLayDlg(std::vector<orv::ControlTemplate> controls)
      : CDialog(orv::DialogTemplate{
            .id = 1, .caption = "配置", .width = 100, .height = 60, .controls = std::move(controls)}) {}
};

// The controls dialog: a length with its spin, a scroll bar, a list view, a
// date picker and a frame that holds a child dialog.
inline constexpr int kLength = 10;
inline constexpr int kLengthSpin = 11;
inline constexpr int kBar = 12;
inline constexpr int kRows = 13;
inline constexpr int kDate = 14;
inline constexpr int kHolder = 15;

// A spin that never goes below 1 mm, a scroll bar that moves by whole rows
// (10) and never past 30, a list view and a date picker.
class CCtlDlg : public CDialog {
  Q_OBJECT
 public:
  CCtlDlg();

  double length = 1;
  int chosen = -1;
  int dateChanges = 0;
  CTime date{2024, 6, 21, 12, 0, 0};
  std::vector<int> barCodes;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange& dx) override;
  bool OnDeltaPos(int id, int pos, int delta) override;
  void OnVScroll(int code, int pos, int id) override;
};

// A row dialog made as a child window inside another dialog.
class CRowDlg : public CDialog {
  Q_OBJECT
 public:
  CRowDlg();
};

inline constexpr int kSide = 21;
inline constexpr int kDepth = 22;

// A dialog that reads its two sizes back as they are typed, for a preview,
// as the material dialogs do. A depth shared by several elements that differ
// shows an empty field.
class CLiveDlg : public CDialog {
  Q_OBJECT
 public:
  CLiveDlg();

  double side = 100;
  double depth = 50;
  bool depthMixed = false;
  std::vector<double> previews;  // the side of each preview

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange& dx) override;
};

}  // namespace sample
