#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/geometry/primitives/Vector.h"
#include "model/document/undo/UndoRec.h"

class CAttach;
class CHol;
class CPlyHol;

// A surface-processing shape made in one step: its placement on the carrier
// and the shape, which the record holds until committing hands it to the
// document's part list.
class CHolShapeRec : public CUndoRec {
 public:
  CHolShapeRec(CAttach* attach, std::unique_ptr<CHol> shape);
  // A placement that is not alive is deleted with its shape.
  ~CHolShapeRec() override;

  // The shape joins the document's parts, is regrouped, named and dated;
  // the placement takes its name.
  void Do(CModelDoc* doc) override;
  int Undo(CModelDoc* doc) override;
  int Redo(CModelDoc* doc) override;

  CAttach* m_pAttach;
  CHol* m_pShape;

 private:
  void SetAliveAll(CModelDoc* doc, bool alive);

  std::unique_ptr<CHol> m_owned;  // the shape until it joins the document
};

// 【矩形の作成】
class CRctHolRec : public CHolShapeRec {
 public:
  using CHolShapeRec::CHolShapeRec;
  std::string GetOperationName() const override { return "矩形の作成"; }
};

// 【円形の作成】
class CCirHolRec : public CHolShapeRec {
 public:
  using CHolShapeRec::CHolShapeRec;
  std::string GetOperationName() const override { return "円形の作成"; }
};

// 【壁面の貫通】
class CThrRec : public CHolShapeRec {
 public:
  using CHolShapeRec::CHolShapeRec;
  std::string GetOperationName() const override { return "壁面の貫通"; }
};

// One step of drawing a polygon: its first point (which makes the shape),
// a further point, the closing point, or the finished polygon that the
// first step becomes.
class CPlyHolRec : public CUndoRec {
 public:
  static constexpr uint8_t kFirst = 1;
  static constexpr uint8_t kAdded = 2;
  static constexpr uint8_t kClosing = 3;
  static constexpr uint8_t kFinished = 5;

  // A step on the shape; the first step owns the shape until committing.
  CPlyHolRec(uint8_t kind, CAttach* attach, CPlyHol* shape, const CVector2D& point);
  CPlyHolRec(CAttach* attach, std::unique_ptr<CPlyHol> shape, const CVector2D& point);
  // The first step deletes the shape and its placement when the shape is
  // dead, or as the finished polygon when the placement is.
  ~CPlyHolRec() override;

  void Do(CModelDoc* doc) override;
  int Undo(CModelDoc* doc) override;
  int Redo(CModelDoc* doc) override;
  std::string GetOperationName() const override;

  uint8_t m_kind;
  CAttach* m_pAttach;
  CPlyHol* m_pShape;
  CVector2D m_point;

 private:
  int Flip(CModelDoc* doc, bool redo);

  std::unique_ptr<CPlyHol> m_owned;
};

// Ends the polygon the document is drawing: its first record becomes the
// finished polygon and the records of its single points go. A polygon of
// fewer than three points is taken back altogether, so nothing half built
// stays on the panel.
void FinishPolygon(CModelDoc* doc);
