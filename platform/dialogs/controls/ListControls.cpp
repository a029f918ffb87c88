/*
 * Gives Qt's combo box and list widget index-based calls that take and return std::string as
 * UTF-8, with one integer of data per entry held under a Qt item role. In the two list classes the
 * program's changes run through Quietly, which raises m_setting while the selection handler looks
 * at it; a selection change made outside Quietly would be reported as the user's. The combo box
 * needs no such flag, because it listens to a signal that Qt sends for user choices alone.
 */
#include "platform/dialogs/controls/ListControls.h"

#include <QPalette>
#include <QPixmap>

namespace {

constexpr int kDataRole = Qt::UserRole;

QString Q(const std::string& text) { return QString::fromStdString(text); }

QColor ColorOf(COLORREF color) { return QColor(GetRValue(color), GetGValue(color), GetBValue(color)); }

// Runs a change of the program without reporting it as the user's.
template <class F>
void Quietly(bool& flag, F&& change) {
  // Restoring the old value instead of false keeps the flag raised when one quiet change runs
  // inside another.
  const bool was = flag;
  flag = true;
  change();
  flag = was;
}

}  // namespace

CComboBox::CComboBox(QWidget* parent) : QComboBox(parent) {
  setEditable(false);
  connect(this, &QComboBox::activated, this, [this] { emit SelChanged(); });
}

int CComboBox::AddString(const std::string& text) {
  addItem(Q(text));
  return count() - 1;
}

int CComboBox::InsertString(int index, const std::string& text) {
  insertItem(index, Q(text));
  return index < 0 || index > count() - 1 ? count() - 1 : index;
}

void CComboBox::SetCurSel(int index) { setCurrentIndex(index >= 0 && index < count() ? index : -1); }

std::string CComboBox::GetLBText(int index) const { return itemText(index).toStdString(); }

// MatchFixedString compares the whole text but ignores case, so "ABC" finds "abc"; -1 means no
// match.
int CComboBox::FindStringExact(const std::string& text) const { return findText(Q(text), Qt::MatchFixedString); }

void CComboBox::SetItemData(int index, uintptr_t data) {
  setItemData(index, QVariant::fromValue<quint64>(data), kDataRole);
}

uintptr_t CComboBox::GetItemData(int index) const {
  // An entry without data, or an index outside the list, gives an invalid variant, which reads as
  // 0.
  return static_cast<uintptr_t>(itemData(index, kDataRole).value<quint64>());
}

CListBox::CListBox(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  connect(this, &QListWidget::itemSelectionChanged, this, [this] {
    if (!m_setting) {
      emit SelChanged();
    }
  });
  connect(this, &QListWidget::itemDoubleClicked, this, [this] { emit DoubleClicked(); });
}

int CListBox::AddString(const std::string& text) {
  Quietly(m_setting, [&] { addItem(Q(text)); });
  return count() - 1;
}

int CListBox::InsertString(int index, const std::string& text) {
  // The place is worked out before the insertion, while count() is still the old length: with 3
  // entries, -1 or 9 becomes 3 and appends.
  const int at = index < 0 || index > count() ? count() : index;
  Quietly(m_setting, [&] { insertItem(at, Q(text)); });
  return at;
}

void CListBox::DeleteString(int index) {
  // takeItem gives up ownership, so the entry must be deleted here; for an index outside the list
  // it returns null and the delete does nothing.
  Quietly(m_setting, [&] { delete takeItem(index); });
}

void CListBox::ResetContent() {
  Quietly(m_setting, [&] { clear(); });
}

// Asks for the selected entry and not the current row, because clearSelection leaves the current
// row in place: after SetCurSel(-1), currentRow() could still name the old one.
int CListBox::GetCurSel() const {
  const QList<QListWidgetItem*> chosen = selectedItems();
  return chosen.isEmpty() ? -1 : row(chosen.front());
}

void CListBox::SetCurSel(int index) {
  Quietly(m_setting, [&] {
    clearSelection();
    if (index >= 0 && index < count()) {
      setCurrentRow(index);
    }
  });
}

std::string CListBox::GetText(int index) const {
  const QListWidgetItem* entry = item(index);
  return entry ? entry->text().toStdString() : std::string();
}

void CListBox::SetItemData(int index, uintptr_t data) {
  if (QListWidgetItem* entry = item(index)) {
    entry->setData(kDataRole, QVariant::fromValue<quint64>(data));
  }
}

uintptr_t CListBox::GetItemData(int index) const {
  const QListWidgetItem* entry = item(index);
  return entry ? static_cast<uintptr_t>(entry->data(kDataRole).value<quint64>()) : 0;
}

CListCtrl::CListCtrl(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  connect(this, &QListWidget::itemSelectionChanged, this, [this] {
    if (!m_setting) {
      emit SelChanged();
    }
  });
}

void CListCtrl::SetImageList(std::vector<QImage> images) {
  m_images = std::move(images);
  if (!m_images.empty()) {
    setIconSize(m_images.front().size());
  }
}

int CListCtrl::InsertItem(int index, const std::string& text, int image) {
  const int at = index < 0 || index > count() ? count() : index;
  auto* entry = new QListWidgetItem(Q(text));
  // The picture goes into the entry's icon here, so the image list must be set before the rows are
  // inserted; an image index outside it gives a row of text only.
  if (image >= 0 && image < static_cast<int>(m_images.size())) {
    entry->setIcon(QIcon(QPixmap::fromImage(m_images[image])));
  }
  Quietly(m_setting, [&] { insertItem(at, entry); });
  return at;
}

void CListCtrl::DeleteAllItems() {
  Quietly(m_setting, [&] { clear(); });
}

std::string CListCtrl::GetItemText(int index) const {
  const QListWidgetItem* entry = item(index);
  return entry ? entry->text().toStdString() : std::string();
}

void CListCtrl::SetItemData(int index, uintptr_t data) {
  if (QListWidgetItem* entry = item(index)) {
    entry->setData(kDataRole, QVariant::fromValue<quint64>(data));
  }
}

uintptr_t CListCtrl::GetItemData(int index) const {
  const QListWidgetItem* entry = item(index);
  return entry ? static_cast<uintptr_t>(entry->data(kDataRole).value<quint64>()) : 0;
}

int CListCtrl::GetSelectedIndex() const {
  const QList<QListWidgetItem*> chosen = selectedItems();
  return chosen.isEmpty() ? -1 : row(chosen.front());
}

void CListCtrl::SetSelected(int index) {
  Quietly(m_setting, [&] {
    clearSelection();
    if (index >= 0 && index < count()) {
      setCurrentRow(index);
    }
  });
}

void CListCtrl::EnsureVisible(int index) {
  if (QListWidgetItem* entry = item(index)) {
    scrollToItem(entry);
  }
}

void CListCtrl::SetColors(COLORREF background, COLORREF text) {
  // Works on a copy of the palette, so roles other than these two, such as the selection's
  // colours, keep their values.
  QPalette colors = palette();
  colors.setColor(QPalette::Base, ColorOf(background));
  colors.setColor(QPalette::Text, ColorOf(text));
  setPalette(colors);
}
