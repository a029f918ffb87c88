#include "shell/testdriver/TestReport.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QProgressBar>
#include <QSaveFile>
#include <QScreen>
#include <QTabBar>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/scene/attach/Attach.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/surface/Material.h"
#include "edit/app/EditApp.h"
#include "light/app/LightApp.h"
#include "light/dialogs/EmtCtlDlg.h"
#include "model/app/ModelApp.h"
#include "model/beams/Beam.h"
#include "model/doc/ModelDoc.h"
#include "model/panels/LinPnl.h"
#include "model/rooms/RomLop.h"
#include "model/rooms/Room.h"
#include "model/sections/Slp.h"
#include "model/sections/UneSlp.h"
#include "model/walls/Wall.h"
#include "platform/dialogs/Modal.h"
#include "platform/dialogs/testing/Screenshot.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/MessageBox.h"
#include "player/core/render/RenderContext.h"
#include "player/desktop/dialogs/OrvKvvCtrl.h"
#include "player/desktop/dialogs/PlayerDlg.h"
#include "player/desktop/dialogs/PlayerWnd.h"
#include "player/desktop/doc/KvvDoc.h"
#include "shell/app/Twips.h"
#include "shell/bands/BarControl.h"
#include "shell/lighting/LightFrame.h"
#include "shell/main/MainWindow.h"
#include "shell/main/MdiDocumentArea.h"
#include "shell/modelling/ModelFrame.h"
#include "shell/partsedit/EditBar.h"
#include "shell/partsedit/EditFrame.h"
#include "shell/viewer/KvvFrame.h"
#include "views/edit/EditCtrl.h"
#include "views/edit/EditViewDoc.h"
#include "views/library/ImageCtrl.h"
#include "views/library/LibLst.h"
#include "views/light/LightCtrl.h"
#include "views/light/LightViewDoc.h"
#include "views/model/ModelCtrl.h"
#include "views/model/ModelViewDoc.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Takes the files and addresses the program hands to the desktop in place of
// the desktop, so that no browser or viewer starts under a test: a file by
// its path, an address whole.
class CDesktopRecorder : public QObject {
  Q_OBJECT

 public:
  explicit CDesktopRecorder(QStringList& opened) : m_opened(opened) {
    for (const char* scheme : kSchemes) QDesktopServices::setUrlHandler(scheme, this, "Open");
  }
  ~CDesktopRecorder() override {
    for (const char* scheme : kSchemes) QDesktopServices::unsetUrlHandler(scheme);
  }

 public slots:
  void Open(const QUrl& url) { m_opened << (url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded)); }

 private:
  static constexpr const char* kSchemes[] = {"file", "http"};
  QStringList& m_opened;
};

// The whole screen once the dialog is drawn: the main window with the dialog over it.
void SaveScreen(QWidget& dialog, const QString& file) {
  orv::SaveScreenshot(dialog, file.toStdString());
  if (QScreen* screen = QGuiApplication::primaryScreen()) screen->grabWindow(0).save(file);
}

QJsonArray Rect(const QRect& rect) { return {rect.x(), rect.y(), rect.width(), rect.height()}; }

// Each part placed in the document: its name, position and width.
QJsonArray PlacedParts(const CModelDoc& model) {
  QJsonArray placed;
  for (int i = 0; i < model.m_parts.GetSize(); ++i) {
    const CParts* part = model.m_parts[i];
    if (part == nullptr) continue;
    std::vector<CAttach*> attachments;
    model.CollectAttachmentsOfPart(part, attachments);
    for (const CAttach* attach : attachments) {
      const CVector3D& at = attach->GetPosition();
      const CBox3D& box = part->m_box;
      placed.append(QJsonObject{{"name", Q(part->GetTreeInfo()->GetName())},
                                {"at", QJsonArray{at.x, at.y, at.z}},
                                {"width", std::round(box.max.x - box.min.x)}});
    }
  }
  return placed;
}

// How many faces of the live rooms' walls wear each material.
QJsonObject FaceMaterials(const CModelDoc& model) {
  QHash<QString, int> counts;
  for (const CRoom* room : model.m_rooms) {
    if (!room->IsAlive()) continue;
    for (int l = 0; l < room->GetLoopCount(); ++l) {
      const CRomLop* loop = room->GetLoop(l);
      for (int i = 0; i < loop->GetCount(); ++i) {
        const CMaterial* material = loop->GetPnl(i)->m_pMaterial;
        if (material != nullptr) ++counts[Q(material->GetName())];
      }
    }
  }
  QJsonObject faces;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it) faces[it.key()] = it.value();
  return faces;
}

// Beams and ceilings: each live beam's name, kind, sizes and where its
// placement stands; each live inner room's ceiling: the type of the section
// it follows, whether the section is its own, the section's frames and the
// lowest and highest points of the room's ceiling surfaces.
QJsonArray Beams(const CModelDoc& model) {
  QJsonArray beams;
  for (const CBeam* beam : model.m_beams) {
    if (!beam->IsAlive() || beam->m_pAttach == nullptr) continue;
    const CVector3D& at = beam->m_pAttach->GetPosition();
    beams.append(QJsonObject{{"name", Q(beam->GetTreeInfo()->GetName())},
                             {"kind", beam->m_kind},
                             {"w", beam->m_def.m_width},
                             {"h", beam->m_def.m_height},
                             {"at", QJsonArray{at.x, at.y, at.z}}});
  }
  return beams;
}

QJsonArray Ceilings(const CModelDoc& model) {
  QJsonArray ceilings;
  for (CRoom* room : model.m_rooms) {
    if (!room->IsAlive() || room->IsOuter()) continue;
    const CSlp* section = room->m_ceiling.GetSlope(0);
    double low = 1e10;
    double high = -1e10;
    for (CContainer* surface : room->m_ceiling.m_surfaces) {
      const CLoop3D* outline = surface->IsAlive() ? surface->GetOutline() : nullptr;
      if (outline == nullptr) continue;
      for (const CVector3D& point : outline->points) {
        low = std::min(low, point.z);
        high = std::max(high, point.z);
      }
    }
    int frames = 0;
    if (const auto* raised = dynamic_cast<const CUneSlp*>(section)) {
      for (const auto& frame : raised->m_frames.m_frames) frames += frame->IsAlive() ? 1 : 0;
    }
    ceilings.append(QJsonObject{{"name", Q(room->GetTreeInfo()->GetName())},
                                {"type", section != nullptr ? section->m_type : 0},
                                {"own", room->m_ceiling.m_pSlp != nullptr},
                                {"frames", frames},
                                {"low", low},
                                {"high", high}});
  }
  return ceilings;
}

// A modelling window: its state, its views and the walls and rooms of its document.
QJsonObject DescribeModelWindow(CModelFrame& frame) {
  QJsonObject state{{"caption", frame.windowTitle()},
                    {"eblDoc", frame.EblDoc()},
                    {"layout", frame.MltMod()},
                    {"curCmd", frame.CurCmd()},
                    {"active", frame.AtvFrm()}};
  state["selTyp"] = frame.SelTyp();
  QJsonArray views;
  for (int k = 0; k < kFrameViews; ++k) {
    const CModelCtrl& view = frame.ModelView(k);
    views.append(QJsonObject{{"shown", view.isVisible()},
                             {"enabled", view.Enable()},
                             {"cell", Rect(view.geometry())},
                             {"mode", view.ViewMode()},
                             {"active", frame.AtvViw() == &view}});
  }
  state["views"] = views;
  const CModelViewDoc* doc = frame.ModelView(0).GetDocument();
  // Frames the views drew as a region over the picture they keep.
  if (doc != nullptr) state["regionFrames"] = doc->m_regionFrames;
  const CModelDoc* model = doc != nullptr ? COrvModelApp::FindDocHandle(doc->m_engine) : nullptr;
  if (model == nullptr) return state;
  QJsonArray walls;
  for (const CWall* wall : model->m_walls) {
    if (!wall->IsAlive()) continue;
    walls.append(QJsonArray{wall->m_line.start.x, wall->m_line.start.y, wall->m_line.end.x, wall->m_line.end.y});
  }
  state["walls"] = walls;
  state["rooms"] = static_cast<int>(
      std::count_if(model->m_rooms.begin(), model->m_rooms.end(), [](const CRoom* room) { return room->IsAlive(); }));
  state["modified"] = model->m_state.m_modified != 0;
  state["undo"] = model->m_undoIndex;  // the steps applied, below any redo
  state["placed"] = PlacedParts(*model);
  state["faceMaterials"] = FaceMaterials(*model);
  state["beams"] = Beams(*model);
  state["ceilings"] = Ceilings(*model);
  state["cameras"] = model->m_cameras.GetSize();
  state["underlay"] = model->m_basPln.GetImage() != nullptr;
  return state;
}

// A viewer window: its tree number, the viewer's status, its file's cameras
// and the eye and target of the camera it shows.
QJsonObject DescribeKvvWindow(CKvvFrame& frame) {
  QJsonObject state{{"kind", "viewer"},         {"caption", frame.windowTitle()}, {"eblDoc", frame.EblDoc()},
                    {"treeId", frame.TreeID()}, {"active", frame.AtvFrm()},       {"info", frame.KvvView().Info()}};
  kvv::CPlayerDlg* player = frame.KvvView().Player();
  kvv::CPlayerWnd* view = player != nullptr ? player->View() : nullptr;
  if (view == nullptr || view->Document() == nullptr || view->Renderer() == nullptr) return state;
  state["loaded"] = player->Loaded();
  state["icons"] = player->IconCount();
  state["cameras"] = static_cast<int>(view->Document()->Scene().cameras.size());
  const CVector3D& eye = view->Renderer()->camera.m_eye;
  state["eye"] = QJsonArray{eye.x, eye.y, eye.z};
  const CVector3D& target = view->Renderer()->camera.m_target;
  state["target"] = QJsonArray{target.x, target.y, target.z};
  return state;
}

// A parts-editor window: its state, its views, view 1's typed sizes and the
// display bar's checks.
QJsonObject DescribeEditWindow(CEditFrame& frame) {
  QJsonObject state{{"caption", frame.windowTitle()}, {"eblDoc", frame.EblDoc()}, {"layout", frame.MltMod()},
                    {"curCmd", frame.CurCmd()},       {"valCmd", frame.ValCmd()}, {"selTyp", frame.SelTyp()},
                    {"active", frame.AtvFrm()}};
  QJsonArray views;
  for (int k = 0; k < kFrameViews; ++k) {
    const CEditCtrl& view = frame.EditView(k);
    views.append(QJsonObject{{"shown", view.isVisible()}, {"enabled", view.Enable()}, {"mode", view.ViewMode()}});
  }
  state["views"] = views;
  QJsonObject values;
  for (const char* name : {"ValSX", "ValSY", "ValSZ"}) values[name] = frame.EditView(0).Value(name);
  state["values"] = values;
  QJsonObject display;
  for (const QAction* button : frame.DisplayBar().Buttons()) display[button->objectName()] = button->isChecked();
  state["display"] = display;
  // The edited part's lamps, by name.
  const CEditViewDoc* doc = frame.EditView(0).GetDocument();
  if (const CParts* part = doc != nullptr ? COrvEditApp::GetParts(doc->m_engine) : nullptr) {
    QJsonArray lamps;
    for (int k = 0; k < part->m_lamps.GetSize(); ++k) {
      const CLamp* lamp = part->m_lamps[k];
      if (lamp != nullptr && lamp->IsAlive()) lamps.append(Q(lamp->GetTreeInfo()->GetName()));
    }
    state["lamps"] = lamps;
  }
  return state;
}

// A lighting window: its state, its views and view 1's calculation state.
QJsonObject DescribeLightWindow(CLightFrame& frame) {
  QJsonObject state{{"caption", frame.windowTitle()}, {"eblDoc", frame.EblDoc()},
                    {"layout", frame.MltMod()},       {"curCmd", frame.CurCmd()},
                    {"active", frame.AtvFrm()},       {"adjTyp", frame.AdjTyp()},
                    {"colRng", frame.ColRng()},       {"progress", frame.Progress().isVisible()}};
  QJsonArray views;
  for (int k = 0; k < kFrameViews; ++k) {
    const CLightCtrl& view = frame.LightView(k);
    views.append(QJsonObject{{"shown", view.isVisible()}, {"enabled", view.Enable()}, {"mode", view.ViewMode()}});
  }
  state["views"] = views;
  const CLightCtrl& first = frame.LightView(0);
  state["calc"] = first.calc();
  state["stop"] = first.stop();
  state["break"] = first.calcBreak();
  state["ambient"] = first.ambient();
  state["info"] = first.Info();
  const CLightViewDoc* doc = first.GetDocument();
  if (const std::vector<CTreeElm*>* rooms = doc != nullptr ? COrvLightApp::GetRoomAry(doc->m_engine) : nullptr)
    state["rooms"] = static_cast<int>(rooms->size());
  // The names of the dimming panel's rows, when the panel is open.
  QJsonArray dimming;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    for (const auto* row : top->findChildren<lgt::CEmtRowDlg*>()) dimming.append(Q(row->m_name));
  }
  state["dimming"] = dimming;
  return state;
}

}  // namespace

std::unique_ptr<CTestReport> CTestReport::FromEnvironment() {
  const QString folder = qEnvironmentVariable("VESSARO_TEST_REPORT");
  if (folder.isEmpty()) return nullptr;
  return std::unique_ptr<CTestReport>(new CTestReport(folder));
}

CTestReport::CTestReport(QString folder)
    : m_folder(std::move(folder)), m_desktop(std::make_unique<CDesktopRecorder>(m_opened)) {
  QDir().mkpath(m_folder);
  orv::SetMessageBoxResponder([this](const std::string& text, const std::string&, unsigned flags) {
    m_messages << Q(text);
    return m_messageAnswers.isEmpty() ? orv::DefaultButton(flags) : m_messageAnswers.takeFirst();
  });
  orv::SetModalHook([this](QDialog& dialog) {
    const QString name = dialog.metaObject()->className();
    m_dialogs << name;
    SaveScreen(dialog, QDir(m_folder).filePath("dialog_" + name + ".png"));
    // The shown button of the number: pages not shown may reuse it.
    for (const int id : m_dialogClicks.value(name)) {
      for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>(QString::number(id))) {
        if (!button->isVisibleTo(&dialog)) continue;
        button->click();
        break;
      }
    }
    if (dialog.isVisible()) dialog.done(m_dialogAnswers.value(name, QDialog::Rejected));
  });
  orv::SetFileDialogResponder([this](const orv::FileDialogRequest& request) {
    m_fileNames << Q(request.fileName);
    return orv::FileDialogResult{!m_file.isEmpty(), m_file.toStdString(), 1};
  });
}

CTestReport::~CTestReport() {
  orv::SetMessageBoxResponder({});
  orv::SetModalHook({});
  orv::SetFileDialogResponder({});
}

void CTestReport::AnswerDialogs(const QString& className, int code, const QList<int>& clicks) {
  m_dialogAnswers[className] = code;
  m_dialogClicks[className] = clicks;
}

void CTestReport::AnswerFiles(const QString& path) { m_file = path; }

namespace {

// The library pane on each of its tabs, as library1.png to library4.png, and
// the captions each list shows; the tab shown before is shown again.
QJsonArray WriteLibraryPane(CMainWindow& window, const QString& folder) {
  QJsonArray lists;
  auto* tabs = window.LibraryPane().findChild<QTabBar*>("ImageTab");
  auto* control = window.LibraryPane().findChild<CImageCtrl*>("ImageList");
  if (tabs == nullptr || control == nullptr) return lists;
  const int shown = tabs->currentIndex();
  for (int tab = 0; tab < tabs->count(); ++tab) {
    tabs->setCurrentIndex(tab);
    orv::SaveScreenshot(window.LibraryPane(),
                        QDir(folder).filePath(QString("library%1.png").arg(tab + 1)).toStdString());
    QJsonArray names;
    for (const std::string& name : control->CurrentList()->Names()) names.append(QString::fromStdString(name));
    lists.append(names);
  }
  tabs->setCurrentIndex(shown);
  return lists;
}

// Where the points show in the main window's picture through the camera of a
// view whose GL window is `surface`: [x, y], or null outside the view or
// behind the eye.
QJsonArray ProbeView(CMainWindow& window, QWidget* surface, const CCamera& camera,
                     const std::vector<CVector3D>& points) {
  QJsonArray places;
  for (const CVector3D& point : points) {
    const CVector3D at = camera.WorldToScreen(point);
    const bool inside = surface != nullptr && at.x >= 0.0 && at.y >= 0.0 && at.x < surface->width() &&
                        at.y < surface->height() && (!camera.m_perspective || (at.z > 0.0 && at.z < 1.0));
    if (!inside) {
      places.append(QJsonValue());
      continue;
    }
    const QPointF shown = QPointF(surface->mapTo(&window, QPoint(0, 0))) + QPointF(at.x, at.y);
    places.append(QJsonArray{shown.x(), shown.y()});
  }
  return places;
}

// The probes of each document window, in the order of the report's windows.
QJsonArray ProbeWindows(CMainWindow& window, const std::vector<CVector3D>& points) {
  QJsonArray windows;
  for (QWidget* document : window.Area().Windows()) {
    QJsonArray places;
    if (auto* frame = qobject_cast<CLightFrame*>(document)) {
      auto* view = qobject_cast<CLightCtrl*>(frame->AtvViw());
      if (view == nullptr) view = &frame->LightView(0);
      // The control's one child is its GL window.
      if (view->GetRC() != nullptr) {
        places = ProbeView(window, view->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly),
                           view->GetRC()->camera, points);
      }
    }
    if (auto* frame = qobject_cast<CKvvFrame*>(document)) {
      kvv::CPlayerDlg* player = frame->KvvView().Player();
      kvv::CPlayerWnd* view = player != nullptr ? player->View() : nullptr;
      if (view != nullptr && view->Renderer() != nullptr) {
        places = ProbeView(window, view->GlWidget(), view->Renderer()->camera, points);
      }
    }
    windows.append(places);
  }
  return windows;
}

}  // namespace

void CTestReport::Write(CMainWindow& window) {
  ++m_reports;
  orv::SaveScreenshot(window, (QDir(m_folder).filePath("main.png")).toStdString());
  const QJsonArray library = m_library ? WriteLibraryPane(window, m_folder) : QJsonArray();
  QJsonObject state = DescribeMainWindow(window);
  if (m_library) state["library"] = library;
  state["messages"] = QJsonArray::fromStringList(m_messages);
  state["dialogs"] = QJsonArray::fromStringList(m_dialogs);
  state["notes"] = m_notes;
  state["opened"] = QJsonArray::fromStringList(m_opened);
  if (!m_probes.empty()) state["probes"] = ProbeWindows(window, m_probes);
  state["fileNames"] = QJsonArray::fromStringList(m_fileNames);
  state["report"] = m_reports;
  QSaveFile file(QDir(m_folder).filePath("state.json"));
  if (file.open(QIODevice::WriteOnly)) {
    file.write(QJsonDocument(state).toJson());
    file.commit();
  }
  std::printf("report %d\n", m_reports);
  std::fflush(stdout);
}

QJsonObject DescribeMainWindow(CMainWindow& window) {
  QJsonObject state;
  state["caption"] = window.windowTitle();
  const double dpi = ScreenDpi(&window);
  state["placement"] = QJsonObject{{"left", PixelsToTwips(window.pos().x(), dpi)},
                                   {"top", PixelsToTwips(window.pos().y(), dpi)},
                                   {"width", PixelsToTwips(window.width(), dpi)},
                                   {"height", PixelsToTwips(window.height(), dpi)}};
  QJsonObject bands;
  QJsonObject tools;
  QJsonObject combos;
  QJsonObject texts;  // the value fields that show a text, by band and name
  for (CBarBand* band : window.Bar().Bands()) {
    bands[Q(band->Name())] = band->IsVisible();
    QJsonObject enabled;
    for (CBarTool* tool : band->Tools()) {
      if (tool->Name().empty()) continue;
      enabled[Q(tool->Name())] = tool->IsEnabled();
      if (tool->Kind() == BarToolKind::Combo) {
        combos[Q(tool->Name())] = QJsonObject{{"index", tool->ListIndex()}, {"text", Q(tool->Text())}};
      }
      if (tool->Kind() == BarToolKind::Text && !tool->Text().empty())
        texts[Q(band->Name() + "/" + tool->Name())] = Q(tool->Text());
    }
    tools[Q(band->Name())] = enabled;
  }
  state["bands"] = bands;
  state["tools"] = tools;
  state["combos"] = combos;
  state["texts"] = texts;
  state["status"] = window.StatusText();
  // The toolbar tool that has the keyboard focus ("" for none).
  const QWidget* focus = QApplication::focusWidget();
  QString focused;
  for (CBarBand* band : window.Bar().Bands()) {
    for (CBarTool* tool : band->Tools()) {
      const QWidget* widget = tool->Widget();
      if (focus != nullptr && widget != nullptr && (widget == focus || widget->isAncestorOf(focus))) {
        focused = Q(tool->Name());
      }
    }
  }
  state["focus"] = focused;
  state["childCount"] = window.ChildCount();
  state["area"] = Rect(window.Mdi().geometry());
  QJsonObject checked;
  for (const char* band : {"Standard", "Cam", "Model", "Edit", "Light", "Kvv"}) {
    QJsonObject tools;
    for (CBarTool* tool : window.Bar().Band(band)->Tools()) {
      if (!tool->Name().empty() && tool->IsChecked()) tools[Q(tool->Name())] = true;
    }
    checked[band] = tools;
  }
  state["checked"] = checked;
  QJsonArray windows;
  const QList<QMdiSubWindow*> stacked = window.Mdi().subWindowList(QMdiArea::StackingOrder);
  for (QWidget* document : window.Area().Windows()) {
    QJsonObject described;
    if (auto* frame = qobject_cast<CModelFrame*>(document)) described = DescribeModelWindow(*frame);
    if (auto* frame = qobject_cast<CEditFrame*>(document)) described = DescribeEditWindow(*frame);
    if (auto* frame = qobject_cast<CLightFrame*>(document)) described = DescribeLightWindow(*frame);
    if (auto* frame = qobject_cast<CKvvFrame*>(document)) described = DescribeKvvWindow(*frame);
    // Its frame in the document area, and whether it lies on top of the others.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(document->parentWidget())) {
      described["frame"] = Rect(sub->geometry());
      described["front"] = !stacked.isEmpty() && stacked.back() == sub;
      described["maximized"] = sub->isMaximized();
    }
    windows.append(described);
  }
  state["windows"] = windows;
  return state;
}

#include "TestReport.moc"
