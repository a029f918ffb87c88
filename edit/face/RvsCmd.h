#pragma once

#include "edit/doc/EditCmd.h"
#include "edit/face/FaceList.h"

// Reverses the orientation of listed faces: their corner order and the
// normals of the vertices they use. The step is its own inverse.
class CRvsCmd : public CEditCmd {
 public:
  explicit CRvsCmd(CFaceList faces) : m_faces(std::move(faces)) {}

  // Turns every listed face over; a vertex of two listed faces is negated
  // twice.
  void FlipFaces();

  int Do(CEditMng* doc) override;
  int Undo(CEditMng* doc) override;
  int Redo(CEditMng* doc) override;

 private:
  CFaceList m_faces;
};
