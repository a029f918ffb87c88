// The conversion of a model into a new light document: set-up, materials and
// textures in use, rooms, the cut faces of the structure, views, and the
// prepared calculation, with progress per room.
#include <memory>
#include <utility>
#include <vector>

#include "core/scene/element/TreeElm.h"
#include "core/scene/mesh/Polygon.h"
#include "core/scene/surface/Material.h"
#include "light/app/LightApp.h"
#include "light/calc/LightSetup.h"
#include "light/doc/LightCalcState.h"
#include "model/convert/RoomToLight.h"
#include "model/document/doc/ModelDoc.h"
#include "model/elements/structure/columns/Column.h"
#include "model/elements/structure/rooms/Room.h"
#include "model/elements/structure/walls/Wall.h"
#include "model/io/PackUsed.h"

namespace {

// Marks the document busy and makes the floor material opaque for the time
// of a conversion; both are put back also when the conversion throws.
class ConvertScope {
 public:
  explicit ConvertScope(CModelDoc& doc) : m_doc(doc), m_busy(std::exchange(doc.m_busy, CModelDoc::kBusyConverting)) {
    if (CMaterial* floor = Floor()) {
      floor->m_transparencyOn = 0;
      floor->m_transparency = 0.0f;
    }
  }
  ~ConvertScope() {
    if (CMaterial* floor = Floor()) {
      floor->m_transparencyOn = 1;
      floor->m_transparency = CModelDoc::kFloorTransparency;
    }
    m_doc.m_busy = m_busy;
  }
  ConvertScope(const ConvertScope&) = delete;
  ConvertScope& operator=(const ConvertScope&) = delete;

 private:
  // The floor material while the document shows it transparent, else null.
  CMaterial* Floor() const {
    return m_doc.m_state.m_floorTransparent ? m_doc.GetDefaultMaterial(CModelDoc::kMtlFloor) : nullptr;
  }

  CModelDoc& m_doc;
  uint8_t m_busy;
};

// The caps of the walls and columns lent to the lighting engine in the list
// form it takes: they stay with their elements and are never deleted here,
// also when the engine throws.
class LentCaps {
 public:
  explicit LentCaps(const std::vector<CPolygon*>& caps) {
    // Null entries first, so that no allocation can fail while the list
    // holds a cap.
    m_caps.Reset(static_cast<int>(caps.size()));
    for (size_t i = 0; i < caps.size(); ++i) m_caps.SetAt(static_cast<int>(i), std::unique_ptr<CPolygon>(caps[i]));
  }
  ~LentCaps() {
    for (std::unique_ptr<CPolygon>& cap : m_caps.TakeAll()) static_cast<void>(cap.release());
  }
  LentCaps(const LentCaps&) = delete;
  LentCaps& operator=(const LentCaps&) = delete;

  CPolygonAry& List() { return m_caps; }

 private:
  CPolygonAry m_caps;
};

CLightSetup LightSetupOf(const CModelDoc& doc) {
  const CModelState& state = doc.m_state;
  CLightSetup setup;
  setup.quality = state.m_lightQuality;
  setup.useDaylight = state.m_lightSwitch1;
  setup.useDimming = state.m_lightSwitch2;
  setup.dateTime = state.m_lightTime;
  setup.northAngle = state.m_lightNorth;
  setup.windowMode = state.m_lightWindow;
  const CLightCalcState* calc = doc.m_lightCalcState.get();
  if (calc != nullptr && calc->overrideQuality != 0) setup.quality = calc->qualityOverride;
  return setup;
}

}  // namespace

int CModelDoc::ModelToLight(void* light) {
  if (!COrvLightApp::CheckHOrvMng(light)) return 0;
  COrvLightApp::GetState(light);
  const ConvertScope converting(*this);
  const CPackUsedScope packed(*this);
  PublishProgress(0.0f);

  CLightSetup setup = LightSetupOf(*this);
  CBox3D box = GetRoomsBox();
  COrvLightApp::Setup(light, box, setup);
  COrvLightApp::CopyMaterialAry(light, m_materials);
  COrvLightApp::CopyTextureAry(light, m_textures);

  // Rooms are taken as the list stood: nothing may change it while the
  // host's messages run between rooms.
  const std::vector<CRoom*> rooms = m_rooms;
  for (size_t k = 0; k < rooms.size(); ++k) {
    RoomToLight(*rooms[k], light, *this);
    PublishProgress(static_cast<float>(k + 1) / static_cast<float>(rooms.size()));
  }

  // The cut faces: every live wall and then every live column with its cap,
  // lent for the call only.
  {
    std::vector<CTreeElm*> elements;
    std::vector<CPolygon*> polygons;
    const auto add = [&](auto* element) {
      if (!element->IsAlive() || element->GetMesh() == nullptr) return;
      elements.push_back(element);
      polygons.push_back(element->GetMesh());
    };
    for (CWall* wall : m_walls) add(wall);
    for (CColumn* column : m_columns) add(column);
    LentCaps caps(polygons);
    COrvLightApp::AddStruct(light, elements, caps.List());
  }
  COrvLightApp::CopyView(light, m_viewStates, m_cameras);
  const int result = COrvLightApp::Prepare(light, m_lightCalcState.get());
  PublishProgress(0.0f);
  return result;
}
