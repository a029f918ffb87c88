// The light document's own operations on its scene: preparing the
// calculation, drawing, picking, the status text and the active box.
#include "light/doc/LightDoc.h"

#include <GL/gl.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "core/scene/render/context/RenderContext.h"
#include "core/scene/render/pick/PickContext.h"
#include "light/calc/Daylight.h"
#include "light/calc/EngineSettings.h"
#include "light/mesh/LgtMsh.h"
#include "light/scene/SceneCopy.h"
#include "light/solver/driver/LgtClc.h"
#include "platform/io/FormatText.h"
#include "platform/os/Time.h"

namespace {

constexpr char kSunName[] = "太陽光";
constexpr char kOuterRoomText[] = "【外壁】 ";
constexpr char kRoomText[] = "【部屋】 ";
constexpr char kNamedCountText[] = "名前=%s : ﾎﾟﾘｺﾞﾝ数=%d ";
constexpr char kPanelText[] = "【平面】 名前=%s : ﾎﾟﾘｺﾞﾝ数=%d ";
constexpr char kPartText[] = "【部品】 名前=%s : ﾎﾟﾘｺﾞﾝ数=%d ";
constexpr char kSceneText[] = "【環境全体】 ﾎﾟﾘｺﾞﾝ数=%d ";
constexpr char kSceneEnergyText[] = "【環境全体】 間接光の残りのｴﾈﾙｷﾞｰ=%5.1f%% : ﾎﾟﾘｺﾞﾝ数=%d ";

// Pick flags written by the view.
constexpr int32_t kPickEnabled = 0x1;
constexpr int32_t kPickHighlightOnly = 0x10000;
// Outlines of the selection and of the element under the pointer.
constexpr float kSelectedLineWidth = 3.0f;
constexpr float kHighlightLineWidth = 2.0f;
const CColor kSelectedColor{1.0f, 1.0f, 0.0f};
const CColor kHighlightColor{0.5f, 0.5f, 0.0f};

bool IsPanelType(int type) {
  return type == kTypeTrmPnl || type == kTypeWalPnl || type == kTypeBemPnl || type == kTypeFlrPnl ||
         type == kTypeCelPnl;
}

bool IsPartType(int type) {
  return type == kTypePrt || type == kTypeRctHol || type == kTypeCirHol || type == kTypePlyHol;
}

// Parts and holes describe themselves; a structure section (a wall's or
// column's cut) is no part, so the whole scene is told instead.
bool IsPartOrHole(const CElement& element) { return element.m_type == kTypePrt || element.m_category == kCategoryHol; }

void DrawOutline(CRC* rc, const CLoop3D* loop, float width) {
  if (loop == nullptr) return;
  glLineWidth(width);
  loop->DrawOutline(rc);
}

void DrawBox(const CBox3D& box, float width) {
  if (!box.IsValid()) return;
  const CVector3D& a = box.min;
  const CVector3D& b = box.max;
  const std::array<CVector3D, 8> corners{CVector3D(a.x, a.y, a.z), CVector3D(b.x, a.y, a.z), CVector3D(b.x, b.y, a.z),
                                         CVector3D(a.x, b.y, a.z), CVector3D(a.x, a.y, b.z), CVector3D(b.x, a.y, b.z),
                                         CVector3D(b.x, b.y, b.z), CVector3D(a.x, b.y, b.z)};
  static constexpr std::array<std::pair<size_t, size_t>, 12> kEdges{
      {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6}, {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}}};
  glLineWidth(width);
  glBegin(GL_LINES);
  for (const auto& [from, to] : kEdges) {
    glVertex3d(corners[from].x, corners[from].y, corners[from].z);
    glVertex3d(corners[to].x, corners[to].y, corners[to].z);
  }
  glEnd();
}

}  // namespace

int CLightDoc::Prepare(const CLightCalcState* record) {
  // The sky-light material is the last one: a document without materials
  // has none, and nothing may be taken for it.
  if (materials.GetSize() == 0 || SkyMaterial(*this) == nullptr) return 0;
  float clearness = 1.0f;
  if (record != nullptr) {
    CLightSetup& setup = state.setup;
    setup.quality = record->overrideQuality != 0 ? record->qualityOverride : record->quality;
    setup.useDaylight = record->useDaylight;
    setup.useDimming = record->useDimming;
    setup.dateTime = record->overrideDate != 0 ? record->dateOverride : record->dateTime;
    setup.northAngle = record->northAngle;
    if (record->overrideDate != 0) clearness = record->clearnessOverride;
    if (calcState == nullptr) calcState = std::make_unique<CLightCalcState>();
    *calcState = *record;
  }
  // The sun is always the first lamp; a second preparation places it anew.
  if (sunLamp == nullptr) {
    auto sun = std::make_unique<CLamp>();
    sun->GetTreeInfo()->SetName(kSunName);
    std::vector<std::unique_ptr<CLamp>> others = lamps.TakeAll();
    sunLamp = lamps.Add(std::move(sun));
    for (auto& lamp : others) lamps.Add(std::move(lamp));
    // Its entry goes first too; the serial numbers the entries as they were
    // added, so those of the parts' lamps stay as they are.
    CLampItem item;
    item.serial = static_cast<int32_t>(lampItems.size());
    item.lamp = sunLamp;
    lampItems.insert(lampItems.begin(), item);
  }
  PlaceSunAndSky(state.setup.dateTime, state.setup.northAngle, clearness);
  // The sun's entry takes the sun's own placement, without a position or direction of its own.
  for (CLampItem& item : lampItems)
    if (item.lamp == sunLamp && item.room == nullptr) item.placement = sunLamp->m_transform;
  state.modified = 1;
  clc = std::make_unique<CLgtClc>(this, &state);
  clc->Start();
  mirrors.Rebuild(clc->objects);
  clc->AdjustDisplay();
  // The settings the record carries from an earlier calculation of the model;
  // the sky's emission and the spacings of the refinement follow them.
  if (record != nullptr) {
    // A quality override holds for building and calculating only (each
    // calculation applies it again); the set-up keeps the record's own level.
    ApplyCalcState(false, true);
    clc->InitRadiosity(true);
    clc->InitAmbient(0);
  }
  return 1;
}

void CLightDoc::PlaceSunAndSky(int32_t dateTime, double northAngle, float clearness) {
  CMaterial* sky = SkyMaterial(*this);
  if (sunLamp == nullptr || sky == nullptr) return;
  const CLightEngineSettings& settings = LightEngineSettings();
  const SunSite site{settings.latitude, settings.longitude, settings.timeZone};
  lgt::SetSun(*sunLamp, CTime(dateTime), northAngle, clearness, site);
  float luminance = 0.0f;
  CVector3F color;
  lgt::GetSkyColor(*sunLamp, clearness, &luminance, &color);
  sky->m_color = CColor(color.x, color.y, color.z);
  sky->m_emission = luminance;
}

void CLightDoc::Draw(CRC* rc) {
  glMatrixMode(GL_MODELVIEW);
  rc->SetDrawMode(kDrawFilled | kDrawLighting);
  rc->SetMaterial(nullptr);
  rc->SetTexture(nullptr);
  rc->SetDrawMode(kDrawDepthTest | kDrawFilled | kDrawLighting);
  glLineWidth(1.0f);
  const bool textured = rc->solid != 0 && rc->texturing != 0;
  if (textured) {
    // Parts carry their own copies of their textures besides the document's.
    textures.CreateGL(rc);
    if (clc != nullptr)
      for (CLgtMsh* mesh : clc->objects) mesh->CreateGL(rc);
    glEnable(GL_TEXTURE_2D);
  } else {
    glDisable(GL_TEXTURE_2D);
  }
  // Mirrors first: their reflections fill the stencilled areas, and the marked
  // mirror surfaces are left out of the rooms' own drawing.
  if (rc->solid != 0 && rc->transparency != 0) mirrors.Draw(rc);
  rc->SetBlendMode(kPassOpaque);
  for (size_t i = 0; i < rooms.size(); ++i) rooms[i]->Draw(rc);
  if (rc->transparency != 0) {
    rc->SetBlendMode(kPassTransparent);
    for (size_t i = 0; i < rooms.size(); ++i) rooms[i]->Draw(rc);
  }
  rc->SetBlendMode(kPassNone);
  if (textured) {
    textures.DeleteGL(rc);
    if (clc != nullptr)
      for (CLgtMsh* mesh : clc->objects) mesh->DeleteGL(rc);
    glDisable(GL_TEXTURE_2D);
  }
  DrawOutlines(rc);
  glLineWidth(1.0f);
  mirrors.SetMarks(0);
  glFlush();
}

void CLightDoc::DrawOutlines(CRC* rc) {
  if (state.selectType != 0 && !state.selection.empty()) {
    rc->highlightColor = kSelectedColor;
    glColor3f(kSelectedColor.r, kSelectedColor.g, kSelectedColor.b);
    rc->SetDrawMode(0);
    CElement* selected = state.selection.front();
    if (IsPanelType(state.selectType)) {
      if (const auto* panel = dynamic_cast<const CLgtPanel*>(selected)) {
        DrawOutline(rc, panel->loops.IsEmpty() ? nullptr : panel->loops[0], kSelectedLineWidth);
      }
    } else if (IsPartType(state.selectType)) {
      if (const auto* part = dynamic_cast<const CLgtAtc*>(selected)) {
        rc->SetDrawMode(kDrawDepthTest);
        DrawBox(part->box, kSelectedLineWidth);
      }
    }
  }
  if (state.highlightType == kTypeWalPnl && !state.highlight.empty()) {
    glColor3f(kHighlightColor.r, kHighlightColor.g, kHighlightColor.b);
    rc->SetDrawMode(0);
    if (const auto* panel = dynamic_cast<const CLgtPanel*>(state.highlight.front())) {
      DrawOutline(rc, panel->loops.IsEmpty() ? nullptr : panel->loops[0], kHighlightLineWidth);
    }
  }
}

int CLightDoc::Select(CPC* pc) {
  const bool highlightOnly = (state.pickFlags & kPickHighlightOnly) != 0;
  if ((state.pickFlags & kPickEnabled) == 0) {
    if (!highlightOnly) BuildStatusText();
    return 0;
  }
  if (highlightOnly) {
    state.highlightType = 0;
    state.highlight.clear();
  } else {
    ClearSelection();
  }
  pc->ResetHit();
  bool hit = false;
  for (size_t i = 0; i < rooms.size(); ++i) hit = rooms[i]->HitTest(pc) || hit;
  if (!hit || pc->hitElement == nullptr) {
    if (!highlightOnly) BuildStatusText();
    return 0;
  }
  auto* element = static_cast<CElement*>(static_cast<CTreeElm*>(pc->hitElement));
  if (highlightOnly) {
    state.highlightType = pc->hitType;
    state.highlightPart = pc->hitKind;
    state.highlight.push_back(element);
  } else {
    state.selectType = pc->hitType;
    state.selectPart = pc->hitKind;
    state.selection.push_back(element);
    BuildStatusText();
  }
  state.pickPoint = pc->hitPoint;
  return 1;
}

void CLightDoc::BuildStatusText() {
  if (!state.selection.empty() && !state.selection.front()->IsAlive()) ClearSelection();
  if (!state.highlight.empty() && !state.highlight.front()->IsAlive()) ClearSelection();
  state.infoChanged = 1;
  CElement* selected = state.selection.empty() ? nullptr : state.selection.front();
  if (const auto* room = dynamic_cast<const CLgtRoom*>(selected)) {
    state.info = std::string(room->outerRoom != 0 ? kOuterRoomText : kRoomText) +
                 FormatText(kNamedCountText, room->GetTreeInfo()->GetName().c_str(), room->PolygonCount());
  } else if (const auto* panel = dynamic_cast<const CLgtPanel*>(selected)) {
    state.info = FormatText(kPanelText, panel->GetTreeInfo()->GetName().c_str(), panel->PolygonCount());
  } else if (const auto* part = dynamic_cast<const CLgtAtc*>(selected); part != nullptr && IsPartOrHole(*part)) {
    state.info = FormatText(kPartText, part->GetTreeInfo()->GetName().c_str(), part->PolygonCount());
  } else {
    // While a run writes the records, the share its last status line told.
    int32_t unshot = 0;
    const float remaining = clc == nullptr          ? -1.0f
                            : clc->calculating != 0 ? clc->remainingShown
                                                    : clc->RemainingEnergy(unshot);
    state.info = remaining >= 0.0f
                     ? FormatText(kSceneEnergyText, static_cast<double>(RoundToTenth(remaining)), PolygonCount())
                     : FormatText(kSceneText, PolygonCount());
  }
}

CBox3D CLightDoc::GetActiveBox() const {
  CBox3D box;
  const CElement* selected = state.selection.empty() ? nullptr : state.selection.front();
  if (selected != nullptr && selected->IsAlive()) {
    if (const auto* room = dynamic_cast<const CLgtRoom*>(selected)) {
      for (size_t i = 0; i < room->panels.size(); ++i) {
        if (!room->panels[i]->loops.IsEmpty()) room->panels[i]->loops[0]->ExtendBox(box);
      }
    } else if (const auto* panel = dynamic_cast<const CLgtPanel*>(selected)) {
      if (!panel->loops.IsEmpty()) panel->loops[0]->ExtendBox(box);
    } else if (const auto* part = dynamic_cast<const CLgtAtc*>(selected)) {
      if (part->mesh != nullptr) box = part->mesh->GetBox();
    }
  }
  if (box.IsValid()) return box;
  for (size_t r = 0; r < rooms.size(); ++r) {
    const CLgtRoom* room = rooms[r];
    if (!room->IsAlive()) continue;
    for (size_t i = 0; i < room->panels.size(); ++i) {
      if (!room->panels[i]->loops.IsEmpty()) room->panels[i]->loops[0]->ExtendBox(box);
    }
  }
  return box;
}
