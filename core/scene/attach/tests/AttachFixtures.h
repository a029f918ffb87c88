#pragma once

#include <memory>
#include <optional>

#include "core/geometry/primitives/Loop.h"
#include "core/geometry/primitives/Matrix.h"
#include "core/geometry/primitives/Vector.h"
#include "core/scene/attach/AtcLink.h"
#include "core/scene/attach/Attach.h"
#include "core/scene/attach/AttachElm.h"
#include "core/scene/attach/AttachHolder.h"
#include "core/scene/attach/Container.h"
#include "core/scene/element/ElementType.h"

// Stand-ins for the panels and parts that attachments join.
namespace atc_test {

inline constexpr double kPanelHalf = 200.0;
inline constexpr double kPartHalf = 20.0;
inline constexpr double kPartHeight = 30.0;

// A floor panel: the square of side 2·half around the origin at height 0,
// facing up. It accepts an attachment whose link outline lies on it, and
// counts the rebuilds it is asked for.
class TestPanel : public CContainer {
 public:
  explicit TestPanel(double half = kPanelHalf, const CVector3D& centre = {}) {
    m_type = kTypeFlrPnl;
    m_alive = kElementAlive;
    outline.points = {centre + CVector3D(-half, -half, 0), centre + CVector3D(half, -half, 0),
                      centre + CVector3D(half, half, 0), centre + CVector3D(-half, half, 0)};
    outline.CalcNormal();
  }

  CLoop3D* GetOutline() override { return &outline; }
  int ContainsPoint(CAttach* /*attach*/, CAtcLink* link) override {
    return outline.ContainsPoints(link->m_outline.points) ? 1 : 0;
  }
  void Update(int force) override {
    ++updates;
    CDspObj::Update(force);
  }
  void Draw(CRC* rc) override {
    ++draws;
    CContainer::Draw(rc);
  }

  CLoop3D outline;
  int updates = 0;
  int draws = 0;
};

// A part with a square footprint of side 2·half around its reference point,
// standing kPartHeight high. It links to its carrier (cutting it unless the
// part is set on the surface) and, when given, to a second panel. Without a
// footprint it cannot be placed or set up. It carries attachments of its own.
class HolderPart : public CAttachElm, public CAttachHolder {
 public:
  explicit HolderPart(int fixing = 0, double half = kPartHalf) : fixing(fixing), half(half) {
    m_category = kCategoryPrt;
    m_type = kTypePrt;
    m_alive = kElementAlive;
    m_box.Extend(CVector3D(-half, -half, 0));
    m_box.Extend(CVector3D(half, half, kPartHeight));
  }

  int GetAttachKind() override { return 1 + fixing; }
  int GetAttachFrame(CVector3D& origin, CVector3D& axis) const override {
    if (!hasFootprint) return 0;
    origin = reference;
    axis = CVector3D::AxisZ;
    return 1;
  }
  int GetAttachOutline(CLoop3D& outline, const CMatrix3D& placement, const CMatrix3D* extra) const override {
    if (!hasFootprint) return 0;
    const CMatrix3D m = extra != nullptr ? placement * *extra : placement;
    const CVector3D& r = reference;
    outline.points = {m.Transform(r + CVector3D(-half, -half, 0)), m.Transform(r + CVector3D(half, -half, 0)),
                      m.Transform(r + CVector3D(half, half, 0)), m.Transform(r + CVector3D(-half, half, 0))};
    outline.CalcNormal();
    return 1;
  }
  int SetupAttach(CAttach* attach, int create) override {
    if (!hasFootprint) return 0;
    if (create != 0) attach->ClearLinks();
    AddLink(*attach, attach->GetCarrier(), fixing != 0, true);
    if (second != nullptr) {
      AddLink(*attach, second, true, secondRequired);
      CAttachHolder::Of(second)->Add(attach);
    }
    return 1;
  }
  void SetAttach(CAttach* attach) override { current = attach; }
  int GetLinkDirection(CVector3D* direction) const override {
    if (!plumb) return 0;
    *direction = *plumb;
    return 1;
  }
  void Draw(CRC* rc) override {
    drawnUnder = current;
    CDspObj::Draw(rc);
  }
  CDspObj* HitTest(CPC* pc, const CMatrix3D* placement) override { return IsHit(pc, placement) ? this : nullptr; }
  using CAttachHolder::HitTest;

  int fixing;
  double half;
  bool hasFootprint = true;
  CVector3D reference;
  std::optional<CVector3D> plumb;  // the way it hangs, when it does
  CTreeElm* second = nullptr;      // a second panel it cuts
  bool secondRequired = true;
  CAttach* current = nullptr;
  CAttach* drawnUnder = nullptr;

 private:
  void AddLink(CAttach& attach, CTreeElm* target, bool cut, bool required) const {
    auto link = std::make_unique<CAtcLink>();
    link->m_cut = cut ? 1 : 0;
    link->m_required = required ? 1 : 0;
    link->SetTarget(target);
    GetAttachOutline(link->m_outline, attach.m_placement, nullptr);
    attach.AddLink(std::move(link));
  }
};

// Attaches the element to the carrier on a surface of the normal at the
// point, as the placing tools do: placed, set up and listed by the carrier.
// Null when the element cannot be attached there.
inline CAttach* PlaceOnCarrier(CAttachElm& elm, CTreeElm& carrier, const CVector3D& normal, const CVector3D& point,
                               double angle = 0.0) {
  auto attach = std::make_unique<CAttach>();
  attach->SetElement(&elm, &carrier);
  attach->m_angle = angle;
  if (attach->Place(normal, point) == 0 || elm.SetupAttach(attach.get(), 1) == 0) return nullptr;
  CAttach* placed = attach.get();
  CAttachHolder::Of(&carrier)->Add(std::move(attach));
  return placed;
}

}  // namespace atc_test
