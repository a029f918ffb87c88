#pragma once

#include <memory>
#include <vector>

#include "views/library/LibLst.h"

class CBMP;

// The parts page of the library browser: the part files (.kve) of a folder,
// each shown with the thumbnail stored in the file. Opening a part asks the
// shell for a parts-editor window; New imports a drawing.
class CPrtLst : public CLibLst {
  Q_OBJECT
 public:
  static constexpr int kListKind = 1;
  static constexpr MenuCommands kCommands = {32798, 32803, 32800, 32802};

  explicit CPrtLst(CImageCtrl& control, QWidget* parent = nullptr);
  ~CPrtLst() override;

  int Load(const std::string& select = {}) override;
  // Asks for a drawing (DXF) or a library file (lib) to import; 1 when the
  // parts editor was asked for.
  int NewItem() override;

 protected:
  const CBMP* ReadPicture(int row) override;
  void ClearItems() override;
  void EditItem(int row) override;
  std::string ItemNoun() const override { return "部品"; }
  const char* Extension() const override { return ".kve"; }

 private:
  // The thumbnails read so far, which the list owns.
  std::vector<std::unique_ptr<CBMP>> m_thumbnails;
};
