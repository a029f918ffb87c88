#pragma once

#include <cstdint>
#include <string>

#include "core/geometry/primitives/Line.h"
#include "core/geometry/primitives/Matrix.h"
#include "core/geometry/primitives/Vector.h"

class CArchive;
class CBox3D;

// Preset views of CCamera::SetView.
inline constexpr int kViewDefault = 0;      // parallel, from the front and above
inline constexpr int kViewParallel = 1;     // the same
inline constexpr int kViewPerspective = 2;  // perspective, from the front and above
inline constexpr int kViewTop = 3;
inline constexpr int kViewBottom = 4;
inline constexpr int kViewLeft = 5;   // from -x
inline constexpr int kViewRight = 6;  // from +x
inline constexpr int kViewFront = 7;  // from -y
inline constexpr int kViewBack = 8;   // from +y
inline constexpr int kViewCount = 9;

// The view of a scene: eye, target and up, a perspective or parallel view
// volume, the view matrix of the render context, and the conversions between
// world points, window points and pick rays. Screen y grows downwards. A
// camera carries the name its record is stored under: the render context's
// current view keeps the name of the camera it last took, and a viewer file
// lists its cameras by name. A document's named cameras are tree elements
// that hold a camera (CCameraElm).
class CCamera {
 public:
  static constexpr double kDefaultViewAngle = 50.0;  // degrees, full vertical
  static constexpr double kDefaultFixedDistance = 100.0;
  static constexpr uint8_t kRecordMarker = 2;

  // The values that a camera record holds.
  struct Record {
    std::string name;
    uint8_t perspective = 0;
    uint8_t fixedDistance = 0;
    int32_t viewType = 0;
    double eyeDistance = 0.0;
    double viewAngle = 0.0;
    double nearClip = 0.0;
    double farClip = 0.0;
    double halfWidth = 0.0;
    double halfHeight = 0.0;
    CVector3D eye;
    CVector3D target;
    CVector3D up;
  };

  CCamera() = default;
  // Copy alone: the viewport and the matrices stay unset.
  CCamera(const CCamera& other);
  // Copy: the viewport and the matrices stay this camera's.
  CCamera& operator=(const CCamera& other);

  // Resets to a preset view (kViewDefault .. kViewBack); any other type keeps
  // eye and up. Returns 1.
  int SetView(int type);
  // Stores the viewport size in pixels and recomputes the view volume. A
  // negative value keeps the current size and is written back to the caller.
  void SetSize(int* width, int* height);
  // The view matrix (world to eye) and its inverse.
  void SetMatrix(const CMatrix3D& matrix);
  // Moves the target to the box centre and the eye along the view direction
  // so that the box fills the view.
  void Fit(const CBox3D& box);
  // Moves eye and target together so that the scene follows a pointer move
  // of dx, dy pixels; dz pixels move them back along the view direction.
  void Pan(int dx, int dy, int dz);
  // Turns the eye about the target by a pointer move of dx, dy pixels, pi/400
  // radians a pixel, keeping the elevation within 85 degrees and the
  // distance; only parallel and perspective cameras (types 1 and 2) turn.
  void Orbit(double dx, double dy);
  // Walks: moves eye and target back along the ground by `advance` pixels
  // measured at the target (forward when negative), then turns about the
  // target by `turn` pixels as Orbit does (types 1 and 2 only).
  void Walk(double turn, double advance);
  // Switches the walk flag. Switched on, the camera moves along its view
  // direction so that its target stands the fixed distance before the eye
  // it is drawn from: the picture stays as it was, and the walker stands
  // where the eye stood. Switched off, the eye is drawn from its own
  // distance again.
  void SetWalk(bool walk);
  // Turns the eye about the target: azimuth by dA, elevation by -dE, which
  // is first cut so that the elevation stays within the limit.
  void TurnAboutTarget(double dA, double dE);
  // Sets near and far (and the fixed distance with automatic clipping);
  // 1 when they follow the scene size, 0 when fixed.
  int UpdateClip();

  // The eye that drawing uses: at the fixed distance from the target when
  // that is switched on.
  CVector3D GetViewPoint() const;
  // x over the eye distance with a fixed drawing distance, else 1.
  double GetScale(double x) const;

  // Window x and y of a world point and its depth: a fraction of the clip
  // range in front of a perspective eye, a world length for a parallel view.
  CVector3D WorldToScreen(const CVector3D& point) const;
  // The same of a point already in the eye's frame (the view matrix applied).
  CVector3D EyeToScreen(const CVector3D& eye) const;
  CVector3F WorldToView(const CVector3F& point) const;
  // The world point at window x, y and a depth given as a fraction of the
  // clip range.
  CVector3D ViewToWorld(const CVector3D& point) const;
  // The pick ray through a window point, away from the viewer.
  CLine3D ScreenToWorld(const CVector2D& point) const;

  // Takes the view of another camera; keeps its own viewport, aspect and
  // matrices and derives the half width from its own aspect.
  void Copy(const CCamera& other);
  // 1 when names and views are exactly equal, else 0.
  int IsSame(const CCamera& other) const;
  // 1 when the views are exactly equal whatever the names and aspects: the
  // cameras show the same picture in equal viewports.
  int IsSameView(const CCamera& other) const;

  void Write(CArchive& ar) const { Write(ar, m_name); }
  // The record of this view under another name.
  void Write(CArchive& ar, const std::string& name) const;
  // Reads a whole record before changing anything, so a damaged one leaves
  // the camera as it was.
  void Read(CArchive& ar);
  static Record ReadRecord(CArchive& ar);
  void SetRecord(const Record& record);

  // The camera axes in world coordinates: 0 X, 1 Y, 2 Z (towards the viewer).
  CVector3D GetAxis(int i) const { return m_inverseMatrix.GetAxis(i); }

  std::string m_name;
  uint8_t m_perspective = 0;
  // A walk camera: drawn from m_fixedDistanceValue before the target, which
  // stands for the walker's eye, so that turning about the target looks round
  // from where the walker stands. Stored, copied and written to viewer files.
  uint8_t m_fixedDistance = 0;
  uint8_t m_autoClip = 0;  // clip planes follow m_sceneSize
  int m_viewType = kViewDefault;
  int m_width = 0;  // viewport, pixels
  int m_height = 0;
  CMatrix3D m_viewMatrix;     // world to eye
  CMatrix3D m_inverseMatrix;  // eye to world
  double m_eyeDistance = 0.0;
  double m_aspect = 0.0;
  // Half the visible height at the target (perspective), the half width of
  // the view (parallel).
  double m_targetExtent = 0.0;
  double m_viewAngle = 0.0;
  double m_near = 0.0;
  double m_far = 0.0;
  // Of the view volume at the near plane (perspective) or of the parallel view.
  double m_halfWidth = 0.0;
  double m_halfHeight = 0.0;
  CVector3D m_eye;
  CVector3D m_target;
  CVector3D m_up;
  double m_sceneSize = 0.0;
  double m_fixedDistanceValue = kDefaultFixedDistance;

 private:
  // Half width, half height and target extent from angle, clip and aspect.
  void UpdateViewVolume();
};
