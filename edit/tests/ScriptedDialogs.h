#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "edit/app/EditDialogs.h"
#include "edit/tests/EditFixture.h"

namespace edit_test {

// Answers the shape settings dialog with the values a test sets, after
// keeping what the dialog was shown.
class ScriptedDialogs : public edt::IEditDialogs {
 public:
  int RunShapeSettings(edt::CShapeSettings& settings) override {
    shown = settings;
    if (answer) answer(settings);
    return ok;
  }
  int RunProjectionSheet(CEditMng*, CProjection*, const std::string& title) override {
    sheetTitle = title;
    return 0;
  }
  int RunMultiTexture(CEditMng*, CPolygon*) override { return 0; }
  int RunAttachWizard(CParts*) override { return wizardResult; }
  int RunEditConfirm(void*, edt::CEditConfirm& confirm) override {
    shownConfirm = confirm;
    confirm.applyToAll = applyToAll;
    confirm.closed = closed;
    return confirmOk;
  }

  std::function<void(edt::CShapeSettings&)> answer;
  edt::CShapeSettings shown;
  int ok = 1;
  int wizardResult = 0;
  std::string sheetTitle;
  edt::CEditConfirm shownConfirm;
  int confirmOk = 1;
  int applyToAll = 0;
  int closed = 0;
};

// The engine started with the scripted dialogs installed.
class EditSettingsTest : public EditAppTest {
 protected:
  void SetUp() override {
    EditAppTest::SetUp();
    edt::SetEditDialogs(&dialogs);
  }
  void TearDown() override {
    edt::SetEditDialogs(nullptr);
    EditAppTest::TearDown();
  }
  ScriptedDialogs dialogs;
};

}  // namespace edit_test
