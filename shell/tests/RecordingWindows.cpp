/*
 * Keeps the added windows in a list and writes each Add, Unload and Arrange call to the shared
 * log, beside the dispatch table for the library's members.
 */
#include "shell/tests/RecordingWindows.h"

#include <algorithm>

const orv::DispatchTable& RecordingLibrary::Dispatch() {
  // The library browser's identifiers; OpenPrp is missing, as in a control
  // without its settings sheet.
  static const orv::DispatchTable table = {
      {1, "fileName", orv::DispKind::property},
      {11, "OpenDoc", orv::DispKind::method},
      {12, "SaveAll", orv::DispKind::method},
      {14, "InitEnv", orv::DispKind::method},
  };
  return table;
}

QWidget& RecordingArea::Add(std::unique_ptr<QWidget> window) {
  m_log << "Add";
  m_windows.push_back(std::move(window));
  m_active = m_windows.back().get();
  return *m_windows.back();
}

void RecordingArea::Unload(QWidget& window) {
  m_log << "Unload";
  // The list owns the window, so it is destroyed here and the reference dangles afterwards. The
  // last window left then becomes active, whichever was active before.
  std::erase_if(m_windows, [&window](const std::unique_ptr<QWidget>& held) { return held.get() == &window; });
  m_active = m_windows.empty() ? nullptr : m_windows.back().get();
}

void RecordingArea::Arrange(Arrangement arrangement) {
  m_log << "Arrange(" + QString::number(static_cast<int>(arrangement)) + ")";
}
