/*
 * Shows one file in a window made of a tool panel, a 3-D view and a progress bar. The constructor
 * builds these, reads the view icons for the panel and gives the view a callback that starts the
 * load once a paint has been noted. OnStartLoad then opens the file into the view's document, with
 * hooks that report progress and ask whether to stop. The dialog, the view or the document may be
 * gone when that call returns, so each is checked before further use. Only after a successful load
 * is the panel enabled and the host told.
 */
#include "player/desktop/dialogs/PlayerDlg.h"

#include <QImage>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/scene/surface/Bmp.h"
#include "platform/ui/MessageBox.h"
#include "player/core/doc/PlayerDoc.h"
#include "player/core/doc/ViewRenderer.h"
#include "player/core/mode/PlayerMode.h"
#include "player/core/reader/KvvIcons.h"
#include "player/core/reader/KvvReader.h"
#include "player/core/render/SceneRenderer.h"
#include "player/desktop/FileFetch.h"
#include "player/desktop/dialogs/PlayerHost.h"
#include "player/desktop/dialogs/PlayerWnd.h"
#include "player/desktop/dialogs/ToolPanelDlg.h"
#include "player/desktop/doc/KvvDoc.h"

namespace kvv {

namespace {

constexpr int kBytesPerPixel = 3;

// A bottom-up BGR picture as an image.
QImage ToImage(const CBMP& picture) {
  QImage image(picture.m_width, picture.m_height, QImage::Format_RGB888);
  for (int y = 0; y < picture.m_height; ++y) {
    // Image row 0 is the last stored row: at a height of 64, y 0 reads row 63. Rows are m_stride
    // bytes apart, which may be more than width times 3.
    const uint8_t* row = picture.m_pBits.data() + static_cast<size_t>(picture.m_height - 1 - y) * picture.m_stride;
    uint8_t* out = image.scanLine(y);
    for (int x = 0; x < picture.m_width; ++x) {
      // Red and blue change places, as the source stores blue first.
      out[x * kBytesPerPixel] = row[x * kBytesPerPixel + 2];
      out[x * kBytesPerPixel + 1] = row[x * kBytesPerPixel + 1];
      out[x * kBytesPerPixel + 2] = row[x * kBytesPerPixel];
    }
  }
  return image;
}

}  // namespace

CPlayerDlg::CPlayerDlg(CPlayerHost& host, const std::string& path, QWidget* parent) : QWidget(parent), m_host(host) {
  if (parent != nullptr) setGeometry(parent->rect());
  m_progress = new QProgressBar(this);
  m_progress->setObjectName(QString::number(kProgressId));
  m_progress->setRange(0, KvvLoadHooks::kProgressRange);
  m_progress->setTextVisible(false);
  m_progress->hide();
  // The view is made before the panel, which takes a reference to it, and both must exist before
  // ReadIcons, which uses the view's document and fills the panel.
  m_view = new CPlayerWnd(host, path, this);
  m_panel = new CToolPanelDlg(*m_view);
  m_panel->Create(this);
  // The panel takes no input until OnStartLoad has finished and enables it.
  m_panel->setEnabled(false);
  m_view->SetPanel(m_panel);
  ReadIcons(m_view->source);
  UpdateCursors();
  m_view->SetLoadStarter([this] {
    // The view covers the dialog: its first paint counts as the dialog's.
    if (m_painted || m_view->painted) OnStartLoad();
  });
  Layout();
}

CPlayerDlg::~CPlayerDlg() {
  // The view goes first: its document may still be loading.
  delete m_view;
  m_view = nullptr;
}

void CPlayerDlg::ReadIcons(const std::string& path) {
  CKvvDoc* document = m_view->Document();
  if (document == nullptr) return;
  if (!IsUrl(path)) {
    // The local file is kept for the load, which then reads it instead of
    // opening it again.
    document->fetched = FetchFile(path);
    if (document->fetched->result != FetchResult::kDone) {
      m_host.ShowMessage(kKvvMessageUnreadable);
      return;
    }
    TakeIcons(document->fetched->bytes);
    return;
  }
  // An address is downloaded only as far as its view icons; the load
  // downloads it again.
  std::vector<uint8_t> head;
  FetchOptions options;
  options.timeLimit = kIconTimeLimit;
  // The callback returns true to go on and false to stop. It stops as soon as the icon block is
  // complete, and only then is head filled.
  const FetchedFile file = FetchFile(
      path,
      [&head](std::span<const uint8_t> received, int64_t /*announced*/) {
        if (!ViewIconsArrived(received)) return true;
        head.assign(received.begin(), received.end());
        return false;
      },
      options);
  if (file.result == FetchResult::kFailed) {
    m_host.ShowMessage(kKvvMessageUnreadable);
    return;
  }
  // A download that ran to its end has its bytes in file; one stopped by the callback has them in
  // head. If something else ended it without failing, head is empty and so is the span passed on.
  TakeIcons(file.result == FetchResult::kDone ? std::span<const uint8_t>(file.bytes) : std::span<const uint8_t>(head));
}

void CPlayerDlg::TakeIcons(std::span<const uint8_t> bytes) {
  CKvvDoc* document = m_view->Document();
  if (document == nullptr) return;
  std::string message;
  // The flag is up only while ReadViewIcons runs.
  document->readingIcons = 1;
  std::optional<KvvIcons> icons = ReadViewIcons(bytes, &message);
  document->readingIcons = 0;
  // Without icons the count stays at -1 and OnIconsRead is not called; a message is shown only if
  // the reader gave one.
  if (!icons) {
    if (!message.empty()) m_host.ShowMessage(message);
    return;
  }
  // One thumbnail a viewpoint, the icon of the camera it shows: the panel
  // and the camera tree list the viewpoints whose cameras have icons.
  std::vector<QImage> thumbnails;
  m_viewpoints = KvvViewpoints();
  const KvvViewpoints& read = icons->viewpoints;
  for (int entry = 0; entry < read.Count(); ++entry) {
    const auto camera = static_cast<size_t>(read.cameras[static_cast<size_t>(entry)]);
    // Viewpoints whose camera has no picture are left out, and a negative camera number becomes
    // huge in the cast and drops out as well. The opening entry is renumbered to match: with
    // cameras 0, 5, 1, two pictures and opening 2, cameras 0 and 1 stay and opening becomes 1.
    if (camera >= icons->pictures.size()) continue;
    if (entry == read.opening) m_viewpoints.opening = m_viewpoints.Count();
    m_viewpoints.cameras.push_back(read.cameras[static_cast<size_t>(entry)]);
    m_viewpoints.labels.push_back(read.labels[static_cast<size_t>(entry)]);
    thumbnails.push_back(ToImage(*icons->pictures[camera]));
  }
  // Counted here because the thumbnails are moved into the panel below.
  m_icons = static_cast<int>(thumbnails.size());
  m_host.OnIconsRead(m_icons);
  m_panel->SetThumbnails(std::move(thumbnails), m_viewpoints.cameras, m_viewpoints.opening);
}

void CPlayerDlg::Layout() {
  const bool frame = m_host.Frame();
  int top = 0;
  // The panel is laid out first, since its height decides where the view begins.
  m_panel->Layout(width(), frame);
  if (m_host.Menu()) {
    m_panel->show();
    top = m_panel->height();
  } else {
    m_panel->hide();
  }
  QRect area(0, top, width(), height() - top);
  // With a 400 x 300 dialog and a panel 40 high, the framed view starts at (6, 46) and measures
  // 388 x 248.
  if (frame) area.adjust(kFrameInset, kFrameInset, -kFrameInset, -kFrameInset);
  m_view->setGeometry(area);
  m_progress->setGeometry(kProgressInset, height() - kProgressBottom, width() - 2 * kProgressInset, kProgressHeight);
}

void CPlayerDlg::UpdateCursors() {
  QWidget* logo = m_panel->GetDlgItem(CToolPanelDlg::kLogo);
  if (m_loading && !m_loaded) {
    // The logo shows the dialog's wait cursor as everything else does.
    setCursor(Qt::WaitCursor);
    logo->unsetCursor();
  } else {
    unsetCursor();
    logo->setCursor(Qt::PointingHandCursor);
  }
}

void CPlayerDlg::paintEvent(QPaintEvent* /*event*/) { m_painted = true; }

void CPlayerDlg::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The children cover the dialog, which then gets no paint of its own: the
  // paints that showing queued run first, then it counts as painted.
  QPointer<CPlayerDlg> self(this);
  QTimer::singleShot(0, this, [self] {
    if (self) self->m_painted = true;
  });
}

void CPlayerDlg::resizeEvent(QResizeEvent* /*event*/) {
  CKvvDoc* document = m_view != nullptr ? m_view->Document() : nullptr;
  // Noted before InterruptFrame, so that a redraw can be posted for the frame that was cut short.
  const bool framing = document != nullptr && document->frameNesting > 0;
  if (document != nullptr) document->InterruptFrame();
  Layout();
  if (document != nullptr && m_view->ViewRenderer() != nullptr) m_view->ViewRenderer()->SortDrawLists();
  if (framing) m_view->PostRedraw();
}

void CPlayerDlg::OnStartLoad() {
  if (m_loading || m_loaded) return;
  CKvvDoc* document = m_view->Document();
  if (document == nullptr) return;
  // The serial goes with the pointer into the check after the load, when the document may already
  // have been deleted.
  const int32_t serial = document->serial;
  m_loading = true;
  UpdateCursors();
  m_progress->show();
  m_view->setFocus();
  // These pointers turn null when their widget is destroyed, which the hooks and the code after
  // Open rely on.
  QPointer<CPlayerDlg> self(this);
  QPointer<CPlayerWnd> view(m_view);
  CKvvDoc::Hooks hooks;
  // Binds the host itself, not the dialog, so a message can still be shown when the dialog has
  // gone.
  hooks.message = [&host = m_host](const std::string& text) { host.ShowMessage(text); };
  // The bar follows the bytes of a download, then the reading, never going back.
  hooks.progress = [self](int position) {
    if (self) self->m_progress->setValue(std::max(position, self->m_progress->value()));
  };
  hooks.arriving = [self, &hooks](std::span<const uint8_t> received, int64_t announced) {
    // Without an announced size no share can be worked out, so the bar stays put. Otherwise the
    // 64-bit product is made before the division: 250,000 of 1,000,000 bytes gives a quarter of
    // the range, where dividing first would give 0.
    if (!self || announced <= 0) return;
    hooks.progress(static_cast<int>(static_cast<int64_t>(received.size()) * KvvLoadHooks::kProgressRange / announced));
  };
  hooks.stopped = [view] { return view == nullptr || view->stop != 0; };
  hooks.view = KvvViewFit{static_cast<double>(m_host.Settings().fovy), m_view->width, m_view->height};
  hooks.walk = m_view->WalkSettingsOf();
  const int opened = CKvvDoc::Open(document, hooks);
  // Must be known before the document is touched again.
  const bool alive = CPlayerDoc::IsPlayerAlive(document, serial) != 0;
  if (opened == 0 || !alive) {
    // A document that outlived an aborted load is deleted here. The dialog uses deleteLater
    // because its own method is still running, and m_loading stays true so that no second load
    // starts meanwhile.
    if (alive && document->abort) delete document;
    if (self) deleteLater();
    return;
  }
  if (!self || !view) return;
  m_loading = false;
  m_progress->hide();
  document->stillDetail = CSceneRenderer::kStillDetail;
  const std::string command = document->OpeningCommand();
  // Any opening command other than the walk one counts as orbit.
  m_startMode = command == "CamMovGo" ? CPlayerMode::kWalk : CPlayerMode::kOrbit;
  m_view->IssueCommand(command);
  m_panel->setEnabled(true);
  // Follows the command, so that the button is matched to the mode it has set.
  m_panel->SyncModeButton();
  m_panel->repaint();
  m_view->SetDetail(CSceneRenderer::kStillDetail);
  m_loaded = true;
  UpdateCursors();
  m_view->SetLoadStarter({});
  m_host.OnLoaded(m_view->stop);
}

}  // namespace kvv
