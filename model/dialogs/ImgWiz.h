#pragma once

#include <string>

#include <QWidget>

#include "core/geometry/primitives/Line.h"
#include "core/geometry/primitives/Quad.h"
#include "model/dialogs/ImgAraPag.h"
#include "model/dialogs/ImgMsrPag.h"
#include "model/dialogs/ImgNewPag.h"
#include "model/dialogs/ImgPlacePag.h"
#include "model/dialogs/ImgSizPag.h"
#include "model/elements/underlay/underlay/ImageView.h"
#include "model/elements/underlay/underlay/PlaneImage.h"
#include "platform/dialogs/PropertySheet.h"

class CModelDoc;

namespace mdl {

// The underlay-picture wizard: picks a scanned plan, marks the part to use,
// its axes, north and scale on it, and hands the picture with its corners on
// the main work plane to a new document. The settings can be kept in the
// registry as defaults and reused with one click.
class CImgWiz : public CPropertySheet {
  Q_OBJECT
 public:
  CImgWiz(const std::string& caption, QWidget* parent = nullptr, int selectPage = 0);
  ~CImgWiz() override;

  // The registry defaults: 1 when all four were read.
  int ReadDefaults();
  // The pane's placement and the scale as the defaults; 1 when all were written.
  int WriteDefaults();
  // Millimetres per picture pixel.
  double GetScale() const;
  // The picture, its corners on the plane, their texture coordinates and
  // the north angle.
  PlaneImage MakePlaneImage() const;

  // Declared before the pages, which show it, so that it outlives them.
  CImageView m_view;
  CImgNewPag m_newPage;
  CImgTrmPag m_trimPage;
  CImgAxsPag m_axisPage;
  CImgNthPag m_northPage;
  CImgSizPag m_sizePage;
  CImgMsrPag m_measurePage;
  CImgAraPag m_areaPage;

  int m_defaultsOn = 0;  // all four registry values were read
  CQuad2D m_defaultTrim;
  CLine2D m_defaultAxis;
  double m_defaultNorth = 0.0;  // degrees
  double m_defaultScale = 0.0;
  double m_north = 0.0;  // degrees, from the north page
};

// What a new model document with defaults runs: the wizard, and on Finish
// with a picture the main plane's picture, the modified mark and the picture
// folder. 1 when the wizard ended with Finish.
int RunImgWiz(CModelDoc& doc, std::string& imageFolder);
// Makes new documents run the wizard; the host calls it once at start.
void InstallImgWiz();

}  // namespace mdl
