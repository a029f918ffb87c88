#include "shell/frame/DocFrame.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <utility>

#include "shell/app/Twips.h"
#include "shell/bands/BarControl.h"
#include "shell/dispatch/LateBound.h"
#include "shell/frame/CommandCursor.h"
#include "shell/frame/SubWindowWatch.h"

namespace {

// The views start as perspective, top, left and front views.
constexpr std::array<int, kFrameViews> kViewModes = {2, 3, 5, 7};
constexpr double kProgressHeight = 120.0;  // twips
constexpr int kProgressMaximum = 100;

QString Caption(const QWidget& window) { return window.windowTitle(); }

}  // namespace

CDocFrame::CDocFrame(CFrameHost& main, CSubWindowWatch::AreaShare share) : m_main(main) {
  setAttribute(Qt::WA_DeleteOnClose, false);
  m_watch = new CSubWindowWatch(main, *this,
                                {[this] {
                                   if (!m_activeFrame) Activation();
                                 },
                                 [this] {
                                   if (m_activeFrame) Deactivation();
                                 },
                                 [this] { Activation(); }},
                                share);
  m_progress = new QProgressBar(this);
  m_progress->setObjectName("ProgressBar1");
  m_progress->setRange(0, kProgressMaximum);
  m_progress->setTextVisible(false);
  m_progress->hide();
  SetChildCount(1);
  resize(CSubWindowWatch::InitialSize(main, share));
  Layout();
}

CDocFrame::~CDocFrame() {
  // A kind that did not unload: at least the count stays right.
  if (!m_unloaded) SetChildCount(-1);
}

bool CDocFrame::MinFrm() const { return m_watch->Minimized(); }

CBarControl& CDocFrame::Bar() const { return m_main.Bar(); }

int CDocFrame::ChildCount() const { return m_main.ChildCount(); }

void CDocFrame::SetChildCount(int delta) { m_main.SetChildCount(m_main.ChildCount() + delta); }

void CDocFrame::AddViews(const std::array<QWidget*, kFrameViews>& views) {
  m_views = views;
  for (int k = 0; k < kFrameViews; ++k) {
    QWidget& view = View(k);
    view.hide();
    view.setProperty("ViewMode", kViewModes[static_cast<std::size_t>(k)]);
    view.setProperty("ViewID", k);
    m_watch->PreviewKeys(view);
  }
}

void CDocFrame::NewDoc(const QString& docType, const QString& docName) {
  QWidget& first = First();
  for (const char* display : {"Shade", "Texture", "Trans"}) first.setProperty(display, true);
  Call(first, "NewDoc", {docType, docName});
  setWindowTitle(Get(first, "docName").toString());
  if (Caption(*this).isEmpty()) return;
  m_eblDoc = true;
  SetMultiView("MltViw1");
  for (int k = 1; k < kFrameViews; ++k) View(k).setProperty("docName", Caption(*this));
  const bool only = ChildCount() == 1;
  if (only) m_main.FreezeDrawing(true);
  SetView(&first, true);
  // The area keeps a new window hidden until it has a document: shown now,
  // it shows the reading of its file or its calculation.
  if (QWidget* holder = parentWidget()) holder->show();
  show();
  ActivateWithDocument();
  if (only) {
    Bar().Refresh();
    m_main.FreezeDrawing(false);
  }
  LoadDocument(docType, docName);
}

bool CDocFrame::DrivesBands() const { return m_shown || parentWidget() == nullptr; }

void CDocFrame::ActivateWithDocument() {
  // The area shows and activates a window as it takes it, before it has a
  // document: the activation runs again now that view 1 has one, so that the
  // bands and the scene tree follow it.
  auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
  if (sub != nullptr && sub->mdiArea() != nullptr && sub->mdiArea()->activeSubWindow() == sub) Activation();
}

void CDocFrame::SetView(QObject* view, bool flag) {
  auto* widget = qobject_cast<QWidget*>(view);
  if (widget == nullptr || Get(*widget, "Enable").toBool() == flag) return;
  widget->setVisible(flag);
  widget->setProperty("Enable", flag);
  if (flag) m_watch->PreviewKeys(*widget);
  if (!flag && m_activeView == widget) {
    m_activeView = &First();
    m_activeFrame = true;
    UpdateIcon();
  }
}

void CDocFrame::UpdateInfo() { m_main.SetStatusText(Get(First(), "Info").toString()); }

QString CDocFrame::GetFB() {
  if (m_activeView == nullptr) return {};
  return Call(*m_activeView, "GetFB").toString();
}

void CDocFrame::SaveModel(bool SaveAs) {
  if (!m_curCmd.isEmpty() && m_activeView != nullptr) {
    m_curCmd = Call(*m_activeView, "Command", {m_curCmd}).toString();
    BandRefresh();
  }
  const QString path = Call(First(), "SaveDoc", {SaveAs}).toString();
  if (!path.isEmpty()) Rename(path);
}

void CDocFrame::Rename(const QString& name) {
  setWindowTitle(name);
  // Views 2-4 find the document by its name when a layout shows them: they
  // follow the new name, or a layout chosen after a save under another
  // name would show them empty.
  for (int k = 1; k < kFrameViews; ++k) View(k).setProperty("docName", name);
}

void CDocFrame::SetMultiView(const QString& layout) {
  if (layout == m_layout) return;
  m_layout = layout;
  Layout();
  if (LayoutCells(layout, 1, 1).empty()) {
    BandRefresh();
    Layout();
    return;
  }
  for (int k = 1; k < kFrameViews; ++k) SetView(&View(k), LayoutShows(layout, k));
  BandRefresh();
  Layout();
}

void CDocFrame::SetTopBar(QWidget* bar) {
  m_topBar = bar;
  Layout();
}

void CDocFrame::Layout() {
  const int top = m_topBar != nullptr ? m_topBar->sizeHint().height() : 0;
  if (m_topBar != nullptr) m_topBar->setGeometry(0, 0, this->width(), top);
  if (m_views[0] != nullptr) {
    const double dpi = ScreenDpi(this);
    const auto width = static_cast<float>(PixelsToTwips(this->width(), dpi));
    const auto height = static_cast<float>(PixelsToTwips(this->height() - top, dpi));
    for (const ViewCell& cell : LayoutCells(m_layout, width, height)) {
      const QRectF twips = InsetCell(cell.cell, width, height);
      const QRect pixels(TwipsToPixels(twips.left(), dpi), top + TwipsToPixels(twips.top(), dpi),
                         TwipsToPixels(twips.width(), dpi), TwipsToPixels(twips.height(), dpi));
      // A window smaller than the insets leaves the view where it was.
      if (pixels.width() < 0 || pixels.height() < 0) continue;
      View(cell.view).setGeometry(pixels);
    }
  }
  if (m_progress->isVisible()) ShowProgress(true);
}

void CDocFrame::ShowProgress(bool visible) {
  if (visible) {
    const int barHeight = TwipsToPixels(kProgressHeight, ScreenDpi(this));
    m_progress->setGeometry(0, height() - barHeight, width(), barHeight);
    m_progress->raise();
  }
  m_progress->setVisible(visible);
  if (visible) {
    setCursor(Qt::WaitCursor);
  } else {
    UpdateCursor();
  }
}

void CDocFrame::UpdateCursor() {
  if (m_progress->isVisible()) return;
  setCursor(CursorListPicture(CursorImage(m_curCmd)));
}

void CDocFrame::Activation() {
  if (MinFrm() || isMinimized()) return;
  m_activeView = &First();
  m_activeFrame = true;
  BandRefresh();
  const std::array<CFrameHost::BandSwitch, kFrameViews> switches = BandSwitches();
  for (const CFrameHost::BandSwitch bandSwitch : switches) (m_main.*bandSwitch)(bandSwitch == switches.back());
  if (CBarBand* cam = Bar().Band("Cam")) cam->SetVisible(true);
  Bar().Refresh();
  CallIfPresent(First(), "Activate");
  UpdateInfo();
}

void CDocFrame::Deactivation() {
  m_activeView = nullptr;
  m_activeFrame = false;
}

void CDocFrame::OnViewActivate(QWidget& view) {
  if (m_activeView == &view) return;
  view.setFocus();
  m_activeView = &view;
  DisplayBandRefresh();
}

void CDocFrame::OnUpdateVisible(bool visible) { ShowProgress(visible); }

void CDocFrame::OnUpdateRatio(float ratio) { m_progress->setValue(static_cast<int>(ratio)); }

void CDocFrame::OnUpdateName(const QString& name) { Rename(name); }

void CDocFrame::DiscardDocument() {
  if (!m_eblDoc) return;
  QWidget& first = First();
  if (m_activeFrame) {
    m_activeFrame = false;
    BandRefresh();
  }
  Call(first, "DeleteDocument", {Caption(*this)});
  SetView(&first, false);
  m_activeView = nullptr;
  m_eblDoc = false;
}

void CDocFrame::Unload() {
  if (m_unloaded) return;
  m_unloaded = true;
  SetChildCount(-1);
  if (!m_eblDoc) return;
  if (m_activeFrame) {
    m_activeFrame = false;
    BandRefresh();
  }
  // View 1 stays enabled until its document is deleted: a disabled view lets
  // go of the document and could delete it no more, which would leave it open.
  Call(First(), "DeleteDocument", {Caption(*this)});
  m_eblDoc = false;
}

bool CDocFrame::QueryUnload() {
  m_closeAllowed = !m_eblDoc || Call(First(), "CloseDoc", {Caption(*this)}).toBool();
  return m_closeAllowed;
}

void CDocFrame::closeEvent(QCloseEvent* event) {
  if (m_eblDoc) {
    if (!std::exchange(m_closeAllowed, false) && !Call(First(), "CloseDoc", {Caption(*this)}).toBool()) {
      event->ignore();
      return;
    }
    if (m_activeFrame) {
      m_activeFrame = false;
      BandRefresh();
      // The status bar no longer speaks of the closed document; the window
      // activated next shows its own text.
      m_main.SetStatusText({});
    }
  }
  Unload();
  event->accept();
}

void CDocFrame::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Layout();
}

void CDocFrame::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  m_shown = true;
  m_watch->Watch();
}
