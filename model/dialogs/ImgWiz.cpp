/*
 * Ties the underlay pages together and turns what they gathered into a picture on the document's
 * main plane. The pages draw in the shared m_view and keep their answers in their own members,
 * from which GetScale and MakePlaneImage put the placement together. RunImgWiz makes one pass from
 * the dialog to the document, and InstallImgWiz registers it with the application.
 */
#include "model/dialogs/ImgWiz.h"

#include "model/app/ModelApp.h"
#include "model/document/doc/ModelDoc.h"
#include "model/elements/underlay/underlay/UnderlayDefaults.h"

namespace mdl {
namespace {

// The folder of a picture path: the text up to its last separator, the
// system's backslash or the native slash; nothing when it holds neither.
std::optional<std::string> FolderOf(const std::string& path) {
  // In C:\plans\a.bmp the last separator is at index 8, so the first 8 characters, C:\plans, are
  // returned without it.
  const size_t last = path.find_last_of("\\/");
  if (last == std::string::npos) return std::nullopt;
  return path.substr(0, last);
}

}  // namespace

CImgWiz::CImgWiz(const std::string& caption, QWidget* parent, int selectPage)
    : CPropertySheet(caption, parent, selectPage),
      m_newPage(*this),
      m_trimPage(*this),
      m_axisPage(*this),
      m_northPage(*this),
      m_sizePage(*this),
      m_measurePage(*this),
      m_areaPage(*this) {
  // Pages that name no successor follow one another in this order. The size page names its own,
  // since the length and area pages are alternatives.
  AddPage(&m_newPage);
  AddPage(&m_trimPage);
  AddPage(&m_axisPage);
  AddPage(&m_northPage);
  AddPage(&m_sizePage);
  AddPage(&m_measurePage);
  AddPage(&m_areaPage);
  SetWizardMode();
  ReadDefaults();
}

// The window goes while the pages and the view still exist, because members are destroyed only
// after this body.
CImgWiz::~CImgWiz() { DestroyWindow(); }

int CImgWiz::ReadDefaults() {
  const std::optional<UnderlayDefaults> defaults = ReadUnderlayDefaults();
  // When nothing is read, m_defaultsOn stays 0, which keeps the defaults check on the first page
  // disabled.
  if (!defaults) return 0;
  m_defaultTrim = defaults->trim;
  m_defaultAxis = defaults->axis;
  m_defaultNorth = defaults->north;
  m_defaultScale = defaults->scale;
  m_defaultsOn = 1;
  return 1;
}

int CImgWiz::WriteDefaults() {
  UnderlayDefaults defaults;
  defaults.trim = m_view.m_trim;
  defaults.axis = m_view.m_axis;
  defaults.north = m_north;
  defaults.scale = GetScale();
  return WriteUnderlayDefaults(defaults);
}

double CImgWiz::GetScale() const {
  // MakePlaneImage tests the same flag, so a placement comes either wholly from the defaults or
  // wholly from the pages.
  if (m_newPage.m_useDefaults) return m_defaultScale;
  if (m_sizePage.m_method == CImgSizPag::kByArea) {
    return GetAreaScale(m_areaPage.m_area, m_areaPage.m_finalUnit, GetOutlineArea(m_view.m_area));
  }
  return GetLengthScale(m_measurePage.m_length, m_view.m_measure);
}

PlaneImage CImgWiz::MakePlaneImage() const {
  const bool defaults = m_newPage.m_useDefaults != 0;
  return PlacePlaneImage(m_view.m_picture, defaults ? m_defaultTrim : m_view.m_trim,
                         defaults ? m_defaultAxis : m_view.m_axis, GetScale(), defaults ? m_defaultNorth : m_north);
}

int RunImgWiz(CModelDoc& doc, std::string& imageFolder) {
  CImgWiz wizard("作業平面の設定");
  wizard.m_newPage.m_folder = imageFolder;
  if (wizard.DoModal() != orv::ID_WIZFINISH) return 0;
  // Finish without a picture leaves the plane and the folder as they are and still returns 1.
  if (wizard.m_newPage.m_loadPicture) {
    PlaneImage image = wizard.MakePlaneImage();
    doc.m_basPln.SetImage(std::move(image.texture), image.corners, image.texCoords, &image.north);
    // The underlay makes no undo step.
    doc.NoteUnrecordedChange();
    if (const auto folder = FolderOf(wizard.m_newPage.m_path)) imageFolder = *folder;
  }
  return 1;
}

void InstallImgWiz() { COrvModelApp::SetPlaneWizard(RunImgWiz); }

}  // namespace mdl
