/*
 * Ties a camera view to a tree entry that holds its name, and keeps an owning list of such
 * elements. Names move to the entry when a camera is taken in or read, and return when it is
 * copied out or written. Clipboard transfer goes through the same Write and Read as archives.
 */
#include "core/scene/render/camera/CameraElm.h"

#include <algorithm>

#include "core/scene/element/ClipData.h"

CCameraElm::CCameraElm() {
  m_category = kCategoryAtt;
  m_type = kTypeCam;
  SetAlive(true);
}

CCameraElm::CCameraElm(const CCamera& camera) : CCameraElm() {
  m_camera.Copy(camera);
  // CCamera::IsSame also compares m_name; with both left empty, the entry names alone decide.
  m_camera.m_name.clear();
  GetTreeInfo()->SetName(camera.m_name);
}

CCameraElm::CCameraElm(const CCameraElm& other) : CTreeElm(other), m_camera(other.m_camera) {}

CCameraElm& CCameraElm::operator=(const CCameraElm& other) {
  if (this == &other) return *this;
  CopyElmAttr(other);
  m_camera.Copy(other.m_camera);
  return *this;
}

void CCameraElm::CopyTo(CCamera& camera) const {
  camera.Copy(m_camera);
  camera.m_name = GetTreeInfo()->GetName();
}

int CCameraElm::IsSame(const CCameraElm& other) const {
  const bool same = GetTreeInfo()->GetName() == other.GetTreeInfo()->GetName() && m_camera.IsSame(other.m_camera) != 0;
  return same ? 1 : 0;
}

int CCameraElm::IsSame(const CCamera& camera) const {
  // IsSameView leaves out the half width, so it is compared here, and the entry's name stands in
  // for the empty m_name.
  const bool same = GetTreeInfo()->GetName() == camera.m_name && m_camera.m_halfWidth == camera.m_halfWidth &&
                    m_camera.IsSameView(camera) != 0;
  return same ? 1 : 0;
}

void CCameraElm::Write(CArchive& ar) const { m_camera.Write(ar, GetTreeInfo()->GetName()); }

void CCameraElm::Read(CArchive& ar) {
  CCamera::Record record = CCamera::ReadRecord(ar);
  GetTreeInfo()->SetName(record.name);
  // SetRecord copies the record's name into m_camera, so it must be empty by then.
  record.name.clear();
  m_camera.SetRecord(record);
}

HGLOBAL CCameraElm::GetGlobalData() const {
  return WriteClipData([this](CArchive& ar) { Write(ar); });
}

int CCameraElm::SetGlobalData(const HGLOBAL& data) {
  return ReadClipData(data, [this](CArchive& ar) { Read(ar); }) ? 1 : 0;
}

int CCameraAry::Find(const CCameraElm* camera) const {
  for (size_t i = 0; i < m_cameras.size(); ++i) {
    if (m_cameras[i].get() == camera) return static_cast<int>(i);
  }
  return -1;
}

CCameraElm* CCameraAry::Add(const CCameraElm& camera, int* added) {
  // Cleared first, so that a caller still reads 0 if making or storing the copy throws.
  if (added) *added = 0;
  CCameraElm* copy = Add(std::make_unique<CCameraElm>(camera));
  if (added) *added = 1;
  return copy;
}

CCameraElm* CCameraAry::Add(std::unique_ptr<CCameraElm> camera) {
  m_cameras.push_back(std::move(camera));
  return m_cameras.back().get();
}

int CCameraAry::Delete(const CCameraElm& camera) {
  auto found = std::find_if(m_cameras.begin(), m_cameras.end(),
                            [&camera](const std::unique_ptr<CCameraElm>& c) { return c && c->IsSame(camera); });
  if (found == m_cameras.end()) return 0;
  // Later cameras move down one index but keep their addresses. If the argument is the found
  // element itself, it is destroyed here and must not be used afterwards.
  m_cameras.erase(found);
  return 1;
}
