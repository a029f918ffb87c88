#pragma once

#include <memory>

#include "model/elements/sections/sections/Slp.h"
#include "model/elements/sections/sections/SlpEdg.h"

// A stepped section (段差面): strips across the local x axis between edit
// lines, each line carrying a height; the surface runs in straight slopes
// from one line to the next and is flat from each border to its nearest line.
class CZigSlp : public CSlp {
 public:
  // Where a line at a position would go: its index in the line list and the
  // index of the strip face that contains the position.
  struct LinePos {
    bool ok = false;
    int listIndex = 0;
    int faceIndex = 0;
  };

  // An empty section for the reader.
  CZigSlp();
  // The base mesh of the role `kind` on the plane at the height.
  CZigSlp(CBasPln* owner, double height, int kind);

  void Read(CArchive& ar) override;
  void Write(CArchive& ar) const override;
  void Draw(CRC* rc) override;
  void DrawEditLines(CRC* rc) override;
  int HitHandleOrLines(CPC* pc) override;
  void OnLineChanged(CSlpEdg* line) override;
  void UpdateLines() override;
  void GetLineRange(const CSlpEdg* line, double& lowHeight, double& highHeight, double& lowPos,
                    double& highPos) const override;
  void Reset() override;
  std::unique_ptr<CSlp> Clone() const override;

  // Refused outside the rectangle and within 10 of a live line.
  LinePos CheckLinePos(double pos) const;
  // The line across the rectangle at the position and height.
  CLine3D GetLineAt(double pos, double height) const;
  // A new line splitting the strip it falls in; null when refused.
  CSlpEdg* AddLine(double pos, double height);
  // A new line at the surface's height there, so the shape stays.
  CSlpEdg* AddLineAt(double pos);
  // Puts a removed (dead) line back into the mesh at its stored height with
  // keepHeight, else at the surface's height there; 0 when refused.
  int InsertLine(CSlpEdg* line, int keepHeight);
  // Takes a line that the caller marked dead out of the mesh, joining the
  // strips on either side; 0 when its faces are not found.
  int RemoveLine(CSlpEdg* line);
  // The mesh is exactly the one its live lines and frames build, the lines
  // in ascending position (a section read from a file must be, before it is
  // edited).
  bool IsSoundMesh() const;

  CSlpEdgAry m_lines{&m_edges};

 protected:
  void BuildPreset(int preset) override;

 private:
  // Splits the strip face at the index along the new edge: the strip right
  // of it becomes a new face after it.
  void SplitFace(int faceIndex, CVtxRef* edge);
  // New vertices and an edge across the rectangle.
  CVtxRef* AddCrossEdge(double pos, double height);
  // The corners of the low (first) or high (last) border strip take the
  // line's height: the strip outside the outermost line stays level.
  void LevelBorders(const CSlpEdg* line, bool low, bool high);
};
