#pragma once

#include "model/dialogs/ImgPanePag.h"

namespace mdl {

// The pages that place the picture: the part of it to use, its axes and its
// north direction, each marked with its tool on the pane.

class CImgTrmPag : public CImgPanePag {
  Q_OBJECT
 public:
  explicit CImgTrmPag(CImgWiz& wizard);

 protected:
  // Refuses to go on without a trim rectangle, and normalises it.
  int OnWizardNext() override;
};

class CImgAxsPag : public CImgPanePag {
  Q_OBJECT
 public:
  explicit CImgAxsPag(CImgWiz& wizard);
};

class CImgNthPag : public CImgPanePag {
  Q_OBJECT
 public:
  explicit CImgNthPag(CImgWiz& wizard);

 protected:
  // Takes the north angle from the pane's north line.
  int OnWizardNext() override;
};

}  // namespace mdl
