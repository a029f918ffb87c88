#pragma once

#include <cstdint>
#include <vector>

#include "core/geometry/primitives/Quad.h"
#include "core/geometry/primitives/Vector.h"

class CEditState;
class CPolygon;

// Faces of the part's shapes as the face selection lists them: a polygon set
// and the index of one of its faces at the same position; a set may appear
// several times.
class CFaceList {
 public:
  CFaceList() = default;
  CFaceList(std::vector<CPolygon*> pgns, std::vector<int32_t> faces);
  // A copy of the state's face selection; empty unless faces are selected.
  static CFaceList FromSelection(const CEditState& state);

  bool IsEmpty() const { return m_pgns.empty(); }
  size_t GetSize() const { return m_pgns.size(); }
  CPolygon& GetPolygon(size_t i) const { return *m_pgns[i]; }
  int32_t GetFace(size_t i) const { return m_faces[i]; }
  // Corner count of entry i's face, and the position of its first corner in
  // its set's index array.
  int32_t GetCornerCount(size_t i) const;
  int32_t GetFirstCorner(size_t i) const { return m_firsts[i]; }
  // The normal corner c of entry i uses: its vertex's, or the face's in a set
  // without vertex normals.
  CVector3F& CornerNormal(size_t i, int32_t c) const;
  const CVector3F& CornerPosition(size_t i, int32_t c) const;
  // Entry i's face as a quad with its normal; a triangle repeats corner 2.
  CQuad3D GetQuad(size_t i) const;
  // Works out again the texture layers of every listed set, once each, after
  // their faces' corners or normals changed.
  void UpdateLayers() const;

 private:
  std::vector<CPolygon*> m_pgns;
  std::vector<int32_t> m_faces;
  std::vector<int32_t> m_firsts;
};
