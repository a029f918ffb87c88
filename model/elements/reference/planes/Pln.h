#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/geometry/primitives/Box.h"
#include "core/geometry/primitives/Line.h"
#include "core/geometry/primitives/Matrix.h"
#include "core/geometry/primitives/OptValue.h"
#include "core/geometry/primitives/Quad.h"
#include "core/geometry/primitives/Vector.h"
#include "core/scene/element/Element.h"

class CArchive;
class CAxs;
class CAxsMsr;
class CCamera;
class CContainer;
class CLoop3D;
class CModelContext;
class CPC;
class CRC;
class CTexture;

// Snap codes of the tool input point.
inline constexpr int kSnapHit = 0x01 | 0x02;  // the pointer hit the plane
inline constexpr int kSnapCrossing = 0x20;
inline constexpr int kSnapOnLine = 0x40;
inline constexpr int kSnapGrid = 0x80;
inline constexpr int kSnapPolar = kSnapGrid | kSnapHit;

// A work plane: a flat 2-D frame in millimetres placed in the model by its
// plane matrix. It owns its reference lines (the user's lines, the measuring
// line among them, and for surface planes the lines of the surface outline),
// draws its grid, converts points and snaps the tools' input points.
class CPln : public CElement {
 public:
  CPln();
  CPln(const CPln&) = delete;
  CPln& operator=(const CPln&) = delete;
  ~CPln() override;

  virtual void Draw(CRC* rc, int flag);
  // 1 when the pick hits the plane; the hit is the line nearest the pointer
  // among those within reach (a handle under it first), else the plane.
  virtual int HitTest(CPC* pc);
  // Every user line re-spans the extents.
  virtual void UpdateLines();
  // The carrying surface; null for the main plane.
  virtual CContainer* GetSurface() const { return nullptr; }

  // Stores the extents, rebuilds the surface quad, re-spans the lines.
  void SetExtents(double xmin, double xmax, double ymin, double ymax);
  // Sets the plane matrix and its inverse.
  void SetMatrix(const CMatrix3D& matrix);
  // The document's grid spacing (0 without a document): the grid of the
  // lines' rounding and their hit tolerance.
  double GetGridSpacing() const;
  CVector3D GetNormal() const { return m_matrix.GetAxis(2); }
  CVector2D ToPlane(const CVector3D& world) const;
  CVector3D ToWorld(const CVector2D& point) const;
  // The plane length that one window pixel of the camera spans at the point,
  // along the plane's less foreshortened axis; 0 when the plane shows no extent.
  double PixelLength(const CCamera& camera, const CVector2D& at) const;

  // Reference lines. The add operations refuse a place outside the extents
  // or taken by a live line of the same kind (null).
  CAxs* AddAxisX(double x);
  CAxs* AddAxisY(double y);
  CAxs* AddAxisFree(const CLine2D& segment);
  // Takes the line off the user lines and deletes it; 1 when it was there.
  int RemoveAxis(const CAxs* line);
  // The positions of the live neighbours of the same kind, else the extents.
  void GetAxisRangeX(const CAxs* line, double& low, double& high) const;
  void GetAxisRangeY(const CAxs* line, double& low, double& high) const;
  // Replaces the outline lines by the edges of a surface outline.
  void RebuildLines(const CLoop3D& outline);
  // The measuring line, made on first use, laid along the segment.
  CAxsMsr* SetMeasureAxis(const CLine2D& segment);

  // Snapping of the tool input point (a point in plane coordinates whose
  // kind byte is the low byte of the snap code).
  COptVector3D ProjectPoint(CModelContext* doc, CPC* pc);
  int SnapPoint(CPC* pc, CVector2D* direction);
  // The nearest snapped point on a line (1 when found) and the two nearest
  // lines that are not parallel (for their crossing).
  int FindNearest(const CVector2D& p, CVector2D& foot, CVector2D& direction, int& code, const CLine2D*& line1,
                  const CLine2D*& line2) const;
  int PolarSnap(CPC* pc);
  COptVector3D GetMovePoint(const COptDouble& distance, CVector3D* move) const;

  // The extents and the lines, as the surface panels show their plane.
  void DrawFrame(CRC* rc);
  // The live user lines and the measuring line, highlight bits cleared.
  void DrawLines(CRC* rc);
  // The same, the user lines alone.
  void DrawUserLines(CRC* rc);
  // The same, the measuring line and its dimension alone.
  void DrawMeasure(CRC* rc);

  // The attachments of the carrying surface whose point lies on the line,
  // and pointers to those points; 1 when there are any (never on the main
  // plane, which carries no surface). What stands on a line of the main
  // plane is gathered above the walls and columns
  // (model/elements/measuring/axes/LineElements.h).
  int CollectAttachments(const CAxs* line, std::vector<CElement*>& elements, std::vector<CVector2D*>& points);
  // Re-places the gathered attachments after their points moved.
  int MoveAttachments(const std::vector<CElement*>& elements);

  // The plane record: Write starts with the type byte, Read after it (the
  // document's reader takes the type byte to choose the plane).
  void Write(CArchive& ar) const;
  void Read(CArchive& ar, CModelContext* doc);
  // Reads past the underlay part that earlier builds wrote after every plane.
  static void SkipImageRecord(CArchive& ar);

  std::vector<std::unique_ptr<CAxs>> m_lines;  // the user's lines and the measuring line
  CModelContext* m_pDoc = nullptr;
  std::vector<std::unique_ptr<CAxs>> m_outlineLines;  // snapping only, never drawn
  CAxsMsr* m_pMsrAxis = nullptr;                      // an entry of m_lines
  // A line that DrawLines draws with the colour writes off: the plane's
  // picture without it, in the GL state it leaves.
  const CAxs* m_lineLeftOut = nullptr;
  // While set, the grid leaves out the lines whose box in world coordinates
  // it refuses: a frame drawn inside a region of its view draws only the
  // lines that reach the region.
  std::function<bool(const CBox3D&)> m_gridShownIn;
  double m_xmin = 0.0;
  double m_xmax = 0.0;
  double m_ymin = 0.0;
  double m_ymax = 0.0;
  CQuad3D m_quad;  // the extents in world coordinates
  CMatrix3D m_matrix;
  CMatrix3D m_inverse;

 protected:
  // Files of this format version and later carry the picture byte.
  static constexpr int kImageVersion = 4;

  // The underlay part of the record, which only the main plane has.
  virtual void WriteImage(CArchive& /*ar*/) const {}
  virtual void ReadImage(CArchive& /*ar*/) {}
  // The underlay byte and, when it is 1, the texture with its picture, the
  // corners and the texture coordinates; 1 when a picture was read.
  static int ReadImageRecord(CArchive& ar, std::unique_ptr<CTexture>& texture, CQuad2D& corners, CQuad2D& texCoords);

  // The grid of the display spacing; with flag 0 the lines after it.
  void DrawGrid(CRC* rc, int flag);
  // Draws the extents rectangle in the context's draw colour.
  void DrawExtents(CRC* rc, float width) const;

 private:
  // Inserts before the first live line of the kind with a greater value.
  CAxs* InsertSorted(std::unique_ptr<CAxs> line, int type);
  bool HitsQuad(CPC* pc, CVector2D& p) const;
  // HitsQuad for a tool's input point: a pointer on the plane's edge as it
  // is drawn, just beyond the extents, gives the nearest point of the edge.
  bool TakesInputPoint(CPC* pc, CVector2D& p) const;
};
