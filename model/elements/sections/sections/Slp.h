#pragma once

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "core/geometry/primitives/Loop.h"
#include "core/geometry/primitives/Matrix.h"
#include "core/geometry/primitives/Quad.h"
#include "core/geometry/primitives/Vector.h"
#include "core/geometry/primitives/VectorAry.h"
#include "core/scene/element/Element.h"
#include "core/scene/mesh/Profile.h"
#include "model/elements/sections/sections/SectionCut.h"

class CArchive;
class CBasPln;
class CCamera;
class CPC;
class CRC;
class CSlpEdg;

// A ceiling, floor or ground cross-section (断面): the height field over the
// main plane's rectangle that floors and ceilings are cut from, a mesh of
// planar four-sided faces. The type byte tells flat (26), stepped (27) and
// raised (28) sections apart; the sub-kind byte holds the role: 11 ground,
// 12 floor, 13 ceiling (0 none).
//
// The mesh is kept in the section's local frame, turned by the angle about
// the vertical line through the centre when it is used in the world:
// PlaceVertices and RestoreVertices bracket such uses. Mesh edges are the
// profile segments (CVtxRef) of m_edges, faces the profile faces (CVtxEdge)
// of m_faces; each face's segments run bottom, right, top, left.
class CSlp : public CElement {
 public:
  // Extent of a section in its local frame, from its first four vertices.
  struct Extent {
    double xmin = 0.0;
    double xmax = 0.0;
    double ymin = 0.0;
    double ymax = 0.0;
  };

  CSlp();
  CSlp(const CSlp&) = delete;
  CSlp& operator=(const CSlp&) = delete;
  ~CSlp() override;

  // The record after its type byte; it fills a freshly made section, which a
  // caller discards when a damaged record throws CArchiveException.
  virtual void Read(CArchive& ar);
  // The record from its type byte on.
  virtual void Write(CArchive& ar) const;
  virtual void Draw(CRC* rc);
  // Only the edit lines (none on a flat section), under the placement and
  // without the context's highlight, as the section's own drawing shows them.
  virtual void DrawEditLines(CRC* /*rc*/) {}
  // The handle and the edit lines, else the surface: 1 when hit.
  int HitTest(CPC* pc);
  // The handle corners and the edit lines only (none on a flat section): 1 when hit.
  virtual int HitHandleOrLines(CPC* /*pc*/) { return 0; }
  // The section follows a changed edit line (the heights at its borders, a frame).
  virtual void OnLineChanged(CSlpEdg* line);
  // Every edit line takes its segment and height from its mesh edge again.
  virtual void UpdateLines();
  // The heights and positions an edit line may move within.
  virtual void GetLineRange(const CSlpEdg* line, double& lowHeight, double& highHeight, double& lowPos,
                            double& highPos) const;
  // Drops every edit line and frame and rebuilds the base mesh.
  virtual void Reset();
  // A live copy of the same kind with only the live edit lines and frames.
  virtual std::unique_ptr<CSlp> Clone() const = 0;
  // The heights along a plan segment; the number of points written to out
  // (at least two for a segment of 0.001 or longer), 0 and out untouched
  // for a shorter one. Works on the vertices as they stand.
  virtual int GetProfile(const CLine2D& line, std::vector<CVector3D>& out) const;
  // The pieces of the section inside a room's loops (boundary anticlockwise
  // first, islands clockwise after it), one group per surface; null when
  // nothing lies inside. Works on the vertices as they stand.
  virtual std::unique_ptr<CCutGrpAry> CutOutline(const std::vector<CLoop2D>& loops, int ceiling) const;

  // 0 flat, 1 stepped, 2 raised; -1 for another type.
  int GetKind() const;
  // The role: 11 ground, 12 floor, 13 ceiling.
  int GetWhich() const { return m_subKind; }

  // Stores the angle (radians) and recomputes the placement about the centre.
  void SetAngle(double angle);
  double GetAngle() const { return m_angle; }
  // Moves the section vertically so that its lowest vertex is at the height.
  void SetHeight(double height);
  // The lowest vertex height; 1e10 without vertices.
  double GetMinHeight() const;
  // Lowest and highest vertex heights (1e10 and -1e10 without vertices).
  void GetHeightRange(double& low, double& high) const;
  // Highest minus lowest vertex height.
  double GetDepth() const;
  // 1 when the height keeps clear of this section: below a ceiling, above
  // anything else; equality is not clear.
  int IsClear(double height) const;

  // Turns the vertices into the world (1), or leaves them when the section is
  // not turned (0). Calls nest: only the outermost pair turns and restores.
  int PlaceVertices();
  // Brings the vertices back into the local frame: 1 when the outermost call
  // restored saved positions, else 0.
  int RestoreVertices();

  // Height of the surface at a point: of the first face that contains it in
  // plan, with the vertices placed; 0 when no face contains it.
  double GetZ(const CVector2D& point);
  // Index of the first face from `first` on that contains the point in plan,
  // with its quadrilateral in quad; -1 when none.
  int FindFace(const CVector2D& point, CQuad3D* quad, int first) const;
  // Picks the faces seen from either side: 1 at the first hit.
  int HitFace(CPC* pc);
  // As HitFace with the context's face flags; a hit records the face and kind 63.
  int PickFace(CPC* pc);
  // The handle square around the centre, a tenth of the view's half extent.
  void SetHandle(const CCamera& camera);
  // The handle corner under the pointer of a stepped or raised section: 1 with
  // the corner recorded as the hit part.
  int HitHandle(CPC* pc);

  // Replaces the shape by one of the five presets (1, 3, 4, 5 stepped, 2 raised).
  void ApplyPreset(int preset);
  // Takes the other section's bytes, owner, heights, angle, centre and mesh.
  void CopyFrom(const CSlp& other);

  Extent GetExtent() const;
  // The quadrilaterals of the faces and the segments of the edges as they stand.
  std::vector<CQuad3D> GetQuads() const;
  std::vector<CLine3D> GetEdgeLines() const;

  CBasPln* m_pOwner = nullptr;  // the main work plane: its rectangle is the extent
  double m_height = 0.0;
  double m_upperHeight = 0.0;
  double m_angle = 0.0;
  CVector2D m_center;
  CLoop3D m_handle;
  CMatrix3D m_placement;  // turns the local frame into the world
  CMatrix3D m_inverse;
  CVector3DAry m_vertices;
  CVtxList m_edges{&m_vertices};
  CVtxEdgeAry m_faces{&m_edges};

 protected:
  // The four corners of the owner's rectangle, the four border edges and the
  // one face over them.
  void BuildBase();
  // The preset's edit lines or frames on the fresh base mesh; nothing for a
  // preset of another kind.
  virtual void BuildPreset(int preset);
  // The face at the index; a damaged mesh throws std::out_of_range.
  CVtxEdge* FaceAt(int index) const;
  // Moves mesh pieces put back at the end of their list to the places they
  // held when they were taken out, the lowest place first, so that each
  // lands where it stood among the others: the mesh then has the order the
  // file held, and an undone deletion saves the same bytes.
  template <typename List, typename Piece>
  static void PutInPlaces(List& list, std::vector<std::pair<int, const Piece*>> places) {
    std::sort(places.begin(), places.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [place, piece] : places) list.MoveTo(piece, place);
  }
  // The common part of Draw: handle, edges and, highlighted, the faces.
  void DrawCommon(CRC* rc, bool withHandle);
  // The kind byte, heights, angle, centre and mesh of the record.
  void ReadCommon(CArchive& ar);
  void WriteCommon(CArchive& ar) const;

 private:
  std::vector<CVector3D> m_saved;  // local positions while placed
  int m_placeDepth = 0;
  bool m_placed = false;
};

// A flat section: one horizontal face over the whole rectangle.
class CEvnSlp : public CSlp {
 public:
  // An empty section for the reader.
  CEvnSlp();
  // A section of the role `kind` on the plane at the height.
  CEvnSlp(CBasPln* owner, double height, int kind);

  std::unique_ptr<CSlp> Clone() const override;
  int GetProfile(const CLine2D& line, std::vector<CVector3D>& out) const override;
  std::unique_ptr<CCutGrpAry> CutOutline(const std::vector<CLoop2D>& loops, int ceiling) const override;
};
