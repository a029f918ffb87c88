#pragma once

#include <QString>
#include <array>

#include "shell/frame/DocFrame.h"
#include "shell/lighting/CalcTools.h"

class CBarPage;
class CBarTool;
class CLightCtrl;

// The lighting window ("frmLight"): the document window of one lighting
// document, built from an open model or read from a lighting file. It runs
// the camera, layout and display tools itself and hands the lighting tools
// to its Light views as commands, keeps the calculation tools in step with
// a calculation that runs inside its own Execute, passes the display
// adjustment choices to the views and asks for a viewer window when a view
// has written a viewer file.
class CLightFrame : public CDocFrame {
  Q_OBJECT
  Q_PROPERTY(int AdjTyp READ AdjTyp)
  Q_PROPERTY(int ColRng READ ColRng)

 public:
  explicit CLightFrame(CFrameHost& main);
  ~CLightFrame() override;

  // The display quantity that "DspUp" and "DspDwn" change and the colour
  // range of the colour balance tools: the window's own, 0 at creation.
  int AdjTyp() const { return m_adjTyp; }
  int ColRng() const { return m_colRng; }
  CLightCtrl& LightView(int index) const;

  // A toolbar tool the main window does not run itself.
  Q_INVOKABLE void Execute(QObject* tool);
  // The "DspTyp" and "ColTyp" choosers.
  Q_INVOKABLE void TextChange(QObject* tool);
  // The window has no value fields: these do nothing.
  Q_INVOKABLE void GotFocus(QObject* tool);
  Q_INVOKABLE void NextValue();
  Q_INVOKABLE void PrevValue();
  Q_INVOKABLE void UpdateSelect(const QString& typ, const QString& prt);
  // Toolbar state.
  Q_INVOKABLE void UpdateIcon() override;
  Q_INVOKABLE void UpdateStdMenu();
  void UpdateBands();

  // The views' events that the window answers itself.
  void OnUpdateCalc(bool calc);
  void OnUpdateStop(bool stop);
  // A view wrote the viewer file name: a viewer window opens on it.
  void OpenViewer(const QString& name);

 protected:
  void BandRefresh() override { UpdateBands(); }
  void DisplayBandRefresh() override { UpdateDspBand(); }
  std::array<CFrameHost::BandSwitch, kFrameViews> BandSwitches() const override;
  void LoadDocument(const QString& modelName, const QString& docName) override;

 private:
  // The Light band's page of display tools, and the buttons on it that
  // choose the display quantity, by its index.
  static constexpr int kDisplayPage = 1;
  static constexpr std::array<const char*, 4> kAdjustButtons = {"DspBrt", "DspCnt", "DspGma", "DspAmb"};

  void WireEvents(QWidget& view);
  void RefreshStdBands();
  void UpdateCamBand();
  void UpdateDspBand();
  void UpdateLightPages();
  // The Light band's page 0 to 2, and a tool of one.
  CBarPage* LightPage(int page) const;
  CBarTool* PageTool(int page, const char* name) const;
  void ShowCalcTools(const CalcTools& tools);
  // The view that takes commands: the active one, else view 1.
  CLightCtrl& ActiveView() const;
  // The current state of the calculation tools on page 0.
  CalcTools ShownCalcTools() const;

  int m_adjTyp = 0;
  int m_colRng = 0;
};
