/*
 * Decides what a user may do with an element, from its type. Two tables, one for the element flags
 * and one for the menu flags, give a set of bits, and Apply spreads the bits over the boolean
 * fields. For placements the type alone is not enough, so Set also looks at the placed element and
 * adjusts the bits before applying them. AcceptsDrop then answers from the fields, so it needs a
 * Set first.
 */
#include "views/doc/ElmFlags.h"

#include "core/scene/attach/Attach.h"
#include "core/scene/attach/AttachElm.h"
#include "core/scene/element/ElementType.h"
#include "core/scene/parts/SurfaceShape.h"

namespace {

// Flag letters of the tables: Tr tree-selectable, Un unselectable, Dr drop
// target, Co copyable, Pa paste target, De deletable, Hi hideable, Se has
// settings, Ma has material, aP aM aT aL accepts part, material, texture, lamp.
enum Flag : unsigned {
  // The bits stay within this file, so their order is free, but a new one also needs its line in
  // Apply.
  Tr = 1 << 0,
  Un = 1 << 1,
  Dr = 1 << 2,
  Co = 1 << 3,
  Pa = 1 << 4,
  De = 1 << 5,
  Hi = 1 << 6,
  Se = 1 << 7,
  Ma = 1 << 8,
  aP = 1 << 9,
  aM = 1 << 10,
  aT = 1 << 11,
  aL = 1 << 12,
};

// Surfaces take parts, materials and textures but no lamps, and can be neither copied nor deleted.
constexpr unsigned kSurface = Tr | Un | Dr | Pa | Hi | Se | Ma | aP | aM | aT;

// A type without a case gets 0, which leaves every flag off.
unsigned ModelFlags(int type) {
  switch (type) {
    case kTypeWal:
    case kTypeClm:
    case kTypeBem:
      return Tr | Un | De | Se;
    case kTypeRomIn:
      return Hi | Se;
    case kTypeRomOut:
      return Hi;
    case kTypeRomPlt:
    case kTypeEvnSlp:
    case kTypeZigSlp:
    case kTypeUneSlp:
      return Tr | Un;
    case kTypeTrmPnl:
    case kTypeWalPnl:
    case kTypeClmPnl:
    case kTypeBemPnl:
    case kTypeFlrPnl:
    case kTypeCelPnl:
    case kTypeWalPln:
    case kTypeRomPln:
      return kSurface;
    case kTypeAxsX:
    case kTypeAxsY:
    case kTypeAxsFre:
    case kTypeAxsMsr:
    case kTypeStcBX:
    case kTypeStcBY:
    case kTypeStcBZ:
      return Tr | Un | De;
    case kTypePnlAtc:
    case kTypePrtAtc:
      return Tr | Un | Co | De | Hi | Se;
    case kTypePrt:
    case kTypeRctHol:
    case kTypeCirHol:
    case kTypePlyHol:
      return Co | Se;
    case kTypeGrp:
      return Tr | Un | Hi | Se;
    case kTypePgn:
      return Tr | Un | Dr | Pa | Se | Ma;
    // A material, texture or lamp accepts only its own kind, so a drop on it can come only from
    // the same kind.
    case kTypeMtl:
      return Dr | Co | Pa | Se | aM;
    case kTypeTxt:
      return Dr | Co | Pa | Se | aT;
    case kTypeLmp:
      return Dr | Co | Pa | Se | aL;
    case kTypeCam:
      return Co | Pa | De;
    case kTypePrj:
      return Tr | Un | Co | De | Se;
    default:
      return 0;
  }
}

// Differs from the other table for the same type: a wall can only be hidden here, while parts and
// holes become selectable and hideable but lose copying.
unsigned LightFlags(int type) {
  switch (type) {
    case kTypeWal:
    case kTypeClm:
    case kTypeRomIn:
    case kTypeRomOut:
      return Hi;
    case kTypeTrmPnl:
    case kTypeWalPnl:
    case kTypeBemPnl:
    case kTypeFlrPnl:
    case kTypeCelPnl:
      return kSurface;
    case kTypePrt:
    case kTypeRctHol:
    case kTypeCirHol:
    case kTypePlyHol:
      return Tr | Un | Hi | Se;
    case kTypeMtl:
      return Dr | Co | Pa | Se | aM;
    case kTypeTxt:
      return Dr | Co | Pa | Se | aT;
    case kTypeLmp:
      return Dr | Co | Pa | Se | aL;
    case kTypeCam:
      return Co | Pa | De;
    default:
      return 0;
  }
}

// Writes each flag whether its bit is set or not, so nothing remains from an earlier element.
void Apply(CElmFlags& flags, unsigned bits) {
  flags.treeSelectable = (bits & Tr) != 0;
  flags.unselectable = (bits & Un) != 0;
  flags.dropTarget = (bits & Dr) != 0;
  flags.copyable = (bits & Co) != 0;
  flags.pasteTarget = (bits & Pa) != 0;
  flags.deletable = (bits & De) != 0;
  flags.hideable = (bits & Hi) != 0;
  flags.hasSettings = (bits & Se) != 0;
  flags.hasMaterial = (bits & Ma) != 0;
  flags.acceptsPart = (bits & aP) != 0;
  flags.acceptsMaterial = (bits & aM) != 0;
  flags.acceptsTexture = (bits & aT) != 0;
  flags.acceptsLamp = (bits & aL) != 0;
}

// A placement of a lamp has no settings of its own.
bool PlacesLamp(const CElement& element) {
  // The type check must come first: the cast to CAttach is valid only for placements.
  if (element.m_type != kTypePnlAtc && element.m_type != kTypePrtAtc) return false;
  const CElement* placed = static_cast<const CAttach&>(element).m_pElm;
  return placed != nullptr && placed->m_type == kTypeLmp;
}

// A placement of a surface shape (加工面) takes a dropped material on the
// shape's faces.
bool PlacesShape(const CElement& element) {
  // Narrower than the lamp test: only panel placements count, not placements on parts.
  if (element.m_type != kTypePnlAtc) return false;
  const CElement* placed = static_cast<const CAttach&>(element).m_pElm;
  return IsSurfaceShape(placed);
}

}  // namespace

void CElmFlags::Reset() { Apply(*this, 0); }

// Null leaves all flags off and returns 0. A placement starts with settings and no drop target; a
// placed lamp takes the settings away, a placed surface shape adds the drop target and materials,
// but not parts or textures.
int CElmFlags::Set(const CElement* element) {
  Reset();
  if (element == nullptr) return 0;
  unsigned bits = ModelFlags(element->m_type);
  if (PlacesLamp(*element)) bits &= ~static_cast<unsigned>(Se);
  if (PlacesShape(*element)) bits |= Dr | aM;
  Apply(*this, bits);
  return 1;
}

bool CElmFlags::AcceptsDrop(bool part, bool lamp, bool material, bool texture) const {
  // The first kind that is set decides: with part and material both true, only acceptsPart counts.
  // Without dropTarget the accept flags are not looked at.
  if (!dropTarget) return false;
  if (part) return acceptsPart != 0;
  if (lamp) return acceptsLamp != 0;
  if (material) return acceptsMaterial != 0;
  if (texture) return acceptsTexture != 0;
  return false;
}

// Uses the type alone, with no adjustment for placements. Unlike Set, it returns 1 for null too,
// with all flags off.
int CMenuFlags::SetForElement(const CElement* element) {
  Reset();
  if (element == nullptr) return 1;
  Apply(*this, LightFlags(element->m_type));
  return 1;
}
