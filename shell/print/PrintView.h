#pragma once

class QObject;
class QPrinter;
class QWidget;

// Prints the active view of the active document window on one page: the
// printer dialog (cancel ends it), the window's picture of its view (none:
// nothing is printed), then the picture fitted to the page. The picture's
// file is deleted once it is loaded. Owner is the dialog's parent.
void PrintActiveView(QWidget* owner, QObject* activeDocument, QPrinter& printer);
