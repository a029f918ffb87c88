#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

class CAtcLink;
class CAttach;
class CAttachElm;
class CElement;
class CMaterial;
class CPC;
class CRC;
class CTexture;
class CTreeElm;
class CVector3D;

// Removes the first occurrence of the pointer; 1 when it was there, else 0.
template <typename T>
int RemovePtr(std::vector<T*>& list, const T* pointer) {
  const auto at = std::find(list.begin(), list.end(), pointer);
  if (at == list.end()) return 0;
  list.erase(at);
  return 1;
}

// The attachments of an element that carries them or is cut by them: a
// panel lists those it carries and those that cut it, a part those it
// carries.
//
// Every holder that lists an attachment may delete it: destroying a holder
// deletes each attachment it lists, and an attachment's destructor takes it
// off its carrier's and its targets' lists.
class CAttachHolder {
 public:
  CAttachHolder() = default;
  // Attachments stay with the holder they were made for: a copy starts empty.
  CAttachHolder(const CAttachHolder& /*other*/) {}
  // Keeps its own attachments.
  CAttachHolder& operator=(const CAttachHolder& /*other*/) { return *this; }
  virtual ~CAttachHolder();

  // The attachment list of an element that has one (panels, parts), or null.
  static CAttachHolder* Of(CElement* element);

  // Attaches the element at the world point: the panels' cut object of an
  // attached element. An attachment that is not alive means the place was
  // refused. Null in the base.
  virtual CAttach* AttachAt(CAttachElm* /*elm*/, const CVector3D& /*point*/, int /*flag*/) { return nullptr; }
  // Non-zero when the owner still accepts the attachment through the link.
  virtual int ContainsPoint(CAttach* /*attach*/, CAtcLink* /*link*/) { return 0; }
  virtual int Detach(CAttachElm* /*elm*/) { return 0; }
  // Lets the plate panels among `panels` cut an object for every live
  // attachment that this owner carries; the first live cut wins, refused ones
  // are deleted. Returns 1.
  virtual int BuildPlateCuts(const std::vector<CTreeElm*>& panels);
  // Sets the outline flag of every listed attachment of the element.
  virtual void SetOutline(CAttachElm* elm, char flag);
  virtual int UpdateAttachPositions() { return 0; }
  // The material and texture that an attachment's link meshes take on this
  // owner; none in the base.
  virtual CMaterial* GetMaterial() { return nullptr; }
  virtual CTexture* GetTexture() { return nullptr; }
  // The first attachment carried by this owner that the pointer hits, or
  // null; the hit primitive is recorded in the pick context.
  virtual CAttach* HitTest(CPC* pc);

  // Lists an attachment held elsewhere as well (a panel that it cuts); 1.
  int Add(CAttach* attach);
  // Lists a new attachment; the holder deletes it unless another holder that
  // lists it does so first. 1.
  int Add(std::unique_ptr<CAttach> attach);
  // Takes the first occurrence off the list without deleting it; 1 when it
  // was listed, else 0.
  int Remove(const CAttach* attach) {
    ++m_revision;
    return RemovePtr(m_attaches, attach);
  }
  // Puts the listed attachments that `order` names into that order, in the
  // slots they hold now; the others keep theirs. Lists with an attachment
  // twice are left as they are.
  void RestoreOrder(const std::vector<CAttach*>& order);
  // The first attachment of the element that is alive, or null.
  CAttach* FindByElement(const CAttachElm* elm) const;
  // Draws every listed attachment; one that drawing takes off the list (or
  // deletes) before its turn is skipped.
  void ForEachAttach(CRC* rc) const;

  const std::vector<CAttach*>& GetAttaches() const { return m_attaches; }
  int GetSize() const { return static_cast<int>(m_attaches.size()); }

 private:
  // Tests one attachment by its outline on the owner, or with the pick
  // context's bit for attached parts, by its element under the placement.
  CAttach* HitOutline(CPC* pc, CAttach* attach) const;
  CAttach* HitElement(CPC* pc, CAttach* attach) const;

  std::vector<CAttach*> m_attaches;
  uint64_t m_revision = 0;  // counts changes of the list, for walks that run code
};
