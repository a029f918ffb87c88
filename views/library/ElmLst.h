#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/scene/element/TreeElm.h"
#include "views/library/ItemDialogs.h"
#include "views/library/LibLst.h"

// The common part of the material, texture and lamp lists: each item file of
// the folder is loaded into a scene element, shown with the element's name
// and preview, edited in the kind's dialog and saved back to its file.
class CElmLst : public CLibLst {
  Q_OBJECT
 public:
  // Preview pictures are made at the size the lists draw.
  static constexpr int kPreviewWidth = kPictureWidth;
  static constexpr int kPreviewHeight = kPictureHeight;

  CElmLst(CImageCtrl& control, int listKind, const char* subFolder, MenuCommands commands, uint8_t fileKind,
          QWidget* parent);
  ~CElmLst() override;

  int Load(const std::string& select = {}) override;
  // The element of a row, read from its file on first use; null for folders
  // and damaged files.
  CTreeElm* Element(int row);

 protected:
  virtual std::unique_ptr<CTreeElm> NewElement() const = 0;
  // Reads the item file; with the picture or without it. 0 when it cannot be
  // opened; a damaged file throws.
  virtual int LoadElement(CTreeElm& element, const std::string& path, bool withPicture) const = 0;
  virtual const CBMP* ElementPicture(const CTreeElm& element) const = 0;
  virtual void MakePreview(CTreeElm& element) const = 0;
  // Writes the item file with its pictures; 0 when it cannot be created.
  virtual int SaveElement(CTreeElm& element, const std::string& path) const = 0;
  virtual ItemDialogResult RunDialog(int mode, CTreeElm& element) const = 0;

  const CBMP* ReadPicture(int row) override;
  void ClearItems() override { m_items.clear(); }
  // Materials and lamps: the dialog on a new element, saved into the folder.
  int NewElementItem();
  // Materials and lamps: the dialog on the item, saved back on OK.
  void EditItem(int row) override;
  // Where an element goes: its own file while its name is the one it was
  // listed under, else a file named after it in the current folder.
  std::string SavePath(int row, const CTreeElm& element);
  // Saves and reports a file that cannot be written; true when written.
  bool SaveReported(CTreeElm& element, const std::string& path) const;
  // After a dialog closed with Cancel: reload when it saved the item itself.
  void Cancelled(const ItemDialogResult& result);

 private:
  uint8_t m_fileKind;
  // Parallel to the rows: null for folders and items not read yet.
  std::vector<std::unique_ptr<CTreeElm>> m_items;
  // Files found damaged when read, with their time of change: left out of
  // the list until they change.
  std::map<std::string, std::filesystem::file_time_type> m_damaged;
};
