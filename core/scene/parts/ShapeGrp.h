#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/scene/element/TreeElm.h"
#include "core/scene/mesh/DspObj.h"
#include "core/scene/mesh/PgnOwner.h"
#include "core/scene/mesh/Polygon.h"

class CArchive;
class CMaterialAry;
class CMatrix3D;
class CPC;
class CRC;
class CShapeGrp;

// An ordered list of shape groups that owns them: a part's top-level groups,
// or a group's children.
class CShapeGrpAry {
 public:
  CShapeGrpAry();
  CShapeGrpAry(const CShapeGrpAry&) = delete;
  CShapeGrpAry& operator=(const CShapeGrpAry&) = delete;
  virtual ~CShapeGrpAry();

  int GetSize() const { return static_cast<int>(m_groups.size()); }
  // Throws std::out_of_range for an index outside the list.
  CShapeGrp* GetAt(int i) const;
  CShapeGrp* operator[](int i) const { return GetAt(i); }
  // Appends a group that the list takes over.
  CShapeGrp* Add(std::unique_ptr<CShapeGrp> group);
  // Position of this very group; -1 for null or when absent.
  int GetIndex(const CShapeGrp* group) const;
  void DeleteAll();
  // Deletes every group and leaves n null entries (none for n <= 0), for a
  // reader to fill.
  void Reset(int n);
  // Exchanges the groups of the two lists.
  void Swap(CShapeGrpAry& other) noexcept { m_groups.swap(other.m_groups); }

 private:
  std::vector<std::unique_ptr<CShapeGrp>> m_groups;
};

// A named node of a part's shape tree: its own polygons and child groups,
// shown, hidden, drawn, picked and welded together. Its polygons take their
// material and texture from the part at the top of the tree.
class CShapeGrp : public CTreeElm, public CDspObj, public CPgnOwner {
 public:
  // Display requests of SetDisplay: hide, or with kDisplayRequestShow show,
  // the group and keep it so against plain state changes.
  static constexpr uint8_t kDisplayRequest = 4;
  static constexpr uint8_t kDisplayRequestShow = 0x80;
  // Flag bit of the tree entry: hidden by a request.
  static constexpr uint8_t kFlagHiddenByRequest = 0x01;

  CShapeGrp();
  // A copy under `parent`: name, display state and flag (not the tree item),
  // the box, and every polygon and child group copied beneath it; the
  // polygons look their material and texture up again in the part above.
  CShapeGrp(const CShapeGrp& source, CElement* parent);
  CShapeGrp(const CShapeGrp&) = delete;
  CShapeGrp& operator=(const CShapeGrp&) = delete;
  ~CShapeGrp() override;

  CElement* GetPgnParent() const override { return m_pParent; }
  CElement* GetParent() const { return m_pParent; }
  void SetParent(CElement* parent) { m_pParent = parent; }

  // Faces of the tree; a hidden group's own faces count only when `all` is
  // non-zero (its children decide for themselves).
  int GetFaceCount(int all) const;
  // Turns the single colours of the tree's polygons into materials of the array.
  void ColorToMaterial(CMaterialAry* materials);
  // Welds (on non-zero) or unwelds every polygon of the tree; 1 when any changed.
  int Weld(int on);
  // Appends every polygon of the tree to `target`, which does not own them.
  void CollectPolygons(std::vector<CPolygon*>& target) const;

  // Draws the tree, each group setting the context's display state to its
  // own so that hidden groups' polygons draw nothing; the state is left as
  // the last group set it.
  void Draw(CRC* rc) override;
  // The group of the nearest face hit under the pointer, or null; hidden
  // groups' own faces are skipped, dead groups give null.
  CShapeGrp* HitTest(CPC* pc, const CMatrix3D* matrix) override;
  // The box of the tree's polygons, the children's boxes updated first.
  void UpdateBox() override;
  // Recomputes the following texture coordinates of every polygon of the tree.
  void UpdateAllTexCoord();
  // Every polygon of the tree that does not yet follow its shape with its
  // texture coordinates is made to, and recomputed.
  void EnableAutoTexCoord();

  // Sets the display state of a live group with a tree item and of its
  // children, appending each to `changed` when given. A request (4, or 0x84
  // to show) hides or shows the group for good; other states leave a group
  // hidden by a request as it is.
  void SetDisplay(std::vector<CTreeElm*>* changed, char state) override;

  static CArchive& Write(CArchive& ar, const CShapeGrp& group);
  // Reads a record into the group, whose parent must be set so that its
  // polygons find the part's materials and textures. A damaged record
  // throws CArchiveException and leaves the group as it was.
  static CArchive& Read(CArchive& ar, CShapeGrp& group);

  CPolygonAry m_polygons;         // the group's own shapes; their owner is the group
  CShapeGrpAry m_children;        // child groups, their parent this group
  CElement* m_pParent = nullptr;  // the parent group, or the part; not owned

 private:
  // Applies a display request or state to this group alone.
  void ApplyDisplay(uint8_t state);
  static void ReadRecord(CArchive& ar, CShapeGrp& group, int depth);
};
