/*
 * Rebuilds one room of the model in the lighting engine, panel by panel. RoomToLight opens a light
 * room and sends the loop panels, then the ceiling and floor surfaces, through PanelToLight, and
 * closes with the mouldings. PanelToLight gathers the outline and holes, cuts them into pieces of
 * one light panel, and then hangs attachments and daylight openings on that panel, so the pieces
 * must come first. A beam carried by a panel leads back into PanelToLight for its faces, within
 * the same light room. Materials and textures travel as indices into the document's lists, which
 * must therefore keep their order throughout a conversion.
 */
#include "model/convert/RoomToLight.h"

#include <algorithm>
#include <vector>

#include "core/geometry/outlines/MeshWork.h"
#include "core/geometry/primitives/Loop.h"
#include "core/geometry/primitives/Matrix.h"
#include "core/scene/attach/Attach.h"
#include "core/scene/attach/AttachElm.h"
#include "core/scene/attach/Container.h"
#include "core/scene/element/ElementType.h"
#include "core/scene/mesh/Polygon.h"
#include "core/scene/parts/Parts.h"
#include "light/app/LightApp.h"
#include "light/doc/LightState.h"
#include "model/document/doc/ModelDoc.h"
#include "model/elements/faces/panels/LinPnl.h"
#include "model/elements/faces/panels/PanelBase.h"
#include "model/elements/structure/beams/Beam.h"
#include "model/elements/structure/rooms/RomLop.h"
#include "model/elements/structure/rooms/Room.h"

namespace {

// Placement flag of a part that keeps daylight out (a door, say).
constexpr uint8_t kNoDaylight = 0x08;
// Attach kinds of openings: through a wall, and (with 3) in a ceiling.
constexpr int kAttachKindCeilingOpening = 3;
constexpr int kAttachKindOpening = 4;
// A cut-out needs this many points to be an opening.
constexpr size_t kLoopMinPoints = 3;

bool IsSidePanel(const CContainer& panel) { return panel.m_type == kTypeWalPnl || panel.m_type == kTypeClmPnl; }

// The room of a wall or column side panel, if any.
const CRoom* RoomOf(const CTreeElm* panel) {
  // A null panel passes through as well: dynamic_cast of null gives null, and so no room.
  const auto* side = dynamic_cast<const CLinPnl*>(panel);
  return side != nullptr ? side->m_pRoom : nullptr;
}

// A panel without a room counts as not facing outside.
bool FacesOuterRoom(const CTreeElm* panel) {
  const CRoom* room = RoomOf(panel);
  return room != nullptr && room->IsOuter();
}

// Side panels facing the outer room and ceiling surfaces let daylight in
// through what they carry.
bool HasDaylightOpenings(const CContainer& panel) {
  // Side panels answer for themselves; a ceiling surface qualifies as soon as it holds anything.
  // This is a first sieve, and AddDaylightOpenings still tests each attachment.
  if (const auto* side = dynamic_cast<const CLinPnl*>(&panel)) return side->HasDaylightOpenings() != 0;
  return panel.m_type == kTypeCelPnl && panel.GetSize() > 0;
}

// The texture frame of the panel's mesh, from world to frame.
CMatrix3D WorldToFrame(const CContainer& panel) {
  CMatrix3D frame;
  double width = 0.0;
  double height = 0.0;
  const auto* base = dynamic_cast<const CPanelBase*>(&panel);
  // A panel that is no CPanelBase, or has no texture frame, gets a default matrix instead of an
  // inverse.
  if (base == nullptr || !base->GetTextureFrame(frame, width, height)) return CMatrix3D();
  CMatrix3D inverse;
  frame.Inverse(inverse);
  return inverse;
}

// The outline, the holes of floor, ceiling and beam surfaces, then the
// openings the attachments cut into the panel, in holder order.
CLoop3DAry CollectLoops(const CContainer& panel, const CLoop3D& outline) {
  // The outline has to be the first loop, since the loops after it are holes in it.
  CLoop3DAry loops;
  loops.Add(outline);
  if (const auto* base = dynamic_cast<const CPanelBase*>(&panel)) base->AddHoleLoops(loops);
  for (const CAttach* attach : panel.GetAttaches()) {
    // Attachments that cut nothing out of this panel give null and add no loop.
    if (const CLoop3D* hole = attach->GetHoleLoop(&panel)) loops.Add(*hole);
  }
  return loops;
}

// The loops cut into simple pieces, each one further piece of one light
// panel; a panel that cuts into nothing is still handed over, empty.
CTreeElm* AddPieces(CContainer& panel, CTreeElm* lightRoom, CLoop3DAry& loops, int material, int texture,
                    CMatrix3D& toFrame) {
  const CMeshWork pieces(&loops);
  if (pieces.GetRegionCount() == 0) {
    CLoop3DAry none;
    return COrvLightApp::AddPanel(nullptr, lightRoom, &panel, none, material, texture, &toFrame);
  }
  // Null asks the engine for a new light panel; each later round passes the panel just returned,
  // so that the pieces gather in one.
  CTreeElm* lightPanel = nullptr;
  for (int i = 0; i < pieces.GetRegionCount(); ++i) {
    CLoop3DAry piece(pieces.GetRegion(i));
    lightPanel = COrvLightApp::AddPanel(lightPanel, lightRoom, &panel, piece, material, texture, &toFrame);
  }
  return lightPanel;
}

void AddAttachments(CContainer& panel, void* light, CTreeElm* lightRoom, CTreeElm* lightPanel, const CModelDoc& doc) {
  // A copy of the list, which stays as it was while the engine calls and the nested PanelToLight
  // calls run.
  const std::vector<CAttach*> attaches = panel.GetAttaches();
  for (CAttach* attach : attaches) {
    CAttachElm* elm = attach->m_pElm;
    // The attachment and the element it places must both be alive; an attachment without an
    // element is passed over.
    if (!attach->CElement::IsAlive() || elm == nullptr || !elm->IsAlive()) continue;
    COrvLightApp::AddEmbedMesh(lightPanel, attach, &panel);
    // An attachment through a wall is held by both faces. Both get its mesh embedded, but what
    // follows happens for the carrier alone, or a window would be handed over twice.
    if (attach->GetCarrier() != &panel) continue;
    if (elm->m_type == kTypeBem) {
      std::vector<CContainer*> faces;
      static_cast<const CBeam*>(elm)->GetFaces(faces);
      // Each beam face is converted like any other panel, with its own pieces and attachments, and
      // lands in the light room of the panel carrying the beam.
      for (CContainer* face : faces) PanelToLight(*face, light, lightRoom, doc);
      continue;
    }
    const auto& links = attach->GetLinks();
    // Without a first link whose outline has at least 3 points there is no opening to describe,
    // and the embedded mesh is all that is handed over.
    if (links.empty() || links.front()->m_outline.points.size() < kLoopMinPoints) continue;
    COrvLightApp::AddAttach(lightPanel, attach, IsDaylightOpening(*attach) ? 1 : 0);
  }
}

// How far the sky opening lies behind the panel: negative when the opening's
// part reaches behind it, 0 otherwise.
double OpeningDepth(const CContainer& panel, const CAttach& attach, const CMatrix3D& toFrame) {
  CAttachElm* elm = attach.m_pElm;
  // The box is brought up to date here, because the corners used below would mean nothing while it
  // is invalid.
  if (!elm->m_box.IsValid()) elm->UpdateBox();
  if (IsSidePanel(panel)) {
    const auto* part = dynamic_cast<const CParts*>(elm);
    if (part == nullptr) return 0.0;
    // Entry 0 belongs to the face carrying the part and entry 1 to the opposite face. A part with
    // fewer entries gives 0.0, which leaves the sky opening on the panel.
    const size_t entry = attach.GetCarrier() == &panel ? 0 : 1;
    return entry < part->m_depthOffsets.size() ? part->m_depthOffsets[entry] : 0.0;
  }
  // Both box corners go from the part's space to the world and on into the panel's frame, where z
  // is measured from the panel. The placement may turn the box over, so the smaller z is taken,
  // whichever corner it comes from.
  const double low = toFrame.Transform(attach.m_placement.Transform(elm->m_box.min)).z;
  const double high = toFrame.Transform(attach.m_placement.Transform(elm->m_box.max)).z;
  return std::min(low, high);
}

void AddDaylightOpenings(CContainer& panel, CTreeElm* lightPanel, const CLoop3D& outline, CMatrix3D& toFrame) {
  for (const CAttach* attach : panel.GetAttaches()) {
    if (!IsDaylightOpening(*attach)) continue;
    const CLoop3D* cut = attach->GetHoleLoop(&panel);
    if (cut == nullptr || cut->points.size() < kLoopMinPoints) continue;
    // A ceiling opening is turned against the panel's normal, an opening in a side panel along it.
    // A cut-out already lying the right way is copied unchanged.
    const bool facing = cut->normal.Dot(outline.normal) >= 0.0;
    const bool reverse = panel.m_type == kTypeCelPnl ? facing : !facing;
    CLoop3D opening(*cut, reverse);
    // Reversing changes the order of the points, so the normal is worked out again from them.
    if (reverse) opening.CalcNormal();
    const double depth = OpeningDepth(panel, *attach, toFrame);
    // The sun opening is handed over before the shift, because the same loop is then moved in
    // place to become the sky opening.
    COrvLightApp::AddSunPanel(lightPanel, &opening, &toFrame);
    if (depth < 0.0) {
      // Side panels push the sky out past the part, other panels in.
      const CVector3D shift = outline.normal * (IsSidePanel(panel) ? 1.0 - depth : depth - 1.0);
      // The extra 1 keeps the sky clear of the part's end. For a side panel a depth of -200 gives
      // 1 + 200 = 201 along the normal; for a ceiling -300 gives -301, against its downward normal
      // and so upwards. A depth of 0 leaves sky and sun openings in the same place.
      for (CVector3D& p : opening.points) p += shift;
    }
    COrvLightApp::AddSkyPanel(lightPanel, &opening, &toFrame);
  }
}

}  // namespace

bool IsDaylightOpening(const CAttach& attach) {
  // The flag belongs to parts alone; other elements go straight on to the tests of their carrier.
  if (const auto* part = dynamic_cast<const CParts*>(attach.m_pElm)) {
    if ((part->m_placeFlags & kNoDaylight) != 0) return false;
  }
  const auto* carrier = dynamic_cast<const CContainer*>(attach.GetCarrier());
  if (carrier == nullptr) return false;
  if (IsSidePanel(*carrier) && attach.m_kind == kAttachKindOpening) {
    if (FacesOuterRoom(carrier)) return true;
    const auto& links = attach.GetLinks();
    // The carrier may be the inner face of an exterior wall. The second link then leads to the
    // face behind it, and a missing second link means there is no such face to ask.
    return links.size() >= 2 && FacesOuterRoom(links[1]->GetTarget());
  }
  if (carrier->m_type == kTypeCelPnl) {
    return attach.m_kind == kAttachKindCeilingOpening || attach.m_kind == kAttachKindOpening;
  }
  return false;
}

void PanelToLight(CContainer& panel, void* light, CTreeElm* lightRoom, const CModelDoc& doc) {
  const CLoop3D* outline = panel.GetOutline();
  // Dead panels and those without outline points add nothing to the light room, not even an empty
  // light panel.
  if (!panel.IsAlive() || outline == nullptr || outline->points.empty()) return;
  CMatrix3D toFrame = WorldToFrame(panel);
  CLoop3DAry loops = CollectLoops(panel, *outline);
  // The index is the only tie to the material in the light document, so it must be looked up in
  // the same list that was copied there. A panel without a texture gives -1.
  const int material = doc.m_materials.GetIndex(panel.m_pMaterial);
  const int texture = doc.m_textures.GetIndex(panel.m_pTexture);
  if (CLightState* state = COrvLightApp::GetState(light)) {
    // The mesh setting travels through the engine's state rather than as an argument, so it has to
    // be stored before AddPieces adds the panel.
    if (const auto* base = dynamic_cast<const CPanelBase*>(&panel)) state->panelMeshAttr = base->m_attr;
  }
  CTreeElm* lightPanel = AddPieces(panel, lightRoom, loops, material, texture, toFrame);
  AddAttachments(panel, light, lightRoom, lightPanel, doc);
  if (HasDaylightOpenings(panel)) AddDaylightOpenings(panel, lightPanel, *outline, toFrame);
}

void RoomToLight(CRoom& room, void* light, const CModelDoc& doc) {
  if (!room.IsAlive()) return;
  CTreeElm* lightRoom = COrvLightApp::AddRoom(light, &room, room.m_outer);
  // The engine may refuse a room; its panels and mouldings are then left out as well.
  if (lightRoom == nullptr) return;
  for (int l = 0; l < room.GetLoopCount(); ++l) {
    const CRomLop* loop = room.GetLoop(l);
    for (int i = 0; i < loop->GetCount(); ++i) PanelToLight(*loop->GetPnl(i), light, lightRoom, doc);
  }
  for (CRomPlt* plate : {&room.m_ceiling, &room.m_floor}) {
    // Copied, so that the loop does not depend on the plate's list staying unchanged during the
    // engine calls.
    const std::vector<CContainer*> surfaces = plate->m_surfaces;
    for (CContainer* surface : surfaces) PanelToLight(*surface, light, lightRoom, doc);
  }
  CPolygon* skirting = room.m_floor.m_pMolding.get();
  CPolygon* cornice = room.m_ceiling.m_pMolding.get();
  // Index -1 goes with a missing moulding. The call below is made even when both are null.
  const int skirtingMaterial = skirting != nullptr ? doc.m_materials.GetIndex(skirting->m_pMaterial) : -1;
  const int corniceMaterial = cornice != nullptr ? doc.m_materials.GetIndex(cornice->m_pMaterial) : -1;
  COrvLightApp::AddMolding(lightRoom, skirting, cornice, skirtingMaterial, corniceMaterial);
}
