#include "shell/print/Manual.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>
#include <string>

#include "platform/ui/MessageBox.h"
#include "shell/app/RegValue.h"
#include "views/module/SettingsStore.h"

namespace {

void Inform(const char* text) { orv::MessageBox(text, {}, orv::MB_OK | orv::MB_ICONINFORMATION); }

}  // namespace

void ShowManual() {
  std::string path;
  ReadRegValue(kVessaroKey, kHelpFileValue, path);
  if (path.empty()) {
    Inform("Vessaro のﾍﾙﾌﾟの設定が見つかりません。");
    return;
  }
  const QString file = QString::fromStdString(path);
  if (!QFileInfo(file).isFile()) {
    Inform("Vessaro のﾍﾙﾌﾟが見つかりません。");
    return;
  }
  // The path is a file for the desktop to open, never a command line.
  // The desktop chooses the manual's viewer, so the message names none.
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(file))) {
    Inform("Vessaro のﾍﾙﾌﾟを開くﾌﾟﾛｸﾞﾗﾑが見つかりません。");
  }
}
