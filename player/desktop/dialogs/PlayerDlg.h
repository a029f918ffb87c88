#pragma once

#include <QWidget>
#include <chrono>
#include <cstdint>
#include <span>
#include <string>

#include "player/core/scene/KvvViewpoints.h"

class QProgressBar;

namespace kvv {

class CPlayerHost;
class CPlayerWnd;
class CToolPanelDlg;

// The window a viewer control shows one file in: the tool panel, the 3-D
// view and the progress bar of the load, which it runs once it has been
// painted, from the view's timer.
class CPlayerDlg : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kProgressId = 218;
  static constexpr int kFrameInset = 6;
  static constexpr int kProgressInset = 2;
  static constexpr int kProgressBottom = 10;
  static constexpr int kProgressHeight = 8;
  // How long the download of an address's view icons may hold the program.
  static constexpr std::chrono::seconds kIconTimeLimit{30};

  CPlayerDlg(CPlayerHost& host, const std::string& path, QWidget* parent);
  ~CPlayerDlg() override;

  // The load: the file read into the view's document, the opening mode,
  // then the host told. Ignored while one runs or after it ran.
  void OnStartLoad();
  // Lays the panel, view and progress bar out over the client area.
  void Layout();

  CPlayerWnd* View() const { return m_view; }
  CToolPanelDlg& Panel() const { return *m_panel; }
  QProgressBar& Progress() const { return *m_progress; }
  int IconCount() const { return m_icons; }
  // The viewpoints the panel lists, read with the icons: their cameras and names.
  const KvvViewpoints& Viewpoints() const { return m_viewpoints; }
  int StartMode() const { return m_startMode; }
  bool Loading() const { return m_loading; }
  bool Loaded() const { return m_loaded; }
  bool Painted() const { return m_painted; }
  // A window that is never painted on screen (tests) may be marked painted.
  void MarkPainted() { m_painted = true; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // Reads the view icons of the file: a local file whole, kept for the load;
  // an address downloaded until its icon block has arrived.
  void ReadIcons(const std::string& path);
  // Gives the panel and the host the view icons of the file's first bytes.
  void TakeIcons(std::span<const uint8_t> bytes);
  // The wait cursor over the dialog while its file loads; else the arrow,
  // and the hand over the panel's logo, which opens the properties.
  void UpdateCursors();

  CPlayerHost& m_host;
  CPlayerWnd* m_view = nullptr;
  CToolPanelDlg* m_panel = nullptr;
  QProgressBar* m_progress = nullptr;
  int m_icons = -1;
  KvvViewpoints m_viewpoints;
  int m_startMode = 0;
  bool m_loading = false;
  bool m_loaded = false;
  bool m_painted = false;
};

}  // namespace kvv
