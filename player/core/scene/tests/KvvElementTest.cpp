/*
 * Checks the state that the scene's element classes share: their category and type bytes, the
 * alive flag, the display mode and what a copy carries over. The first test builds one object of
 * each listed class and looks at it through the common base. The other two change the display
 * mode, once directly with a list that collects the changed elements, and once through the
 * transparency.
 */
#include "player/core/scene/KvvElement.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "player/core/scene/KvvAnimation.h"
#include "player/core/scene/KvvParts.h"

namespace kvv::element_test {

TEST(KvvElementTest, EachSceneClassCarriesItsKindAndClassBytesAndStartsAliveAndShown) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<CKvvTreeElm>()> make;
    uint8_t kind;
    uint8_t cls;
  };
  const Case cases[] = {
      {"material", [] { return std::make_unique<CMaterial>(); }, 18, 59},
      {"texture", [] { return std::make_unique<CTexture>(); }, 18, 60},
      {"shape group", [] { return std::make_unique<CShapeGroup>(); }, 11, 36},
      {"part", [] { return std::make_unique<CParts>(); }, 19, 33},
      {"part reference", [] { return std::make_unique<CPartsRef>(); }, 19, 0},
      {"animation set", [] { return std::make_unique<CAnimSet>(); }, 19, 66},
      {"animation", [] { return std::make_unique<CAnimation>(); }, 19, 67},
      {"key", [] { return std::make_unique<CAnimKey>(); }, 19, 69},
      {"trigger", [] { return std::make_unique<CAnimEvent>(); }, 0, 0},
  };
  for (const Case& c : cases) {
    const std::unique_ptr<CKvvTreeElm> element = c.make();
    EXPECT_EQ(element->category, c.kind) << c.name;
    EXPECT_EQ(element->type, c.cls) << c.name;
    EXPECT_TRUE(element->Alive()) << c.name;
    // The cast is needed for the comparison: the tree info is a base of the element, and its
    // address need not equal the element's own.
    EXPECT_EQ(element->GetTreeInfo(), static_cast<CTreeInfo*>(element.get())) << c.name;
    EXPECT_EQ(element->display, kDisplayShown) << c.name;
  }
  CElement root;
  EXPECT_EQ(root.GetTreeInfo(), nullptr);
}

TEST(KvvElementTest, OnlyAnAliveElementWithAnIdentifierTakesADisplayModeAndIsListed) {
  CMaterial named;
  named.id = 4;
  CMaterial unnamed;
  CMaterial dead;
  // The dead material gets an identifier so that only its alive flag can be the reason for the
  // refusal; the unnamed one is alive and lacks just the identifier.
  dead.id = 5;
  dead.alive = 0;
  std::vector<CKvvTreeElm*> listed;
  EXPECT_TRUE(named.SetDisplay(&listed, kDisplayHidden));
  EXPECT_FALSE(unnamed.SetDisplay(&listed, kDisplayHidden));
  EXPECT_FALSE(dead.SetDisplay(&listed, kDisplayHidden));
  EXPECT_TRUE(named.Hidden());
  EXPECT_FALSE(unnamed.Hidden());
  EXPECT_FALSE(dead.Hidden());
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0], &named);
  EXPECT_TRUE(named.SetDisplay(nullptr, kDisplayShown2)) << "without a list only the mode changes";
  EXPECT_EQ(named.display, kDisplayShown2);
}

TEST(KvvElementTest, ATransparencyOf255HidesAndACopyKeepsTheBytesIdentifierAndName) {
  CPartsRef ref;
  ref.id = 3;
  ref.name = "door";
  ref.flag = 2;
  ref.SetAttributeFlag(6);
  ref.SetTransparency(255);
  EXPECT_TRUE(ref.Hidden());
  // Copied while the transparency is still 255, so the copy must come out hidden as well.
  const CPartsRef copy = ref;
  EXPECT_EQ(copy.id, 3);
  EXPECT_EQ(copy.name, "door");
  EXPECT_EQ(copy.flag, 2);
  EXPECT_EQ(copy.attribute, 6);
  EXPECT_EQ(copy.transparency, 255);
  EXPECT_EQ(copy.display, kDisplayHidden);
  // One step below 255 is enough to show the element again, so the hidden mode set before does not
  // stick.
  ref.SetTransparency(254);
  EXPECT_EQ(ref.display, kDisplayShown);
}

}  // namespace kvv::element_test
