#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <QComboBox>
#include <QImage>
#include <QListWidget>

#include "platform/drawing/Gdi.h"

// The list controls. Each reports only the user's choices (SelChanged); what
// the program selects is reported to nobody. Indices start at 0 and -1 means
// no entry; item data is one integer per entry.

// A drop-down list: the user picks an entry and cannot type.
class CComboBox : public QComboBox {
  Q_OBJECT
 public:
  explicit CComboBox(QWidget* parent = nullptr);

  int AddString(const std::string& text);
  int InsertString(int index, const std::string& text);
  void DeleteString(int index) { removeItem(index); }
  void ResetContent() { clear(); }
  int GetCount() const { return count(); }
  int GetCurSel() const { return currentIndex(); }
  // -1 shows no entry; an index beyond the list does the same.
  void SetCurSel(int index);
  std::string GetLBText(int index) const;
  int FindStringExact(const std::string& text) const;
  void SetItemData(int index, uintptr_t data);
  uintptr_t GetItemData(int index) const;

 signals:
  void SelChanged();
};

// A list of text entries with one selected at most.
class CListBox : public QListWidget {
  Q_OBJECT
 public:
  explicit CListBox(QWidget* parent = nullptr);

  int AddString(const std::string& text);
  int InsertString(int index, const std::string& text);
  void DeleteString(int index);
  void ResetContent();
  int GetCount() const { return count(); }
  int GetCurSel() const;
  void SetCurSel(int index);
  std::string GetText(int index) const;
  void SetItemData(int index, uintptr_t data);
  uintptr_t GetItemData(int index) const;

 signals:
  void SelChanged();
  void DoubleClicked();

 private:
  bool m_setting = false;
};

// Rows of a small picture and a text (the pictures come from an image list
// set beforehand), with one selected at most.
class CListCtrl : public QListWidget {
  Q_OBJECT
 public:
  explicit CListCtrl(QWidget* parent = nullptr);

  // The pictures the rows show by index; sets the rows' icon size.
  void SetImageList(std::vector<QImage> images);
  int InsertItem(int index, const std::string& text, int image);
  void DeleteAllItems();
  int GetItemCount() const { return count(); }
  std::string GetItemText(int index) const;
  void SetItemData(int index, uintptr_t data);
  uintptr_t GetItemData(int index) const;
  int GetSelectedIndex() const;
  // Selects and focuses a row (-1: none).
  void SetSelected(int index);
  void EnsureVisible(int index);
  void SetColors(COLORREF background, COLORREF text);

 signals:
  void SelChanged();

 private:
  std::vector<QImage> m_images;
  bool m_setting = false;
};
