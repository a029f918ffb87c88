#pragma once

#include <string>
#include <vector>

#include "light/export/KvvTextures.h"

class CBMP;
class CParts;
class CRC;
struct CKvvState;

// Writes one part as a viewer file without light mapping (gamma 0): one room
// of one item whose sub-item holds the part's polygon sets, the part's
// textures, and the report beside it. The icons and their list are freed on
// every path. 1 written; 0 for a null part or context or a file that cannot
// be written (no report then). The file replaces the target only once it is
// whole.
int WriteObjViewer(CParts* part, const std::string& path, CRC* rc, std::vector<CBMP*>* icons, const CKvvState& settings,
                   float& progress, const KvvReductionQuestion& ask = {});
