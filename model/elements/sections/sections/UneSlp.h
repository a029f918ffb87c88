#pragma once

#include <memory>

#include "model/elements/sections/sections/Slp.h"
#include "model/elements/sections/sections/SlpEdg.h"
#include "model/elements/sections/sections/SlpFrm.h"

// A raised section (織り上げ面): nested rectangular frames centred on the
// local origin, each a level rectangle at its own height joined to the next
// outer rectangle by four sloped bands. The first face of the face list is
// the innermost rectangle.
class CUneSlp : public CSlp {
 public:
  // Where a frame line at a position would go among the lines of its list:
  // its list index and how many frames it lies inside.
  struct NestPos {
    bool ok = false;
    int listIndex = 0;
    int depth = 0;
  };
  // A frame that nests at one depth on all four sides, with its lines' list indices.
  struct FramePos {
    bool ok = false;
    int x0 = 0;
    int x1 = 0;
    int y0 = 0;
    int y1 = 0;
    int depth = 0;
  };

  // An empty section for the reader.
  CUneSlp();
  // The base mesh of the role `kind` on the plane at the height.
  CUneSlp(CBasPln* owner, double height, int kind);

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

  // On the X lines with isX, else the Y lines; refused within 10 of a live line.
  NestPos GetNestDepth(double pos, int isX) const;
  // Refused outside the rectangle, near a live line, crossing a frame, or
  // with its own opposite sides nearer than 10: its lines would not stand
  // apart in their lists, which the file needs.
  FramePos CheckFrame(double x0, double x1, double y0, double y1) const;
  // A new frame of half sizes |x| by |y| at height z; null when refused.
  CSlpFrm* AddFrame(const CVector3D& size);
  // Puts a removed frame back at its recorded corners, all at its height with
  // takeHeight, and its mesh pieces where they stood in the lists when it
  // was taken out; its lines become live. 1; 0 with nothing changed when
  // the section has no mesh or a live neighbour lacks its mesh pieces.
  int InsertFrame(CSlpFrm* frame, int takeHeight);
  // Takes a frame that the caller marked dead (with its lines) out of the
  // mesh, joining its inner neighbour to its outer rectangle. 1; 0 with
  // nothing changed when it or its live inner neighbour is already out.
  int RemoveFrame(CSlpFrm* frame);
  // The mesh is exactly the one its live lines and frames build, the lines
  // in ascending position (a section read from a file must be, before it is
  // edited).
  bool IsSoundMesh() const;

  CSlpEdgAry& LinesOf(const CSlpEdg* line) { return line->IsX() ? m_xLines : m_yLines; }
  const CSlpEdgAry& LinesOf(const CSlpEdg* line) const { return line->IsX() ? m_xLines : m_yLines; }

  CSlpEdgAry m_xLines{&m_edges};  // at constant x
  CSlpEdgAry m_yLines{&m_edges};  // at constant y
  CSlpFrmAry m_frames{&m_xLines, &m_yLines, &m_faces};

 protected:
  void BuildPreset(int preset) override;

 private:
  // New band faces join the frame to the rectangle around it (the next outer
  // live frame or the border); an inner neighbour's bands then end at the frame.
  void LinkBands(CSlpFrm* frame, const CSlpFrm* outer, CSlpFrm* inner);
};
