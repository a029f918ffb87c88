#pragma once

#include <QColor>
#include <QObject>
#include <functional>
#include <string>

class QLabel;

namespace kvv {

// A static text that behaves as a hyperlink: underlined, blue until visited
// and purple afterwards; a click opens its address (the text when no address
// was given) with the system's default program, or beeps when that fails.
class CStaticLink : public QObject {
  Q_OBJECT
 public:
  using Opener = std::function<bool(const std::string& address)>;
  static const QColor kUnvisited;
  static const QColor kVisited;

  // Takes over the label: its font, colour and clicks.
  void Attach(QLabel* label);
  void SetAddress(std::string address) { m_address = std::move(address); }
  bool Visited() const { return m_visited; }
  void Open();

  // Replaces how addresses are opened (tests); the old opener is returned.
  static Opener SetOpener(Opener opener);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Paint();

  QLabel* m_label = nullptr;
  std::string m_address;
  bool m_visited = false;
};

}  // namespace kvv
