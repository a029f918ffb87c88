/*
 * Shows a viewer control in a document window and keeps the main window's bands, status text and
 * element tree in step with it. NewDoc takes a tree number and loads the file; Activation, run by
 * the window watch and by NewDoc, then brings up this window's tools and cameras. The flag
 * m_activeFrame decides whether the viewer's tools are enabled, so it has to be set before the
 * bands are updated. Closing and destroying both end in Unload, which takes effect once.
 */
#include "shell/viewer/KvvFrame.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "platform/ui/MessageBox.h"
#include "player/desktop/dialogs/OrvKvvCtrl.h"
#include "shell/app/Twips.h"
#include "shell/bands/BarControl.h"
#include "shell/dispatch/LateBound.h"
#include "shell/frame/FrameHost.h"
#include "shell/frame/FrameLayout.h"
#include "shell/frame/SubWindowWatch.h"

namespace {

constexpr char kNoSaveText[] = "ﾋﾞｭｰﾜｰﾃﾞｰﾀは保存できません。";
constexpr char kNoTemplateText[] = "ﾃﾝﾌﾟﾚｰﾄﾌｧｲﾙが開けませんでした。";
// Tools of the Standard band from this ToolID on are the editing tools.
constexpr std::int32_t kEditingToolsFrom = 12000;
constexpr int kKvvCameraPage = 0;
constexpr int kKvvPagePage = 1;

void Warn(const char* text) { orv::MessageBox(text, {}, orv::MB_OK | orv::MB_ICONWARNING); }

}  // namespace

CKvvFrame::CKvvFrame(CFrameHost& main) : m_main(main) {
  setObjectName("frmKVV");
  // Closing leaves the object alive; whoever owns it deletes it.
  setAttribute(Qt::WA_DeleteOnClose, false);
  m_view = new kvv::COrvKvvCtrl(this);
  m_view->setObjectName("KvvView");
  // Each report of the area runs the activation, so that the element tree
  // shows this window's cameras again whatever it showed meanwhile.
  m_watch = new CSubWindowWatch(main, *this,
                                {[this] { Activation(); },
                                 [this] {
                                   if (m_activeFrame) Deactivation();
                                 },
                                 [this] { Activation(); }});
  m_watch->PreviewKeys(*m_view);
  connect(m_view, &kvv::COrvKvvCtrl::UpdateMenu, this, &CKvvFrame::UpdateBands);
  connect(m_view, &kvv::COrvKvvCtrl::CreateTree, this, [this](int count) {
    if (QObject* tree = Tree()) {
      CallIfPresent(*tree, "CreateKvv", {m_treeId, count});
      // Each viewpoint by its name, as the lighting window and the page list it.
      CallIfPresent(*tree, "SetKvvNames", {m_treeId, m_view->GetViewNames()});
    }
  });
  connect(m_view, &kvv::COrvKvvCtrl::UpdateInfo, this, &CKvvFrame::UpdateInfo);
  // Counted from here on, even if no document is ever loaded; Unload takes it off again.
  m_main.SetChildCount(m_main.ChildCount() + 1);
  resize(CSubWindowWatch::InitialSize(main));
  Layout();
}

// Covers a window deleted without a close event; after one, Unload returns at once.
CKvvFrame::~CKvvFrame() { Unload(); }

QObject* CKvvFrame::AtvViw() const { return m_activeFrame ? m_view : nullptr; }

QObject* CKvvFrame::Tree() const { return m_main.ElementTree(); }

// The tree number is set before the file is loaded, because the CreateTree handler passes it on.
// If loading gives an empty caption, m_eblDoc stays false, and Unload later leaves the tree alone;
// the number stays used.
void CKvvFrame::NewDoc(const QString& name) {
  const int count = m_main.KvvCount() + 1;
  m_main.SetKvvCount(count);
  m_treeId = count;
  // The area keeps a new window hidden until it has a document; the viewer
  // takes its file on its own timer, into a window at its size: shown now.
  if (QWidget* holder = parentWidget()) holder->show();
  const QString caption = m_view->NewDoc(name);
  // The viewer's windows exist now: their keys too go to the toolbar first.
  m_watch->PreviewKeys(*m_view);
  setWindowTitle(caption);
  if (caption.isEmpty()) return;
  m_eblDoc = true;
  const bool only = m_main.ChildCount() == 1;
  if (only) m_main.FreezeDrawing(true);
  show();
  if (only) {
    m_main.Bar().Refresh();
    m_main.FreezeDrawing(false);
  }
  // An activation while the area showed the window ran before the window had
  // its tree number and camera tree: it runs again now.
  auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
  // Skipped only if another window of the area is active, whose bands this one would otherwise
  // replace. A window outside an area is activated too.
  if (sub == nullptr || sub->mdiArea() == nullptr || sub->mdiArea()->activeSubWindow() == sub) Activation();
}

// The inset is taken off on both sides: with 2 pixels, a window of 800 by 600 gives a view of 796
// by 596 at (2, 2). A window without width or height passes its own rectangle on, as the
// subtraction would give a negative size.
void CKvvFrame::Layout() {
  const int inset = TwipsToPixels(kViewInset, logicalDpiX());
  if (width() > 0 && height() > 0) {
    m_view->setGeometry(inset, inset, width() - 2 * inset, height() - 2 * inset);
  } else {
    m_view->setGeometry(rect());
  }
}

bool CKvvFrame::MinFrm() const { return m_watch->Minimized(); }

void CKvvFrame::Activation() {
  // A minimized window takes over neither the bands nor the tree, and its flag stays as it was.
  if (MinFrm() || isMinimized()) return;
  // Must come before UpdateBands: UpdateKvvPages enables the viewer's tools only while this is
  // set.
  m_activeFrame = true;
  UpdateBands();
  m_main.UpdateModelBand(false);
  m_main.UpdateLightBand(false);
  m_main.UpdateEditBand(false);
  m_main.UpdateKvvBand(true);
  if (CBarBand* cam = m_main.Bar().Band("Cam")) cam->SetVisible(true);
  m_main.Bar().Refresh();
  if (QObject* tree = Tree()) CallIfPresent(*tree, "ActivateKvv", {m_treeId});
  m_main.SetActiveKvv(m_view);
  UpdateInfo();
}

// Only the flag falls; the bands keep their state until something updates them.
void CKvvFrame::Deactivation() { m_activeFrame = false; }

// An object that is no CBarTool gives an empty name, which matches no branch, so only the bands
// are updated.
void CKvvFrame::Execute(QObject* tool) {
  auto* barTool = qobject_cast<CBarTool*>(tool);
  const QString name = barTool != nullptr ? QString::fromStdString(barTool->Name()) : QString();
  // Both tools send the same command; UpdateKvvPages disables the one that does not fit the view's
  // walk state.
  if (name == "KvvWlk" || name == "KvvRot") {
    m_view->SetCommand("move");
  } else if (name == "KvvZom") {
    m_view->SetCommand("zoom");
  } else if (name == "KvvHig") {
    m_view->SetCommand("height");
  } else if (name == "KvvPrp") {
    m_view->SetCommand("property");
  } else if (name == "KvvMen") {
    m_view->SetDspMenu(!m_view->DspMenu());
  } else if (name == "KvvPagPrp") {
    m_view->OpenPageProp();
  } else if (name == "KvvIE") {
    if (!m_view->OpenIE(false)) Warn(kNoTemplateText);
  }
  UpdateBands();
}

void CKvvFrame::SaveModel(bool /*SaveAs*/) { Warn(kNoSaveText); }

// There is no picture to print, and UpdateStdMenu keeps the print tool disabled.
QString CKvvFrame::GetFB() { return {}; }

void CKvvFrame::UpdateInfo() { m_main.SetStatusText(m_view->Info()); }

void CKvvFrame::UpdateStdMenu() {
  CBarControl& bar = m_main.Bar();
  if (CBarBand* standard = bar.Band("Standard")) {
    for (CBarTool* tool : standard->Tools()) {
      // The limit itself counts as an editing tool: 11999 is skipped, 12000 is disabled and
      // unchecked.
      if (tool->ToolId() < kEditingToolsFrom) continue;
      tool->SetEnabled(false);
      tool->SetChecked(false);
    }
    // These are disabled by name, whatever their ToolID.
    for (const char* name : {"save", "saveall", "print", "Undo", "Redo"}) {
      if (CBarTool* tool = standard->Tool(name)) tool->SetEnabled(false);
    }
  }
  if (CBarBand* file = bar.Band("mnuFile")) {
    for (const char* name : {"saveas", "MdlSavStg"}) {
      if (CBarTool* tool = file->Tool(name)) tool->SetEnabled(false);
    }
  }
}

void CKvvFrame::UpdateIcon() {
  // The viewer offers none of the display switches: the Cam band stays disabled.
  if (CBarBand* cam = m_main.Bar().Band("Cam")) {
    for (CBarTool* tool : cam->Tools()) {
      tool->SetEnabled(false);
      tool->SetChecked(false);
    }
  }
}

void CKvvFrame::SetView(QObject* view, bool flag) {
  // AtvViw gives null while the window is inactive, so without the first test a null view would
  // match it.
  if (view != nullptr && view == AtvViw() && !flag) {
    m_activeFrame = true;
    UpdateIcon();
  }
}

// Gives null if the band or the tool is missing, so callers test the result.
CBarTool* CKvvFrame::KvvTool(const char* name) const {
  CBarBand* band = m_main.Bar().Band("Kvv");
  return band != nullptr ? band->Tool(name) : nullptr;
}

void CKvvFrame::UpdateKvvPages() {
  CBarBand* band = m_main.Bar().Band("Kvv");
  if (band == nullptr) return;
  if (CBarPage* page = band->Page(kKvvCameraPage)) {
    for (CBarTool* tool : page->Tools()) {
      tool->SetEnabled(m_activeFrame);
      // Cleared on every update, so that a mode left behind does not stay checked beside the new
      // one.
      tool->SetChecked(false);
    }
  }
  if (CBarPage* page = band->Page(kKvvPagePage)) {
    for (CBarTool* tool : page->Tools()) tool->SetEnabled(m_activeFrame);
  }
  // An inactive window stops here, with the tools of both pages disabled.
  if (!m_activeFrame) return;
  const bool walk = m_view->GetWalk();
  if (CBarTool* tool = KvvTool(walk ? "KvvRot" : "KvvWlk")) tool->SetEnabled(false);
  const QString mode = m_view->GetMode();
  // Walking in mode "move" checks KvvWlk while KvvRot is disabled; not walking, it is the other
  // way round. Mode "zoom" checks KvvZom either way, and another mode checks none of the three.
  const char* checked = mode == "move" ? (walk ? "KvvWlk" : "KvvRot") : mode == "zoom" ? "KvvZom" : nullptr;
  if (checked != nullptr) {
    if (CBarTool* tool = KvvTool(checked)) tool->SetChecked(true);
  }
  // The check is the reverse of GetHeight: it is set when that returns false.
  if (CBarTool* tool = KvvTool("KvvHig")) tool->SetChecked(!m_view->GetHeight());
  if (CBarTool* tool = KvvTool("KvvMen")) tool->SetChecked(m_view->DspMenu());
  if (CBarTool* tool = KvvTool("KvvIE")) tool->SetEnabled(m_view->OpenIE(true));
}

void CKvvFrame::UpdateBands() {
  UpdateStdMenu();
  UpdateIcon();
  if (CBarBand* cam = m_main.Bar().Band("Cam")) {
    for (const char* name : {"MltViw", "DspShd", "DspTxt", "DspTrn"}) {
      if (CBarTool* tool = cam->Tool(name)) tool->SetEnabled(false);
    }
  }
  UpdateKvvPages();
  m_main.Bar().Refresh();
}

void CKvvFrame::Unload() {
  // Both closeEvent and the destructor come here; a second pass would lower the child count twice.
  if (m_unloaded) return;
  m_unloaded = true;
  m_main.SetChildCount(m_main.ChildCount() - 1);
  if (!m_eblDoc) return;
  if (m_activeFrame) {
    // Cleared first, so that UpdateBands disables the viewer's tools instead of enabling them for
    // a window that is going.
    m_activeFrame = false;
    UpdateBands();
  }
  if (QObject* tree = Tree()) CallIfPresent(*tree, "DeleteKvv", {m_treeId});
}

void CKvvFrame::closeEvent(QCloseEvent* event) {
  // A file still being read stops at its next chunk; the close is never refused.
  m_view->Break();
  Unload();
  event->accept();
}

void CKvvFrame::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Layout();
}

// The constructor gives the window no parent, so the watch starts when it is shown. Each later
// show calls Watch again.
void CKvvFrame::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  m_watch->Watch();
}
