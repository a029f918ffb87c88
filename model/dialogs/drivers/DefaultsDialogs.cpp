/*
 * Opens the environment dialog and the dialogs for the defaults of walls, columns, beams, rooms
 * and holes. Both entries run inside Exports().Run and first ask IdleDoc for the document,
 * returning 0 when it gives none.
 */
#include "model/app/ExportGuard.h"
#include "model/app/ModelApp.h"
#include "model/dialogs/settings/EnvDlg.h"
#include "model/dialogs/settings/beams/BeamDefDlg.h"
#include "model/dialogs/settings/columns/ColumnDefDlg.h"
#include "model/dialogs/settings/rooms/RoomDefDlg.h"
#include "model/dialogs/settings/surfaces/HolDefDlg.h"
#include "model/dialogs/settings/walls/WallDefDlg.h"
#include "model/document/doc/ModelDoc.h"
#include "platform/ui/DialogIds.h"

using namespace mdl;

int COrvModelApp::OpenEnv(void* doc) {
  return Exports().Run(0, [&] {
    CModelDoc* found = IdleDoc(doc);
    if (found == nullptr) return 0;
    CEnvDlg dialog;
    dialog.SetData(found->m_state);
    // The state changes on OK alone, but the result is 1 after Cancel too: it tells that the
    // dialog ran, not that something changed.
    if (dialog.DoModal() == orv::IDOK) dialog.GetData(found->m_state);
    return 1;
  });
}

int COrvModelApp::OpenDef(void* doc, int kind) {
  return Exports().Run(0, [&] {
    CModelDoc* found = IdleDoc(doc);
    if (found == nullptr) return 0;
    switch (kind) {
      case kDefWall:
        return OpenWallDefaults(*found);
      case kDefColumn:
        return OpenColumnDefaults(*found);
      case kDefBeam:
        return OpenBeamDefaults(*found);
      case kDefRoom:
        return OpenRoomDefaults(*found);
      case kDefHole:
        return OpenHoleDefaults(*found);
      default:
        // An unknown kind opens nothing and returns 1, unlike a missing document.
        return 1;
    }
  });
}
