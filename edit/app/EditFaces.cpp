/*
 * Reverses or reshades the selected faces: each call gathers them, moves them into a command,
 * changes them through it and only then hands the command to Do, whose result is the answer.
 */
#include <memory>

#include "edit/app/EditApp.h"
#include "edit/app/ExportGuard.h"
#include "edit/doc/EditMng.h"
#include "edit/face/RvsCmd.h"
#include "edit/face/SmtCmd.h"

int COrvEditApp::Reverse(void* doc) {
  return edt::Exports().Run(0, [&] {
    CEditMng* found = FindDoc(doc);
    if (found == nullptr) return 0;
    CFaceList faces = CFaceList::FromSelection(found->m_state);
    if (faces.IsEmpty()) return 0;
    auto cmd = std::make_unique<CRvsCmd>(std::move(faces));
    cmd->FlipFaces();
    return cmd.release()->Do(found);
  });
}

int COrvEditApp::Smooth(void* doc, int smooth) {
  return edt::Exports().Run(0, [&] {
    CEditMng* found = FindDoc(doc);
    if (found == nullptr) return 0;
    CFaceList faces = CFaceList::FromSelection(found->m_state);
    if (faces.IsEmpty()) return 0;
    const int32_t mode = smooth != 0 ? CSmtCmd::kSmooth : CSmtCmd::kFlat;
    auto cmd = std::make_unique<CSmtCmd>(mode, std::move(faces));
    if (mode == CSmtCmd::kSmooth) {
      cmd->SetSmoothNormals();
    } else {
      cmd->SetFlatNormals();
    }
    // The branch above only prepares the normals; this puts them on the faces, so it has to follow
    // either setter.
    cmd->ApplyNormals(cmd->GetNewNormals());
    return cmd.release()->Do(found);
  });
}
