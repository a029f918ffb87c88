/*
 * Joins the test report and the command driver into the hooks the program's start calls; the
 * driver writes to the report the hooks own.
 */
#include "shell/testdriver/ProgramTestHooks.h"

#include "shell/testdriver/TestDriver.h"
#include "shell/testdriver/TestReport.h"

namespace {

class CProgramTestHooks : public CTestHooks {
 public:
  explicit CProgramTestHooks(std::unique_ptr<CTestReport> report) : m_report(std::move(report)) {}

  void Report(CMainWindow& main) override { m_report->Write(main); }
  void Drive(CMainWindow& main) override {
    // Made on the first call only: a second driver would compete for the same standard input.
    if (!m_driver) m_driver = std::make_unique<CTestDriver>(main, *m_report);
  }

 private:
  std::unique_ptr<CTestReport> m_report;
  // Declared after the report it writes to: it goes first.
  std::unique_ptr<CTestDriver> m_driver;
};

}  // namespace

std::unique_ptr<CTestHooks> TestHooksFromEnvironment() {
  std::unique_ptr<CTestReport> report = CTestReport::FromEnvironment();
  if (!report) return nullptr;
  return std::make_unique<CProgramTestHooks>(std::move(report));
}
