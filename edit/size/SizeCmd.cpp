#include "edit/size/SizeCmd.h"

#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "core/geometry/primitives/Tolerance.h"
#include "core/scene/parts/Parts.h"
#include "edit/doc/EditMng.h"
#include "edit/marker/SizBox.h"
#include "edit/size/PartStretch.h"

namespace {

constexpr std::array<const char*, 3> kInfoSizeAxis = {"【幅の寸法の変更】 ", "【奥行の寸法の変更】 ",
                                                      "【高さの寸法の変更】 "};
constexpr char kInfoSizeUndo[] = "【寸法の変更の取り消し】";
constexpr char kInfoSizeRedo[] = "【寸法の変更のやり直し】";

}  // namespace

namespace edt {

const char* SizeHeader(int axis) { return kInfoSizeAxis.at(static_cast<size_t>(axis)); }

CVector3D PartSize(CEditMng* doc) {
  const CBox3D box = doc->GetParts()->GetBox();
  return box.IsValid() ? box.max - box.min : CVector3D();
}

}  // namespace edt

std::unique_ptr<CSizCmd> CSizCmd::Make(CEditMng* doc, CSizArw* arrow, double length) {
  const char* header = edt::SizeHeader(arrow->GetAxis());
  const double old = arrow->GetLength();
  if (arrow->SetLength(&length) == 0) {
    doc->m_state.SetInfo(std::string(header) + edt::kInfoSizeRefused);
    return nullptr;
  }
  doc->RefreshSurfaceChain();
  doc->m_state.m_size.Set(edt::PartSize(doc));
  doc->UpdateStatus();
  doc->m_state.SetInfo(header);
  return std::make_unique<CSizCmd>(arrow, old, length);
}

bool CSizCmd::Changes() const { return std::fabs(m_oldLength - m_newLength) >= kTolerance; }

void CSizCmd::Apply(CEditMng* doc, double length, const char* text) {
  m_arrow->SetLength(&length);
  doc->RefreshSurfaceChain();
  doc->m_state.m_size.Set(edt::PartSize(doc));
  if (IsDone()) doc->m_state.SetInfo(text);
}

int CSizCmd::Undo(CEditMng* doc) {
  if (CEditCmd::Undo(doc) == 0) return 0;
  Apply(doc, m_oldLength, kInfoSizeUndo);
  return 1;
}

int CSizCmd::Redo(CEditMng* doc) {
  if (CEditCmd::Redo(doc) == 0) return 0;
  Apply(doc, m_newLength, kInfoSizeRedo);
  return 1;
}

std::unique_ptr<CSizAllCmd> CSizAllCmd::Make(CEditMng* doc, const CVector3D& size) {
  const CVector3D old = edt::PartSize(doc);
  if (edt::Resize(*doc, size) == 0) {
    doc->m_state.SetInfo(std::string(edt::kInfoSizeTyped) + edt::kInfoSizeRefused);
    return nullptr;
  }
  const CVector3D now = edt::PartSize(doc);
  doc->RefreshSurfaceChain();
  doc->m_sizeBox.Update();
  doc->m_state.m_size.Set(now);
  doc->m_state.SetInfo(edt::kInfoSizeTyped);
  return std::make_unique<CSizAllCmd>(old, now);
}

bool CSizAllCmd::Changes() const { return !m_oldSize.IsEqual(m_newSize); }

void CSizAllCmd::Apply(CEditMng* doc, const CVector3D& size, const char* text) {
  edt::Resize(*doc, size);
  doc->RefreshSurfaceChain();
  doc->m_sizeBox.Update();
  doc->m_state.m_size.Set(edt::PartSize(doc));
  if (IsDone()) doc->m_state.SetInfo(text);
}

int CSizAllCmd::Undo(CEditMng* doc) {
  if (CEditCmd::Undo(doc) == 0) return 0;
  Apply(doc, m_oldSize, kInfoSizeUndo);
  return 1;
}

int CSizAllCmd::Redo(CEditMng* doc) {
  if (CEditCmd::Redo(doc) == 0) return 0;
  Apply(doc, m_newSize, kInfoSizeRedo);
  return 1;
}
