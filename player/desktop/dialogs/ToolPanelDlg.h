#pragma once

#include <QImage>
#include <functional>
#include <string>
#include <vector>

#include "platform/dialogs/Dialog.h"

class CListBox;

namespace kvv {

struct ViewerSettings;

// What the tool panel asks of the viewer's view window it drives.
class CToolPanelView {
 public:
  virtual ~CToolPanelView() = default;
  // Runs a mode controller command ("CamMovGo", "CamZomIn", "EyeHig", ...).
  virtual void IssueCommand(const std::string& command) = 0;
  virtual int ControllerMode() const = 0;
  // The renderer's current camera walks (else it orbits).
  virtual bool IsWalkCamera() const = 0;
  // The scene is loaded and ready (load state 4).
  virtual bool SceneReady() const = 0;
  // The scene's current eye height is the high one.
  virtual bool EyeHigh() const = 0;
  // Switches to camera `index`; with `override`, at the angle and eye height.
  virtual bool SetView(int index, bool override, int fovy, int height) = 0;
  // The control's walk values, and applying them after the user changed them.
  virtual ViewerSettings& ControlSettings() = 0;
  virtual void ApplyAndRefresh() = 0;
};

// The strip of tools above the viewer's view: walk or orbit, zoom, eye height,
// a scrolling row of viewpoint thumbnails, and the logo that opens the
// viewer's properties.
class CToolPanelDlg : public CDialog {
  Q_OBJECT
 public:
  enum ControlId : int {
    kMoveButton = 219,
    kZoomButton = 220,
    kHeightButton = 222,
    kViews = 223,
    kLogo = 224,
    kBackButton = 225,
    kForwardButton = 226,
  };
  enum Mode : int { kOrbitMode = 102, kWalkMode = 105, kZoomWalkMode = 106, kZoomOrbitMode = 108 };
  static constexpr int kFramedHeight = 47;
  static const orv::DialogTemplate kDialog;

  explicit CToolPanelDlg(CToolPanelView& view, QWidget* parent = nullptr);
  ~CToolPanelDlg() override;

  // One thumbnail per viewpoint the list shows, with the camera that each
  // shows (none given: the list's own order) and the one selected first.
  void SetThumbnails(std::vector<QImage> thumbnails, std::vector<int> cameras = {}, int selected = 0);
  // Places the panel along the top of the player dialog's client area.
  void Layout(int parentWidth, bool frame);

  void OnMoveButton();
  void OnZoomButton();
  void OnHeightButton();
  void OnProperty();
  // Switches to the camera of the list's entry `index`.
  bool SelectView(int index);
  bool ChangeView(int index, int fovy, int height);
  void NextView(bool forward);
  void SyncModeButton();

  int ModeState() const { return m_mode; }
  int EyeState() const { return m_eyeHigh; }
  int TopView() const;
  int SelectedView() const;
  // The picture the button shows now, up or pressed.
  int ButtonPicture(int id, bool down) const;

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void Redraw(int id);
  void ScrollViews(int step);
  void OnViewChosen();
  // The camera of a list entry.
  int CameraOf(int entry) const;

  CToolPanelView& m_view;
  CListBox* m_list = nullptr;
  std::vector<QImage> m_thumbnails;
  std::vector<int> m_cameras;  // of each entry
  int m_eyeHigh = 1;
  int m_mode = 0;
  int m_listWidth = 0;
};

}  // namespace kvv
