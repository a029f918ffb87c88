#include "platform/dialogs/Modal.h"

#include <iostream>
#include <utility>

#include <QDialog>
#include <QPointer>

namespace orv {
namespace {

ModalHook& InstalledHook() {
  static ModalHook hook;
  return hook;
}

QPointer<QWidget>& Owner() {
  static QPointer<QWidget> owner;
  return owner;
}

constexpr int kLeftOpen = -1;

// Gives a dialog without a parent the owner while it runs; the dialog stays
// a window, and its creator keeps owning it.
class OwnedWhileRunning {
 public:
  explicit OwnedWhileRunning(QDialog& dialog) : m_dialog(dialog) {
    QWidget* owner = Owner();
    if (owner == nullptr || dialog.parentWidget() != nullptr || owner == &dialog) return;
    m_owned = true;
    dialog.setParent(owner, dialog.windowFlags() | Qt::Dialog);
  }
  ~OwnedWhileRunning() {
    if (m_owned) m_dialog.setParent(nullptr, m_dialog.windowFlags());
  }
  OwnedWhileRunning(const OwnedWhileRunning&) = delete;
  OwnedWhileRunning& operator=(const OwnedWhileRunning&) = delete;

 private:
  QDialog& m_dialog;
  bool m_owned = false;
};

}  // namespace

int RunModal(QDialog& dialog) {
  const OwnedWhileRunning owned(dialog);
  // A copy, so that the hook may replace itself, and nested runs find it.
  const ModalHook hook = InstalledHook();
  if (!hook) {
    return dialog.exec();
  }
  dialog.setResult(kLeftOpen);
  dialog.show();
  try {
    hook(dialog);
  } catch (...) {
    dialog.hide();
    throw;
  }
  if (dialog.isVisible()) {
    std::cerr << dialog.metaObject()->className() << " was left open by the modal hook\n";
    dialog.hide();
    return kLeftOpen;
  }
  return dialog.result();
}

ModalHook SetModalHook(ModalHook hook) { return std::exchange(InstalledHook(), std::move(hook)); }

QWidget* SetDialogOwner(QWidget* owner) { return std::exchange(Owner(), owner).data(); }

QWidget* DialogOwner() { return Owner().data(); }

}  // namespace orv
