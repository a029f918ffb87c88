#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/scene/layers/MultiTxt.h"

class CArchive;
class CProjection;
class CRC;
class CTexture;
class CTextureAry;
struct CFaceAry;
struct CVtxAry;

// The texture layers of one polygon, the bottom layer first, with what
// drawing needs to know of them: whether any is drawn, whether the
// polygon's own pass still shows beneath them, and from which layer on they
// are drawn, written and copied (an opaque layer hides those below it).
class CMultiTxtAry {
 public:
  // An empty list; a colour flag other than 0 draws the layers over the
  // faces' vertex colours.
  explicit CMultiTxtAry(int colorFlag = 0);
  // The copy made when a polygon is copied: every alive layer from the
  // source's first drawn one up, each copied through the copy context (see
  // CMultiTxt), and the source's colour flag.
  CMultiTxtAry(const CMultiTxtAry& source, const CVtxAry* vertices, CTextureAry* textures = nullptr);
  CMultiTxtAry(const CMultiTxtAry&) = delete;
  CMultiTxtAry& operator=(const CMultiTxtAry&) = delete;
  virtual ~CMultiTxtAry();

  int GetSize() const { return static_cast<int>(m_layers.size()); }
  // Throws std::out_of_range for an index outside the list.
  CMultiTxt* GetAt(int i) const;
  // Puts a layer on top and recomputes what is drawn; the layer, or null for null.
  CMultiTxt* Add(std::unique_ptr<CMultiTxt> layer);
  // Exchanges the layers at two positions and recomputes what is drawn;
  // throws std::out_of_range for a position outside the list.
  void Swap(int i, int j);

  // Deletes the layers on the projection (the parts editor's withdrawn new
  // layer) and recomputes what is drawn; the count deleted.
  int RemoveProjection(const CProjection* projection);

  int GetColorFlag() const { return m_colorFlag; }

  // Recomputes drawn, base visible, reflective and the first drawn layer
  // from the alive layers, walking down from the top.
  void SetCurrent();
  // Recomputes the coordinates of every alive layer from the first drawn
  // one up for the polygon's current vertices and faces; 1.
  int Update(const CVtxAry* vertices, const CFaceAry* faces);

  // The position of the first alive layer from `start` on whose texture is
  // the given one; -1 when there is none.
  int FindTexture(const CTexture* texture, int start = 0) const;
  // The first layer on the projection: with aliveOnly among the alive layers
  // from the first drawn one up, otherwise among all.
  CMultiTxt* Find(const CProjection* projection, int aliveOnly) const;
  // Whether any layer, drawn or hidden, alive or dead, refers to the
  // projection: a part keeps every projection for which this holds, so that
  // no layer is left with a deleted one.
  bool UsesProjection(const CProjection* projection) const;

  // 1 when the layers cover the polygon in a filled, textured drawing, so
  // that the polygon skips its own pass.
  int UseOffset(const CRC* rc) const;
  // Draws the layers on the polygon's faces after its own pass, pulled
  // towards the eye when that pass shows beneath them.
  void BeginOffset(CRC* rc, const CFaceAry& faces) const;

  // The count of the alive layers from the first drawn one up whose
  // projection is alive (or absent), then each of them; 1.
  int Write(CArchive& ar) const;
  // Replaces the layers by those of a record; 0 for a count below 1, which
  // leaves the list as it was. A damaged record throws CArchiveException and
  // leaves the list as it was.
  int Read(CArchive& ar, const CFaceAry* faces, const CVtxAry* vertices);

  bool IsDrawn() const { return m_drawn != 0; }
  bool IsBaseVisible() const { return m_baseVisible != 0; }
  bool IsReflective() const { return m_reflective != 0; }
  int GetFirstDrawn() const { return static_cast<int>(m_firstDrawn); }

 private:
  // Written, copied and updated: alive and from the first drawn layer up.
  bool IsCurrent(size_t i) const { return i >= m_firstDrawn && m_layers[i]->IsAlive(); }

  std::vector<std::unique_ptr<CMultiTxt>> m_layers;
  uint8_t m_drawn = 0;
  uint8_t m_baseVisible = 1;
  uint8_t m_reflective = 0;
  size_t m_firstDrawn = 0;
  uint8_t m_colorFlag = 0;
};
