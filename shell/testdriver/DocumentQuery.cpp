#include "shell/testdriver/DocumentQuery.h"

#include <QApplication>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "core/geometry/primitives/Box.h"
#include "core/scene/attach/Attach.h"
#include "core/scene/mesh/Polygon.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/surface/Material.h"
#include "core/scene/surface/Texture.h"
#include "edit/app/EditApp.h"
#include "edit/pick/SelectPick.h"
#include "edit/state/EditState.h"
#include "light/app/LightApp.h"
#include "light/dialogs/EmtCtlDlg.h"
#include "light/scene/LgtPanel.h"
#include "model/app/ModelApp.h"
#include "model/document/doc/ModelDoc.h"
#include "model/elements/faces/panels/LinPnl.h"
#include "model/elements/faces/panels/WalPnl.h"
#include "model/elements/reference/planes/Axs.h"
#include "model/elements/reference/planes/Pln.h"
#include "model/elements/sections/sections/Slp.h"
#include "model/elements/sections/sections/SlpEdg.h"
#include "model/elements/sections/sections/UneSlp.h"
#include "model/elements/sections/sections/ZigSlp.h"
#include "model/elements/structure/beams/Beam.h"
#include "model/elements/structure/columns/Column.h"
#include "model/elements/structure/rooms/RomLop.h"
#include "model/elements/structure/rooms/Room.h"
#include "model/elements/structure/walls/Wall.h"
#include "player/core/render/RenderContext.h"
#include "player/desktop/dialogs/OrvKvvCtrl.h"
#include "player/desktop/dialogs/PlayerDlg.h"
#include "player/desktop/dialogs/PlayerWnd.h"
#include "player/desktop/dialogs/ToolPanelDlg.h"
#include "player/desktop/doc/KvvDoc.h"
#include "views/edit/EditCtrl.h"
#include "views/edit/EditViewDoc.h"
#include "views/light/LightCtrl.h"
#include "views/light/LightViewDoc.h"
#include "views/model/ModelCtrl.h"
#include "views/model/ModelViewDoc.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The parts placed on a placed part: their names and where they stand in
// the world.
QJsonArray CarriedParts(const CParts& part, const CMatrix3D& placement) {
  QJsonArray carried;
  for (const CAttach* on : part.GetAttaches()) {
    if (!on->IsAlive() || on->m_pElm == nullptr || on->m_pElm->m_type != kTypePrt) continue;
    const CVector3D at = placement.Transform(on->GetPosition());
    carried.append(
        QJsonObject{{"name", Q(on->m_pElm->GetTreeInfo()->GetName())}, {"at", QJsonArray{at.x, at.y, at.z}}});
  }
  return carried;
}

// Which way a placement faces on the plan: the direction of its x axis, in
// degrees from 0 up to 360.
double Heading(const CAttach& attach) {
  const CVector3D x = attach.m_placement.GetAxis(0);
  double degrees = std::round(std::atan2(x.y, x.x) * 1800.0 / std::numbers::pi) / 10.0;
  if (degrees < 0.0) degrees += 360.0;
  return degrees >= 360.0 ? 0.0 : degrees;
}

// The names of the materials the part's faces wear, each once, sorted.
QJsonArray PartFaceMaterials(const CParts& part) {
  std::vector<CPolygon*> faces;
  part.GetAllShapes(&faces);
  QStringList names;
  for (const CPolygon* face : faces) {
    const QString name = face->m_pMaterial != nullptr ? Q(face->m_pMaterial->GetName()) : QString();
    if (!names.contains(name)) names << name;
  }
  names.sort();
  return QJsonArray::fromStringList(names);
}

// Each part placed in the document: its name, position, heading, width and
// height, the point of the part it stands on (its attach point), the
// materials its faces wear, and the parts placed on it ("on") when there
// are any.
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
      const CVector3D& foot = part->m_reference;
      QJsonObject described{{"name", Q(part->GetTreeInfo()->GetName())},
                            {"at", QJsonArray{at.x, at.y, at.z}},
                            {"heading", Heading(*attach)},
                            {"width", std::round(box.max.x - box.min.x)},
                            {"height", std::round(box.max.z - box.min.z)},
                            {"reference", QJsonArray{foot.x, foot.y, foot.z}}};
      // Where it stands in the plan: its box placed, seen from above.
      CBox3D placedBox;
      placedBox.Extend(box, &attach->m_placement);
      if (placedBox.IsValid()) {
        described["footprint"] = QJsonArray{placedBox.min.x, placedBox.min.y, placedBox.max.x, placedBox.max.y};
      }
      if (const QJsonArray on = CarriedParts(*part, attach->m_placement); !on.isEmpty()) described["on"] = on;
      described["faceMaterials"] = PartFaceMaterials(*part);
      placed.append(described);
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

// The centre line of the live wall whose live face carries the beam's live
// placement and lists it; empty when the beam stands on no such face.
QJsonArray CarryingWall(const CBeam& beam) {
  const auto* face = dynamic_cast<const CWalPnl*>(beam.m_pCarrier);
  const CAttach* attach = beam.m_pAttach;
  if (face == nullptr || !face->IsAlive() || !attach->IsAlive() || attach->GetCarrier() != face) return {};
  const std::vector<CAttach*>& listed = face->GetAttaches();
  if (std::find(listed.begin(), listed.end(), attach) == listed.end()) return {};
  const CStructElm* owner = face->m_pPlate->GetWall();
  if (owner == nullptr || !owner->IsAlive()) return {};
  const CLine2D& line = static_cast<const CWall*>(owner)->m_line;
  return {line.start.x, line.start.y, line.end.x, line.end.y};
}

// Beams and ceilings: each live beam's name, kind, sizes, where its
// placement stands and the wall that carries it; each live inner room's
// ceiling: the type of the section it follows, whether the section is its
// own, the section's frames or edit lines (each its place and height), the
// lowest and highest points of the room's ceiling surfaces and the name of
// each one's material.
QJsonArray Beams(const CModelDoc& model) {
  QJsonArray beams;
  for (const CBeam* beam : model.m_beams) {
    if (!beam->IsAlive() || beam->m_pAttach == nullptr) continue;
    const CVector3D& at = beam->m_pAttach->GetPosition();
    beams.append(QJsonObject{{"name", Q(beam->GetTreeInfo()->GetName())},
                             {"kind", beam->m_kind},
                             {"w", beam->m_def.m_width},
                             {"h", beam->m_def.m_height},
                             {"at", QJsonArray{at.x, at.y, at.z}},
                             {"wall", CarryingWall(*beam)}});
  }
  return beams;
}

// Each live column's name, centre and turn (radians).
QJsonArray Columns(const CModelDoc& model) {
  QJsonArray columns;
  for (const CColumn* column : model.m_columns) {
    if (!column->IsAlive()) continue;
    columns.append(QJsonObject{{"name", Q(column->GetTreeInfo()->GetName())},
                               {"at", QJsonArray{column->m_center.x, column->m_center.y}},
                               {"angle", column->m_angle}});
  }
  return columns;
}

// The work planes that can hold reference lines: the main plane, then the
// planes of their own that chosen surfaces of the live rooms and beams keep.
std::vector<const CPln*> WorkPlanes(const CModelDoc& model) {
  std::vector<const CPln*> planes{&model.m_basPln};
  const auto add = [&planes](CContainer* surface) {
    const CPln* plane = surface->IsAlive() ? surface->GetPlane(1) : nullptr;
    if (plane != nullptr && std::find(planes.begin(), planes.end(), plane) == planes.end()) planes.push_back(plane);
  };
  for (CRoom* room : model.m_rooms) {
    if (!room->IsAlive()) continue;
    for (int l = 0; l < room->GetLoopCount(); ++l) {
      CRomLop* loop = room->GetLoop(l);
      for (int i = 0; i < loop->GetCount(); ++i) add(loop->GetPnl(i));
    }
    for (CContainer* surface : room->m_floor.m_surfaces) add(surface);
    for (CContainer* surface : room->m_ceiling.m_surfaces) add(surface);
  }
  for (const CBeam* beam : model.m_beams) {
    if (!beam->IsAlive()) continue;
    std::vector<CContainer*> faces;
    beam->GetFaces(faces);
    for (CContainer* face : faces) add(face);
  }
  return planes;
}

// Each live reference line and measuring line: its kind, the plane that
// holds it, its place on that plane (x of a vertical line, y of a
// horizontal one) and its ends in the world.
QJsonArray ReferenceLines(const CModelDoc& model) {
  QJsonArray lines;
  for (const CPln* plane : WorkPlanes(model)) {
    for (const auto& line : plane->m_lines) {
      if (!line->IsAlive()) continue;
      const CVector3D from = plane->ToWorld(line->GetLine().start);
      const CVector3D to = plane->ToWorld(line->GetLine().end);
      lines.append(QJsonObject{{"type", Q(std::string(GetTypeName(line->m_type)))},
                               {"plane", Q(std::string(GetTypeName(plane->m_type)))},
                               {"at", line->m_value},
                               {"from", QJsonArray{from.x, from.y, from.z}},
                               {"to", QJsonArray{to.x, to.y, to.z}}});
    }
  }
  return lines;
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
    QJsonArray materials;
    for (CContainer* surface : room->m_ceiling.m_surfaces) {
      if (surface->IsAlive())
        materials.append(Q(surface->m_pMaterial != nullptr ? surface->m_pMaterial->GetName() : ""));
    }
    int frames = 0;
    if (const auto* raised = dynamic_cast<const CUneSlp*>(section)) {
      for (const auto& frame : raised->m_frames.m_frames) frames += frame->IsAlive() ? 1 : 0;
    }
    // A stepped section's live edit lines, each as its place and height.
    QJsonArray lines;
    if (const auto* stepped = dynamic_cast<const CZigSlp*>(section)) {
      for (int i = 0; i < stepped->m_lines.GetSize(); ++i) {
        const CSlpEdg* line = stepped->m_lines[i];
        if (line->IsAlive()) lines.append(QJsonArray{line->m_pos, line->m_height});
      }
    }
    ceilings.append(QJsonObject{{"name", Q(room->GetTreeInfo()->GetName())},
                                {"type", section != nullptr ? section->m_type : 0},
                                {"own", room->m_ceiling.m_pSlp != nullptr},
                                {"frames", frames},
                                {"lines", lines},
                                {"low", low},
                                {"high", high},
                                {"materials", materials}});
  }
  return ceilings;
}

// Each live inner room's floor: the room's name and, per live floor
// surface, the names of its texture and of its material ("" for none).
QJsonArray Floors(const CModelDoc& model) {
  QJsonArray floors;
  for (CRoom* room : model.m_rooms) {
    if (!room->IsAlive() || room->IsOuter()) continue;
    QJsonArray textures;
    QJsonArray materials;
    for (const CContainer* surface : room->m_floor.m_surfaces) {
      if (!surface->IsAlive()) continue;
      const CTexture* texture = surface->m_pTexture;
      textures.append(Q(texture != nullptr ? texture->GetName() : std::string()));
      materials.append(Q(surface->m_pMaterial != nullptr ? surface->m_pMaterial->GetName() : std::string()));
    }
    floors.append(
        QJsonObject{{"name", Q(room->GetTreeInfo()->GetName())}, {"textures", textures}, {"materials", materials}});
  }
  return floors;
}

// The player of a viewer control, and its 3-D view; null while there is none.
kvv::CPlayerDlg* Player(const QObject& control) {
  const auto* viewer = qobject_cast<const kvv::COrvKvvCtrl*>(&control);
  return viewer != nullptr ? viewer->Player() : nullptr;
}

kvv::CPlayerWnd* PlayerView(const QObject& control) {
  kvv::CPlayerDlg* player = Player(control);
  return player != nullptr ? player->View() : nullptr;
}

}  // namespace

void AddModelDocument(const QObject& view, QJsonObject& state) {
  const auto* control = qobject_cast<const CModelCtrl*>(&view);
  const CModelViewDoc* doc = control != nullptr ? control->GetDocument() : nullptr;
  if (doc == nullptr) return;
  state["regionFrames"] = doc->m_regionFrames;
  const CModelDoc* model = COrvModelApp::FindDocHandle(doc->m_engine);
  if (model == nullptr) return;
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
  state["columns"] = Columns(*model);
  state["ceilings"] = Ceilings(*model);
  state["floors"] = Floors(*model);
  state["axes"] = ReferenceLines(*model);
  state["cameras"] = model->m_cameras.GetSize();
  state["underlay"] = model->m_basPln.GetImage() != nullptr;
  // Where the pointer hit what the last click chose.
  const CVector3D& picked = model->m_state.m_pickPoint;
  state["pickPoint"] = QJsonArray{picked.x, picked.y, picked.z};
}

namespace {

// The part the parts-editor view shows; null for another view.
CParts* EditedPart(const QObject& view) {
  const auto* control = qobject_cast<const CEditCtrl*>(&view);
  const CEditViewDoc* doc = control != nullptr ? control->GetDocument() : nullptr;
  return doc != nullptr ? COrvEditApp::GetParts(doc->m_engine) : nullptr;
}

}  // namespace

std::optional<QJsonArray> EditedPartSize(const QObject& view) {
  CParts* part = EditedPart(view);
  if (part == nullptr) return std::nullopt;
  const CBox3D box = part->GetBox();
  return QJsonArray{std::round(box.max.x - box.min.x), std::round(box.max.y - box.min.y),
                    std::round(box.max.z - box.min.z)};
}

std::optional<QJsonArray> EditedSelectedFaces(const QObject& view) {
  const auto* control = qobject_cast<const CEditCtrl*>(&view);
  const CEditViewDoc* doc = control != nullptr ? control->GetDocument() : nullptr;
  const CEditState* state = doc != nullptr ? COrvEditApp::GetState(doc->m_engine) : nullptr;
  if (state == nullptr || state->m_selKind != edt::kSelFaces) return std::nullopt;
  QJsonArray heights;
  for (size_t i = 0; i < state->m_selList.size() && i < state->m_selPolys.size(); ++i) {
    const auto* polygon = static_cast<const CPolygon*>(state->m_selList[i]);
    // The faces before it are passed over to reach its first index.
    int position = 0;
    CQuad3D quad;
    std::array<CVector3F, CQuad3D::kCornerCount> normals{};
    for (int face = 0; face <= state->m_selPolys[i]; ++face) polygon->GetFace(quad, face, &position, nullptr, normals);
    double z = 0.0;
    for (const CVector3D& corner : quad.corners) z += corner.z / CQuad3D::kCornerCount;
    heights.append(std::round(z));
  }
  return heights;
}

std::optional<QJsonArray> EditedPartLamps(const QObject& view) {
  const CParts* part = EditedPart(view);
  if (part == nullptr) return std::nullopt;
  QJsonArray lamps;
  for (int k = 0; k < part->m_lamps.GetSize(); ++k) {
    const CLamp* lamp = part->m_lamps[k];
    if (lamp != nullptr && lamp->IsAlive()) lamps.append(Q(lamp->GetTreeInfo()->GetName()));
  }
  return lamps;
}

std::optional<int> LightDocumentRooms(const QObject& view) {
  const auto* control = qobject_cast<const CLightCtrl*>(&view);
  const CLightViewDoc* doc = control != nullptr ? control->GetDocument() : nullptr;
  const std::vector<CTreeElm*>* rooms = doc != nullptr ? COrvLightApp::GetRoomAry(doc->m_engine) : nullptr;
  if (rooms == nullptr) return std::nullopt;
  return static_cast<int>(rooms->size());
}

std::optional<QJsonArray> LightRoomTops(const QObject& view) {
  const auto* control = qobject_cast<const CLightCtrl*>(&view);
  const CLightViewDoc* doc = control != nullptr ? control->GetDocument() : nullptr;
  const std::vector<CTreeElm*>* rooms = doc != nullptr ? COrvLightApp::GetRoomAry(doc->m_engine) : nullptr;
  if (rooms == nullptr) return std::nullopt;
  QJsonArray tops;
  for (CTreeElm* room : *rooms) {
    std::vector<CTreeElm*>* panels = nullptr;
    if (COrvLightApp::GetRoomPanelAry(room, panels) != 0 || panels == nullptr) continue;
    double top = -1e10;
    for (const CTreeElm* element : *panels) {
      const auto* panel = dynamic_cast<const CLgtPanel*>(element);
      if (panel == nullptr || panel->mesh == nullptr) continue;
      for (const CVector3D& point : panel->mesh->points) top = std::max(top, point.z);
    }
    tops.append(top);
  }
  return tops;
}

QJsonArray DimmingRows() {
  // The panel is a window of the main window: both list its rows.
  QJsonArray rows;
  QSet<const lgt::CEmtRowDlg*> seen;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    for (const auto* row : top->findChildren<lgt::CEmtRowDlg*>()) {
      if (!seen.contains(row)) rows.append(Q(row->m_name));
      seen.insert(row);
    }
  }
  return rows;
}

bool HasLightDocument(const QObject& view) {
  const auto* control = qobject_cast<const CLightCtrl*>(&view);
  return control != nullptr && control->GetDocument() != nullptr;
}

void RedrawLightDocument(const QObject& view) {
  const auto* control = qobject_cast<const CLightCtrl*>(&view);
  if (control != nullptr && control->GetDocument() != nullptr) control->GetDocument()->RedrawAll();
}

void AddViewerState(const QObject& control, QJsonObject& state) {
  const kvv::CPlayerDlg* player = Player(control);
  const kvv::CPlayerWnd* view = PlayerView(control);
  if (view == nullptr || view->Document() == nullptr || view->Renderer() == nullptr) return;
  state["loaded"] = player->Loaded();
  state["icons"] = player->IconCount();
  state["cameras"] = static_cast<int>(view->Document()->Scene().cameras.size());
  // The viewpoints the camera tree and the panel list, by name, and the one chosen.
  QJsonArray viewpoints;
  for (const std::string& label : player->Viewpoints().labels) viewpoints.append(QString::fromStdString(label));
  state["viewpoints"] = viewpoints;
  state["viewpoint"] = player->Panel().SelectedView();
  const CVector3D& eye = view->Renderer()->camera.m_eye;
  state["eye"] = QJsonArray{eye.x, eye.y, eye.z};
  const CVector3D& target = view->Renderer()->camera.m_target;
  state["target"] = QJsonArray{target.x, target.y, target.z};
  state["fovy"] = view->Renderer()->camera.m_viewAngle;
}

QWidget* ViewerSurface(const QObject& control) {
  const kvv::CPlayerWnd* view = PlayerView(control);
  return view != nullptr ? view->GlWidget() : nullptr;
}

const CCamera* ViewerCamera(const QObject& control) {
  const kvv::CPlayerWnd* view = PlayerView(control);
  return view != nullptr && view->Renderer() != nullptr ? &view->Renderer()->camera : nullptr;
}
