#pragma once

#include <cstdint>
#include <vector>

#include "core/scene/element/TreeElm.h"
#include "core/scene/mesh/DspObj.h"

class CAttach;
class CLoop3D;
class CModelContext;
class CVector3D;

// Kinds of attachment that CAttachElm::GetAttachKind answers. A part answers
// 1 plus its fixing method, so a part set on its surface shares kind 1 with
// lamps.
inline constexpr int kAttachKindNone = -1;
inline constexpr int kAttachKindLamp = 1;  // cuts nothing and lists no panels
inline constexpr int kAttachKindBeam = 2;

// An element that is placed on a surface through an attachment: beams, parts
// and lamps. The derived class sets its category and type.
class CAttachElm : public CTreeElm, public CDspObj {
 public:
  CAttachElm() = default;
  // Copies the tree and display parts and the lamp byte; the copy belongs to
  // no document until its creator sets one.
  CAttachElm(const CAttachElm& other) : CTreeElm(other), CDspObj(other), m_lamp(other.m_lamp) {}
  // Takes the tree and display parts and the lamp byte; keeps its document.
  CAttachElm& operator=(const CAttachElm& other);
  ~CAttachElm() override = default;

  // The attachment that places the element while it is drawn, or null.
  // Beams and parts keep it; the base ignores it.
  virtual void SetAttach(CAttach* /*attach*/) {}
  // The kind of attachment the element takes.
  virtual int GetAttachKind() { return kAttachKindNone; }
  // Builds the attachment's links and cut-out loops; 0 when the element
  // cannot be attached.
  virtual int SetupAttach(CAttach* /*attach*/, int /*flag*/) { return 0; }
  // The element's outline on its carrier (a part's footprint), taken from its
  // own frame to the world by the placement and then by `extra` when given;
  // 0 when it has none. Lamps give their own square.
  virtual int GetAttachOutline(CLoop3D& /*outline*/, const CMatrix3D& /*placement*/, const CMatrix3D* /*extra*/) const {
    return 0;
  }
  // The point of the element that sits on the carrying surface and the axis
  // that stands on it, in the element's own frame: the frame by which parts,
  // openings and processing shapes are placed. 0 when the element has no
  // footprint to take them from; such an element cannot be placed.
  virtual int GetAttachFrame(CVector3D& /*origin*/, CVector3D& /*axis*/) const { return 0; }
  // The plumb direction the element stands in on a floor or ceiling however
  // it slopes (a part that hangs: straight down), written into `direction`;
  // 0 and `direction` unchanged for an element that stands on its surface's
  // normal.
  virtual int GetLinkDirection(CVector3D* /*direction*/) const { return 0; }
  // Shows one element alone: display state 3 with an excepted element, 1
  // without, appending the element to `changed`. A beam passes the call on
  // to its faces.
  virtual void SetDisplayTree(CElement* excepted, std::vector<CTreeElm*>* changed);

  CModelContext* m_pDoc = nullptr;  // the document, set by the element's creator; not owned
  uint8_t m_lamp = 0;               // 1 for a lamp
};
