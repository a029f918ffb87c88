#pragma once

#include <memory>
#include <string>

#include "core/geometry/primitives/Line.h"
#include "core/geometry/primitives/Loop.h"
#include "core/geometry/primitives/Quad.h"
#include "core/geometry/primitives/Vector.h"
#include "core/scene/render/camera/Camera.h"
#include "core/scene/surface/Texture.h"
#include "model/elements/underlay/underlay/OpenGLWnd.h"
#include "platform/drawing/Gdi.h"

class CBMP;

// The picture pane of the underlay-picture wizard: the loaded picture as a
// textured square in a flat top view, with the tools that mark on it the
// area to use, the axes, the north direction and a reference length or area.
// Picture coordinates are picture pixels with the origin at the picture's
// centre and y upwards. The figures outlive the window, which each wizard
// page creates anew; the camera is kept while there is no window.
class CImageView : public COpenGLWnd {
 public:
  // What is drawn over the picture.
  enum Display {
    kShowNothing = 0,
    kShowTrim = 1,
    kShowAxis = 2,
    kShowNorth = 3,
    kShowMeasure = 4,
    kShowArea = 5,
  };
  enum Tool {
    kToolNone = 0,
    kToolZoom = 1,
    kToolPan = 2,
    kToolTrim = 4,
    kToolAxis = 5,
    kToolNorth = 6,
    kToolMeasure = 7,
    kToolArea = 8,
  };
  // The first argument of every tool operation.
  enum ToolEvent {
    kToolBegin = 1,
    kToolMove = 2,  // no button held
    kToolDown = 3,  // left button
    kToolDrag = 4,  // left button held
    kToolUp = 5,
    kToolEnd = 6,
  };
  static constexpr int kNoGrip = -1;
  // The zoom value after fitting, and its limits.
  static constexpr double kFitZoom = 100.0;
  static constexpr double kMinZoom = 10.0;
  static constexpr double kMaxZoom = 1000.0;

  CImageView();
  ~CImageView() override;

  // Reads a picture file (JPEG with the extension "jpg", a plain 24-bit BMP
  // with "bmp", letter case ignored) into the picture texture; 1 when
  // loaded. A file that cannot be used is refused with a message and keeps
  // the previous picture; other extensions are refused silently.
  int LoadPicture(const std::string& path);
  // A JPEG file as a 24-bit bitmap; null when it cannot be decoded.
  static std::unique_ptr<CBMP> ReadJpeg(const std::string& path);

  // Fits the view to the picture, drawing when asked.
  void Fit(int redraw);
  // No trim rectangle or measure line, the default axis, north and measure
  // lines, an empty open area outline.
  void Reset();
  // Draws the picture and the figure of the display mode, and shows the frame.
  void Draw();
  // Ends the current tool.
  void EndTool();
  // Empties the area outline, opens it and draws.
  void ClearArea();

  void ZoomTool(int event, CPoint point);
  void PanTool(int event, CPoint point);
  void TrimTool(int event, CPoint point);
  void AxisTool(int event, CPoint point);
  void NorthTool(int event, CPoint point);
  void MeasureTool(int event, CPoint point);
  void AreaTool(int event, CPoint point);

  // The parallel half-extent of the view, in picture units; symbol sizes and
  // pick tolerances are fractions of it.
  double GetViewExtent() const;
  // The picture point under a window point; needs the render context.
  CVector2D ToPicture(CPoint point) const;
  orv::CursorShape GetCursor() const { return m_cursor; }

  void OnCreate(orv::GlWindow& window) override;
  void OnDestroy() override;
  void OnPaint() override;
  void OnLButtonDown(unsigned flags, int x, int y) override;
  void OnLButtonUp(unsigned flags, int x, int y) override;
  void OnMouseMove(unsigned flags, int x, int y) override;

  int m_firstShow = 1;  // the first creation fits the view
  int m_display = kShowNothing;
  int m_tool = kToolNone;
  int m_grip = kNoGrip;  // the part of the figure the pointer holds
  int m_trimOn = 0;      // a trim rectangle was drawn
  int m_measureOn = 0;   // a measure line was drawn
  CPoint m_downPoint;    // window pixels
  CPoint m_lastPoint;
  CVector2D m_lastPos;  // the last pointer point in picture coordinates
  CTexture m_picture;   // the picture as an RGBA texture
  CCamera m_camera;     // the view while there is no window
  double m_zoom = kFitZoom;
  double m_baseExtent = 0.0;  // the view extent at zoom value 1
  CQuad2D m_square;           // the picture's corners
  CQuad2D m_texCoords;        // their texture coordinates
  CQuad2D m_trim;             // corners 0 to 3 in drawing order
  CLine2D m_axis;             // origin to origin + unit x direction
  CLine2D m_measure;
  CLine2D m_north;  // symbol centre to centre + unit north direction
  CLoop2D m_area;
  int m_areaClosed = 0;

 private:
  void SetCursor(orv::CursorShape shape);
  // Hands a pointer message to the current tool.
  void RunTool(int event, CPoint point);
  // Makes the picture's GL texture anew while the window has a context.
  void RenewTexture();

  double GetSymbolSize() const;
  double GetTolerance() const;
  int FindTrimGrip(const CVector2D& p) const;
  int FindAxisGrip(const CVector2D& p) const;
  int FindNorthGrip(const CVector2D& p) const;
  int FindMeasureGrip(const CVector2D& p) const;
  int FindAreaGrip(const CVector2D& p) const;
  void DragTrim(const CVector2D& p);

  void DrawOverlay() const;
  void DrawTrim() const;
  void DrawAxes() const;
  void DrawNorth() const;
  void DrawMeasure() const;
  void DrawArea() const;

  orv::CursorShape m_cursor = orv::CursorShape::arrow;
  // A point shown at the open end of the area outline while the pointer moves.
  const CVector2D* m_rubberBand = nullptr;
};
