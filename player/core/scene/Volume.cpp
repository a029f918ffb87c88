/*
 * Gathers the surfaces of a mesh group into a volume and tests it against picks. Init comes first,
 * then AddQuad and AddMesh grow the box or collect wall and floor quads, and Finish turns the box
 * into a rectangle on the panel. PlaceOnWalls needs those finished rectangles, since it derives
 * each second quad from the first. Depending on the kind, the box is held in world or in panel
 * coordinates, and BoxFaces brings both to world for picking.
 */
#include "player/core/scene/Volume.h"

#include <cmath>

#include "core/geometry/primitives/Tolerance.h"
#include "player/core/scene/KvvScene.h"
#include "player/core/scene/PickContext.h"
#include "player/core/scene/Zone.h"

namespace kvv {

namespace {

// Normals within this of straight up lie on floors; opposite panels face
// each other within it.
constexpr double kParallel = 0.999;
constexpr size_t kQuadCorners = 4;

// The box faces as corner numbers of BoxCorners, wound so that the normal
// points out.
constexpr std::array<std::array<int, kQuadCorners>, 6> kFaceCorners = {{
    {0, 4, 6, 2},  // -x
    {1, 3, 7, 5},  // +x
    {0, 1, 5, 4},  // -y
    {2, 6, 7, 3},  // +y
    {0, 2, 3, 1},  // -z
    {4, 5, 7, 6},  // +z
}};

// A quad's corners in the order 2, 1, 4, 3: the same rectangle facing the other way.
CQuad3D Reversed(const std::array<CVector3D, kQuadCorners>& c) { return {c[1], c[0], c[3], c[2]}; }

}  // namespace

CQuad3D SurfaceQuad(const CMeshElm& surface) {
  if (surface.quad) {
    const auto& c = *surface.quad;
    return {CVector3D(c[0]), CVector3D(c[1]), CVector3D(c[2]), CVector3D(c[3])};
  }
  // A surface with fewer than four positions, such as a single triangle, yields a default quad.
  if (surface.positions.size() < kQuadCorners) return {};
  const auto& p = surface.positions;
  return {CVector3D(p[0]), CVector3D(p[1]), CVector3D(p[2]), CVector3D(p[3])};
}

void CVolume::Init(const CMatrix3D* panelFrame, uint8_t volumeKind, int32_t identifier) {
  kind = volumeKind;
  id = identifier;
  hasPanel = panelFrame != nullptr;
  if (panelFrame) {
    panel = *panelFrame;
    // The inverse is kept because every point added to a rectangle kind goes through it.
    panel.Inverse(m_toPanel);
  }
  if (kind == kWalls || kind == kFloors) quads.clear();
}

// The bit test matters for identifiers that are positive but marked for picking by the surface's
// own quad: those surfaces keep their identifier and the volume's box stays out of picks.
bool CVolume::HasValidId() const { return id >= 0 && (id & CKvvPC::kOwnQuadBit) == 0; }

CZone* CVolume::LinkZone(CMeshElm& surface, CZoneList& zones) {
  // The first surface creates the zone and later ones share it. The list owns the zone; volume and
  // surface hold plain pointers to it.
  if (!zone) zone = zones.Add(this);
  surface.zone = zone;
  return zone;
}

void CVolume::ExtendInPanel(const CVector3F& world) { box.AddPnt(m_toPanel.Transform(world)); }

void CVolume::AddQuad(CMeshElm& surface, CZoneList& zones) {
  surface.pickId = id;
  const bool pickBox = kind == kPickBox || kind == kPickBoxToo;
  if (pickBox) {
    if (HasValidId()) {
      for (const CVector3F& p : surface.positions) box.AddPnt(p);
    }
    // Pick boxes leave before hasGeometry is set and collect no quads.
    return;
  }
  hasGeometry = 1;
  const CQuad3D quad = SurfaceQuad(surface);
  if (kind == kWalls) {
    CVector3D inPanel = quad.normal;
    if (hasPanel) inPanel.Rotate(m_toPanel);
    // A wall has a horizontal normal. The second test drops narrow side faces, whose normal lies
    // within the panel's plane and so has no z in panel coordinates.
    const bool upright = std::abs(quad.normal.z) <= kTolerance;
    const bool acrossPanel = !hasPanel || std::abs(inPanel.z) >= kTolerance;
    if (upright && acrossPanel) quads.push_back(quad);
  } else if (kind == kFloors) {
    if (quad.normal.z >= kParallel) quads.push_back(quad);
  }
  if (kind == kFadeZone) LinkZone(surface, zones);
  // The range covers kinds 3 to 5; floors are 6 and gather quads instead of a box.
  if (kind >= kRectangle && kind <= kFadeZone) {
    for (const CVector3F& p : surface.positions) ExtendInPanel(p);
  }
}

void CVolume::AddMesh(CMeshElm& surface, CZoneList& zones) {
  // With a valid identifier the box answers the pick, so the mesh gives up its own; otherwise the
  // mesh carries the identifier itself.
  surface.pickId = HasValidId() ? -1 : id;
  if ((kind == kPickBox || kind == kPickBoxToo) && HasValidId()) {
    for (const CVector3F& p : surface.positions) box.AddPnt(p);
  }
  if (kind >= kRectangle && kind <= kFadeZone) {
    for (const CVector3F& p : surface.positions) ExtendInPanel(p);
  }
  if (kind == kFadeZone) LinkZone(surface, zones);
}

void CVolume::Finish() {
  // A minimum above the maximum marks a box that holds no points; no rectangle is built from it.
  if (kind < kRectangle || kind > kFloors || box.min.x > box.max.x) return;
  // The depth of the box is dropped: z = 0 puts the rectangle on the panel's plane.
  const CVector3D corners[kQuadCorners] = {{box.min.x, box.min.y, 0.0},
                                           {box.max.x, box.min.y, 0.0},
                                           {box.max.x, box.max.y, 0.0},
                                           {box.min.x, box.max.y, 0.0}};
  quad1.Set(panel.Transform(corners[0]), panel.Transform(corners[1]), panel.Transform(corners[2]),
            panel.Transform(corners[3]));
  hasQuad1 = true;
}

std::array<CQuad3D, 6> CVolume::BoxFaces() const {
  std::array<CVector3F, 8> corners = BoxCorners(box, 0.0f);
  const bool inPanel = kind >= kRectangle && kind <= kFadeZone;
  std::array<CQuad3D, 6> faces;
  for (size_t f = 0; f < faces.size(); ++f) {
    std::array<CVector3D, kQuadCorners> c;
    for (size_t k = 0; k < kQuadCorners; ++k) {
      const CVector3D p(corners[static_cast<size_t>(kFaceCorners[f][k])]);
      c[k] = inPanel ? panel.Transform(p) : p;
    }
    faces[f].Set(c[0], c[1], c[2], c[3]);
  }
  return faces;
}

int CVolume::Pick(CKvvPC& pc) const {
  if (kind == kFadeZone || !HasValidId() || box.min.x > box.max.x) return 0;
  // A world box around all face corners rejects most misses before the six faces are tested
  // singly.
  CBox3D world;
  world.Reset();
  for (const CQuad3D& face : BoxFaces()) {
    for (const CVector3D& p : face.corners) world.Extend(p);
  }
  if (!world.HitTest(&pc)) return 0;
  int recorded = 0;
  // The loop goes on after a hit, so each remaining face is still tested against the context.
  for (const CQuad3D& face : BoxFaces()) {
    if (!face.HitTest(&pc)) continue;
    pc.hitSurface = this;
    pc.hitMesh = nullptr;
    pc.hitId = id;
    pc.hitSub = CKvvPC::kNoMaterial;
    recorded = 1;
  }
  return recorded;
}

CVolume& CVolumeList::Current() {
  while (volumes.size() <= m_index) volumes.push_back(std::make_unique<CVolume>());
  // Indices passed over without a call are filled with default volumes, whose identifier -1 keeps
  // them out of picks.
  return *volumes[m_index];
}

void CVolumeList::PlaceOnWalls(std::span<const CMatrix3D> panels) {
  for (const auto& volume : volumes) {
    if (!volume->hasQuad1) continue;
    if (volume->kind != CVolume::kFacingRectangle && volume->kind != CVolume::kFadeZone) continue;
    const CQuad3D& quad = volume->quad1;
    const CVector3D centre = quad.GetCenter();
    const CMatrix3D* nearest = nullptr;
    double nearestDepth = 0.0;
    for (const CMatrix3D& frame : panels) {
      // Keeps panels whose z axis points against the rectangle's normal, within about 2.6 degrees
      // for unit vectors.
      if (frame.GetAxis(2).Dot(quad.normal) > -kParallel) continue;
      CMatrix3D toPanel;
      frame.Inverse(toPanel);
      const double depth = toPanel.Transform(centre).z;
      // A negative depth means that the centre lies behind the panel. The greatest one is nearest:
      // of -100 and -250, -100 wins.
      if (depth > -kTolerance) continue;
      if (!nearest || depth > nearestDepth) {
        nearest = &frame;
        nearestDepth = depth;
      }
    }
    std::array<CVector3D, kQuadCorners> corners = quad.corners;
    if (nearest) {
      // Each corner dropped onto the panel's plane along its normal.
      const CVector3D n = nearest->GetAxis(2).GetUnit();
      const CVector3D origin = nearest->GetOrigin();
      for (CVector3D& c : corners) c -= n * n.Dot(c - origin);
    }
    // Without a matching panel the corners are unchanged, so the second quad is the first one seen
    // from its back.
    volume->quad2 = Reversed(corners);
    volume->hasQuad2 = true;
  }
}

int CVolumeList::Pick(CKvvPC& pc) const {
  int recorded = 0;
  // The bitwise or keeps testing after a hit; a short-circuit would skip the later volumes.
  for (const auto& volume : volumes) recorded |= volume->Pick(pc);
  return recorded;
}

}  // namespace kvv
