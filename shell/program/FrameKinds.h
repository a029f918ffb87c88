#pragma once

class CDocumentKinds;
class CFrameHost;

// Registers the program's four kinds of document window (modelling, parts
// editor, lighting, viewer) with the kinds, each made on the host.
void RegisterFrameKinds(CDocumentKinds& kinds, CFrameHost& host);
