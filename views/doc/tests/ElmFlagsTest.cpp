/*
 * Checks which menu and drop actions an element allows. Set and SetForElement fill a set of flags
 * from the element's type, the second with separate tables for lighting, and AcceptsDrop combines
 * those flags with the formats a drag offers. Letters turns the flags into text, so that a whole
 * set is compared in one step and a mismatch shows which flag differs.
 */
#include "views/doc/ElmFlags.h"

#include <gtest/gtest.h>

#include <string>

#include "core/scene/attach/Attach.h"
#include "core/scene/element/ElementType.h"
#include "core/scene/lamp/Lamp.h"
#include "core/scene/parts/Parts.h"

namespace {

// The flags as letters, in the order of the tables: Tr Un Dr Co Pa De Hi Se
// Ma aP aM aT aL.
std::string Letters(const CElmFlags& f) {
  // Every entry ends in a space and the order is fixed, so the expected strings must keep both; a
  // set without flags gives an empty string.
  std::string text;
  const std::pair<uint8_t, const char*> flags[] = {
      {f.treeSelectable, "Tr "}, {f.unselectable, "Un "}, {f.dropTarget, "Dr "},      {f.copyable, "Co "},
      {f.pasteTarget, "Pa "},    {f.deletable, "De "},    {f.hideable, "Hi "},        {f.hasSettings, "Se "},
      {f.hasMaterial, "Ma "},    {f.acceptsPart, "aP "},  {f.acceptsMaterial, "aM "}, {f.acceptsTexture, "aT "},
      {f.acceptsLamp, "aL "}};
  for (const auto& [on, letters] : flags) {
    if (on) text += letters;
  }
  return text;
}

CElement Element(int type) {
  CElement element;
  // The type field holds 8 bits, so a type has to fit into int8_t to survive the cast.
  element.m_type = static_cast<int8_t>(type);
  return element;
}

TEST(ElmFlagsTest, ModelElementsAllowWhatTheirTypeAllows) {
  const std::pair<int, const char*> cases[] = {
      {kTypeWal, "Tr Un De Se "},
      {kTypeRomIn, "Hi Se "},
      {kTypeRomOut, "Hi "},
      {kTypeZigSlp, "Tr Un "},
      {kTypeClmPnl, "Tr Un Dr Pa Hi Se Ma aP aM aT "},
      {kTypeRomPln, "Tr Un Dr Pa Hi Se Ma aP aM aT "},
      {kTypeStcBZ, "Tr Un De "},
      {kTypePlyHol, "Co Se "},
      {kTypeGrp, "Tr Un Hi Se "},
      {kTypePgn, "Tr Un Dr Pa Se Ma "},
      {kTypeLmp, "Dr Co Pa Se aL "},
      {kTypeCam, "Co Pa De "},
      {kTypePrj, "Tr Un Co De Se "},
      {kTypeBasPln, ""},
  };
  for (const auto& [type, letters] : cases) {
    // Fresh flags for each type keep one case from leaking into the next.
    CElmFlags flags;
    const CElement element = Element(type);
    EXPECT_EQ(flags.Set(&element), 1);
    EXPECT_EQ(Letters(flags), letters) << GetTypeName(type);
  }
  CElmFlags flags;
  // A null element is allowed: the call returns 0 and no flag is on.
  EXPECT_EQ(flags.Set(nullptr), 0);
  EXPECT_EQ(Letters(flags), "");
}

TEST(ElmFlagsTest, ThePlacementOfALampHasNoSettings) {
  CLamp lamp;
  CParts part;
  // The placements point at the lamp and the part, which are declared first and therefore
  // destroyed last.
  CAttach placedLamp;
  placedLamp.m_type = kTypePnlAtc;
  placedLamp.m_pElm = &lamp;
  CAttach placedPart;
  placedPart.m_type = kTypePrtAtc;
  placedPart.m_pElm = &part;
  CElmFlags flags;
  flags.Set(&placedLamp);
  EXPECT_EQ(Letters(flags), "Tr Un Co De Hi ");
  // The same object is filled again, so Set must turn on the settings flag that the lamp's
  // placement left off.
  flags.Set(&placedPart);
  EXPECT_EQ(Letters(flags), "Tr Un Co De Hi Se ");
}

TEST(ElmFlagsTest, LightingElementsHaveTablesOfTheirOwn) {
  // The tables really differ: a kTypeWal element allows \"Tr Un De Se\" in the model but just
  // \"Hi\" here, and kTypeClmPnl loses everything, while kTypeCam reads the same in both.
  const std::pair<int, const char*> cases[] = {
      {kTypeWal, "Hi "},          {kTypeBem, ""},    {kTypeClmPnl, ""}, {kTypeWalPnl, "Tr Un Dr Pa Hi Se Ma aP aM aT "},
      {kTypePrt, "Tr Un Hi Se "}, {kTypeWalPln, ""}, {kTypePrj, ""},    {kTypeCam, "Co Pa De "},
  };
  for (const auto& [type, letters] : cases) {
    CMenuFlags flags;
    const CElement element = Element(type);
    // The result is nonzero even for types that end up with no flag at all, such as kTypeBem, so
    // it does not tell whether anything is allowed.
    EXPECT_NE(flags.SetForElement(&element), 0);
    EXPECT_EQ(Letters(flags), letters) << GetTypeName(type);
  }
}

TEST(ElmFlagsTest, TheFirstFormatOfADragDecidesWhetherItDrops) {
  CElmFlags surface;
  const CElement panel = Element(kTypeWalPnl);
  surface.Set(&panel);
  // The arguments are part, lamp, material and texture, in order of precedence. In the second call
  // the lamp is the first one offered and the panel takes no lamps, so the drop is refused
  // although the material alone would be accepted, as the third call shows.
  EXPECT_TRUE(surface.AcceptsDrop(true, false, false, false));
  EXPECT_FALSE(surface.AcceptsDrop(false, true, true, true)) << "a lamp comes before the material";
  EXPECT_TRUE(surface.AcceptsDrop(false, false, true, true));
  CElmFlags wall;
  const CElement element = Element(kTypeWal);
  wall.Set(&element);
  EXPECT_FALSE(wall.AcceptsDrop(true, false, true, false)) << "no drop target";
}

}  // namespace
