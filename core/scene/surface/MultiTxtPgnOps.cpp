/*
 * Implements the table of functions through which a polygon copies, draws, updates, stores and
 * reads its texture layer list. PgnLayers.cpp starts with this table installed, so polygon code
 * works through pointers and needs no layer type. Drawing and updating first build a face record
 * from the polygon's present state and set it on the list. Copying and reading build records of
 * the receiving polygon and return a new list that the caller owns.
 */
#include "core/scene/surface/MultiTxtPgnOps.h"

#include "core/scene/mesh/FaceAry.h"
#include "core/scene/mesh/PgnOwner.h"
#include "core/scene/mesh/Polygon.h"
#include "core/scene/mesh/VtxAry.h"
#include "core/scene/surface/MultiTxtAry.h"

namespace {

// The polygon's faces with the colour flag the list already has.
CFaceAry FacesOf(const CPolygon& polygon, const CMultiTxtAry& layers) {
  CFaceAry faces(polygon);
  // A list without a face record leaves the flag as the CFaceAry constructor set it.
  if (layers.GetFaceDesc() != nullptr) faces.colorFlag = layers.GetFaceDesc()->colorFlag;
  return faces;
}

CTextureAry* TexturesOf(const CPolygon& polygon) {
  CPgnOwner* owner = AsPgnOwner(polygon.GetOwner());
  return owner != nullptr ? owner->GetPgnTextures() : nullptr;
}

void Destroy(CMultiTxtAry* layers) { delete layers; }

int GetSize(const CMultiTxtAry& layers) { return layers.GetSize(); }

CLayerListPtr Copy(const CMultiTxtAry& layers, CPolygon& target) {
  const CFaceAry faces = FacesOf(target, layers);
  const CVtxAry vertices(target);
  // The target's own texture array is passed, not the source's, or null when the target has no
  // CPgnOwner.
  CLayerListPtr copy(new CMultiTxtAry(layers, &faces, &vertices, TexturesOf(target)));
  // A copied layer holds coordinates computed without faces, which the
  // projections other than the planar one need: compute them in full now.
  copy->Update(&vertices);
  return copy;
}

int UseOffset(CMultiTxtAry& layers, CRC* rc) { return layers.UseOffset(rc); }

void Draw(CMultiTxtAry& layers, CPolygon& polygon, CRC* rc) {
  const CFaceAry faces = FacesOf(polygon, layers);
  layers.SetFaceDesc(&faces);
  layers.BeginOffset(rc);
}

void Update(CMultiTxtAry& layers, CPolygon& polygon) {
  const CFaceAry faces = FacesOf(polygon, layers);
  layers.SetFaceDesc(&faces);
  const CVtxAry vertices(polygon);
  layers.Update(&vertices);
}

void Write(CArchive& ar, const CMultiTxtAry& layers, const CPolygon& /*polygon*/) { layers.Write(ar); }

CLayerListPtr Read(CArchive& ar, CPolygon& polygon) {
  CLayerListPtr layers(new CMultiTxtAry());
  const CFaceAry faces(polygon);
  const CVtxAry vertices(polygon);
  // A failed read returns null; the pointer frees the partly read list, also when the archive
  // throws.
  if (layers->Read(ar, &faces, &vertices) == 0) return nullptr;
  return layers;
}

}  // namespace

constinit const CPgnLayerOps kMultiTxtPgnOps = {
    .destroy = Destroy,
    .getSize = GetSize,
    .copy = Copy,
    .useOffset = UseOffset,
    .draw = Draw,
    .update = Update,
    .write = Write,
    .read = Read,
};
