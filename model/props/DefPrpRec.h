#pragma once

#include <memory>
#include <vector>

#include "model/elements/structure/beams/BeamDef.h"
#include "model/elements/structure/columns/ColumnDef.h"
#include "model/elements/structure/walls/CarriedPlaces.h"
#include "model/elements/structure/walls/WallDef.h"
#include "model/props/PrpRec.h"

class CBeam;
class CColumn;
class CElement;
class CWall;

// A settings change of walls, columns or beams: the changed elements with a
// copy of each one's old and new settings. Undo and redo give the elements
// their old or new settings and rebuild what depends on them.
template <class Element, class Def>
class CDefPrpRec : public CPrpRec {
 public:
  CDefPrpRec(std::string operation, Element* element, const Def& oldDef, const Def& newDef)
      : CPrpRec(std::move(operation)) {
    m_changed.push_back(element);
    m_old.push_back(std::make_unique<Def>(oldDef));
    m_new.push_back(std::make_unique<Def>(newDef));
  }

  void Do(CModelDoc* doc) override {
    CUndoRec::Do(doc);
    ShowDone(doc);
  }
  int Undo(CModelDoc* doc) override {
    if (!CUndoRec::Undo(doc)) return 0;
    ApplyAll(doc, m_old);
    ShowUndone(doc);
    return 1;
  }
  int Redo(CModelDoc* doc) override {
    if (!CUndoRec::Redo(doc)) return 0;
    ApplyAll(doc, m_new);
    ShowRedone(doc);
    return 1;
  }

  std::vector<Element*> m_changed;
  std::vector<std::unique_ptr<Def>> m_old;
  std::vector<std::unique_ptr<Def>> m_new;

 protected:
  // Gives one element its settings (before the rebuild).
  virtual void Apply(Element* element, const Def& def) = 0;
  // Rebuilds after the elements took their settings: the structure around
  // them.
  virtual void Rebuild(CModelDoc* doc);

 private:
  void ApplyAll(CModelDoc* doc, const std::vector<std::unique_ptr<Def>>& defs) {
    for (size_t i = 0; i < m_changed.size(); ++i) Apply(m_changed[i], *defs[i]);
    Rebuild(doc);
  }
};

// 【壁の設定変更】: the walls take the thickness of their settings. What
// their faces carry goes out or in with the faces; undo puts it back where
// it stood.
class CWalPrpRec : public CDefPrpRec<CWall, CWallDef> {
 public:
  // Made before the wall takes the new settings.
  CWalPrpRec(CWall* wall, const CWallDef& oldDef, const CWallDef& newDef);

  int Undo(CModelDoc* doc) override;

 protected:
  void Apply(CWall* wall, const CWallDef& def) override;

 private:
  CCarriedPlaces m_carried;
};

// 【柱の設定変更】: the columns take their settings and are placed again at
// their centre and angle. What their faces carry goes out or in with the
// faces; undo puts it back where it stood, and redo where the change left
// it, as the rebuild of the change and that of its redo may round apart.
class CClmPrpRec : public CDefPrpRec<CColumn, CColumnDef> {
 public:
  // Made before the column takes the new settings.
  CClmPrpRec(CColumn* column, const CColumnDef& oldDef, const CColumnDef& newDef);

  // Done once the change is rebuilt.
  void Do(CModelDoc* doc) override;
  int Undo(CModelDoc* doc) override;
  int Redo(CModelDoc* doc) override;

 protected:
  void Apply(CColumn* column, const CColumnDef& def) override;

 private:
  CCarriedPlaces m_carried;
  CCarriedPlaces m_left;  // where the change left what the faces carry
};

// 【梁の設定変更】: the beams take their shape and are placed again on their
// carriers; the panels they cut and the rooms follow.
class CBemPrpRec : public CDefPrpRec<CBeam, CBeamDef> {
 public:
  CBemPrpRec(CBeam* beam, const CBeamDef& oldDef, const CBeamDef& newDef);

 protected:
  void Apply(CBeam* beam, const CBeamDef& def) override;
  void Rebuild(CModelDoc* doc) override;
};

// A wall's or column's settings change as one undoable record: 0 when the
// settings equal the element's. The structure is rebuilt at once; when the
// rebuild refuses the change it is undone (its undo text shown) and no
// record is kept. 1 otherwise.
int ChangeWallDef(CModelDoc* doc, CWall* wall, const CWallDef& def);
int ChangeColumnDef(CModelDoc* doc, CColumn* column, const CColumnDef& def);
// A beam's settings change as one undoable record: 0 when the settings equal
// the beam's. The beam is placed again at once; when its placement no longer
// fits its panels the change is undone (its undo text shown) and no record
// is kept. 1 otherwise.
int ChangeBeamDef(CModelDoc* doc, CBeam* beam, const CBeamDef& def);
