#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/scene/element/TreeElm.h"
#include "core/scene/render/camera/Camera.h"
#include "platform/os/GlobalMemory.h"

class CArchive;

// A named camera of a document: an entry in the element tree that holds a
// view. Its name is the tree entry's, which the tree shows and renames; the
// view it holds keeps no name of its own, and the element's record, copies
// and comparisons take the entry's name in its place.
class CCameraElm : public CTreeElm {
 public:
  CCameraElm();
  // The camera's view (CCamera::Copy) under the camera's name.
  explicit CCameraElm(const CCamera& camera);
  // The tree part, then the view by CCamera::Copy.
  CCameraElm(const CCameraElm& other);
  CCameraElm& operator=(const CCameraElm& other);
  ~CCameraElm() override = default;

  // Gives a camera this element's view (CCamera::Copy) and name.
  void CopyTo(CCamera& camera) const;
  // 1 when the names and views are exactly equal (CCamera::IsSame), else 0.
  int IsSame(const CCameraElm& other) const;
  int IsSame(const CCamera& camera) const;

  // The camera record under the entry's name.
  void Write(CArchive& ar) const;
  // Reads a whole record before changing anything; the name goes to the entry.
  void Read(CArchive& ar);

  // The camera record in a new clipboard block.
  HGLOBAL GetGlobalData() const;
  // Reads a camera record from a clipboard block; 0 for a null block.
  int SetGlobalData(const HGLOBAL& data);

  CCamera m_camera;  // the view; its m_name stays empty
};

// The named cameras of a document. The array owns its cameras.
class CCameraAry {
 public:
  CCameraAry() = default;
  CCameraAry(const CCameraAry&) = delete;
  CCameraAry& operator=(const CCameraAry&) = delete;
  virtual ~CCameraAry() = default;

  int GetSize() const { return static_cast<int>(m_cameras.size()); }
  CCameraElm* GetAt(int i) const { return m_cameras[static_cast<size_t>(i)].get(); }
  CCameraElm* operator[](int i) const { return GetAt(i); }
  // Index of this very camera, -1 when the array does not hold it.
  int Find(const CCameraElm* camera) const;

  // Appends a copy (also of a camera already present) and returns it; when
  // given, *added is 0 until the copy is in and 1 afterwards.
  CCameraElm* Add(const CCameraElm& camera, int* added = nullptr);
  // Appends a camera that the array takes over.
  CCameraElm* Add(std::unique_ptr<CCameraElm> camera);
  // Deletes the first camera that IsSame finds equal; 1 when there was one.
  int Delete(const CCameraElm& camera);
  void DeleteAll() { m_cameras.clear(); }

 private:
  std::vector<std::unique_ptr<CCameraElm>> m_cameras;
};
