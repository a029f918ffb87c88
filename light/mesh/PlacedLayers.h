#pragma once

#include <memory>

class CArchive;
class CMatrix3D;
class CMultiTxt;
class CMultiTxtAry;
class CPrjAry;
class CTextureAry;

// The light scene's copies of a part's texture layers: placed in the world
// by the part's placement, each light element holding a list of its own.
namespace lgt {

// A layer on the source layer's projection placed by the matrix, taken from
// `placed` when an equal one is there and appended to it otherwise, its
// texture the equal one of `textures`; alive as the source, without
// coordinates until the list is updated.
std::unique_ptr<CMultiTxt> PlaceLayer(const CMultiTxt& source, CPrjAry& placed, CTextureAry* textures,
                                      const CMatrix3D& placement);
// One placed layer for every alive layer of the source list, in order, over
// the elements' vertex colours.
std::unique_ptr<CMultiTxtAry> PlaceLayers(const CMultiTxtAry& source, CPrjAry& placed, CTextureAry* textures,
                                          const CMatrix3D& placement);
// A list of its own for another element of the same face: one layer on the
// same projection for every alive layer of the other list.
std::unique_ptr<CMultiTxtAry> ShareLayers(const CMultiTxtAry& other);

// An element's layer record in a light document: the count of its stored
// layers (0 without a list), each as its projection's position in the
// mesh's placed projections.
void WriteLayers(CArchive& ar, const CMultiTxtAry* layers, CPrjAry* placed);
// Null for a count of 0. A negative count, one the rest cannot hold and a
// position outside the placed projections throw CArchiveException;
// coordinates wait for the mesh's update.
std::unique_ptr<CMultiTxtAry> ReadLayers(CArchive& ar, CPrjAry* placed);

}  // namespace lgt
