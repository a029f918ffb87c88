#pragma once

#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/SliderRows.h"

class CRC;
class CViewDoc;

namespace vw {

// "視点の設定": the view angle and the height of the viewpoint of one view's
// camera, and the module-wide switch that keeps the height while walking.
// "適用(&A)" applies without closing.
class CCamDlg : public CDialog {
  Q_OBJECT
 public:
  enum ControlId : int {
    kAngleGroup = 275,
    kAngleSlider = 260,
    kAngle = 261,
    kAngleUnit = 277,
    kHeightGroup = 276,
    kHeightSlider = 262,
    kHeight = 263,
    kHeightUnit = 278,
    kHeightLock = 274,
    kApply = 216,
  };
  static const orv::DialogTemplate kDialog;

  explicit CCamDlg(QWidget* parent = nullptr);

  // Takes the view's document and render context and loads the camera; 0,
  // taking nothing, when either is missing.
  int SetData(CViewDoc* doc, CRC* rc);

  // 1 once "適用(&A)" or OK applied the values: the caller draws the view again.
  int m_applied = 0;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange& dx) override;
  void OnHScroll(int code, int pos, int id) override;
  void OnOK() override;

 private:
  // The slider rows: slider, scale and member.
  static orv::SliderRows<CCamDlg> Sliders();
  void Refresh();
  // The camera takes the typed angle and height; with redraw the document
  // draws the view at once.
  void Apply(bool redraw);

  CViewDoc* m_pDoc = nullptr;
  CRC* m_pRC = nullptr;
  double m_angle = 0.0;   // degrees
  double m_height = 0.0;  // mm, of the target; the eye keeps its offset
  double m_eyeHeight = 0.0;
  double m_targetHeight = 0.0;
  double m_startAngle = 0.0;
  int m_perspective = 0;
  int m_walk = 0;
  int m_heightLock = 0;
};

// Runs the dialog on one view; non-zero when it changed the camera.
int RunCameraDialog(CViewDoc& doc, CRC& rc);

}  // namespace vw
