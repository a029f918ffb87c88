#pragma once

#include "light/export/GlimraScene.h"
#include "light/export/LightViewer.h"

class CLightDoc;
struct CKvvState;

// The calculation's light as the viewer-file writer bakes it: the viewer
// colours of the receiving points of polygon records and refined light, the
// colours shown at patch corners, and the display mapping. Sets the
// calculation's colour optimisation for the file, which stays so after the
// export. Without a calculation the file gets no colours and the document's
// stored display mapping.
KvvLight ViewerLight(CLightDoc& doc, const CKvvState& settings);

// The calculation's display colours, radiance, lamp dimming and display
// mapping as the text scene takes them; without a calculation only the
// document's stored mapping.
GlimraLight GlimraSceneLight(const CLightDoc& doc);
