#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/scene/attach/Attach.h"
#include "model/dialogs/settings/PrtEdtDlg.h"
#include "model/document/doc/ModelModule.h"
#include "model/tools/tests/DressedHome.h"
#include "platform/dialogs/testing/DialogDriver.h"
#include "platform/ui/MessageBox.h"
#include "testing/PickCamera.h"

// The routes by which the windows edit a home, as the edit table and the
// campaign of random edits drive them: the view's tool events, values typed
// into the toolbar, dialogs through the modal hook, the scene tree's items.

// The scene tree's items of surfaces: each room's floor and ceiling
// surfaces and its wall and column faces under the room's item, filled as the
// tree is filled, then kept by the change lists of each change (Apply after
// each one, as the host does after each input): an item goes with the items
// under it.
class TreeItems {
 public:
  explicit TreeItems(const CModelDoc& doc) {
    for (CRoom* room : doc.m_rooms) {
      if (room->IsAlive() && !room->IsOuter()) AddRoom(room);
    }
  }
  void Apply(const CModelState& state) {
    for (CTreeElm* gone : state.m_treeDelete) {
      std::erase_if(m_items, [gone](const Item& item) { return item.element == gone || item.parent == gone; });
    }
    for (CTreeElm* added : state.m_treeAdd) {
      if (added->m_type == kTypeRomIn) AddRoom(static_cast<CRoom*>(added));
      if (added->m_type == kTypeFlrPnl || added->m_type == kTypeCelPnl) {
        auto* surface = static_cast<CRomPnl*>(added);
        if (const CRomPlt* plate = surface->m_pPlate) Add(surface, plate->m_pRoom);
      }
    }
  }
  // The first item under the plate.
  CContainer* ItemOf(const CRomPlt& plate) const {
    for (const Item& item : m_items) {
      auto* surface = dynamic_cast<CRomPnl*>(item.element);
      if (surface != nullptr && static_cast<const CRomPlt*>(surface->m_pPlate) == &plate) return surface;
    }
    return nullptr;
  }
  // The items as the tree lists them; one may have outlived its element.
  std::vector<CContainer*> Items() const {
    std::vector<CContainer*> items;
    for (const Item& item : m_items) items.push_back(item.element);
    return items;
  }

 private:
  struct Item {
    CContainer* element;
    const CTreeElm* parent;
  };
  void Add(CContainer* element, const CTreeElm* parent) {
    const auto listed = [element](const Item& item) { return item.element == element; };
    if (std::none_of(m_items.begin(), m_items.end(), listed)) m_items.push_back({element, parent});
  }
  void AddRoom(CRoom* room) {
    for (const CRomPlt* plate : {&room->m_floor, &room->m_ceiling}) {
      for (CContainer* surface : home::LiveSurfaces(*plate)) Add(surface, room);
    }
    for (CLinPnl* face : home::Faces(room)) Add(face, room);
  }

  std::vector<Item> m_items;
};

class EditRoutesTest : public DressedHomeTest {
 public:
  static constexpr int kFilterWalls = 0x200;
  static constexpr int kFilterColumns = 0x400;
  static constexpr int kFilterBeams = 0x801;
  static constexpr int kFilterAxes = 0x401F;
  static constexpr int kSubKindSectionLine = 63;
  static constexpr int kPasteAtPoint = 6;
  static constexpr int kPasteUndoable = 6;

 protected:
  // A wall by the wall tool: a click at each end, then the tool switched off.
  void DrawWall(const CVector2D& from, const CVector2D& to) {
    doc->m_gui.m_moveMode = 0;
    Wall(kToolBegin);
    Wall(kToolMove, from.x, from.y);
    Wall(kToolClick, from.x, from.y);
    Wall(kToolMove, to.x, to.y);
    Wall(kToolClick, to.x, to.y);
    // What the status bar says once the wall stands, before the tool goes.
    committedText = Text();
    Wall(kToolCancel);
  }
  // Values typed while a create tool runs: the tool begun by its command
  // takes each field (5) and Enter (8), then is switched off.
  void TypeIntoTool(Export tool, const std::vector<Field>& fields) {
    tool(doc, &pc, kToolBegin);
    for (const Field& field : fields) {
      field(doc->m_state);
      tool(doc, &pc, kToolTyped);
    }
    tool(doc, &pc, kToolCommit);
    // What the status bar says once the change is made: switching the tool
    // off empties it.
    committedText = Text();
    tool(doc, &pc, kToolCancel);
  }
  // The settings dialog of the selection, its fields typed and OK clicked.
  void Dialog(const char* className, const std::function<void(orv::DialogDriver&)>& fields) {
    orv::ModalScript script;
    script.Then(className, [&](orv::DialogDriver& d) {
      fields(d);
      d.Click(orv::IDOK);
    });
    COrvModelApp::OpenPrp(doc, nullptr, nullptr);
    EXPECT_TRUE(script.Problems().empty()) << ::testing::PrintToString(script.Problems());
  }
  // An edited copy of the placed part, its footprint made width by height
  // (a height of 0 keeps a floor part square), applied back to the placement
  // through the confirmation's OK, as the part window's 反映 does. 1 when
  // the placement took it.
  int ApplyEdited(CAttach* placed, double width, double height) {
    EXPECT_NE(placed, nullptr);
    const auto* old = placed != nullptr ? dynamic_cast<const CParts*>(placed->m_pElm) : nullptr;
    EXPECT_NE(old, nullptr);
    if (old == nullptr) return 0;
    CParts edited(*old);
    const double w = width / 2;
    for (auto& loop : edited.m_attachLoops) {
      for (CVector3D& p : loop->points) {
        p.x = p.x < 0 ? -w : w;
        if (height > 0) p.y = p.y > 0 ? height : 0;
        if (height == 0) p.y = p.y < 0 ? -w : w;
      }
    }
    orv::ModalScript script;
    script.Then("mdl::CPrtEdtDlg", [](orv::DialogDriver& d) { d.Click(orv::IDOK); });
    const int taken = COrvModelApp::UpdateEdit(nullptr, doc, placed, const_cast<CParts*>(old), &edited);
    EXPECT_TRUE(script.Problems().empty()) << ::testing::PrintToString(script.Problems());
    return taken;
  }
  // The popup menu's paste where the pointer rests over a room's floor.
  // 1 when it pasted.
  int PasteOnFloorAt(CRoom* room, double x, double y) {
    PointAt(x, y);
    CPC menu = pc;
    menu.faceFlags = CPC::kBackFaces;
    menu.refSnap = 1;
    return COrvModelApp::Paste(doc, nullptr, FirstSurface(room->m_floor), &menu, kPasteAtPoint);
  }
  void ChangeCeiling(const char* room, int preset) {
    SelectElement(kTypeRomPlt, &Room(room)->m_ceiling);
    ASSERT_EQ(COrvModelApp::SlopeChange(preset), 1);
  }
  // An edit line picked in its section, as the host's pick leaves it.
  void SelectEditLine(CSlpEdg* line) {
    CSlp* section = line->m_pOwner;
    SelectElement(section->m_type, section);
    doc->m_state.m_selSubKind = kSubKindSlpEdg;
    doc->m_state.m_selection = {section, line};
  }
  // A view from inside the room, level and square onto the face.
  void LookAtFace(const char* room, const char* wall) { LookAtFace(FaceOf(room, wall), Room(room)); }
  void LookAtFace(const CLinPnl* face, const CRoom* room) {
    const CVector2D middle = (face->m_segment.start + face->m_segment.end) * 0.5;
    const CVector2D d = face->m_segment.end - face->m_segment.start;
    CVector2D inward(-d.y, d.x);
    inward *= 1.0 / std::hypot(d.x, d.y);
    const CVector2D centre = RoomCentre(room);
    if ((centre - middle).x * inward.x + (centre - middle).y * inward.y < 0) inward = -inward;
    const CVector2D eye = middle + inward * 2000;
    pick_test::Aim(camera, {eye.x, eye.y, 1200}, {middle.x, middle.y, 1200}, {0, 0, 1}, kViewSize);
  }
  static CVector2D RoomCentre(const CRoom* room) {
    const CBox3D box = room->GetBox();
    return {(box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2};
  }
  CAttach* Placed(const std::string& part) const {
    for (CRoom* room : InnerRooms()) {
      for (const CRomPlt* plate : {&room->m_floor, &room->m_ceiling}) {
        for (CContainer* surface : LiveSurfaces(*plate)) {
          for (CAttach* a : surface->GetAttaches()) {
            if (a->CElement::IsAlive() && a->m_pElm->GetTreeInfo()->GetName() == part) return a;
          }
        }
      }
    }
    return nullptr;
  }
  CAttach* PlacedOn(const std::string& part, const char* room, const char* wall) const {
    CLinPnl* face = FaceOf(room, wall);
    if (face == nullptr) return nullptr;
    for (CAttach* a : face->GetAttaches()) {
      if (a->CElement::IsAlive() && a->GetCarrier() == face && a->m_pElm->GetTreeInfo()->GetName() == part) return a;
    }
    return nullptr;
  }
  void SelectPlaced(const std::string& part) {
    CAttach* placed = Placed(part);
    ASSERT_NE(placed, nullptr) << part;
    SelectElement(kTypePnlAtc, placed);
  }
  CMaterial* Listed(const std::string& name) const {
    for (int i = 0; i < doc->m_materials.GetSize(); ++i) {
      CMaterial* material = doc->m_materials.GetAt(i);
      if (material->IsAlive() && material->GetTreeInfo()->GetName() == name) return material;
    }
    return nullptr;
  }

  // The home as the rows find it: the dressed home with a reference line
  // under the east walls, saved and opened again.
  void BuildRowHome() {
    ASSERT_NO_FATAL_FAILURE(BuildHome());
    SelectElement(kTypeBasPln, &doc->m_basPln);
    ASSERT_EQ(Type(COrvModelApp::AxisAddX, kTypedPoints, {Number(&CModelState::m_typedValue, 9000)}, false), 1);
    CModelDoc* opened = Reopen(Save());
    ASSERT_NE(opened, nullptr);
    COrvModelApp::Delete(doc);
    doc = opened;
    COrvModelApp::ActivateDoc(doc);
  }

  std::vector<std::unique_ptr<CParts>> extra;
  std::string committedText;
};

// Where two saves of a home differ; empty when they are the same bytes but
// for roundings of stored numbers: a part on the corner wall that the edit
// carried away and undo brings back stands where it stood up to the last
// bit of a coordinate. A differing stretch of bytes passes when it lies
// within eight bytes that read as two finite numbers of a home's range
// (0, or 1e-20 to 1e9 in size) a billionth apart.
inline std::string BytesApart(const std::vector<uint8_t>& was, const std::vector<uint8_t>& is) {
  if (was.size() != is.size()) return std::to_string(was.size()) + " bytes, now " + std::to_string(is.size());
  const auto number = [](const std::vector<uint8_t>& bytes, size_t at) {
    double value = 0;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
  };
  const auto plausible = [](double v) {
    return v == 0 || (std::isfinite(v) && std::fabs(v) >= 1e-20 && std::fabs(v) < 1e9);
  };
  for (size_t first = 0; first < was.size(); ++first) {
    if (was[first] == is[first]) continue;
    size_t last = first;
    while (last + 1 < was.size() && last + 1 - first < sizeof(double) && was[last + 1] != is[last + 1]) ++last;
    const auto close = [&](size_t at) {
      if (at + sizeof(double) > was.size()) return false;
      const double a = number(was, at);
      const double b = number(is, at);
      return plausible(a) && plausible(b) && std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(a));
    };
    bool rounding = false;
    for (size_t at = last + 1 >= sizeof(double) ? last + 1 - sizeof(double) : 0; at <= first && !rounding; ++at) {
      rounding = close(at);
    }
    // The high bytes of one number and the low bytes of the next make one
    // stretch where both were rounded: two neighbouring numbers, each close.
    for (size_t at = first + 1 >= sizeof(double) ? first + 1 - sizeof(double) : 0; at <= first && !rounding; ++at) {
      const size_t next = at + sizeof(double);
      rounding = next <= last && next + sizeof(double) > last && close(at) && close(next);
    }
    if (!rounding) return "byte " + std::to_string(first) + " of " + std::to_string(was.size());
    first = last;
  }
  return "";
}
