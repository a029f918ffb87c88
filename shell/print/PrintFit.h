#pragma once

#include <QSizeF>

class QImage;
class QPrinter;

// The size a picture is drawn at to fill a page's width or height with its
// aspect kept: the page's width when the picture is relatively at least as
// wide as the page, else the page's height.
QSizeF FitToPage(const QSizeF& picture, const QSizeF& page);

// Draws the picture on the printer's current page from its top-left corner,
// fitted to the page; the page turns landscape for a picture wider than
// high, else portrait. False when the printer cannot be painted on.
bool PrintFitPicture(QPrinter& printer, const QImage& picture);
