#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/scene/element/OrvState.h"
#include "model/app/ModelApp.h"
#include "model/document/doc/ModelDoc.h"
#include "model/tests/RecordingRec.h"
#include "testing/EngineStart.h"

// Each test starts the engine as the host does and ends it afterwards, so
// that no document outlives its test.
class ModelTest : public ::testing::Test {
 protected:
  void SetUp() override { engine_start::StartModel(&settings); }
  void TearDown() override {
    COrvModelApp::Exit();
    COrvModelApp::SetPlaneWizard({});
  }

  // A document made through the interface; with defaults from the generated library.
  CModelDoc* NewDoc(int withDefaults = 0) { return engine_start::NewModelDoc(withDefaults, ORV_LIBRARY_DIR); }

  // A document without defaults whose main plane spans ±10000.
  CModelDoc* NewPlanDoc() {
    CModelDoc* doc = NewDoc(0);
    doc->m_basPln.SetExtents(-10000, 10000, -10000, 10000);
    return doc;
  }

  COrvState settings;
  RecordingRec::Log log;  // outlives the documents, which Exit ends in TearDown
};
