#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "core/geometry/primitives/Quad.h"
#include "core/scene/element/Element.h"

class CSlp;
class CSlpEdg;
class CSlpEdgAry;
class CVtxEdge;
class CVtxEdgeAry;

// An edit frame (編集枠) of a raised section: a rectangle centred on the
// section's local origin, made of four edit lines at one height, joined to
// the next outer rectangle by four sloped band faces.
class CSlpFrm : public CElement {
 public:
  enum Line { kBottom, kTop, kLeft, kRight };  // lines: bottom, top at constant y; left, right at constant x
  enum Band { kBandBottom, kBandRight, kBandTop, kBandLeft };

  explicit CSlpFrm(CSlp* owner);

  // The corners from the bottom and top lines' edges: 0 when either is missing.
  int UpdateQuad();

  // The corners when the frame was added or read, and where it stood when it
  // was last taken out: bottom-left, bottom-right, top-right, top-left;
  // putting the frame back rebuilds its vertices there.
  CQuad3D m_corners;
  double m_height = 0.0;
  CSlp* m_pOwner;
  std::array<CSlpEdg*, 4> m_lines{};   // by Line; owned by the section's line lists
  std::array<CVtxEdge*, 4> m_faces{};  // the band faces by Band; owned by the section's face list
  // Where the mesh pieces that left the section with the frame stood in its
  // lists (its corners bottom-left, bottom-right, top-left, top-right; its
  // lines' edges and its bands' connectors; its bands), so that putting it
  // back gives the mesh the order the file held.
  struct MeshPlaces {
    std::array<int, 4> corners{};
    std::array<int, 4> edges{};
    std::array<int, 4> connectors{};
    std::array<int, 4> bands{};
  };
  std::optional<MeshPlaces> m_takenFrom;
};

// The frames of a raised section from the outermost (index 0) inwards. The
// list owns them; dead frames stay in place until they are deleted.
class CSlpFrmAry {
 public:
  CSlpFrmAry(CSlpEdgAry* xLines, CSlpEdgAry* yLines, CVtxEdgeAry* faces)
      : m_pXLines(xLines), m_pYLines(yLines), m_pFaces(faces) {}
  CSlpFrmAry(const CSlpFrmAry&) = delete;
  CSlpFrmAry& operator=(const CSlpFrmAry&) = delete;

  int GetSize() const { return static_cast<int>(m_frames.size()); }
  CSlpFrm* GetAt(int i) const { return m_frames[static_cast<size_t>(i)].get(); }
  CSlpFrm* operator[](int i) const { return GetAt(i); }
  // Inserts a frame that the list takes over before position i.
  CSlpFrm* InsertAt(int i, std::unique_ptr<CSlpFrm> frame);
  // Frees the frame and closes the gap: 1 when the list held it, else 0.
  int Delete(CSlpFrm* frame);
  void DeleteAll() { m_frames.clear(); }
  // Position among all entries, -1 when absent.
  int IndexOf(const CSlpFrm* frame) const;
  // The first live frame at n or above (upward), or at n or below; null when
  // n lies outside the list or there is none.
  CSlpFrm* GetLive(int n, int upward) const;
  // Replaces the frames by copies of the source's live frames for the owner:
  // lines of the same live index in this list's line lists, faces of the
  // same index in its face list. A link outside them throws std::out_of_range.
  void CopyFrom(const CSlpFrmAry& source, CSlp* owner);

  std::vector<std::unique_ptr<CSlpFrm>> m_frames;
  CSlpEdgAry* m_pXLines;
  CSlpEdgAry* m_pYLines;
  CVtxEdgeAry* m_pFaces;
};
