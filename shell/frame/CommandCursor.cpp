/*
 * Maps a running command to a picture number from 1 to kCursorImages, and a picture number to a
 * cursor built from a named drawing and its hot spot. The two steps meet only in that number, so
 * the order of kDrawings and the numbers returned by CursorImage must change together.
 */
#include "shell/frame/CommandCursor.h"

#include <QIcon>
#include <QPixmap>
#include <array>

#include "shell/bands/ToolPicture.h"

namespace {

constexpr int kCursorSize = 24;

// Pictures 1 to 10: the drawing of each and its hot spot.
struct CursorDrawing {
  const char* drawing;
  int hotX;
  int hotY;
};

// Hot spots are in pixels of the 24-pixel picture: 12, 12 is its centre, while the arrows point
// near their top left corner.
constexpr std::array<CursorDrawing, kCursorImages> kDrawings = {{
    {"cursor_arrow", 1, 1},
    {"orbit", 12, 12},
    {"walk", 12, 12},
    {"pan", 12, 12},
    {"forward", 12, 12},
    {"zoomin", 12, 12},
    {"zoomout", 12, 12},
    {"select", 5, 3},
    {"cursor_arrow", 1, 1},
    {"cursor_cross", 12, 12},
}};

}  // namespace

int CursorImage(const QString& command) {
  if (command.isEmpty() || command == "MdlMsrBgn" || command == "MdlAglBgn") return 1;
  if (command == "CamRotObt") return 2;
  if (command == "CamRotWlk") return 3;
  if (command == "CamMovSft") return 4;
  if (command == "CamMovGo") return 5;
  if (command == "CamZomIn") return 6;
  if (command == "CamZomOut") return 7;
  for (const char* select :
       {"Select", "MdlWalSel", "MdlClmSel", "MdlBemSel", "MdlDrwSel", "MdlRomSel", "MdlAxsSel", "MsrAxsSel",
        "MsrTgtSel", "EdtAtcSel", "EdtStcSel", "EdtSizSel", "EdtMovSel", "EdtRotSel", "EdtSrfSel"}) {
    if (command == select) return 8;
  }
  // The parts editor's polygon pick.
  if (command == "EdtPgnSel") return 9;
  // Every command not named above gets the cross.
  return 10;
}

// Picture 8 reads entry 7, "select", with hot spot 5, 3. A drawing that yields no icon falls back
// to the arrow as well.
QCursor CursorListPicture(int image) {
  if (image < 1 || image > kCursorImages) return QCursor(Qt::ArrowCursor);
  const CursorDrawing& drawing = kDrawings[static_cast<std::size_t>(image - 1)];
  const QIcon picture = ToolPicture(drawing.drawing, {});
  if (picture.isNull()) return QCursor(Qt::ArrowCursor);
  return QCursor(picture.pixmap(kCursorSize, kCursorSize), drawing.hotX, drawing.hotY);
}
