#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/geometry/primitives/Loop.h"
#include "core/geometry/primitives/Quad.h"
#include "core/geometry/primitives/Vector.h"
#include "core/scene/element/Element.h"
#include "edit/marker/MarkerDoc.h"

class CPC;
class CPolygon;
class CPrtSec;
class CRC;

// An attach-surface marker of the edited part: the rectangle on which the
// part rests on its carrier, drawn enlarged around the part with the frame
// left around an embedded part, and the part's cross-section in its plane.
class CAtcPnl : public CElement {
 public:
  // Roles.
  static constexpr uint8_t kMainSurface = 1;
  static constexpr uint8_t kAttachArea = 2;
  static constexpr uint8_t kExtraSurface = 3;
  static constexpr uint8_t kUnset = 255;
  // holeMode values: no frame, or the part is embedded and a frame is built.
  static constexpr uint8_t kNoHole = 1;
  // sideFlags: sides that are not enlarged.
  static constexpr uint8_t kSideNear = 0x1;   // corner 0 - corner 1
  static constexpr uint8_t kSideFar = 0x2;    // corner 2 - corner 3
  static constexpr uint8_t kSideRight = 0x4;  // corner 1 - corner 2
  static constexpr uint8_t kSideLeft = 0x8;   // corner 3 - corner 0

  explicit CAtcPnl(edt::IMarkerDoc* doc);
  CAtcPnl(const CAtcPnl&) = delete;
  CAtcPnl& operator=(const CAtcPnl&) = delete;
  ~CAtcPnl() override;

  // 1 when the value differed and was stored.
  int SetOffset(double offset);
  // The rectangle moved by the offset along its normal.
  CQuad3D GetCorners() const;
  // Enlargement of the drawn rectangle to 1.5 `size` along both edges.
  void SetMargins(double size, uint8_t flip);
  // The drawn rectangle (enlarged but on the unenlarged sides) and, for an
  // embedded part, the frame between it and the panel.
  void Enlarge();
  // The panel and the section outlines in the rectangle's plane.
  void BuildSection(CPrtSec* section);
  // Recomputes the rectangle from the part's box and placement by role.
  void Update();
  void Draw(CRC* rc);
  int HitTest(CPC* pc);
  void DrawAxes(CRC* rc);

  // The drawn (enlarged) rectangle, moved by the offset.
  CQuad3D GetDrawnCorners() const;
  CPolygon* GetHoleShape() const { return m_holeShape.get(); }
  const std::vector<std::unique_ptr<CLoop3D>>& GetSections() const { return m_sections; }
  // The panel with the section cut out of it, for a part cut into its
  // carrier along its own shape; null otherwise.
  CPolygon* GetSectionFill() const { return m_sectionFill.get(); }

  CQuad3D m_quad;  // the attach rectangle
  edt::IMarkerDoc* m_pDoc;
  uint8_t m_kind = kUnset;
  uint8_t m_holeMode = kNoHole;
  uint8_t m_sideFlags = 0;
  uint8_t m_flip = 0;  // the filled rectangle is drawn with reversed winding
  double m_offset = 0.0;
  CVector3D m_marginA;           // along corner 0 -> corner 1
  CVector3D m_marginB;           // along corner 0 -> corner 3
  CVector3D m_center;            // of the panel
  CQuad3D m_panel;               // the panel rectangle in the attach plane
  CAtcPnl* m_pLinked = nullptr;  // the marker this one follows (through-wall parts)
  double m_depth = 0.0;          // embedding depth

 private:
  void UpdateMain();
  void UpdateArea();
  void UpdateExtra();
  void DrawBase(CRC* rc);

  CQuad3D m_enlarged;  // the drawn rectangle before the offset
  std::unique_ptr<CPolygon> m_holeShape;
  std::vector<std::unique_ptr<CLoop3D>> m_sections;
  std::unique_ptr<CPolygon> m_sectionFill;
};
