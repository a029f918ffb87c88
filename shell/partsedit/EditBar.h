#pragma once

#include <QString>
#include <QToolBar>
#include <cstdint>
#include <string_view>
#include <vector>

class QAction;

// The parts-editor window's display bar: one band "EdtDsp" of nine buttons
// that switch what the edit document shows. The window sets the checks; a
// click reports the tool's name.
class CEditBar : public QToolBar {
  Q_OBJECT

 public:
  struct Tool {
    std::string_view name;
    std::int32_t toolId;
    std::string_view tip;
    std::string_view drawing;
  };

  explicit CEditBar(QWidget* parent);

  // The button of that name; null when the bar has none.
  QAction* Button(const QString& name) const;
  std::vector<QAction*> Buttons() const { return m_buttons; }
  void SetChecked(const QString& name, bool checked);
  bool IsChecked(const QString& name) const;

 signals:
  void ToolClick(const QString& name);

 private:
  std::vector<QAction*> m_buttons;
};
