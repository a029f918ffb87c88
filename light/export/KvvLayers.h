#pragma once

#include <cstdint>
#include <vector>

class CArchive;
class CMultiTxtAry;
class CPrjAry;
class CProjection;

// The projection list of a mesh record and the texture layer lists of its
// patches and objects, which refer to it by position.

// The live projections, in order: those a mesh record lists.
std::vector<const CProjection*> KvvLiveProjections(const CPrjAry* projections);
// For every alive layer, the position of its projection among the listed
// ones; a layer whose projection is not listed is left out, and the list
// ends at what its count byte holds.
std::vector<uint8_t> KvvLayerList(const CMultiTxtAry* layers, const std::vector<const CProjection*>& listed);
// The count byte, then one position byte a layer.
void WriteKvvLayerList(CArchive& ar, const std::vector<uint8_t>& layers);
