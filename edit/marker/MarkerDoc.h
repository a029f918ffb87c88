#pragma once

class CAtcPnl;
class CEditState;
class CParts;
class CStcBoxAry;

namespace edt {

// What the markers of an edited part ask of the document that holds them;
// the edit document implements it.
class IMarkerDoc {
 public:
  IMarkerDoc() = default;
  IMarkerDoc(const IMarkerDoc&) = delete;
  IMarkerDoc& operator=(const IMarkerDoc&) = delete;

  // The edited part; null before the document has one.
  virtual CParts* GetParts() const = 0;
  // The part is the document's own copy of a placed part: it keeps the
  // reference point its source is placed by.
  virtual bool IsPrivateCopy() const = 0;
  // The main attach surface and the one drawn in the attach-area colour.
  virtual const CAtcPnl& MainSurface() const = 0;
  virtual const CAtcPnl& AttachArea() const = 0;
  // The place of an extra attach surface among the document's; -1 for any other.
  virtual int IndexOfExtra(const CAtcPnl* marker) const = 0;
  // The fixed areas of the axis (0, 1, 2).
  virtual const CStcBoxAry& FixedSet(int axis) const = 0;
  // The selection and hover the highlight passes draw.
  virtual const CEditState& State() const = 0;

 protected:
  ~IMarkerDoc() = default;
};

}  // namespace edt
