#pragma once

#include <cstdint>
#include <vector>

#include "core/geometry/primitives/Vector.h"
#include "edit/doc/EditCmd.h"
#include "edit/face/FaceList.h"

// Smooth or flat shading of listed faces: the normals every corner had and
// gets, in list and corner order. Vertex normals are shared, so a later
// corner of the walk overwrites an earlier one's vertex.
class CSmtCmd : public CEditCmd {
 public:
  static constexpr int32_t kFlat = 0;
  static constexpr int32_t kSmooth = 1;

  CSmtCmd(int32_t smooth, CFaceList faces) : m_smooth(smooth), m_faces(std::move(faces)) {}

  // Corners at one position (within the tolerance on each coordinate) whose
  // old normals are not turned away from each other get the normalised sum
  // of their old normals.
  void SetSmoothNormals();
  // Each corner gets its face's normal.
  void SetFlatNormals();
  void ApplyNormals(const std::vector<CVector3F>& normals);

  int Do(CEditMng* doc) override;
  int Undo(CEditMng* doc) override;
  int Redo(CEditMng* doc) override;

  const std::vector<CVector3F>& GetNewNormals() const { return m_newNormals; }

 private:
  int32_t m_smooth;
  CFaceList m_faces;
  std::vector<CVector3F> m_oldNormals;
  std::vector<CVector3F> m_newNormals;
};
