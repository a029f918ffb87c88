#pragma once

#include <QString>
#include <QWidget>

// The start-up window: a borderless picture of the program's title, centred
// on the screen, that a click dismisses. While it is up it receives the files
// handed to the program.
class CSplashWindow : public QWidget {
  Q_OBJECT

 public:
  explicit CSplashWindow(QWidget* parent = nullptr);

  // True once the picture was clicked.
  bool Click() const { return m_click; }
  // The last file handed over while the window existed; "" for none.
  const QString& LinkFile() const { return m_linkFile; }

 public slots:
  // A file handed to the program: remembered, the last one wins.
  void LinkExecute(const QString& command) { m_linkFile = command; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  bool m_click = false;
  QString m_linkFile;
};
