#pragma once

#include <memory>
#include <vector>

#include "core/scene/projection/Projection.h"

class CMatrix3D;
class CTextureAry;

// The projections of one part, in order; the array owns them. Texture layers
// and records refer to them by pointer and index. Entries may be null.
class CPrjAry {
 public:
  CPrjAry() = default;
  CPrjAry(const CPrjAry&) = delete;
  CPrjAry& operator=(const CPrjAry&) = delete;
  virtual ~CPrjAry();

  int GetSize() const { return static_cast<int>(m_projections.size()); }
  // Throws std::out_of_range for an index outside the array.
  CProjection* GetAt(int i) const;
  CProjection* operator[](int i) const { return GetAt(i); }

  // Appends a copy of the projection, so that no projection is owned twice;
  // with textures given the copy takes an equal texture of that array (or a
  // copy added to it), otherwise it keeps the texture. With `added` given, an
  // equal projection already held is returned instead and *added says
  // whether one was appended. Null for a null projection.
  CProjection* Add(const CProjection* projection, int* added = nullptr, CTextureAry* textures = nullptr);
  // The same without copying: the array takes the projection over when it
  // appends it, and leaves it with the caller when it returns an equal one.
  CProjection* Add(std::unique_ptr<CProjection>& projection, int* added = nullptr);
  // Appends an entry as it is, null included (the readers' way).
  void Append(std::unique_ptr<CProjection> projection);
  // The projection placed by the matrix: the first entry equal to it under
  // the placement, else a copy placed by the matrix, its texture the equal
  // one of `textures` (a copy added there when missing), appended.
  CProjection* AddPlaced(const CProjection& projection, CTextureAry* textures, const CMatrix3D& placement);
  // Position of this very projection; -1 for null or when absent.
  int GetIndex(const CProjection* projection) const;
  void DeleteAll();
  // Hands every entry over to the caller, in order, leaving the array empty.
  std::vector<std::unique_ptr<CProjection>> TakeAll();

 private:
  CProjection* FindEqual(const CProjection* projection) const;

  std::vector<std::unique_ptr<CProjection>> m_projections;
};
