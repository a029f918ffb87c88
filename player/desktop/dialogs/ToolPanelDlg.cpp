/*
 * Runs a strip of picture buttons and a sideways list of thumbnails that steer a view through
 * CToolPanelView. The mode and height buttons first update the panel's own state and repaint, then
 * issue a command by name. Viewpoint changes go through SetView and then SyncModeButton, which
 * brings the controller's mode into line with the new camera. The buttons store no picture: each
 * paint asks ButtonPicture, so a state change needs a Redraw to show. CreateControls makes the
 * list, so it must have run before thumbnails, layout or viewpoint calls.
 */
#include "player/desktop/dialogs/ToolPanelDlg.h"

#include <QAbstractButton>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>
#include <map>

#include "platform/dialogs/controls/ListControls.h"
#include "player/desktop/app/PlayerApp.h"
#include "player/desktop/dialogs/PanelPictures.h"
#include "player/desktop/dialogs/PlayerPropDlg.h"

using namespace orv;

namespace kvv {
namespace {

const QColor kPanelColor(192, 192, 192);
const QColor kSelectedView(208, 208, 0);
// OnInitDialog gives the buttons these pixel sizes. CPictureButton draws its picture unscaled from
// the top left, so a smaller button would crop it and a larger one leave a bare margin.
constexpr QSize kLogoPixels(93, 40);
constexpr QSize kButtonPixels(36, 40);
constexpr QSize kArrowPixels(17, 40);
constexpr int kListHeight = 40;
constexpr int kViewItem = 37;
constexpr int kThumbnailInset = 2;
// With the inset of 2 the image covers pixels 2 to 33 of a 37-pixel cell, which leaves the edge
// lines at 0 and 36 free.
constexpr int kThumbnailSize = 32;
constexpr int kFrameTop = 2;
constexpr int kFrameLeft = 3;
constexpr int kSideSpare = 6;

// A button that shows the picture its owner chooses, up or pressed.
class CPictureButton : public QAbstractButton {
 public:
  using Chooser = std::function<QImage(bool down)>;
  CPictureButton(Chooser chooser, QWidget* parent) : QAbstractButton(parent), m_chooser(std::move(chooser)) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.drawImage(0, 0, m_chooser(isDown()));
  }

 private:
  Chooser m_chooser;
};

// A viewpoint: its thumbnail in a pressed cell when selected, else in a
// raised one.
class CViewDelegate : public QStyledItemDelegate {
 public:
  CViewDelegate(const std::vector<QImage>& thumbnails, QObject* parent)
      : QStyledItemDelegate(parent), m_thumbnails(thumbnails) {}

  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {kViewItem, kViewItem}; }
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QRect cell = option.rect;
    if ((option.state & QStyle::State_Selected) != 0) {
      painter->fillRect(cell, kSelectedView);
    } else {
      painter->fillRect(cell, kPanelColor);
      painter->setPen(Qt::white);
      painter->drawLine(cell.topLeft(), cell.topRight());
      painter->drawLine(cell.topLeft(), cell.bottomLeft());
      painter->setPen(Qt::darkGray);
      painter->drawLine(cell.bottomLeft(), cell.bottomRight());
      painter->drawLine(cell.topRight(), cell.bottomRight());
    }
    const auto row = static_cast<size_t>(index.row());
    // A row without an image still gets its cell background, and the vector is not read past its
    // end.
    if (row < m_thumbnails.size()) {
      painter->drawImage(
          QRect(cell.left() + kThumbnailInset, cell.top() + kThumbnailInset, kThumbnailSize, kThumbnailSize),
          m_thumbnails[row]);
    }
  }

 private:
  // Refers to the panel's own vector, so images that SetThumbnails moves in are found at the next
  // paint without a new delegate.
  const std::vector<QImage>& m_thumbnails;
};

// Draws each picture at its first use and keeps it until the program ends. Adding to a std::map
// leaves existing elements in place, so references returned earlier stay valid. The map has no
// lock, so calls must stay on one thread.
const QImage& Picture(int id) {
  static std::map<int, QImage> pictures;
  auto found = pictures.find(id);
  if (found == pictures.end()) found = pictures.emplace(id, DrawPanelPicture(id)).first;
  return found->second;
}

}  // namespace

const DialogTemplate CToolPanelDlg::kDialog{.id = 226,
                                            .caption = "",
                                            .width = 277,
                                            .height = 31,
                                            .controls = {
                                                {ControlKind::kPicture, kLogo, "", 1, 2, 53, 27},
                                                {ControlKind::kButton, kMoveButton, "", 57, 3, 21, 27},
                                                {ControlKind::kButton, kZoomButton, "", 80, 3, 21, 27},
                                                {ControlKind::kButton, kHeightButton, "", 103, 3, 20, 27},
                                                {ControlKind::kButton, kBackButton, "", 126, 2, 11, 27},
                                                {ControlKind::kListBox, kViews, "", 136, 2, 108, 27},
                                                {ControlKind::kButton, kForwardButton, "", 244, 2, 10, 27},
                                            }};

CToolPanelDlg::CToolPanelDlg(CToolPanelView& view, QWidget* parent) : CDialog(kDialog, parent), m_view(view) {
  OnClicked(kLogo, [this] { OnProperty(); });
  OnClicked(kMoveButton, [this] { OnMoveButton(); });
  OnClicked(kZoomButton, [this] { OnZoomButton(); });
  OnClicked(kHeightButton, [this] { OnHeightButton(); });
  OnClicked(kBackButton, [this] { ScrollViews(-1); });
  OnClicked(kForwardButton, [this] { ScrollViews(1); });
  OnSelChange(kViews, [this] { OnViewChosen(); });
}

CToolPanelDlg::~CToolPanelDlg() = default;

void CToolPanelDlg::CreateControls() {
  for (const ControlTemplate& control : kDialog.controls) {
    QWidget* widget = nullptr;
    if (control.id == kViews) {
      m_list = new CListBox(this);
      m_list->setFlow(QListView::LeftToRight);
      m_list->setWrapping(false);
      m_list->setUniformItemSizes(true);
      // Scrolling per item makes the bar's value an entry number, which TopView and ScrollViews
      // rely on; per pixel, a step of 1 would barely move the list.
      m_list->setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
      // A hidden bar still scrolls: the two arrow buttons move it through ScrollViews.
      m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      m_list->setFrameShape(QFrame::NoFrame);
      m_list->setItemDelegate(new CViewDelegate(m_thumbnails, m_list));
      widget = m_list;
    } else {
      const int id = control.id;
      // Every control but the list becomes a picture button, the logo included, whatever its kind
      // in the template. The mode and eye height are read when the button paints, not when it is
      // made.
      widget = new CPictureButton([this, id](bool down) { return Picture(ButtonPicture(id, down)); }, this);
    }
    widget->setGeometry(MapDialogRect(control.x, control.y, control.width, control.height));
    AddControl(control.id, widget);
  }
}

bool CToolPanelDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Keeps the full width from the template, because Layout may shrink the list and needs this
  // value to widen it again later.
  m_listWidth = m_list->width();
  m_mode = m_view.ControllerMode();
  GetDlgItem(kLogo)->resize(kLogoPixels);
  for (const int id : {kMoveButton, kZoomButton, kHeightButton}) GetDlgItem(id)->resize(kButtonPixels);
  for (const int id : {kBackButton, kForwardButton}) GetDlgItem(id)->resize(kArrowPixels);
  m_list->resize(m_list->width(), kListHeight);
  return true;
}

void CToolPanelDlg::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), kPanelColor);
}

void CToolPanelDlg::SetThumbnails(std::vector<QImage> thumbnails, std::vector<int> cameras, int selected) {
  m_thumbnails = std::move(thumbnails);
  m_cameras = std::move(cameras);
  m_list->ResetContent();
  // The rows carry no text because the delegate paints only the image of the row's number.
  for (size_t i = 0; i < m_thumbnails.size(); ++i) m_list->AddString("");
  // With 3 thumbnails a selection of 7 becomes 2 and -1 becomes 0. An empty list is left out
  // because std::clamp needs a lower bound no greater than the upper one.
  if (!m_thumbnails.empty()) m_list->SetCurSel(std::clamp(selected, 0, static_cast<int>(m_thumbnails.size()) - 1));
}

void CToolPanelDlg::Layout(int parentWidth, bool frame) {
  QRect place = geometry();
  if (frame) {
    place.moveTop(place.top() + kFrameTop);
    place.moveLeft(place.left() + kFrameLeft);
    place.setHeight(kFramedHeight);
  }
  place.setWidth(parentWidth - kSideSpare);
  setFixedSize(place.size());
  move(place.topLeft());
  QWidget* forward = GetDlgItem(kForwardButton);
  const int forwardLeft = place.width() - kSideSpare - forward->width();
  // The list gives way so that the forward arrow fits. With the list at x 200, a full width of 160
  // and a parent of 340, the panel is 334 wide, the arrow's limit is 334 - 6 - 17 = 311 and the
  // list gets 111. With a parent of 420 the limit is 391, so the list keeps 160 and the arrow
  // follows it at 360.
  const int listWidth = std::min(m_listWidth, forwardLeft - m_list->x());
  m_list->setGeometry(m_list->x(), m_list->y(), std::max(listWidth, 0), kListHeight);
  forward->move(m_list->x() + m_list->width(), forward->y());
}

// Picks the picture from the panel's mode first. In a zoom mode the move button falls through to
// the camera's kind and shows its plain picture, so the move and zoom buttons are never both shown
// active.
int CToolPanelDlg::ButtonPicture(int id, bool down) const {
  switch (id) {
    case kMoveButton:
      if (m_mode == kWalkMode) return down ? kWalkDown : kWalkActiveUp;
      if (m_mode == kOrbitMode) return down ? kOrbitDown : kOrbitActiveUp;
      if (m_view.IsWalkCamera()) return down ? kWalkDown : kWalkUp;
      return down ? kOrbitDown : kOrbitUp;
    case kZoomButton:
      if (m_mode == kZoomWalkMode || m_mode == kZoomOrbitMode) return down ? kZoomDown : kZoomActiveUp;
      return down ? kZoomDown : kZoomUp;
    case kHeightButton:
      // Any value but 0 counts as high, since ChangeView stores the height it was given.
      if (m_eyeHigh != 0) return down ? kEyeHighDown : kEyeHighUp;
      return down ? kEyeLowDown : kEyeLowUp;
    case kBackButton:
      return down ? kBackDown : kBackUp;
    case kForwardButton:
      return down ? kForwardDown : kForwardUp;
    default:
      return kLogoPicture;
  }
}

void CToolPanelDlg::Redraw(int id) {
  // repaint draws at once, where update would wait for the event loop, so the new picture is drawn
  // before the command that follows.
  if (QWidget* button = GetDlgItem(id)) button->repaint();
}

void CToolPanelDlg::OnMoveButton() {
  const bool walk = m_view.IsWalkCamera();
  m_mode = walk ? kWalkMode : kOrbitMode;
  Redraw(kMoveButton);
  Redraw(kZoomButton);
  m_view.IssueCommand(walk ? "CamMovGo" : "CamRotObt");
}

void CToolPanelDlg::OnZoomButton() {
  // Both zoom modes have the same pictures, so one stands for either here; the camera's kind
  // decides only the command.
  m_mode = kZoomWalkMode;
  Redraw(kMoveButton);
  Redraw(kZoomButton);
  m_view.IssueCommand(m_view.IsWalkCamera() ? "CamZomIn" : "CamZomObt");
}

void CToolPanelDlg::OnHeightButton() {
  if (!m_view.SceneReady()) return;
  // Starts from the scene's height, not the panel's copy, and reads it before the command is
  // issued.
  m_eyeHigh = m_view.EyeHigh() ? 0 : 1;
  Redraw(kHeightButton);
  m_view.IssueCommand("EyeHig");
}

void CToolPanelDlg::OnProperty() {
  CPlayerPropDlg dialog(&m_view.ControlSettings(), this);
  if (dialog.DoModal() == IDOK) m_view.ApplyAndRefresh();
}

int CToolPanelDlg::TopView() const { return m_list->horizontalScrollBar()->value(); }

int CToolPanelDlg::SelectedView() const { return m_list->GetCurSel(); }

void CToolPanelDlg::ScrollViews(int step) {
  QScrollBar* bar = m_list->horizontalScrollBar();
  const int top = bar->value();
  if (step < 0 && top > 0) bar->setValue(top - 1);
  // With 5 entries the last step goes from 3 to 4. QScrollBar limits the value to its maximum, so
  // nothing moves once the end of the list is in view.
  if (step > 0 && top <= m_list->GetCount() - 2) bar->setValue(top + 1);
}

// Without a camera table an entry is its own camera number. With cameras {4, 7}, entry 1 gives 7
// and entry 2 gives -1.
int CToolPanelDlg::CameraOf(int entry) const {
  if (m_cameras.empty()) return entry;
  return entry >= 0 && static_cast<size_t>(entry) < m_cameras.size() ? m_cameras[static_cast<size_t>(entry)] : -1;
}

// The list's selection moves only after the view has accepted the camera, so a refusal leaves the
// panel as it was.
bool CToolPanelDlg::SelectView(int index) {
  if (!m_view.SceneReady() || !m_view.SetView(CameraOf(index), false, 0, 0)) return false;
  m_list->SetCurSel(index);
  SyncModeButton();
  return true;
}

bool CToolPanelDlg::ChangeView(int index, int fovy, int height) {
  if (!m_view.SceneReady() || !m_view.SetView(CameraOf(index), true, fovy, height)) return false;
  m_eyeHigh = height;
  Redraw(kHeightButton);
  m_list->SetCurSel(index);
  SyncModeButton();
  return true;
}

void CToolPanelDlg::NextView(bool forward) {
  if (!m_view.SceneReady() || m_list->GetCount() == 0) return;
  const int count = m_list->GetCount();
  int index = m_list->GetCurSel() + (forward ? 1 : -1);
  // Wraps at both ends: with 3 entries, forward from 2 gives 3 and so 0, and back from 0 gives -1
  // and so 2.
  if (index < 0) index = count - 1;
  if (index >= count) index = 0;
  if (!m_view.SetView(CameraOf(index), false, 0, 0)) return;
  m_list->SetCurSel(index);
  SyncModeButton();
}

// The list has already moved its selection here, so only the view and the mode have to follow.
void CToolPanelDlg::OnViewChosen() {
  if (!m_view.SceneReady()) return;
  m_view.SetView(CameraOf(m_list->GetCurSel()), false, 0, 0);
  SyncModeButton();
}

// Must run after SetView: it compares the new camera's kind with the mode the controller still has
// from the previous camera. When the two fit, no command is issued.
void CToolPanelDlg::SyncModeButton() {
  const bool walk = m_view.IsWalkCamera();
  const int mode = m_view.ControllerMode();
  struct Switch {
    int from;
    bool walkCamera;
    int to;
    const char* command;
  };
  // Each row is a mode that does not fit the camera. Walk mode (105) with an orbiting camera
  // matches the first row, so the panel takes 102 and issues "CamRotObt"; zooming stays zooming.
  constexpr Switch kSwitches[] = {{kWalkMode, false, kOrbitMode, "CamRotObt"},
                                  {kOrbitMode, true, kWalkMode, "CamMovGo"},
                                  {kZoomWalkMode, false, kZoomOrbitMode, "CamZomObt"},
                                  {kZoomOrbitMode, true, kZoomWalkMode, "CamZomIn"}};
  for (const Switch& change : kSwitches) {
    if (mode == change.from && walk == change.walkCamera) {
      m_mode = change.to;
      // The zoom button needs no repaint, as a switch between the two zoom modes does not change
      // its picture.
      Redraw(kMoveButton);
      m_view.IssueCommand(change.command);
      return;
    }
  }
}

}  // namespace kvv
