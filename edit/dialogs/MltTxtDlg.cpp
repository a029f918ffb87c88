/*
 * Lets the user reorder and delete the texture layers of one shape, with a preview in the
 * document. The dialog works on m_current, a copy of the layer list, and leaves m_opened as it was
 * at the start. Buttons edit m_current, then Changed rebuilds the rows, the selection shown in the
 * document and the Apply button. Apply turns the difference between the two lists into one pending
 * command, which OpenMltTxtDlg passes on when the dialog closes.
 */
#include "edit/dialogs/MltTxtDlg.h"

#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <utility>

#include "core/scene/element/ElementType.h"
#include "core/scene/projection/Projection.h"
#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Texture.h"
#include "edit/dialogs/PendingChange.h"
#include "edit/doc/EditMng.h"
#include "edit/layers/LayerChangeCmd.h"
#include "platform/dialogs/controls/ListControls.h"
#include "platform/dialogs/controls/StaticControls.h"

using namespace orv;

namespace edt {
namespace {

constexpr int IDD_MLT_TXT = 181;
constexpr int IDC_LAYERS = 1047;
constexpr int IDC_UP = 1048;
constexpr int IDC_DOWN = 1049;
constexpr int IDC_DELETE = 1050;
constexpr int IDC_APPLY = 216;

constexpr int kThumbWidth = 80;
constexpr int kThumbHeight = 48;
constexpr int kBand = 6;         // grey band on the left
constexpr int kFirstColumn = 3;  // of the scaled picture, shown from x = kBand
const QColor kGrey(128, 128, 128);
const QColor kListText(240, 240, 240);
constexpr int kButtonIcon = 20;

DialogTemplate MltTxtTemplate() {
  using K = ControlKind;
  return {IDD_MLT_TXT,
          "ﾏﾙﾁﾃｸｽﾁｬの編集",
          196,
          150,
          "ＭＳ Ｐゴシック",
          9,
          {
              {K::kListView, IDC_LAYERS, {}, 7, 7, 150, 116},
              {K::kButton, IDC_UP, {}, 164, 7, 24, 22, kFlat},
              {K::kButton, IDC_DOWN, {}, 164, 33, 24, 22, kFlat},
              {K::kButton, IDC_DELETE, {}, 164, 59, 24, 22, kFlat},
              {K::kDefaultButton, IDOK, "OK", 20, 130, 50, 14},
              {K::kButton, IDCANCEL, "ｷｬﾝｾﾙ", 74, 130, 50, 14},
              {K::kButton, IDC_APPLY, "適用(&A)", 128, 130, 50, 14},
          }};
}

// The pictures of the three buttons: move up, move down, delete.
QIcon ButtonPicture(int id) {
  QPixmap pixmap(kButtonIcon, kButtonIcon);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  const double c = kButtonIcon / 2.0;
  if (id == IDC_DELETE) {
    painter.setPen(QPen(QColor(200, 50, 40), 2.5));
    painter.drawLine(QPointF(5, 5), QPointF(kButtonIcon - 5, kButtonIcon - 5));
    painter.drawLine(QPointF(kButtonIcon - 5, 5), QPointF(5, kButtonIcon - 5));
  } else {
    // With an icon of 20 the up arrow has its tip at y 3, its base at 11 and its stem down to 17;
    // the down arrow is the mirror image with 17, 9 and 3. The stem needs min and abs because its
    // end lies on either side of the base.
    const double tip = id == IDC_UP ? 3.0 : kButtonIcon - 3.0;
    const double base = id == IDC_UP ? c + 1 : c - 1;
    QPainterPath arrow;
    arrow.moveTo(c, tip);
    arrow.lineTo(3, base);
    arrow.lineTo(kButtonIcon - 3, base);
    arrow.closeSubpath();
    painter.fillPath(arrow, QColor(43, 58, 85));
    const double stemEnd = id == IDC_UP ? kButtonIcon - 3.0 : 3.0;
    painter.fillRect(QRectF(c - 2.5, std::min(base, stemEnd), 5, std::abs(stemEnd - base)), QColor(43, 58, 85));
  }
  return QIcon(pixmap);
}

bool HasAlpha(const CProjection* projection) {
  const CTexture* texture = projection != nullptr ? projection->GetTexture() : nullptr;
  return texture != nullptr && texture->m_alphaOn != 0;
}

}  // namespace

QImage LayerThumbnail(const CTexture* texture) {
  QImage thumb(kThumbWidth, kThumbHeight, QImage::Format_RGB32);
  thumb.fill(kGrey);
  const CBMP* picture = texture != nullptr ? texture->GetPicture() : nullptr;
  // The preview stands in when the texture has no picture; with neither, the grey ground remains.
  if (picture == nullptr && texture != nullptr) picture = texture->GetPreview();
  if (picture != nullptr && picture->HasPixels()) {
    const QImage scaled = ImageFromDib(*picture->m_pInfoHeader, picture->m_pBits.data())
                              .scaled(kThumbWidth, kThumbHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&thumb);
    // The scaled picture is 80 wide but only 74 columns fit beside the band, so columns 3 to 76
    // are shown and three are cut at each side. This painter must end with the block, as an image
    // takes one painter at a time.
    painter.drawImage(QPoint(kBand, 0), scaled, QRect(kFirstColumn, 0, kThumbWidth - kBand, kThumbHeight));
  }
  QPainter painter(&thumb);
  painter.setPen(Qt::white);
  // An outlined rectangle covers one pixel more than its size, hence the minus 1 to keep the right
  // and lower lines inside.
  painter.drawRect(kBand, 0, kThumbWidth - kBand - 1, kThumbHeight - 1);
  return thumb;
}

CMltTxtDlg::CMltTxtDlg(CEditMng& doc, CPolygon& shape, QWidget* parent)
    : CDialog(MltTxtTemplate(), parent), m_doc(doc), m_shape(shape) {
  setObjectName("CMltTxtDlg");
  // Clears the document's selection, in line with m_highlighted starting without a layer; Preview
  // later selects the projection of the chosen row.
  m_doc.m_state.ClearSelection();
  m_doc.m_state.m_redraw = 1;
  m_current = ListedLayers(shape);
  m_opened = m_current;
}

CMltTxtDlg::~CMltTxtDlg() = default;

bool CMltTxtDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  for (int id : {IDC_UP, IDC_DOWN, IDC_DELETE}) {
    if (auto* button = Item<QPushButton>(id)) {
      button->setIcon(ButtonPicture(id));
      button->setIconSize(QSize(kButtonIcon, kButtonIcon));
    }
  }
  if (auto* list = Item<CListCtrl>(IDC_LAYERS)) {
    list->SetColors(RGB(128, 128, 128), RGB(240, 240, 240));
    std::vector<QImage> thumbnails;
    // Made once, in the opening order. Rows find their picture through entry.image, which moves
    // along with the entry, so reordering needs no new thumbnails.
    for (const LayerEntry& entry : m_current) thumbnails.push_back(LayerThumbnail(entry.projection->GetTexture()));
    list->SetImageList(std::move(thumbnails));
  }
  m_selected = -1;
  BuildRows();
  EnableItem(IDC_APPLY, false);
  OnClicked(IDC_UP, [this] { OnUp(); });
  OnClicked(IDC_DOWN, [this] { OnDown(); });
  OnClicked(IDC_DELETE, [this] { OnDelete(); });
  OnClicked(IDC_APPLY, [this] { OnApply(); });
  OnSelChange(IDC_LAYERS, [this] {
    const auto* list = Item<CListCtrl>(IDC_LAYERS);
    m_selected = list != nullptr ? list->GetSelectedIndex() : -1;
    EnableButtons();
    Preview();
  });
  return true;
}

void CMltTxtDlg::BuildRows() {
  auto* list = Item<CListCtrl>(IDC_LAYERS);
  if (list == nullptr) return;
  list->DeleteAllItems();
  // Rows run from the last entry to the first and skip deleted ones, so a row number is not an
  // index. With entries 0 to 3 and 2 deleted, the rows stand for 3, 1 and 0; the item data keeps
  // the index for the handlers.
  for (int i = static_cast<int>(m_current.size()) - 1; i >= 0; --i) {
    const LayerEntry& entry = m_current[static_cast<std::size_t>(i)];
    if (entry.deleted != 0) continue;
    const int row = list->InsertItem(list->GetItemCount(), entry.projection->GetTreeInfo()->GetName(), entry.image);
    list->SetItemData(row, static_cast<uintptr_t>(i));
  }
  if (m_selected >= 0) {
    list->SetSelected(m_selected);
    list->EnsureVisible(m_selected);
  }
  EnableButtons();
}

int CMltTxtDlg::Neighbour(int index, int step) const {
  // Passes over deleted entries, which stay in the vector. With entry 1 deleted, the neighbour of
  // 0 with step 1 is 2; -1 means there is none on that side.
  for (int i = index + step; i >= 0 && i < static_cast<int>(m_current.size()); i += step) {
    if (m_current[static_cast<std::size_t>(i)].deleted == 0) return i;
  }
  return -1;
}

void CMltTxtDlg::EnableButtons() {
  const auto* list = Item<CListCtrl>(IDC_LAYERS);
  if (list == nullptr || m_selected < 0 || m_selected >= list->GetItemCount()) {
    for (int id : {IDC_UP, IDC_DOWN, IDC_DELETE}) EnableItem(id, false);
    return;
  }
  EnableItem(IDC_DELETE, true);
  const int index = static_cast<int>(list->GetItemData(m_selected));
  const bool alpha = HasAlpha(m_current[static_cast<std::size_t>(index)].projection);
  const int earlier = Neighbour(index, -1);
  // Up on the list means a later entry. Moving up needs alpha on the selected texture; moving down
  // needs it on the entry below as well, since that one then comes to lie above. With entry 0
  // lacking alpha, entry 1 cannot go down.
  EnableItem(IDC_UP, alpha && Neighbour(index, 1) >= 0);
  EnableItem(IDC_DOWN, alpha && earlier >= 0 && HasAlpha(m_current[static_cast<std::size_t>(earlier)].projection));
}

void CMltTxtDlg::Preview() {
  const auto* list = Item<CListCtrl>(IDC_LAYERS);
  CProjection* shown = nullptr;
  if (list != nullptr && m_selected >= 0 && m_selected < list->GetItemCount()) {
    shown = m_current[list->GetItemData(m_selected)].projection;
  }
  // Rebuilding the rows calls this even if the same layer stays selected; returning early spares a
  // needless redraw.
  if (shown == m_highlighted) return;
  m_highlighted = shown;
  m_doc.m_state.ClearSelection();
  if (shown != nullptr) m_doc.m_state.SetSelection(kTypePrj, 0, shown);
  m_doc.m_state.m_redraw = 1;
}

void CMltTxtDlg::Changed() {
  BuildRows();
  Preview();
  EnableItem(IDC_APPLY, true);
}

void CMltTxtDlg::OnUp() {
  const auto* list = Item<CListCtrl>(IDC_LAYERS);
  if (list == nullptr || m_selected < 0) return;
  const int index = static_cast<int>(list->GetItemData(m_selected));
  const int later = Neighbour(index, 1);
  if (later < 0) return;
  std::swap(m_current[static_cast<std::size_t>(index)], m_current[static_cast<std::size_t>(later)]);
  // The swapped entry now stands one visible row higher, so the selection follows it before
  // Changed rebuilds the list.
  m_selected -= 1;
  Changed();
}

void CMltTxtDlg::OnDown() {
  const auto* list = Item<CListCtrl>(IDC_LAYERS);
  if (list == nullptr || m_selected < 0) return;
  const int index = static_cast<int>(list->GetItemData(m_selected));
  const int earlier = Neighbour(index, -1);
  if (earlier < 0) return;
  std::swap(m_current[static_cast<std::size_t>(index)], m_current[static_cast<std::size_t>(earlier)]);
  m_selected += 1;
  Changed();
}

void CMltTxtDlg::OnDelete() {
  const auto* list = Item<CListCtrl>(IDC_LAYERS);
  if (list == nullptr || m_selected < 0) return;
  // Only marked, not erased, so MakeLayerChange still receives the entry and can tell that it was
  // removed.
  m_current[list->GetItemData(m_selected)].deleted = 1;
  m_selected = -1;
  Changed();
}

void CMltTxtDlg::OnApply() {
  bool redraw = false;
  if (m_pending != nullptr) {
    // The earlier Apply must be undone first, because the new command is built from m_opened, the
    // state before any change. However often Apply is pressed, a single command covers the whole
    // difference.
    m_pending->Undo(&m_doc);
    m_pending.reset();
    redraw = true;
  }
  m_pending = MakeLayerChange(&m_doc, m_opened, m_current);
  // A null command means there is nothing to change; a redraw may still be due for the undo above.
  if (m_pending != nullptr) redraw = true;
  if (redraw) m_doc.m_state.m_redraw = 1;
  EnableItem(IDC_APPLY, false);
}

void CMltTxtDlg::OnOK() {
  // Applies even if the Apply button is disabled; the pending command is then undone and built
  // anew.
  OnApply();
  EndDialog(IDOK);
}

int OpenMltTxtDlg(CEditMng& doc, CPolygon& shape) {
  CMltTxtDlg dialog(doc, shape);
  const int result = dialog.DoModal();
  // The pending command leaves the dialog here, together with whether OK closed it, so changes
  // already applied are also settled on cancel.
  return FinishPending(doc, result == IDOK, dialog.TakePending());
}

}  // namespace edt
