/*
 * Lets the user edit a COrvState through a sheet of tabbed pages. RunEnvironmentSheet copies the
 * record into the pages with SetState, runs the sheet, and copies the pages back with GetState
 * once OK was pressed. Between the two copies the edits live in the pages' public members, so a
 * setting added to a page needs a line in both functions. COrvDspPag appears in neither, since it
 * loads and stores its own value.
 */
#include "views/dialogs/OrvEnvPrp.h"

#include "core/scene/element/OrvState.h"
#include "platform/ui/DialogIds.h"
#include "views/module/EnvironmentSheet.h"

namespace vw {
namespace {

constexpr char kCaption[] = "環境設定";

// Switches go back as the bytes they came as: a page never shown returns
// exactly what it was given.
uint8_t AsByte(int flag) { return static_cast<uint8_t>(flag); }

}  // namespace

COrvEnvPrp::COrvEnvPrp(std::string caption, QWidget* parent, int selectPage)
    : CPropertySheet(std::move(caption), parent, selectPage),
      m_pWrkPag(std::make_unique<COrvWrkPag>()),
      m_pPgnPag(std::make_unique<COrvPgnPag>()),
      m_pFilPag(std::make_unique<COrvFilPag>()),
      m_pImgPag(std::make_unique<COrvImgPag>()),
      m_pDspPag(std::make_unique<COrvDspPag>()) {
  // The tabs' order, which differs from the members'.
  AddPage(m_pWrkPag.get());
  // The sheet is handed plain pointers; the unique_ptr members stay the owners of the pages.
  AddPage(m_pPgnPag.get());
  AddPage(m_pImgPag.get());
  AddPage(m_pDspPag.get());
  AddPage(m_pFilPag.get());
}

COrvEnvPrp::~COrvEnvPrp() {
  // The pages go before the sheet, which lets go of each as it is deleted.
  m_pWrkPag.reset();
  m_pPgnPag.reset();
  m_pFilPag.reset();
  m_pImgPag.reset();
  m_pDspPag.reset();
}

// Fills the pages' members without touching a control. It has to run before the sheet is shown,
// because pages such as COrvPgnPag and COrvImgPag set up their controls from these members in
// OnInitDialog.
void COrvEnvPrp::SetState(const COrvState& state) {
  COrvWrkPag& work = *m_pWrkPag;
  work.m_drawRange = state.m_drawRange;
  work.m_axisSpacing = state.m_axisSpacing;
  work.m_handleSize = state.m_handleSize;
  work.m_grid = state.m_gridSpacing;
  work.m_dispGrid = state.m_dispGridSpacing;
  work.m_angleGrid = state.m_angleGrid;
  work.m_lengthGrid = state.m_lengthGrid;

  COrvPgnPag& polygons = *m_pPgnPag;
  polygons.m_reverse = state.m_pgnReverse;
  polygons.m_connect = state.m_pgnConnect;
  polygons.m_orient = state.m_pgnOrient;
  polygons.m_smooth = state.m_pgnSmooth;
  polygons.m_collect = state.m_pgnCollect;
  polygons.m_smoothAngle = state.m_smoothAngle;
  polygons.m_collectSize = state.m_collectSize;
  polygons.m_connectRange = state.m_connectRange;
  // The polygon page looks its unit up in a float table with ==. A double 25.4 does not equal
  // 25.4f, but once narrowed here it does, and the inch entry is found.
  polygons.m_unit = static_cast<float>(state.m_unit);
  polygons.m_circleDivisions = state.m_circleDivisions;

  COrvFilPag& other = *m_pFilPag;
  other.m_illuminanceOutput = state.m_illuminanceOutput;
  other.m_autoUpdatePattern = state.m_autoUpdatePattern;
  other.m_fixWalkHeight = state.m_fixWalkHeight;

  COrvImgPag& image = *m_pImgPag;
  image.m_sizeByPaper = state.m_sizeByPaper;
  image.m_antiAlias = state.m_antiAlias;
  image.m_paper = state.m_paper;
  image.m_resolution = state.m_resolution;
  image.m_width = state.m_imageWidth;
  image.m_height = state.m_imageHeight;
  image.m_samples = state.m_antiAliasSamples;
  image.m_quality = state.m_jpegQuality;
}

// Reads the pages' members, not their controls, so it depends on the pages having taken in the
// user's input already. It mirrors SetState group by group.
void COrvEnvPrp::GetState(COrvState& state) const {
  const COrvWrkPag& work = *m_pWrkPag;
  state.m_drawRange = work.m_drawRange;
  state.m_axisSpacing = work.m_axisSpacing;
  state.m_handleSize = work.m_handleSize;
  state.m_gridSpacing = work.m_grid;
  state.m_dispGridSpacing = work.m_dispGrid;
  state.m_angleGrid = work.m_angleGrid;
  state.m_lengthGrid = work.m_lengthGrid;

  const COrvPgnPag& polygons = *m_pPgnPag;
  state.m_pgnReverse = AsByte(polygons.m_reverse);
  state.m_pgnConnect = AsByte(polygons.m_connect);
  state.m_pgnOrient = AsByte(polygons.m_orient);
  state.m_pgnSmooth = AsByte(polygons.m_smooth);
  state.m_pgnCollect = AsByte(polygons.m_collect);
  state.m_smoothAngle = polygons.m_smoothAngle;
  state.m_collectSize = polygons.m_collectSize;
  state.m_connectRange = polygons.m_connectRange;
  // COrvPgnPag::OnOK puts the chosen unit here. With no list entry chosen, this is still the value
  // that SetState passed in.
  state.m_unit = polygons.m_unit;
  state.m_circleDivisions = polygons.m_circleDivisions;

  const COrvFilPag& other = *m_pFilPag;
  state.m_illuminanceOutput = AsByte(other.m_illuminanceOutput);
  state.m_autoUpdatePattern = AsByte(other.m_autoUpdatePattern);
  state.m_fixWalkHeight = AsByte(other.m_fixWalkHeight);

  const COrvImgPag& image = *m_pImgPag;
  state.m_sizeByPaper = AsByte(image.m_sizeByPaper);
  state.m_antiAlias = AsByte(image.m_antiAlias);
  state.m_paper = image.m_paper;
  state.m_resolution = image.m_resolution;
  state.m_imageWidth = image.m_width;
  state.m_imageHeight = image.m_height;
  state.m_antiAliasSamples = image.m_samples;
  state.m_jpegQuality = image.m_quality;
}

bool RunEnvironmentSheet(COrvState& state) {
  COrvEnvPrp sheet(kCaption, nullptr, 0);
  sheet.SetState(state);
  // A result other than IDOK returns before GetState, so edits held in the pages are dropped
  // together with the sheet.
  if (sheet.DoModal() != orv::IDOK) return false;
  sheet.GetState(state);
  return true;
}

// Hands over the function, not a sheet: each run builds its own sheet and pages, so edits that
// were cancelled do not turn up at the next opening.
void InstallEnvironmentSheet() { SetEnvironmentSheet(RunEnvironmentSheet); }

}  // namespace vw
