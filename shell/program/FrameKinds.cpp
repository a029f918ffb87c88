/*
 * Binds each document kind to a maker that builds its frame window on the host; no frame is made
 * until a maker runs.
 */
#include "shell/program/FrameKinds.h"

#include <memory>

#include "shell/dispatch/DocumentKinds.h"
#include "shell/lighting/LightFrame.h"
#include "shell/modelling/ModelFrame.h"
#include "shell/partsedit/EditFrame.h"
#include "shell/viewer/KvvFrame.h"

void RegisterFrameKinds(CDocumentKinds& kinds, CFrameHost& host) {
  // The makers hold the host by reference, so it must outlive them.
  kinds.Register(DocumentKind::model, [&host] { return std::make_unique<CModelFrame>(host); });
  kinds.Register(DocumentKind::partsEditor, [&host] { return std::make_unique<CEditFrame>(host); });
  kinds.Register(DocumentKind::lighting, [&host] { return std::make_unique<CLightFrame>(host); });
  kinds.Register(DocumentKind::viewer, [&host] { return std::make_unique<CKvvFrame>(host); });
}
