#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CBMP;
class CRC;
class CViewDoc;

// A view of a document as the document reaches it; the view controls
// implement it (views/control/OleOpenGL.h). The document draws through the
// view's render context, moves the active frame between its views, reads a
// view's pixels for pictures and tells the view's host what changed. Every
// view alive is listed, so that a document going away is forgotten by all.
class CDocView {
 public:
  CDocView();
  CDocView(const CDocView&) = delete;
  CDocView& operator=(const CDocView&) = delete;
  virtual ~CDocView();

  // Every view alive, in the order they were made.
  static const std::vector<CDocView*>& Views();

  // The view's render context; null without one.
  virtual CRC* GetRC() const = 0;
  // The size of the view's window.
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // Whether the view's window is shown: a layout of fewer views hides some.
  virtual bool IsShown() const = 0;
  // The window's frame is out of date: it is drawn at the next paint.
  virtual void InvalidateFrame() = 0;
  // The white frame along the window border that marks the active view.
  virtual void DrawActiveFrame() = 0;
  // The whole back buffer as bottom-up RGB rows padded to 4 bytes; empty
  // without a context.
  virtual std::vector<uint8_t> ReadPixels() = 0;
  // Copies w x h pixels at (sx, sy) of the back buffer into the picture at
  // (x, y), bottom-up, as BGR. 0 when nothing could be read.
  virtual int CopyToPicture(CBMP& picture, int x, int y, int w, int h, int sx, int sy) = 0;
  // The document that attached the view and the render context it draws the
  // view with; both null once the view is detached.
  virtual void OnAttach(CViewDoc* doc, CRC* rc) = 0;

  // Tell the view's host that the view, its information line or its
  // document's name changed.
  virtual void FireUpdate() {}
  virtual void FireUpdateInfo() {}
  virtual void FireUpdateName(const std::string& /*name*/) {}
  // A file of the library was written: the host's library lists it anew.
  virtual void FireUpdateList() {}
  // A document is being destroyed: a view that holds it lets it go.
  virtual void ForgetDocument(CViewDoc* /*doc*/) {}
};
