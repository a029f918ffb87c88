/*
 * Checks the controls' property pages from two sides: as a host shows them, each in a sheet of its
 * own, and as the registration records them. The first test builds a sheet per page and inspects
 * it from inside the modal loop. The second registers the module, lists the class ids by opening
 * the store's file with QSettings, and reads the values through RegistryKey.
 */
#include <gtest/gtest.h>

#include <QSettings>
#include <QTabBar>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "platform/dialogs/testing/DialogDriver.h"
#include "platform/os/Registry.h"
#include "testing/TempRegistry.h"
#include "views/edit/EditCtrl.h"
#include "views/edit/dialogs/EditPropPage.h"
#include "views/library/ImageCtrl.h"
#include "views/library/dialogs/ImagePropPage.h"
#include "views/light/LightCtrl.h"
#include "views/light/dialogs/LightPropPage.h"
#include "views/model/ModelCtrl.h"
#include "views/model/dialogs/ModelPropPage.h"
#include "views/module/Registration.h"
#include "views/tree/ETreeCtrl.h"
#include "views/tree/dialogs/TreePropPage.h"

namespace {

using namespace orv;

// A host's property frame shows each control's one page under its caption,
// with no control of its own, and OK ends it.
TEST(ControlPagesTest, EachControlsFrameShowsItsEmptyGeneralPage) {
  struct Case {
    const char* control;
    std::unique_ptr<CPropertyPage> page;
    // A reference is enough, since it names the static template of the page class.
    const DialogTemplate& dialog;
  };
  Case cases[] = {
      {"Model Control", std::make_unique<CModelPropPage>(), CModelPropPage::kDialog},
      {"Edit Control", std::make_unique<CEditPropPage>(), CEditPropPage::kDialog},
      {"Light Control", std::make_unique<CLightPropPage>(), CLightPropPage::kDialog},
      {"Tree Control", std::make_unique<CETreePropPage>(), CETreePropPage::kDialog},
  };
  for (Case& c : cases) {
    CPropertySheet frame(c.control);
    // The frame gets a plain pointer and the case keeps ownership. The frame ends with each pass
    // of the loop, before the page it shows is destroyed.
    frame.AddPage(c.page.get());
    ModalScript script;
    script.Then("CPropertySheet", [&c](DialogDriver& d) {
      const QTabBar* tabs = d.Window().findChild<QTabBar*>();
      // Leaves the step at once when there is no tab bar, so the lines below do not use a null
      // pointer.
      ASSERT_NE(tabs, nullptr);
      EXPECT_EQ(tabs->count(), 1);
      EXPECT_EQ(tabs->tabText(0).toStdString(), "General");
      EXPECT_TRUE(c.page->findChildren<QWidget*>().isEmpty()) << "a page without controls";
      // The template's size is in dialog units, which MapDialogRect turns into pixels for the
      // comparison.
      EXPECT_EQ(c.page->size(), c.page->MapDialogRect(0, 0, c.dialog.width, c.dialog.height).size());
      d.Click(IDOK);
    });
    EXPECT_EQ(frame.DoModal(), IDOK) << c.control;
    EXPECT_TRUE(script.Problems().empty()) << c.control << ": " << script.Problems().front();
  }
  // A set drops duplicates, so this match also proves that the five ids differ. The image page is
  // checked here only, as the loop above does not show it.
  EXPECT_EQ((std::set<int>{CModelPropPage::kDialog.id, CEditPropPage::kDialog.id, CLightPropPage::kDialog.id,
                           CETreePropPage::kDialog.id, CImagePropPage::kDialog.id}),
            (std::set<int>{200, 201, 202, 203, 204}));
}

// Every class the module's registration writes, found by walking the store's
// class ids: the five controls and their five pages, each page under the
// class id it carries, and nothing else.
TEST(ControlPagesTest, RegistrationWritesEveryControlAndPage) {
  // Stands before the registration so that it writes to a temporary store, where classes from
  // elsewhere cannot disturb the count below.
  TempRegistry registry;
  ASSERT_EQ(DllRegisterServer(), S_OK);
  std::map<std::string, std::string> written;  // ProgID -> class id
  QSettings store(QString::fromStdString(RegistryFile().string()), QSettings::IniFormat);
  // QSettings separates groups with slashes, while the RegistryKey paths below use backslashes for
  // the same keys.
  store.beginGroup("HKEY_CLASSES_ROOT/CLSID");
  for (const QString& classId : store.childGroups()) {
    const std::string key = "HKEY_CLASSES_ROOT\\CLSID\\" + classId.toStdString();
    const std::optional<std::string> progId = RegistryKey::Open(key + "\\ProgID")->GetString("");
    ASSERT_TRUE(progId) << key;
    // Keyed by ProgID, so two classes that shared one would fall into a single entry and the count
    // would come out below ten.
    written[*progId] = classId.toStdString();
    // The ProgID leads back to the class.
    EXPECT_EQ(RegistryKey::Open("HKEY_CLASSES_ROOT\\" + *progId + "\\CLSID")->GetString(""), classId.toStdString());
  }
  for (const char* control :
       {CModelCtrl::kProgId, CEditCtrl::kProgId, CLightCtrl::kProgId, CETreeCtrl::kProgId, CImageCtrl::kProgId}) {
    EXPECT_TRUE(written.contains(control)) << control;
  }
  // Five controls and five pages. It has to be counted before the lookups below, because
  // operator[] would add an entry for a ProgID that is absent.
  EXPECT_EQ(written.size(), 10u);
  const std::pair<const char*, const char*> pages[] = {{CModelPropPage::kProgId, CModelPropPage::kClassId},
                                                       {CEditPropPage::kProgId, CEditPropPage::kClassId},
                                                       {CLightPropPage::kProgId, CLightPropPage::kClassId},
                                                       {CETreePropPage::kProgId, CETreePropPage::kClassId},
                                                       {CImagePropPage::kProgId, CImagePropPage::kClassId}};
  // A page that was not registered yields an empty class id here and fails the comparison.
  for (const auto& [progId, classId] : pages) EXPECT_EQ(written[progId], classId) << progId;
  // Each control's class is its own, named by the control's user type name;
  // the tree and image controls keep the class ids their containers know.
  const std::pair<const char*, const char*> names[] = {{CModelCtrl::kProgId, "Model Control"},
                                                       {CEditCtrl::kProgId, "Edit Control"},
                                                       {CLightCtrl::kProgId, "Light Control"},
                                                       {CETreeCtrl::kProgId, "Tree Control"},
                                                       {CImageCtrl::kProgId, "Image Control"}};
  for (const auto& [progId, name] : names) {
    // The class key's own value is the name a user sees, so it is compared with the control's type
    // name and not with the ProgID.
    EXPECT_EQ(RegistryKey::Open("HKEY_CLASSES_ROOT\\CLSID\\" + written[progId])->GetString(""), name) << progId;
  }
  EXPECT_EQ(written[CETreeCtrl::kProgId], "{FD11FC74-3566-11D2-8013-00C04F7A9C5D}");
  EXPECT_EQ(written[CImageCtrl::kProgId], "{FD11FC78-3566-11D2-8013-00C04F7A9C5D}");
}

}  // namespace
