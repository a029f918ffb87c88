#pragma once

class QObject;
class QWidget;

// The document windows as the test hooks find them: by the names the
// windows and their views carry, never by their classes.
inline constexpr char kModelWindow[] = "frmModel";
inline constexpr char kEditWindow[] = "frmEdit";
inline constexpr char kLightWindow[] = "frmLight";
inline constexpr char kViewerWindow[] = "frmKVV";
// The views of each four-view kind, <prefix>1 to <prefix>4, and the viewer
// window's viewer control.
inline constexpr char kModelViews[] = "ModelView";
inline constexpr char kEditViews[] = "EditView";
inline constexpr char kLightViews[] = "LightView";
inline constexpr char kViewerControl[] = "KvvView";

// View 1-4 of a four-view window, by its prefix; null for none.
QWidget* FrameView(const QWidget& frame, const char* prefix, int view);
// The viewer control of a viewer window; null for none.
QObject* ViewerControl(const QWidget& frame);
