#pragma once

#include <memory>

#include "core/geometry/primitives/Quad.h"
#include "model/elements/reference/planes/Pln.h"

class CTexture;

// The main work plane of a document: the floor plan with the reference grid,
// the visible grid and an optional underlay picture.
class CBasPln : public CPln {
 public:
  CBasPln();
  ~CBasPln() override;

  // The plane with its grid, picture and user lines, flat and without
  // depth: the model drawn afterwards covers it.
  void Draw(CRC* rc, int flag) override;
  // The measuring line and its dimension, flat and without depth, drawn
  // after the model so that no floor covers them; nothing in a pick or
  // highlight.
  void DrawMeasureOver(CRC* rc);

  // Takes the picture with its corners and texture coordinates; with a north
  // angle (degrees) the picture is also shown. A null texture changes nothing.
  void SetImage(std::unique_ptr<CTexture> texture, const CQuad2D& corners, const CQuad2D& texCoords,
                const double* north);
  // The picture as one textured quad, when there is one and it is shown.
  void DrawImage(CRC* rc);
  // Fits the context's camera to the picture (fit set) and resets the
  // texture binding; 0 without a picture.
  int FitView(CRC* rc, int keepContext, int fit);

  CTexture* GetImage() const { return m_pImage.get(); }

 protected:
  void WriteImage(CArchive& ar) const override;
  void ReadImage(CArchive& ar) override;

 public:
  std::unique_ptr<CTexture> m_pImage;
  CQuad2D m_imageCorners;
  CQuad2D m_imageTexCoords;
};
