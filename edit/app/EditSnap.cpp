/*
 * Moves the camera to fit the whole part or the selection, in one jump or as an animation. Snap
 * settles the target box, adjusts which groups show, then draws either one frame or a camera path
 * whose step count comes from timing a first frame.
 */
#include <algorithm>
#include <chrono>
#include <memory>

#include "core/scene/element/ElementType.h"
#include "core/scene/mesh/Polygon.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/parts/ShapeGrp.h"
#include "core/scene/render/camera/CamPath.h"
#include "core/scene/render/context/RenderContext.h"
#include "edit/app/EditApp.h"
#include "edit/app/ExportGuard.h"
#include "edit/doc/EditMng.h"

namespace {

// Display modes of the tree elements: shown, hidden.
constexpr char kShown = 1;
constexpr char kHidden = 3;
// The duration counts in these steps; a frame counts at least kMinFrameMs.
constexpr int kDurationStepMs = 200;
constexpr int kMinFrameMs = 10;

// The group a selected shape group or polygon stands for; the part itself
// (null) for a polygon of the part's own shapes.
bool SnapTarget(const CEditState& state, CShapeGrp*& group) {
  CElement* selected = state.m_selList.empty() ? nullptr : state.m_selList.front();
  group = nullptr;
  // Only the first selected element counts; one that is no longer alive gives no target.
  if (selected == nullptr || !selected->IsAlive()) return false;
  if (selected->m_type == kTypeGrp) {
    group = static_cast<CShapeGrp*>(selected);
    return true;
  }
  if (selected->m_type != kTypePgn) return false;
  CElement* owner = static_cast<CPolygon*>(selected)->m_pOwner;
  if (owner != nullptr && owner->m_type == kTypeGrp) group = static_cast<CShapeGrp*>(owner);
  return true;
}

void ShowGroups(CParts& part, char mode) {
  for (int i = 0; i < part.m_groups.GetSize(); ++i) {
    if (CShapeGrp* group = part.m_groups[i]) group->SetDisplay(nullptr, mode);
  }
}

void DrawFrame(CEditMng& doc, CRC* rc) {
  if (!rc->MakeCurrent(1)) return;
  rc->SetProjection();
  rc->LookAt();
  rc->BeginDraw();
  doc.Draw(rc);
  rc->EndDraw();
}

int ElapsedMs(std::chrono::steady_clock::time_point since) {
  return static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - since).count());
}

}  // namespace

int COrvEditApp::Snap(void* handle, CRC* rc, int selection, int duration) {
  return edt::Exports().Run(0, [&] {
    CEditMng* doc = FindDoc(handle);
    if (doc == nullptr || rc == nullptr || doc->GetParts() == nullptr) return 0;
    CParts& part = *doc->GetParts();
    CShapeGrp* target = nullptr;
    if (selection != 0 && !SnapTarget(doc->m_state, target)) return 0;
    // The box is read before ClearSelection below, which would leave nothing to measure. An
    // invalid box returns before any group's display changes.
    const CBox3D box = selection != 0 ? doc->GetSelectionBox() : part.GetBox();
    if (!box.IsValid()) return 0;
    if (selection != 0 && target != nullptr) {
      // Hiding must come first: it covers all the part's groups, the target among them, which is
      // then shown again.
      ShowGroups(part, kHidden);
      target->SetDisplay(nullptr, kShown);
    }
    doc->m_state.ClearSelection();
    doc->UpdateStatus();
    if (duration <= 0) {
      if (selection == 0) ShowGroups(part, kShown);
      rc->camera.Fit(box);
      DrawFrame(*doc, rc);
      return 1;
    }
    const auto start = std::chrono::steady_clock::now();
    DrawFrame(*doc, rc);
    const int animation = duration * kDurationStepMs;
    // Duration 5 gives 1000 ms: a 40 ms frame makes 25 steps, and a 3 ms frame counts as 10 and
    // makes 100. The lower bound avoids dividing by zero, and the cap keeps a 2500 ms frame at 1
    // step, not 0.
    const int frame = std::min(std::max(ElapsedMs(start), kMinFrameMs), animation);
    const int steps = animation / frame;
    // Both ends are copies because the loop below overwrites rc->camera.
    const CCamera from(rc->camera);
    CCamera to(rc->camera);
    to.Fit(box);
    std::unique_ptr<CCamPath> path = CCamPath::Build(&from, &to, steps);
    if (path == nullptr) return 0;
    for (int i = 1; i < path->GetSize(); ++i) {
      // Groups hidden by an earlier snap stay hidden during the flight and appear with the last
      // frame.
      if (selection == 0 && i == path->GetSize() - 1) ShowGroups(part, kShown);
      rc->camera.Copy(*path->GetAt(i));
      DrawFrame(*doc, rc);
    }
    return 1;
  });
}
