#pragma once

#include <memory>

#include <QImage>

#include "edit/doc/EditCmd.h"
#include "edit/layers/LayerList.h"
#include "platform/dialogs/Dialog.h"

class CEditMng;
class CPolygon;
class CProjection;
class CTexture;

namespace edt {

// The multi-texture dialog "ﾏﾙﾁﾃｸｽﾁｬの編集": the visible texture layers of one
// shape as thumbnails, top layer first, to reorder and delete. Each change
// shows in the views at once; Apply and OK make it one undoable change.
class CMltTxtDlg : public CDialog {
  Q_OBJECT
 public:
  CMltTxtDlg(CEditMng& doc, CPolygon& shape, QWidget* parent = nullptr);
  ~CMltTxtDlg() override;

  // The change the last Apply made, handed over; null when there is none.
  std::unique_ptr<CEditCmd> TakePending() { return std::move(m_pending); }
  const LayerList& Current() const { return m_current; }
  int Selected() const { return m_selected; }

  LayerList m_current;
  LayerList m_opened;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void BuildRows();
  void EnableButtons();
  void Preview();
  void OnUp();
  void OnDown();
  void OnDelete();
  void OnApply();
  void Changed();
  // The nearest entry after (step 1) or before (-1) the index that is not deleted; -1 for none.
  int Neighbour(int index, int step) const;

  CEditMng& m_doc;
  CPolygon& m_shape;
  int m_selected = -1;
  CProjection* m_highlighted = nullptr;
  std::unique_ptr<CEditCmd> m_pending;
};

// The 80 x 48 thumbnail of a texture: a grey band on the left, the picture's
// middle columns, a white frame.
QImage LayerThumbnail(const CTexture* texture);

// Runs the dialog for the shape: on OK with a change the change is done as
// one undoable step and the answer is 1; otherwise what Apply changed is
// taken back and the answer is 0.
int OpenMltTxtDlg(CEditMng& doc, CPolygon& shape);

}  // namespace edt
