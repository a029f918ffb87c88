#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <string>
#include <vector>

#include "model/app/ModelApp.h"
#include "model/document/state/ModelState.h"
#include "platform/os/WindowTimer.h"
#include "platform/ui/MessageBox.h"
#include "testing/EngineStart.h"
#include "testing/TempRegistry.h"
#include "views/doc/DocList.h"
#include "views/model/ModelCtrl.h"
#include "views/model/ModelEngine.h"
#include "views/model/ModelViewDoc.h"
#include "views/model/ModelViewGUI.h"
#include "views/module/OrvViewApp.h"

// One call of a tool export or of the pick selection (tool 0).
struct ToolCall {
  int tool;
  int event;
  bool operator==(const ToolCall&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const ToolCall& call) {
  return out << "{" << call.tool << ", " << call.event << "}";
}

// The modelling engine started on a registry and library of the test's own,
// with the tool exports recorded, message boxes answered by the test and
// window timers fired by hand. Views are shown off screen in one window.
class ModelViewTest : public testing::Test {
 protected:
  void SetUp() override {
    orv::SetMessageBoxResponder([this](const std::string& text, const std::string&, unsigned flags) {
      messages.push_back(text);
      return answer != 0 ? answer : orv::DefaultButton(flags);
    });
    orv::WindowTimers::SetManual(true);
    theApp.m_installDirectory = ORV_LIBRARY_DIR;
    engine_start::StartModel(&theApp.m_state, engine_start::kNoClipFormats);
    COrvModelApp::SetPlaneWizard([](CModelDoc&, std::string&) { return 1; });
    m_tools = ModelTools();
    ModelTools().tool = [this](int tool, void*, CPC*, int event) {
      calls.push_back({tool, event});
      return toolResult;
    };
    ModelTools().select = [this](void* doc, CPC*) {
      filters.push_back(COrvModelApp::GetState(doc)->m_pickFilter);
      return 1;
    };
    m_top.resize(640, 480);
  }
  void TearDown() override {
    for (CModelCtrl* view : views) delete view;
    DestroyAllDocuments();
    ResetDocumentGlobals();
    COrvModelApp::Exit();
    COrvModelApp::SetPlaneWizard({});
    ModelTools() = m_tools;
    orv::WindowTimers::SetManual(false);
    orv::SetMessageBoxResponder({});
    theApp.m_installDirectory.clear();
  }

  // A new model document of that name, made through a control as the shell does.
  CModelViewDoc* NewModel(const std::string& name) {
    if (CModelViewDoc::NewDoc("New", name) != name) return nullptr;
    return static_cast<CModelViewDoc*>(FindDocument(name, CViewDoc::kModel, CViewDoc::kNoId));
  }
  // A view of the document, shown, enabled and active.
  CModelCtrl* View(const std::string& name, int viewId = 0, int width = 200, int height = 150) {
    auto* view = new CModelCtrl(&m_top);
    views.push_back(view);
    view->setGeometry(static_cast<int>(views.size() - 1) * (width + 10), 0, width, height);
    m_top.show();
    view->show();
    QApplication::processEvents();
    view->SetViewID(viewId);
    view->SetDocName(QString::fromStdString(name));
    view->SetEnable(true);
    view->Activate();
    return view;
  }

  std::vector<ToolCall> calls;
  std::vector<int> filters;  // the pick filter of each pick selection
  int toolResult = 1;
  std::vector<std::string> messages;
  int answer = 0;  // the button every message box answers; 0 its default
  std::vector<CModelCtrl*> views;
  // The window the views are shown in.
  QWidget m_top;
  // The engine's own tool exports, for tests that use the real tools.
  ModelToolExports m_tools;

 private:
  TempRegistry m_registry;
};
