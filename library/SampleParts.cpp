#include "library/SampleParts.h"

#include <memory>
#include <string>
#include <vector>

#include "core/geometry/primitives/Loop.h"
#include "core/scene/lamp/Lamp.h"
#include "core/scene/parts/Parts.h"
#include "library/SampleLamps.h"
#include "library/SampleMaterials.h"
#include "library/ShapeBuilder.h"
#include "platform/os/Time.h"

// Sizes are millimetres; x runs across the front, y away from the viewer and
// z up, with each part's footprint centred on the origin.

namespace {

using Placement = SamplePart::Placement;

// 2020-04-01 00:00:00 UTC: with the name, the identity of a library part.
constexpr uint32_t kLibraryTime = 1585699200;
constexpr int kRound = 24;             // segments of a round shape
constexpr int kFine = 12;              // of a thin rod
constexpr double kLeafWidth = 780;     // of the hinged door's leaf
constexpr double kLeafHalfDepth = 20;  // of the hinged door's leaf, each side of its middle
constexpr double kKnobReach = 70;      // of the shut hinged door's knobs from its middle
constexpr double kThreshold = 5;       // the height of a door's threshold above the floor

// The parts' finishes, those of the library's own materials.
const Finish& kOak = SampleFinish("オーク");
const Finish& kWalnut = SampleFinish("ウォルナット");
const Finish& kPine = SampleFinish("パイン");
const Finish& kWhite = SampleFinish("白樹脂");
const Finish& kGrey = SampleFinish("アルミ");
const Finish& kSteel = SampleFinish("ステンレス");
const Finish& kBlack = SampleFinish("黒皮鉄");
const Finish& kFabricBlue = SampleFinish("紺ファブリック");
const Finish& kFabricBeige = SampleFinish("リネン");
const Finish& kPorcelain = SampleFinish("白タイル");
const Finish& kGlass = SampleFinish("透明ガラス");
const Finish& kCounterTop = SampleFinish("御影石");
const Finish& kMirror = SampleFinish("鏡");

// Four square legs of side s and height h under a top of w x d, set in by inset.
void Legs(ShapeBuilder& b, double w, double d, double h, double s, double inset) {
  const double x = w / 2 - inset;
  const double y = d / 2 - inset;
  for (double sx : {-1.0, 1.0}) {
    for (double sy : {-1.0, 1.0}) b.Box({sx * x - s / 2, sy * y - s / 2, 0}, {sx * x + s / 2, sy * y + s / 2, h});
  }
}

void DiningTable(ShapeBuilder& b) {
  b.Use("天板", kOak);
  b.Box({-750, -425, 690}, {750, 425, 720});
  b.Use("脚", kWalnut);
  Legs(b, 1500, 850, 690, 60, 80);
}

void LowTable(ShapeBuilder& b) {
  b.Use("天板", kWalnut);
  b.Box({-550, -300, 330}, {550, 300, 360});
  b.Box({-500, -250, 80}, {500, 250, 100});
  Legs(b, 1100, 600, 330, 50, 50);
}

void RoundTable(ShapeBuilder& b) {
  b.Use("天板", kWhite);
  b.Cylinder({0, 0, 690}, {0, 0, 720}, 450, kRound * 2);
  b.Use("脚", kSteel);
  b.Cylinder({0, 0, 20}, {0, 0, 690}, 35, kFine);
  b.Cone({0, 0, 0}, {0, 0, 20}, 280, 240, kRound);
}

void DiningChair(ShapeBuilder& b) {
  b.Use("木部", kOak);
  Legs(b, 440, 460, 420, 36, 18);
  b.Box({-220, 190, 420}, {-184, 226, 860});
  b.Box({184, 190, 420}, {220, 226, 860});
  b.Box({-200, 196, 700}, {200, 220, 840});
  b.Use("座面", kFabricBeige);
  b.Box({-220, -230, 420}, {220, 230, 460});
}

void Stool(ShapeBuilder& b) {
  b.Use("座面", kPine);
  b.Cylinder({0, 0, 430}, {0, 0, 460}, 180, kRound);
  b.Use("脚", kSteel);
  for (double x : {-110.0, 110.0}) {
    for (double y : {-110.0, 110.0}) b.Cylinder({x * 1.2, y * 1.2, 0}, {x * 0.8, y * 0.8, 430}, 14, kFine);
  }
}

void ArmChair(ShapeBuilder& b) {
  b.Use("脚", kWalnut);
  Legs(b, 760, 780, 120, 40, 40);
  b.Use("張地", kFabricBlue);
  b.Box({-380, -390, 120}, {380, 390, 300});
  b.Box({-290, -370, 300}, {290, 270, 420});
  b.Box({-380, 270, 300}, {380, 390, 780});
  for (double s : {-1.0, 1.0}) b.Box({s * 380 - (s > 0 ? 90 : 0), -390, 300}, {s * 380 + (s < 0 ? 90 : 0), 270, 600});
}

// A sofa of the given width: base, seat cushions, back and arms.
void Sofa(ShapeBuilder& b, double width, int seats) {
  const double w = width / 2;
  b.Use("脚", kBlack);
  Legs(b, width, 860, 100, 40, 60);
  b.Use("張地", kFabricBeige);
  b.Box({-w, -430, 100}, {w, 430, 280});
  b.Box({-w, 230, 280}, {w, 430, 800});
  b.ExtrudeY({{-w, 280}, {-w + 160, 280}, {-w + 160, 560}, {-w + 80, 620}, {-w, 560}}, -430, 230);
  b.ExtrudeY({{w - 160, 280}, {w, 280}, {w, 560}, {w - 80, 620}, {w - 160, 560}}, -430, 230);
  const double inner = width - 2 * 160;
  const double cushion = inner / seats;
  b.Use("クッション", kWhite);
  for (int i = 0; i < seats; ++i) {
    const double x0 = -w + 160 + i * cushion;
    b.Box({x0 + 5, -420, 280}, {x0 + cushion - 5, 225, 420});
  }
}

void TwoSeater(ShapeBuilder& b) { Sofa(b, 1600, 2); }
void ThreeSeater(ShapeBuilder& b) { Sofa(b, 2100, 3); }

// A bed of the given width: frame, headboard, mattress and pillows.
void Bed(ShapeBuilder& b, double width, int pillows) {
  const double w = width / 2;
  b.Use("フレーム", kWalnut);
  b.Box({-w, -1050, 100}, {w, 1050, 320});
  b.Box({-w, 1050, 0}, {w, 1100, 950});
  Legs(b, width, 2100, 100, 60, 40);
  b.Use("マットレス", kWhite);
  b.Box({-w + 20, -1030, 320}, {w - 20, 1040, 520});
  b.Use("掛け布団", kFabricBlue);
  b.Box({-w + 10, -1040, 460}, {w - 10, 400, 540});
  b.Use("枕", kWhite);
  const double pw = (width - 80) / pillows;
  for (int i = 0; i < pillows; ++i) {
    const double x0 = -w + 40 + i * pw;
    b.Box({x0 + 20, 620, 520}, {x0 + pw - 20, 960, 620});
  }
}

void SingleBed(ShapeBuilder& b) { Bed(b, 1000, 1); }
void DoubleBed(ShapeBuilder& b) { Bed(b, 1400, 2); }

// An open carcass of w x d x h standing at height z0, a plinth of `plinth`,
// with `shelves` boards inside.
void Carcass(ShapeBuilder& b, double w, double d, double h, double z0, double plinth, int shelves) {
  constexpr double kBoard = 20;
  constexpr double kBack = 6;
  const double x = w / 2;
  const double y = d / 2;
  const double z1 = z0 + h;
  b.Box({-x, -y, z0}, {-x + kBoard, y, z1});
  b.Box({x - kBoard, -y, z0}, {x, y, z1});
  b.Box({-x + kBoard, -y, z0}, {x - kBoard, y, z0 + plinth});
  b.Box({-x + kBoard, -y, z1 - kBoard}, {x - kBoard, y, z1});
  b.Box({-x + kBoard, y - kBack, z0 + plinth}, {x - kBoard, y, z1 - kBoard});
  for (int i = 1; i <= shelves; ++i) {
    const double z = z0 + plinth + (h - plinth - kBoard) * i / (shelves + 1);
    b.Box({-x + kBoard, -y + 10, z - kBoard / 2}, {x - kBoard, y - kBack, z + kBoard / 2});
  }
}

// A row of `count` doors or drawer fronts across w at the front face y,
// from z0 to z1, each with a small handle.
void Fronts(ShapeBuilder& b, CMaterial* front, CMaterial* handle, double w, double y, double z0, double z1, int count,
            bool drawers) {
  constexpr double kGap = 3;
  constexpr double kThick = 18;
  const double fw = w / count;
  for (int i = 0; i < count; ++i) {
    const double x0 = -w / 2 + i * fw;
    b.Use(front);
    b.Box({x0 + kGap, y - kThick, z0 + kGap}, {x0 + fw - kGap, y, z1 - kGap});
    b.Use(handle);
    const double hx = drawers ? x0 + fw / 2 : (i % 2 == 0 ? x0 + fw - 40 : x0 + 40);
    const double hz = drawers ? z1 - 50 : (z0 + z1) / 2;
    if (drawers) {
      b.Box({hx - 60, y - kThick - 20, hz - 6}, {hx + 60, y - kThick, hz + 6});
    } else {
      b.Box({hx - 6, y - kThick - 20, hz - 60}, {hx + 6, y - kThick, hz + 60});
    }
  }
}

void Bookshelf(ShapeBuilder& b) {
  b.Use("本体", kPine);
  Carcass(b, 900, 300, 1800, 0, 60, 4);
}

void Cupboard(ShapeBuilder& b) {
  CMaterial* body = b.Use("本体", kWhite);
  b.Box({-450, -225, 0}, {450, 225, 850});
  CMaterial* handle = b.Use("取っ手", kSteel);
  b.Use(body);
  Carcass(b, 900, 380, 950, 1000, 20, 2);
  Fronts(b, body, handle, 900, -225, 0, 400, 2, true);
  Fronts(b, body, handle, 900, -225, 400, 850, 2, false);
  b.Use("天板", kOak);
  b.Box({-460, -235, 850}, {460, 235, 880});
}

void Chest(ShapeBuilder& b) {
  CMaterial* body = b.Use("本体", kOak);
  b.Box({-400, -220, 0}, {400, 220, 1000});
  CMaterial* handle = b.Use("取っ手", kBlack);
  for (int i = 0; i < 4; ++i) Fronts(b, body, handle, 800, -220, 60 + i * 235, 60 + (i + 1) * 235, 1, true);
}

void TvBoard(ShapeBuilder& b) {
  CMaterial* body = b.Use("本体", kWalnut);
  b.Box({-900, -210, 80}, {900, 210, 450});
  CMaterial* handle = b.Use("取っ手", kSteel);
  Fronts(b, body, handle, 1800, -210, 80, 450, 3, true);
  b.Use(handle);
  Legs(b, 1800, 420, 80, 30, 60);
}

void KitchenCounter(ShapeBuilder& b) {
  CMaterial* body = b.Use("扉", kWhite);
  b.Box({-1275, -300, 100}, {1275, 300, 820});
  b.Use("台輪", kBlack);
  b.Box({-1275, -250, 0}, {1275, 300, 100});
  CMaterial* handle = b.Use("取っ手", kSteel);
  Fronts(b, body, handle, 2550, -300, 100, 820, 5, false);
  b.Use("天板", kCounterTop);
  b.Box({-1275, -325, 820}, {1275, 325, 850});
  b.Use("シンク", kSteel);
  b.Box({-700, -200, 846}, {-100, 220, 852});
  b.Cylinder({-400, 260, 850}, {-400, 260, 1150}, 15, kFine);
  b.Cylinder({-400, 260, 1150}, {-400, 60, 1150}, 12, kFine);
  b.Use("コンロ", kBlack);
  b.Box({400, -250, 850}, {1000, 250, 860});
}

void Refrigerator(ShapeBuilder& b) {
  CMaterial* body = b.Use("本体", kSteel);
  b.Box({-340, -300, 0}, {340, 350, 1800});
  CMaterial* handle = b.Use("取っ手", kGrey);
  Fronts(b, body, handle, 680, -300, 0, 650, 1, true);
  Fronts(b, body, handle, 680, -300, 650, 1800, 1, false);
}

void Bathtub(ShapeBuilder& b) {
  b.Use("浴槽", kPorcelain);
  b.Box({-800, -375, 0}, {800, -300, 550});
  b.Box({-800, 300, 0}, {800, 375, 550});
  b.Box({-800, -300, 0}, {-720, 300, 550});
  b.Box({720, -300, 0}, {800, 300, 550});
  b.Box({-720, -300, 0}, {720, 300, 120});
  b.Use("水栓", kSteel);
  b.Cylinder({650, 340, 550}, {650, 340, 650}, 20, kFine);
  b.Cylinder({650, 340, 650}, {650, 220, 650}, 15, kFine);
}

void Washbasin(ShapeBuilder& b) {
  CMaterial* body = b.Use("キャビネット", kWhite);
  b.Box({-375, -250, 0}, {375, 250, 800});
  CMaterial* handle = b.Use("取っ手", kSteel);
  Fronts(b, body, handle, 750, -250, 60, 800, 2, false);
  b.Use("洗面ボウル", kPorcelain);
  b.Box({-375, -270, 800}, {375, 250, 850});
  b.Cone({0, -20, 850}, {0, -20, 838}, 200, 170, kRound);
  b.Use(handle);
  b.Cylinder({0, 200, 850}, {0, 200, 1000}, 18, kFine);
  b.Cylinder({0, 200, 1000}, {0, 80, 1000}, 12, kFine);
  b.Use("鏡", kMirror);
  b.Sheet({-350, 240, 1050}, {350, 240, 1800});
}

// A mirror to hang on a wall: a board with the glass before it, centred on
// the point it is hung at.
void WallMirror(ShapeBuilder& b) {
  constexpr double kWidth = 600;
  constexpr double kHeight = 900;
  constexpr double kRim = 25;
  constexpr double kBoard = 20;
  constexpr double kGlassBefore = 2;  // the glass before the board's face
  b.Use("枠", kWalnut);
  b.Box({-kWidth / 2 - kRim, 0, -kHeight / 2 - kRim}, {kWidth / 2 + kRim, kBoard, kHeight / 2 + kRim});
  b.Use("鏡", kMirror);
  b.Sheet({-kWidth / 2, -kGlassBefore, -kHeight / 2}, {kWidth / 2, -kGlassBefore, kHeight / 2});
}

void Toilet(ShapeBuilder& b) {
  b.Use("便器", kPorcelain);
  b.Cone({0, -60, 0}, {0, -60, 380}, 150, 190, kRound);
  b.Cylinder({0, -60, 380}, {0, -60, 410}, 200, kRound);
  b.Box({-220, 200, 380}, {220, 380, 800});
  b.Box({-80, 150, 0}, {80, 380, 380});
  b.Use("レバー", kSteel);
  b.Box({-200, 190, 720}, {-140, 200, 740});
}

// A leaf in a frame: the frame's opening w x h, frame width fw, set `depth`
// deep; its faces end at the planes y = c of `leafFaces`, where the faces of
// the leaves it holds stand against them.
void Frame(ShapeBuilder& b, double w, double h, double z0, double fw, double depth,
           const std::vector<double>& leafFaces = {}) {
  const double x = w / 2;
  const double y = depth / 2;
  b.Box({-x - fw, -y, z0}, {-x, y, z0 + h + fw}, leafFaces);
  b.Box({x, -y, z0}, {x + fw, y, z0 + h + fw}, leafFaces);
  b.Box({-x, -y, z0 + h}, {x, y, z0 + h + fw}, leafFaces);
}

// A door's frame: the frame of the opening w x h standing on the floor, and
// its threshold across the foot of the opening, `reach` deep each side of
// the wall's middle, as far as the door reaches (what is fitted to the
// wall's thickness). The wall is cut down to the floor there and the rooms'
// floors end at the wall's faces, so without it the wall's footprint under
// the opening would show as a hole. Jambs, head and threshold end their
// faces at the leaves' faces `leafFaces`: the part outside a shut leaf takes
// the daylight, the part inside it stays as dark as the room.
void DoorFrame(ShapeBuilder& b, double w, double h, double fw, double depth, double reach,
               const std::vector<double>& leafFaces = {}) {
  Frame(b, w, h, 0, fw, depth, leafFaces);
  b.Box({-w / 2, -reach, 0}, {w / 2, reach, kThreshold}, leafFaces);
}

// The hinged door in its frame: the leaf, its knobs on both faces, hung at
// the left jamb, shut or swung 90° out to the front.
void HingedDoor(ShapeBuilder& b, bool open) {
  b.Use("枠", kWhite);
  DoorFrame(b, kLeafWidth, 2000, 30, 120, kKnobReach, {-kLeafHalfDepth, kLeafHalfDepth});
  b.Use("扉", kOak);
  if (open) {
    b.Box({-370, -60 - kLeafWidth, 0}, {-330, -60, 1996});
  } else {
    // Shut, the leaf closes the opening from the threshold to the head and
    // jamb to jamb: no slit is left for the light of the sunlit frame.
    b.Box({-kLeafWidth / 2, -kLeafHalfDepth, kThreshold}, {kLeafWidth / 2, kLeafHalfDepth, 2000});
  }
  b.Use("ノブ", kSteel);
  if (open) {
    const double y = -60 - kLeafWidth + 88;
    b.Cylinder({-370, y, 1000}, {-420, y, 1000}, 25, kFine);
    b.Cylinder({-330, y, 1000}, {-280, y, 1000}, 25, kFine);
  } else {
    b.Cylinder({300, -20, 1000}, {300, -kKnobReach, 1000}, 25, kFine);
    b.Cylinder({300, 20, 1000}, {300, kKnobReach, 1000}, 25, kFine);
  }
}

void ShutHingedDoor(ShapeBuilder& b) { HingedDoor(b, false); }
// Drawn open, the opening stands free for people and light.
void OpenHingedDoor(ShapeBuilder& b) { HingedDoor(b, true); }

// The two-leaf sliding door in its frame, the leaves on their tracks each
// side of the wall's middle; open, the right leaf slides behind the left one
// and the right half of the opening stands free. Each leaf runs from the
// threshold to the head, and shut, the two meet where they overlap: no
// channel is left between them for light to pass from one side to the other.
void SlidingDoor(ShapeBuilder& b, bool open) {
  const double shift = open ? -790 : 0;
  b.Use("枠", kWalnut);
  DoorFrame(b, 1600, 2000, 30, 120, 60, {-40, 0, 40});
  b.Use("戸", kPine);
  b.Box({-800, -40, kThreshold}, {10, 0, 2000});
  b.Box({-10 + shift, 0, kThreshold}, {800 + shift, 40, 2000});
  b.Use("引手", kBlack);
  b.Box({-720, -46, 900}, {-690, -40, 1100});
  b.Box({690 + shift, 40, 900}, {720 + shift, 46, 1100});
}

void ShutSlidingDoor(ShapeBuilder& b) { SlidingDoor(b, false); }
void OpenSlidingDoor(ShapeBuilder& b) { SlidingDoor(b, true); }

// A doorway for an inner wall: the frame alone, no leaf, so that people
// and light pass between the rooms.
void Doorway(ShapeBuilder& b) {
  b.Use("枠", kWalnut);
  DoorFrame(b, 800, 2000, 30, 120, 60);
}

// A window of w x h: sill, frame, two glass panes with their sashes.
void Window(ShapeBuilder& b, double w, double h) {
  const double x = w / 2;
  b.Use("サッシ", kBlack);
  Frame(b, w, h, 0, 40, 120);
  b.Box({-x - 40, -60, -40}, {x + 40, 60, 0});
  b.Box({-x, -40, 0}, {x, -10, 40});
  b.Box({-x, 10, 0}, {x, 40, 40});
  b.Box({-x, -40, h - 40}, {x, -10, h});
  b.Box({-x, 10, h - 40}, {x, 40, h});
  b.Box({-30, -40, 40}, {0, -10, h - 40});
  b.Box({0, 10, 40}, {30, 40, h - 40});
  // Each pane one sheet: daylight crosses the glass once.
  b.Use("ガラス", kGlass);
  b.Sheet({-x, -25, 40}, {0, -25, h - 40});
  b.Sheet({0, 25, 40}, {x, 25, h - 40});
}

// The library lamp of the given name.
std::unique_ptr<CLamp> LibraryLamp(const std::string& name) {
  for (const SampleLamp& lamp : SampleLamps()) {
    if (name == lamp.name) return MakeSampleLamp(lamp);
  }
  return nullptr;
}

// A floor uplight: a weighted base, a pole and a bowl, its lamp above the
// bowl lighting the ceiling.
void FloorUplight(ShapeBuilder& b) {
  b.Use("スタンド", kBlack);
  b.Cylinder({0, 0, 0}, {0, 0, 25}, 150, kRound);
  b.Cylinder({0, 0, 25}, {0, 0, 1550}, 12, kFine);
  b.Use("シェード", kWhite);
  b.Cone({0, 0, 1550}, {0, 0, 1650}, 30, 180, kRound);
  b.Lamp(LibraryLamp("アッパーライト"), {0, 0, 1700});
}

// A pendant hanging 900 below the ceiling: a cap on the ceiling, a cord and
// a glass shade, open below, its lamp just under the shade shining down.
void Pendant(ShapeBuilder& b) {
  b.Use("コード", kBlack);
  b.Cylinder({0, 0, 880}, {0, 0, 900}, 60, kRound);
  b.Cylinder({0, 0, 200}, {0, 0, 880}, 4, kFine);
  // One sheet of glass: light crosses it once.
  b.Use("シェード", kGlass);
  b.ConeSheet({0, 0, 0}, {0, 0, 200}, 200, 50, kRound);
  b.Lamp(LibraryLamp("ペンダント(ガラス)"), {0, 0, -30}, -CVector3D::AxisZ);
}

// A downlight set flush under the ceiling: a flat ring, its lamp just below
// it shining down.
void Downlight(ShapeBuilder& b) {
  b.Use("枠", kWhite);
  b.Cylinder({0, 0, 0}, {0, 0, 12}, 75, kRound);
  b.Lamp(LibraryLamp("ダウンライト(拡散)"), {0, 0, -20}, -CVector3D::AxisZ);
}

void SmallWindow(ShapeBuilder& b) { Window(b, 1200, 1100); }
void FullWindow(ShapeBuilder& b) { Window(b, 1700, 2000); }

// The place of the part's reference point and footprint for its placement;
// `swing` is how far an open leaf reaches out in front of the wall face.
void Place(CParts& part, Placement placement, double swing) {
  part.UpdateBox();
  const CBox3D& box = part.m_box;
  const CVector3D centre = box.GetCenter();
  part.ResetPlacement();
  if (placement == Placement::floor) {
    part.m_reference = CVector3D(centre.x, centre.y, box.min.z);
  } else if (placement == Placement::ceiling || placement == Placement::hanging) {
    part.m_carrierKind = CParts::kCarrierCeiling;
    if (placement == Placement::hanging) part.m_placeFlags = CParts::kPlaceHanging;
    part.m_reference = CVector3D(centre.x, centre.y, box.max.z);
  } else if (placement == Placement::wall) {
    // Its back on the face it is hung on, the rest before it; the wall is
    // not cut.
    part.m_carrierKind = CParts::kCarrierWall;
    part.m_wallSide = CParts::kWallSideBack;
    part.m_reference = CVector3D(centre.x, box.max.y, centre.z);
  } else {
    part.m_carrierKind = CParts::kCarrierWall;
    part.m_wallSide = CParts::kWallSideBack;
    part.m_fixing = CParts::kFixThroughWall;
    part.m_contact = placement == Placement::door ? CParts::kContactFloor : CParts::kContactNone;
    // Set into the wall: its front lies on the face it is placed on and it
    // reaches back through the wall, so that what fills the opening (a
    // leaf, a pane) stands in it rather than before the wall. An open leaf
    // stands out in front of that face by its swing.
    part.m_reference = CVector3D(centre.x, box.min.y + swing, centre.z);
    if (swing > 0.0) {
      // The swing keeps its length while the rest is fitted to the wall's
      // thickness: the depth before the carrying face, none behind the
      // far face, none behind it for a door on the floor.
      part.m_depthOffsets = {-swing, 0.0, 0.0};
    }
  }
  part.m_attachLoops.clear();
  const CLoop3D carrying = part.GetAttachLoop();
  part.m_attachLoops.push_back(std::make_unique<CLoop3D>(carrying));
  if (part.m_fixing != CParts::kFixThroughWall) return;
  // Through the wall: the footprint on the wall's far face, the part's
  // back, cuts that face too; a door standing on the floor reads it from
  // the third slot.
  CLoop3D opposite = carrying;
  for (CVector3D& p : opposite.points) p.y = box.max.y;
  part.m_attachLoops.push_back(std::make_unique<CLoop3D>(opposite));
  if (placement == Placement::door) part.m_attachLoops.push_back(std::make_unique<CLoop3D>(opposite));
}

}  // namespace

const std::vector<SamplePart>& SampleParts() {
  // clang-format off
  static const std::vector<SamplePart> parts = {
      {"テーブル", "ダイニングテーブル", DiningTable},
      {"テーブル", "ローテーブル", LowTable},
      {"テーブル", "丸テーブル", RoundTable},
      {"椅子", "ダイニングチェア", DiningChair},
      {"椅子", "スツール", Stool},
      {"椅子", "アームチェア", ArmChair},
      {"ソファ", "2人掛けソファ", TwoSeater},
      {"ソファ", "3人掛けソファ", ThreeSeater},
      {"ベッド", "シングルベッド", SingleBed},
      {"ベッド", "ダブルベッド", DoubleBed},
      {"収納", "本棚", Bookshelf},
      {"収納", "食器棚", Cupboard},
      {"収納", "チェスト", Chest},
      {"収納", "テレビボード", TvBoard},
      {"キッチン", "キッチンカウンター", KitchenCounter},
      {"キッチン", "冷蔵庫", Refrigerator},
      {"浴室・トイレ", "浴槽", Bathtub},
      {"浴室・トイレ", "洗面台", Washbasin},
      {"浴室・トイレ", "便器", Toilet},
      {"鏡", "壁掛け鏡", WallMirror, Placement::wall},
      {"建具", "片開きドア", ShutHingedDoor, Placement::door},
      {"建具", "引き戸", ShutSlidingDoor, Placement::door},
      {"建具", "片開きドア(開)", OpenHingedDoor, Placement::door, kLeafWidth},
      {"建具", "引き戸(開)", OpenSlidingDoor, Placement::door},
      {"建具", "開口枠", Doorway, Placement::door},
      {"建具", "腰窓", SmallWindow, Placement::window},
      {"建具", "掃き出し窓", FullWindow, Placement::door},
      {"照明", "フロアライト", FloorUplight},
      {"照明", "ペンダントライト", Pendant, Placement::hanging},
      {"照明", "ダウンライト", Downlight, Placement::ceiling},
  };
  // clang-format on
  return parts;
}

std::unique_ptr<CParts> MakeSamplePart(const SamplePart& sample) {
  auto part = std::make_unique<CParts>();
  ShapeBuilder builder(*part);
  sample.build(builder);
  part->GetTreeInfo()->SetName(sample.name);
  part->m_time = CTime::From32(kLibraryTime);
  Place(*part, sample.placement, sample.swing);
  return part;
}
