#pragma once

#include <string>

namespace kvv {

struct ViewerSettings;

// What the player dialog and its view ask of the control that owns them:
// its settings and its events. Each kind of viewer control answers in its
// own way (events fired, the status text kept, the host told).
class CPlayerHost {
 public:
  virtual ~CPlayerHost() = default;

  virtual ViewerSettings& Settings() = 0;
  virtual bool Menu() const = 0;
  virtual bool Frame() const { return false; }
  virtual bool Popup() const { return true; }
  virtual bool Navigation() const { return true; }
  // The control's Pick and AntiAlias settings, which the popup menu inverts.
  virtual bool& Pick() = 0;
  virtual bool& AntiAlias() = 0;
  virtual int& ReflectionMode() = 0;
  // The control's HighQuality property.
  virtual bool& HighQuality() = 0;

  // The file's view icons were read before the load: count cameras.
  virtual void OnIconsRead(int /*count*/) {}
  // The load ended with the document alive; stop is the view's stop flag.
  virtual void OnLoaded(int stop) = 0;
  // The view switched to another camera.
  virtual void OnCameraSwitched() {}
  // A walk met a wall: 0 slid along it, 1 blocked.
  virtual void OnCollision(int /*status*/) {}
  // A pick of the pick tool found a shape, or another pick kind fired.
  virtual void OnPick(int /*kind*/) {}
  // The status hook after a pick hit a numbered shape.
  virtual void OnShapePicked() {}
  // The visitor pressed Escape (the view's stop flag is set already).
  virtual void OnEscape() {}
  // The reader's or the fetch's message.
  virtual void ShowMessage(const std::string& text) = 0;
};

}  // namespace kvv
