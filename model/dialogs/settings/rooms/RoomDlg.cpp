/*
 * Edits one room through pointers to the document and the room, which must outlive the dialog.
 * SetData has to run first, because the apply button and OK both end in ApplyToRoom, which uses
 * those pointers. ApplyToRoom packs the members into a CRoomDef and hands it with the name to
 * ApplyRoomSettings. The section switches travel as differences from a remembered state, which is
 * read again after each apply.
 */
#include "model/dialogs/settings/rooms/RoomDlg.h"

#include "model/document/doc/ModelDoc.h"
#include "model/elements/structure/rooms/Room.h"
#include "model/props/PrpDrivers.h"
#include "platform/dialogs/DataExchange.h"

using namespace orv;

namespace mdl {
namespace {

constexpr int kNameRow = 20;

DialogTemplate MakeTemplate() {
  using C = CRoomDlg;
  DialogTemplate t{.id = 143, .caption = "天井と床の設定", .width = 263, .height = 182};
  t.controls = {
      {ControlKind::kLabel, IDC_STATIC, "部屋の名前：", 7, 9, 46, 8},
      {ControlKind::kEdit, C::kName, "", 55, 7, 146, 12},
  };
  AddMoldingControls(t, kNameRow + 5);
  // Top of the second group: the first starts at 25, and 5 units separate the two. Both section
  // checkboxes sit 12 units below their group's top, the ceiling's at 20 + 17 = 37.
  const int floor = kNameRow + 5 + kMoldingGroupHeight + 5;
  t.controls.insert(t.controls.end(),
                    {
                        {ControlKind::kCheckBox, C::kCeilingCommon, "共通の断面を使用する", 100, kNameRow + 17, 96, 10},
                        {ControlKind::kCheckBox, C::kFloorCommon, "共通の断面を使用する", 100, floor + 12, 96, 10},
                        {ControlKind::kLabel, IDC_STATIC, "床の面積：", 12, 164, 40, 8},
                        {ControlKind::kEdit, C::kFloorArea, "", 55, 162, 50, 12, kDisabled | kRightAlign},
                        {ControlKind::kLabel, IDC_STATIC, "㎡", 108, 164, 10, 8},
                        {ControlKind::kDefaultButton, IDOK, "OK", 208, 7, 50, 14},
                        {ControlKind::kButton, IDCANCEL, "ｷｬﾝｾﾙ", 208, 25, 50, 14},
                        {ControlKind::kButton, IDAPPLY, "適用", 208, 43, 50, 14},
                    });
  return t;
}

}  // namespace

const DialogTemplate CRoomDlg::kDialog = MakeTemplate();

CRoomDlg::CRoomDlg(QWidget* parent) : CMoldingDlg(kDialog, parent) {
  OnClicked(IDAPPLY, [this] {
    if (ApplyFields() && ApplyToRoom()) m_pDoc->m_state.m_redraw = 1;
  });
}

void CRoomDlg::SetData(CModelDoc& doc, CRoom& room) {
  m_pDoc = &doc;
  m_pRoom = &room;
  SetSettings(room.m_def);
  m_name = room.GetTreeInfo()->GetName();
  ReadSections();
  // Starting both switches equal to the remembered state makes an untouched dialog report no
  // section change.
  m_floorCommon = m_floorWasCommon;
  m_ceilingCommon = m_ceilingWasCommon;
  m_floorArea = room.GetFloorArea();
}

void CRoomDlg::ReadSections() {
  // A plate without a section of its own uses the common one.
  m_floorWasCommon = m_pRoom->m_floor.m_pSlp == nullptr;
  m_ceilingWasCommon = m_pRoom->m_ceiling.m_pSlp == nullptr;
}

void CRoomDlg::GetData(CRoomDef& def) const {
  GetSettings(def);
  // If the floor used the common section (1) and the box is now clear (0), the byte becomes 1;
  // ticking it again before applying gives 0.
  def.m_floorSlpChanged = static_cast<uint8_t>(m_floorCommon != m_floorWasCommon);
  def.m_ceilingSlpChanged = static_cast<uint8_t>(m_ceilingCommon != m_ceilingWasCommon);
}

int CRoomDlg::ApplyToRoom() {
  // Starting from the room's own definition keeps any value that GetData does not write.
  CRoomDef def = m_pRoom->m_def;
  GetData(def);
  const int result = ApplyRoomSettings(m_pDoc, m_pRoom, m_name, def);
  // A following OK compares with the sections as this left them.
  ReadSections();
  return result;
}

void CRoomDlg::DoDataExchange(CDataExchange& dx) {
  dx.Name(kName, m_name, "部屋の名前");
  CMoldingDlg::DoDataExchange(dx);
  dx.Check(kCeilingCommon, m_ceilingCommon);
  dx.Check(kFloorCommon, m_floorCommon);
  if (!dx.IsSaving()) dx.Text(kFloorArea, m_floorArea);
}

int OpenRoomSettings(CModelDoc& doc, CRoom& room) {
  CRoomDlg dialog;
  dialog.SetData(doc, room);
  if (dialog.DoModal() != IDOK) return 0;
  return dialog.ApplyToRoom();
}

}  // namespace mdl
