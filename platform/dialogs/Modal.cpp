#include "platform/dialogs/Modal.h"

#include <iostream>
#include <utility>

#include <QDialog>

namespace orv {
namespace {

ModalHook& InstalledHook() {
  static ModalHook hook;
  return hook;
}

constexpr int kLeftOpen = -1;

}  // namespace

int RunModal(QDialog& dialog) {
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

}  // namespace orv
