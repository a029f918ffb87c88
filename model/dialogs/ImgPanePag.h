#pragma once

#include <QPointer>
#include <string>
#include <vector>

#include "platform/dialogs/PropertySheet.h"

namespace mdl {

class CImgWiz;

// A wizard page that shows the picture pane over its frame, with buttons for
// the pane's zoom and pan tools, fitting the picture, and the page's own
// tool. The pane exists while the page is in front.
class CImgPanePag : public CPropertyPage {
  Q_OBJECT
 public:
  // What a page shows over the picture and which tool its own button begins.
  struct Setup {
    int id;
    std::string caption;
    int display;     // CImageView::Display
    int tool;        // CImageView::Tool
    int toolButton;  // IDC_IMG_TOOL or IDC_IMG_AREA_TOOL
    std::string toolText;
    unsigned buttons;                         // the wizard buttons while the page is in front
    std::vector<orv::ControlTemplate> extra;  // controls of the page's own
  };

  CImgPanePag(CImgWiz& wizard, Setup setup);
  ~CImgPanePag() override;

  // The pane while the page shows it, else null.
  QWidget* Pane() const { return m_pane; }

 protected:
  bool OnSetActive() override;
  // Destroys the pane when the page is left.
  bool OnKillActive() override;
  bool OnWizardFinish() override;
  void OnReset() override;

  // Begins the page's own tool.
  void BeginTool();
  // Checks the radio of the current tool: zoom, pan or the page's own.
  void UpdateRadios();
  void DestroyPane();

  CImgWiz& m_wizard;

 private:
  void CreatePane();

  Setup m_setup;
  QPointer<QWidget> m_pane;
};

}  // namespace mdl
