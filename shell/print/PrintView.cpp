/*
 * Once the user accepts the print dialog, asks the active document for the path of an image file
 * and prints that image fitted to the page.
 */
#include "shell/print/PrintView.h"

#include <QFile>
#include <QImage>
#include <QPrintDialog>
#include <QPrinter>

#include "platform/dialogs/Modal.h"
#include "shell/dispatch/LateBound.h"
#include "shell/print/PrintFit.h"

void PrintActiveView(QWidget* owner, QObject* activeDocument, QPrinter& printer) {
  QPrintDialog dialog(&printer, owner);
  dialog.setObjectName("dlgCommonDialog");
  // No selection to print; a PDF file may be chosen instead of a printer.
  dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
  if (orv::RunModal(dialog) != QDialog::Accepted) return;
  if (activeDocument == nullptr) return;
  const QString path = CallIfPresent(*activeDocument, "GetFB").value_or(QVariant()).toString();
  if (path.isEmpty()) return;
  const QImage picture(path);
  // QImage has already loaded the pixels, so the file can go before printing; it is removed even
  // when unreadable.
  QFile::remove(path);
  PrintFitPicture(printer, picture);
}
