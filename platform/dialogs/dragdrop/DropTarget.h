#pragma once

#include <memory>

#include "platform/drawing/Gdi.h"
#include "platform/os/Clipboard.h"

class QWidget;

// What a drop would do, as targets answer drags.
using DROPEFFECT = unsigned;
inline constexpr DROPEFFECT DROPEFFECT_NONE = 0;
inline constexpr DROPEFFECT DROPEFFECT_COPY = 1;
inline constexpr DROPEFFECT DROPEFFECT_MOVE = 2;

// The receiving end of drag and drop. Registered on a window, it is told of
// every drag over that window: enter, a move for each pointer move, then the
// drop or the leave. Each notification gets the drag's data in the
// registered clipboard formats, the buttons and keys held (MK_ flags) and the
// point in window pixels; enter and over answer the effect the pointer shows
// there, and a drop comes only where the last answer was not none.
class COleDropTarget {
 public:
  COleDropTarget();
  COleDropTarget(const COleDropTarget&) = delete;
  COleDropTarget& operator=(const COleDropTarget&) = delete;
  // Revokes.
  virtual ~COleDropTarget();

  // Takes the drags over `window`; false for null or while registered.
  bool Register(QWidget* window);
  void Revoke();
  // The window registered on; null when none (or it is gone).
  QWidget* GetWindow() const;

  virtual DROPEFFECT OnDragEnter(QWidget* window, COleDataObject* data, unsigned keyState, CPoint point);
  virtual DROPEFFECT OnDragOver(QWidget* window, COleDataObject* data, unsigned keyState, CPoint point);
  // Whether the drop was taken.
  virtual bool OnDrop(QWidget* window, COleDataObject* data, DROPEFFECT effect, CPoint point);
  virtual void OnDragLeave(QWidget* window);

 private:
  class Filter;
  std::unique_ptr<Filter> m_filter;
};
