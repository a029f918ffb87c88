/*
 * Keeps four side distances and four corner marks in step with their controls. Settings come in
 * through SetSettings before the dialog opens; a slider move goes through TakeSide to a distance
 * and on to the fields, while typed lengths go through ApplyFields to the distances and on to the
 * sliders. A click on a corner's check box flips its mark and shows or hides its picture at once.
 * GetSettings reads the members, so typed text must have been taken before it is called.
 */
#include "model/dialogs/settings/columns/ColumnSizeDlg.h"

#include <QPainter>

#include "model/dialogs/sliders/LengthSlider.h"
#include "model/elements/structure/columns/ColumnDef.h"
#include "platform/dialogs/DataExchange.h"
#include "platform/dialogs/SliderRows.h"
#include "platform/dialogs/controls/ScrollControls.h"
#include "platform/dialogs/controls/StaticControls.h"

using namespace orv;

namespace mdl {
namespace {

constexpr double kMinSide = 1.0;
constexpr double kMaxSide = 100000.0;
// The column's picture, under the corner pictures.
constexpr int kColumnPicture = 1035;
constexpr int kPictureSize = 64;  // dialog units
constexpr int kCornerSize = 14;
// These values index the marks, the check box and picture identifiers and the points in
// CornerImage, so the order must be the same in all of them.
enum Corner { kLowerLeft, kLowerRight, kUpperRight, kUpperLeft };
constexpr int kSideTicks = 3;
constexpr int kRowHeight = 18;
// The distances A to D as their labels and messages name them.
constexpr const char* kSideNames[] = {"寸法－A", "寸法－B", "寸法－C", "寸法－D"};

// One distance row at its top y: label, field and unit.
constexpr RowCell kSideCells[] = {
    {ControlKind::kLabel, 120, 2, 38, 8},
    {ControlKind::kEdit, 160, 0, 40, 12, kRightAlign},
    {ControlKind::kLabel, 203, 2, 10, 8},
};

// The sliders around the picture by the side they stand for; the vertical
// ones are reversed, longer distances at the top.
struct SideSlider {
  int id;
  size_t side;
  bool reversed;
};
// Sliders are found here by identifier, and side is the index into m_sides, in the order A, B, C,
// D.
constexpr SideSlider kSideSliders[] = {
    {CColumnSizeDlg::kSliderA, 0, false},
    {CColumnSizeDlg::kSliderB, 1, true},
    {CColumnSizeDlg::kSliderC, 2, false},
    {CColumnSizeDlg::kSliderD, 3, true},
};

// Mirrors a reversed slider: position 0 becomes kLengthSliderMax and the other way round.
// Mirroring twice gives the first position again, so the same function serves for reading and for
// setting a slider.
int SliderPos(const SideSlider& slider, int pos) { return slider.reversed ? kLengthSliderMax - pos : pos; }

// The plan of a column: its body with the letters of its four sides.
QImage ColumnImage(QSize size) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  // A fifth of the width is left free on each side for the letters. In an image 100 pixels square
  // the margin is 20 and the body covers pixels 20 to 79.
  const int margin = size.width() / 5;
  const QRect body = image.rect().adjusted(margin, margin, -margin, -margin);
  painter.fillRect(body, QColor(205, 205, 205));
  painter.setPen(QPen(Qt::black, 1));
  painter.drawRect(body);
  painter.setPen(QPen(Qt::gray, 1, Qt::DashLine));
  painter.drawLine(body.center().x(), body.top(), body.center().x(), body.bottom());
  painter.drawLine(body.left(), body.center().y(), body.right(), body.center().y());
  painter.setPen(Qt::black);
  const QRect above(body.left(), 0, body.width(), margin);
  const QRect below(body.left(), body.bottom(), body.width(), margin);
  const QRect left(0, body.top(), margin, body.height());
  const QRect right(body.right(), body.top(), margin, body.height());
  painter.drawText(below, Qt::AlignCenter, "A");
  painter.drawText(right, Qt::AlignCenter, "B");
  painter.drawText(above, Qt::AlignCenter, "C");
  painter.drawText(left, Qt::AlignCenter, "D");
  return image;
}

// A corner mark: the corner of the column filled towards its outside.
QImage CornerImage(int corner, QSize size) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  // The last pixel has the index size - 1, so the corner points lie inside the image.
  const int w = size.width() - 1;
  const int h = size.height() - 1;
  const QPoint corners[] = {{0, h}, {w, h}, {w, 0}, {0, 0}};
  const QPoint at = corners[corner];
  // The other two points are the neighbouring corners, one along the same edge and one across. For
  // the lower left mark of a 14 by 14 image the points are (0,13), (13,13) and (0,0), which fills
  // the half below the diagonal.
  const QPoint along(at.x() == 0 ? w : 0, at.y());
  const QPoint across(at.x(), at.y() == 0 ? h : 0);
  const QPoint triangle[] = {at, along, across};
  painter.setBrush(QColor(90, 90, 90));
  painter.setPen(Qt::NoPen);
  painter.drawPolygon(triangle, 3);
  return image;
}

}  // namespace

void AddColumnControls(DialogTemplate& t, const CColumnSizeDlg::Ids& ids, int top) {
  // The left and top of the column's picture. The sliders and check boxes stand around it, so a
  // change of kPictureSize moves those on the right and below along with its edges.
  const int px = 30;
  const int py = top + 24;
  // The column's picture is listed ahead of the four corner pictures, which lie inside it, 2 units
  // from its edges.
  t.controls.insert(
      t.controls.end(),
      {
          {ControlKind::kCheckBox, ids.checks[kUpperLeft], "", 14, top + 10, 11, 10},
          {ControlKind::kSlider, CColumnSizeDlg::kSliderC, "", px, top + 8, kPictureSize, 14, kAutoTicks},
          {ControlKind::kCheckBox, ids.checks[kUpperRight], "", px + kPictureSize + 4, top + 10, 11, 10},
          {ControlKind::kSlider, CColumnSizeDlg::kSliderD, "", 14, py, 14, kPictureSize, kAutoTicks | kVertical},
          {ControlKind::kPicture, kColumnPicture, "", px, py, kPictureSize, kPictureSize, kFrame},
          {ControlKind::kPicture, ids.pictures[kUpperLeft], "", px + 2, py + 2, kCornerSize, kCornerSize},
          {ControlKind::kPicture, ids.pictures[kUpperRight], "", px + kPictureSize - kCornerSize - 2, py + 2,
           kCornerSize, kCornerSize},
          {ControlKind::kPicture, ids.pictures[kLowerLeft], "", px + 2, py + kPictureSize - kCornerSize - 2,
           kCornerSize, kCornerSize},
          {ControlKind::kPicture, ids.pictures[kLowerRight], "", px + kPictureSize - kCornerSize - 2,
           py + kPictureSize - kCornerSize - 2, kCornerSize, kCornerSize},
          {ControlKind::kSlider, CColumnSizeDlg::kSliderB, "", px + kPictureSize + 2, py, 14, kPictureSize,
           kAutoTicks | kVertical},
          {ControlKind::kCheckBox, ids.checks[kLowerLeft], "", 14, py + kPictureSize + 4, 11, 10},
          {ControlKind::kSlider, CColumnSizeDlg::kSliderA, "", px, py + kPictureSize + 2, kPictureSize, 14, kAutoTicks},
          {ControlKind::kCheckBox, ids.checks[kLowerRight], "", px + kPictureSize + 4, py + kPictureSize + 4, 11, 10},
      });
  for (size_t i = 0; i < 4; ++i) {
    // The four rows start at 10, 28, 46 and 64 units below top.
    AddRow(t, kSideCells, top + 10 + kRowHeight * static_cast<int>(i),
           {{IDC_STATIC, FieldLabel(kSideNames[i])}, {ids.fields[i]}, {IDC_STATIC, "㎜"}});
  }
  t.controls.insert(t.controls.end(), {
                                          {ControlKind::kDefaultButton, IDOK, "OK", 220, 7, 50, 14},
                                          {ControlKind::kButton, IDCANCEL, "ｷｬﾝｾﾙ", 220, 25, 50, 14},
                                          {ControlKind::kButton, IDAPPLY, "適用", 220, 43, 50, 14},
                                      });
}

CColumnSizeDlg::CColumnSizeDlg(DialogTemplate dialogTemplate, const Ids& ids, QWidget* parent)
    : CDialog(std::move(dialogTemplate), parent), m_ids(ids) {
  // The loop variable is captured by value, so each handler keeps its own corner.
  for (int corner = 0; corner < 4; ++corner) {
    // Only the mark and its picture follow the click: writing every field
    // back would throw away lengths typed but not yet applied.
    OnClicked(m_ids.checks[static_cast<size_t>(corner)], [this, corner] {
      int& mark = m_marks[static_cast<size_t>(corner)];
      // Any nonzero mark becomes 0, and 0 becomes 1.
      mark = !mark;
      ShowCorner(corner);
    });
  }
}

// Fills the members and leaves the controls alone; OnInitDialog sets the sliders and corner
// pictures from them.
void CColumnSizeDlg::SetSettings(const CColumnDef& def) {
  for (size_t i = 0; i < 4; ++i) {
    m_marks[i] = def.m_marks[i];
    m_sides[i] = def.m_sides[i];
  }
}

void CColumnSizeDlg::GetSettings(CColumnDef& def) const {
  for (size_t i = 0; i < 4; ++i) {
    // The comparison comes before the narrowing: a mark of 256 is stored as 1, where a bare cast
    // to uint8_t would make it 0.
    def.m_marks[i] = static_cast<uint8_t>(m_marks[i] != 0);
    def.m_sides[i] = m_sides[i];
  }
}

bool CColumnSizeDlg::OnInitDialog() {
  for (const SideSlider& slider : kSideSliders) {
    // The range is set before SetSliders below, since a slider can hold only positions within its
    // range.
    Item<CSliderCtrl>(slider.id)->SetRange(0, kLengthSliderMax);
    Item<CSliderCtrl>(slider.id)->SetTicFreq(kSideTicks);
  }
  SetSliders();
  auto* picture = Item<CPictureCtrl>(kColumnPicture);
  // The images are drawn to the size of their controls, so they are made here, where the controls
  // can be asked for it.
  picture->SetPicture(ColumnImage(picture->ContentsSize()));
  for (int corner = 0; corner < 4; ++corner) {
    auto* mark = Item<CPictureCtrl>(m_ids.pictures[static_cast<size_t>(corner)]);
    mark->SetPicture(CornerImage(corner, mark->ContentsSize()));
    ShowCorner(corner);
  }
  return CDialog::OnInitDialog();
}

void CColumnSizeDlg::DoDataExchange(CDataExchange& dx) {
  // The index counts corners for the check box and sides for the field; the two share the loop
  // only because there are four of each.
  for (size_t i = 0; i < 4; ++i) {
    dx.Check(m_ids.checks[i], m_marks[i]);
    dx.Text(m_ids.fields[i], m_sides[i], kMinSide, kMaxSide, kSideNames[i]);
  }
}

void CColumnSizeDlg::OnHScroll(int /*code*/, int pos, int id) { TakeSide(id, pos); }

void CColumnSizeDlg::OnVScroll(int /*code*/, int pos, int id) { TakeSide(id, pos); }

// Horizontal and vertical sliders both end here, since the table tells which side an identifier
// stands for and whether it is mirrored. An identifier outside the table changes nothing.
void CColumnSizeDlg::TakeSide(int id, int pos) {
  for (const SideSlider& slider : kSideSliders) {
    if (slider.id != id) continue;
    m_sides[slider.side] = kColumnScale.ToValue(SliderPos(slider, pos));
    // Shows the new distance in its field, but rewrites the other fields too, so lengths typed
    // there and not yet applied are replaced.
    UpdateData(false);
    return;
  }
}

bool CColumnSizeDlg::ApplyFields() {
  // After a refusal the sliders stay where they were. After success the fields need no rewriting,
  // because nothing here corrects the lengths.
  if (!UpdateData(true)) return false;
  SetSliders();
  return true;
}

void CColumnSizeDlg::SetSliders() {
  for (const SideSlider& slider : kSideSliders) {
    // The reverse of TakeSide: the distance becomes a position first and is mirrored afterwards.
    Item<CSliderCtrl>(slider.id)->SetPos(SliderPos(slider, kColumnScale.ToPos(m_sides[slider.side])));
  }
}

void CColumnSizeDlg::ShowCorner(int corner) {
  ShowItem(m_ids.pictures[static_cast<size_t>(corner)], m_marks[static_cast<size_t>(corner)] != 0);
}

}  // namespace mdl
