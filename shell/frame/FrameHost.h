#pragma once

#include <QSize>
#include <QString>

class CBarControl;
class CLibraryControl;
class QObject;

// What the document windows use of the window that holds them: the main
// toolbar and its band switches, the count of open document windows, the
// status bar, the toolbar's key check, the size of the document area, the
// element tree and the library browser, and the procedures that open
// further windows. The main window implements it; the windows know no more
// of it than this.
class CFrameHost {
 public:
  // One of the band switches below: shows the kind's band and enables its
  // main-menu entry when active, hides and disables them otherwise.
  using BandSwitch = void (CFrameHost::*)(bool active);

  virtual ~CFrameHost() = default;

  virtual CBarControl& Bar() const = 0;
  virtual void UpdateModelBand(bool active) = 0;
  virtual void UpdateEditBand(bool active) = 0;
  virtual void UpdateLightBand(bool active) = 0;
  virtual void UpdateKvvBand(bool active) = 0;

  // Open document windows; each window adds itself and takes itself off.
  virtual int ChildCount() const = 0;
  virtual void SetChildCount(int count) = 0;
  // Viewer windows created since the start; never decreased.
  virtual int KvvCount() const = 0;
  virtual void SetKvvCount(int count) = 0;
  // The viewer control of the viewer window activated last.
  virtual void SetActiveKvv(QObject* viewer) = 0;

  // The client size of the area the document windows share.
  virtual QSize ClientSize() const = 0;
  // Stops (true) and restarts the drawing of the whole main window.
  virtual void FreezeDrawing(bool frozen) = 0;
  // Panel 1 of the status bar.
  virtual void SetStatusText(const QString& text) = 0;
  // Offers a key to the toolbar's shortcuts; when it uses the key, key and
  // shift become 0.
  virtual void ForwardKeyDown(int& key, int& shift) = 0;

  // The element tree control of the scene-tree pane; null while there is none.
  virtual QObject* ElementTree() const = 0;
  // The library browser control.
  virtual CLibraryControl& Library() = 0;

  // New windows: a parts editor on the registered part, a lighting window on
  // the model document, a viewer window on the file.
  virtual void EditParts(int id) = 0;
  virtual void OpenLightView(const QString& modelName) = 0;
  virtual void OpenViewer(const QString& path) = 0;

 protected:
  CFrameHost() = default;
  CFrameHost(const CFrameHost&) = default;
  CFrameHost& operator=(const CFrameHost&) = default;
};
