#pragma once

#include <cstdint>
#include <memory>

#include "core/geometry/primitives/Loop.h"

class CAttachHolder;
class CDspObj;
class CPolygon;
class CTreeElm;

// The link of an attachment to one surface panel that it touches: whether it
// cuts an opening there, whether it needs the panel to stand, its outline on
// the panel and the mesh drawn for that panel.
class CAtcLink {
 public:
  CAtcLink();
  CAtcLink(const CAtcLink&) = delete;
  CAtcLink& operator=(const CAtcLink&) = delete;
  ~CAtcLink();

  // The panel, or a part when the attachment sits on a part; null once the
  // target was deleted.
  CTreeElm* GetTarget() const { return m_pTarget; }
  // Also finds the target's attachment list and display part, which the
  // attachment reaches through the link.
  void SetTarget(CTreeElm* target);
  CAttachHolder* GetTargetHolder() const { return m_pTargetHolder; }
  CDspObj* GetTargetDspObj() const { return m_pTargetDspObj; }

  CPolygon* GetMesh() const { return m_mesh.get(); }
  void SetMesh(std::unique_ptr<CPolygon> mesh);
  void DeleteMesh();

  uint8_t m_reserved0 = 0;
  uint8_t m_cut = 0;       // 1 when the attachment cuts an opening in the target
  uint8_t m_required = 0;  // 1 when the attachment cannot stand without the target
  uint8_t m_reserved3 = 0;
  CLoop3D m_outline;  // the attachment's outline on the target, in world coordinates

 private:
  CTreeElm* m_pTarget = nullptr;
  CAttachHolder* m_pTargetHolder = nullptr;
  CDspObj* m_pTargetDspObj = nullptr;
  std::unique_ptr<CPolygon> m_mesh;  // drawn in the attachment's own frame
};
