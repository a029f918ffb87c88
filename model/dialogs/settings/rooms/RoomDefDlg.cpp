/*
 * Edits a document's room defaults on copies, so Cancel leaves the document as it was.
 * OpenRoomDefaults calls SetData before the modal loop and GetData after OK. In between, the
 * buttons edit the copies in m_materials while the base class holds the molding settings. One
 * index ties a material, its copy and its button together, so kMaterials, kButtons and m_materials
 * must keep the same order.
 */
#include "model/dialogs/settings/rooms/RoomDefDlg.h"

#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Material.h"
#include "model/dialogs/material/MaterialButton.h"
#include "model/document/doc/ModelDoc.h"
#include "model/props/PrpDrivers.h"
#include "platform/dialogs/controls/Buttons.h"

using namespace orv;

namespace mdl {
namespace {

// The materials in the order of m_materials, with their buttons.
constexpr std::array<CModelDoc::DefaultMaterial, 4> kMaterials = {CModelDoc::kMtlFloor, CModelDoc::kMtlSkirting,
                                                                  CModelDoc::kMtlCeiling, CModelDoc::kMtlCornice};
constexpr std::array<int, 4> kButtons = {CRoomDefDlg::kFloorMaterial, CRoomDefDlg::kSkirtingMaterial,
                                         CRoomDefDlg::kCeilingMaterial, CRoomDefDlg::kCorniceMaterial};

DialogTemplate MakeTemplate() {
  using C = CRoomDefDlg;
  DialogTemplate t{.id = 139, .caption = "天井と床の初期値", .width = 263, .height = 186};
  AddMoldingControls(t, 5);
  const struct {
    const char* label;
    int id;
  } buttons[] = {{"天井の質感", C::kCeilingMaterial},
                 {"廻り縁の質感", C::kCorniceMaterial},
                 {"床の質感", C::kFloorMaterial},
                 {"幅木の質感", C::kSkirtingMaterial}};
  // The columns are 50 units apart: labels start at x 8, 58, 108 and 158, and their buttons 2
  // units further right. This screen order may differ from that of kButtons because the buttons
  // are found by id.
  int x = 8;
  for (const auto& button : buttons) {
    t.controls.push_back({ControlKind::kLabel, IDC_STATIC, button.label, x, 140, 48, 8});
    t.controls.push_back({ControlKind::kSampleButton, button.id, "", x + 2, 150, 30, 30});
    x += 50;
  }
  t.controls.insert(t.controls.end(), {
                                          {ControlKind::kDefaultButton, IDOK, "OK", 208, 7, 50, 14},
                                          {ControlKind::kButton, IDCANCEL, "ｷｬﾝｾﾙ", 208, 25, 50, 14},
                                          {ControlKind::kButton, IDAPPLY, "適用", 208, 43, 50, 14},
                                      });
  return t;
}

}  // namespace

const DialogTemplate CRoomDefDlg::kDialog = MakeTemplate();

CRoomDefDlg::CRoomDefDlg(QWidget* parent) : CMoldingDlg(kDialog, parent) {
  OnClicked(IDAPPLY, [this] { ApplyFields(); });
  // The handler keeps i by value, since the loop variable is gone when a click comes. It
  // dereferences m_materials[i], which OnInitDialog has filled by then.
  for (size_t i = 0; i < kButtons.size(); ++i) {
    OnClicked(kButtons[i],
              [this, i] { EditMaterialOnButton(*Item<CSampleButton>(kButtons[i]), *m_materials[i], m_sampleSize); });
  }
}

// Defined here because the header only declares CMaterial, and destroying the unique_ptrs needs
// the complete type.
CRoomDefDlg::~CRoomDefDlg() = default;

void CRoomDefDlg::SetData(const CModelDoc& doc) {
  SetSettings(doc.m_roomDef);
  for (size_t i = 0; i < kMaterials.size(); ++i) m_materials[i] = CopyOfMaterial(doc.GetDefaultMaterial(kMaterials[i]));
}

void CRoomDefDlg::GetData(CModelDoc& doc) const {
  GetSettings(doc.m_roomDef);
  for (size_t i = 0; i < kMaterials.size(); ++i) StoreMaterial(doc.GetDefaultMaterial(kMaterials[i]), *m_materials[i]);
}

bool CRoomDefDlg::OnInitDialog() {
  m_sampleSize = Item<CSampleButton>(kFloorMaterial)->SampleSize();
  for (size_t i = 0; i < kButtons.size(); ++i) {
    // Without SetData the copies are still null, and both the sample below and a click dereference
    // them.
    if (!m_materials[i]) m_materials[i] = CopyOfMaterial(nullptr);
    ShowMaterialSample(*Item<CSampleButton>(kButtons[i]), *m_materials[i], m_sampleSize);
  }
  return CMoldingDlg::OnInitDialog();
}

int OpenRoomDefaults(CModelDoc& doc) {
  CRoomDefDlg dialog;
  dialog.SetData(doc);
  if (dialog.DoModal() == IDOK) {
    dialog.GetData(doc);
    MarkDefaultsChanged(
        &doc, {doc.GetDefaultMaterial(CModelDoc::kMtlFloor), doc.GetDefaultMaterial(CModelDoc::kMtlSkirting),
               doc.GetDefaultMaterial(CModelDoc::kMtlCeiling), doc.GetDefaultMaterial(CModelDoc::kMtlCornice)});
  }
  return 1;
}

}  // namespace mdl
