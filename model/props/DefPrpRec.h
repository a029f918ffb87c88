#pragma once

#include <memory>
#include <string>
#include <utility>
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

// A settings change of walls or columns, whose faces carry beams and parts
// out or in with them at the same distance from each face's middle. That
// distance is measured along a direction the face's length rounds, so undo
// puts what the faces carry back where it stood before the change, and redo
// where the change left it (the change's rebuild and its redo's may round
// apart), before the rebuild: a face keeps what stands on its line.
template <class Element, class Def>
class CCarrierPrpRec : public CDefPrpRec<Element, Def> {
 public:
  // Made before the element takes the new settings.
  CCarrierPrpRec(std::string operation, Element* element, const Def& oldDef, const Def& newDef);

  // Done once the change is rebuilt.
  void Do(CModelDoc* doc) override;
  int Undo(CModelDoc* doc) override;
  int Redo(CModelDoc* doc) override;

 private:
  CCarriedPlaces m_before;  // where what the faces carry stood before the change
  CCarriedPlaces m_left;    // where the change left it
};

// 【壁の設定変更】: the walls take the thickness of their settings.
class CWalPrpRec : public CCarrierPrpRec<CWall, CWallDef> {
 public:
  CWalPrpRec(CWall* wall, const CWallDef& oldDef, const CWallDef& newDef);

 protected:
  void Apply(CWall* wall, const CWallDef& def) override;
};

// 【柱の設定変更】: the columns take their settings and are placed again at
// their centre and angle.
class CClmPrpRec : public CCarrierPrpRec<CColumn, CColumnDef> {
 public:
  CClmPrpRec(CColumn* column, const CColumnDef& oldDef, const CColumnDef& newDef);

 protected:
  void Apply(CColumn* column, const CColumnDef& def) override;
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
