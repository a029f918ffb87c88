/*
 * Places a part or lamp through an attachment that exists before the command is done. Make creates
 * the attachment, marked pending, around the caller's element; Do points it at an element held by
 * the part and clears the mark. Undo and Redo then only flip alive bytes and tell the tree, and
 * the destructor frees what was left dead. m_added separates an element that this command appended
 * from one that the part held already.
 */
#include "edit/cmd/PlaceCmd.h"

#include <string>
#include <utility>
#include <vector>

#include "core/geometry/primitives/SnapGrid.h"
#include "core/scene/attach/Attach.h"
#include "core/scene/lamp/Lamp.h"
#include "core/scene/parts/Parts.h"
#include "edit/doc/EditMng.h"
#include "edit/draw/EditAttach.h"
#include "edit/state/HostSettings.h"
#include "platform/io/FormatText.h"

namespace {

constexpr char kInfoPlaceLampAt[] = "名前=%s : X=%10.3f : Y=%10.3f : Z=%10.3f ";
constexpr char kInfoPlacePartAt[] = "名前=%s : X=%d : Y=%d : Z=%d ";
constexpr char kInfoPlaceLampUndo[] = "【光源の設置の取り消し】";
constexpr char kInfoPlaceLampRedo[] = "【光源の設置のやり直し】";
constexpr char kInfoPlacePartUndo[] = "【部品の設置の取り消し】";
constexpr char kInfoPlacePartRedo[] = "【部品の設置のやり直し】";
// Lamp positions show thousandths, part positions tenths cut to whole units.
constexpr int kLampDigits = -3;
constexpr int kPartDigits = -1;

// Gives an empty name when there is no element or it has no tree info.
std::string NameOf(const CElement* element) {
  const CTreeInfo* info = element != nullptr ? element->GetTreeInfo() : nullptr;
  return info != nullptr ? info->GetName() : std::string();
}

// Takes a lamp off the array (deleting it); the array has no removal of its own.
void DeleteLamp(CLampAry& lamps, const CLamp* lamp) {
  // TakeAll hands over ownership of the lamps. The one not added back is freed when the local
  // vector goes out of scope.
  std::vector<std::unique_ptr<CLamp>> all = lamps.TakeAll();
  for (std::unique_ptr<CLamp>& held : all) {
    if (held.get() != lamp) lamps.Add(std::move(held));
  }
}

}  // namespace

namespace edt {

std::string PlacedText(const CAttach& attach, bool lamp) {
  const CVector3D& p = attach.m_position;
  const std::string name = NameOf(attach.m_pElm);
  if (lamp) {
    return kInfoPlaceLamp + FormatText(kInfoPlaceLampAt, name.c_str(), GetRoundPow10(p.x, kLampDigits),
                                       GetRoundPow10(p.y, kLampDigits), GetRoundPow10(p.z, kLampDigits));
  }
  // The value is rounded to tenths first and the cast then drops the fraction: 12.96 becomes 13.0
  // and shows 13, while 12.94 becomes 12.9 and shows 12.
  return kInfoPlacePart + FormatText(kInfoPlacePartAt, name.c_str(), static_cast<int>(GetRoundPow10(p.x, kPartDigits)),
                                     static_cast<int>(GetRoundPow10(p.y, kPartDigits)),
                                     static_cast<int>(GetRoundPow10(p.z, kPartDigits)));
}

}  // namespace edt

std::unique_ptr<CPlaceCmd> CPlaceCmd::Make(CEditMng* doc, CAttachElm* element, const CVector3D& point,
                                           const CVector3D& normal, bool* fits) {
  CAttach* attach = edt::AddAttach(*doc->GetParts(), element, point, normal, fits);
  attach->m_pending = 1;
  doc->GetParts()->SetDirty(1);
  // The cast gives null for an element that is not a lamp, and the command then treats it as a
  // part.
  return std::make_unique<CPlaceCmd>(attach, dynamic_cast<CLamp*>(element) != nullptr);
}

CPlaceCmd::~CPlaceCmd() {
  // m_doc stays null until Do or Undo has run, and nothing is taken off the part before that.
  if (m_doc == nullptr || m_doc->GetParts() == nullptr) return;
  CParts& part = *m_doc->GetParts();
  // Only dead elements are freed, since live ones are still in use by the part. The attachment is
  // deleted only once the holder reports that it let go of it.
  if (m_attach != nullptr && !m_attach->IsAlive() && part.CAttachHolder::Remove(m_attach) != 0) delete m_attach;
  if (m_added != nullptr && !m_added->IsAlive()) {
    if (m_lamp) {
      DeleteLamp(part.m_lamps, static_cast<CLamp*>(m_added));
    } else {
      part.m_children.DeletePtr(static_cast<CParts*>(m_added));
    }
  }
}

void CPlaceCmd::Refresh(CEditMng* doc) {
  doc->GetParts()->SetDirty(1);
  doc->RefreshSurfaceMarkers();
  doc->UpdateSurfaceGeometry();
}

int CPlaceCmd::Do(CEditMng* doc) {
  CEditCmd::Do(doc);
  m_doc = doc;
  CParts& part = *doc->GetParts();
  CAttachElm* element = m_attach->m_pElm;
  // The part's own element, either one found equal or the one just appended; added tells which.
  CAttachElm* held = nullptr;
  if (m_lamp) {
    // The same lamp placed again shares the lamp the part holds already.
    int added = 0;
    held = part.m_lamps.Add(static_cast<const CLamp*>(element), &added);
    if (added != 0) m_added = held;
  } else {
    auto copy = std::make_unique<CParts>(*static_cast<CParts*>(element));
    int added = 0;
    held = part.m_children.Add(copy, &added);
    if (added != 0) {
      // Set only for an appended element. An element that was there before may serve other
      // attachments, so Undo must not clear its alive byte.
      m_added = held;
      if (EditHostSettings().autoTexUpdate != 0) static_cast<CParts*>(held)->EnableAutoTexCoord();
    }
  }
  // From here the attachment no longer depends on the caller's element.
  m_attach->SetElement(held, &part);
  m_attach->m_pending = 0;
  doc->m_state.AddTreeAdded(m_attach, 0);
  if (m_added != nullptr) {
    m_added->SetAlive(true);
    doc->m_state.AddTreeAdded(m_added, 0);
  }
  Refresh(doc);
  return 1;
}

int CPlaceCmd::Undo(CEditMng* doc) {
  if (CEditCmd::Undo(doc) == 0) return 0;
  m_doc = doc;
  doc->m_state.AddTreeRemoved(m_attach, 0);
  // With a shared element m_added is null, and only the attachment disappears.
  if (m_added != nullptr) {
    doc->m_state.AddTreeRemoved(m_added, 0);
    m_added->SetAlive(false);
  }
  m_attach->SetAlive(false);
  Refresh(doc);
  doc->UpdateStatus();
  if (IsDone()) doc->m_state.SetInfo(m_lamp ? kInfoPlaceLampUndo : kInfoPlacePartUndo);
  return 1;
}

int CPlaceCmd::Redo(CEditMng* doc) {
  if (CEditCmd::Redo(doc) == 0) return 0;
  doc->m_state.AddTreeAdded(m_attach, 0);
  if (m_added != nullptr) {
    doc->m_state.AddTreeAdded(m_added, 0);
    m_added->SetAlive(true);
  }
  m_attach->SetAlive(true);
  Refresh(doc);
  if (m_lamp) doc->UpdateStatus();
  if (IsDone()) doc->m_state.SetInfo(m_lamp ? kInfoPlaceLampRedo : kInfoPlacePartRedo);
  return 1;
}
