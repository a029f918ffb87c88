#pragma once

#include <QString>
#include <QVariant>
#include <string_view>

class QObject;

namespace orv {
class DispatchTable;
}

// The library browser control as the main window calls it: through the
// automation layer, by member name. Without a control, or when it lacks a
// member, a call throws CMemberMissing.
class CLibraryControl {
 public:
  CLibraryControl() = default;
  CLibraryControl(QObject& control, const orv::DispatchTable& table) : m_control(&control), m_table(&table) {}

  bool Exists() const { return m_control != nullptr; }
  // The control has a method of that name.
  bool Has(std::string_view member) const;

  // The program's open-file dialog of a kind ("Open", "Parts", "Glimra"):
  // the chosen path, "" when cancelled.
  QString OpenDoc(const QString& type);
  // The file of the last request to open a parts editor.
  QString fileName() const;
  bool SaveAll();
  void OpenPrp();
  void InitEnv();
  // Folder buttons and tabs of the library pane.
  void HomePath();
  void UpPath();
  void ChangePath(const QString& path);
  void NewList();
  void ChangeList(int type);
  bool CheckHome();
  void ConvertBMP(const QString& bmp);
  // The current list reads its folder again.
  void UpdateList();

  QObject* Control() const { return m_control; }

 private:
  QVariant Call(std::string_view member, const QVariantList& args = {});

  QObject* m_control = nullptr;
  const orv::DispatchTable* m_table = nullptr;
};
