#pragma once

#include <QImage>
#include <QSize>

namespace edt {

// The attach wizard's pictures, drawn by the program: a room corner with a
// part placed the way one answer of the wizard places it. `bitmap` is the
// picture's resource number (152 to 180); another number gives the bare room.
QImage AttachPicture(int bitmap, QSize size);

}  // namespace edt
