#pragma once

#include <QDialog>

class QLabel;

// The program's version box: its icon, the title line with the version that
// the registry holds, a second line, and OK.
class CAboutBox : public QDialog {
  Q_OBJECT

 public:
  explicit CAboutBox(QWidget* owner);

  // "Vessaro Version " and the registry's Version value ("" when unreadable).
  QString TitleLine() const;

 private:
  QLabel* m_title = nullptr;
};

// Shows the box modally over its owner.
void ShowAboutBox(QWidget* owner);
