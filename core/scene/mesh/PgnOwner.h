#pragma once

class CElement;
class CMaterialAry;
class CTextureAry;

// What a polygon set asks of the element that holds it. A part lends the
// material and texture arrays its polygons refer to; a shape group names the
// element above it, so that its polygons find the part at the top. Parts and
// shape groups implement it beside their element base.
class CPgnOwner {
 public:
  CPgnOwner() = default;
  CPgnOwner(const CPgnOwner&) = default;
  CPgnOwner& operator=(const CPgnOwner&) = default;
  virtual ~CPgnOwner() = default;

  // The parent of a shape group (a group or the part); null for the others.
  virtual CElement* GetPgnParent() const { return nullptr; }
  // The part's arrays; null for an element that has none.
  virtual CMaterialAry* GetPgnMaterials() const { return nullptr; }
  virtual CTextureAry* GetPgnTextures() const { return nullptr; }
};

// The owner side of an element, or null for null and for an element that
// cannot hold polygons.
CPgnOwner* AsPgnOwner(CElement* element);
