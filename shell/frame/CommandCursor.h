#pragma once

#include <QCursor>
#include <QString>

// The cursors of the document windows: a list of pictures drawn by the
// program, one chosen by the command that runs.

inline constexpr int kCursorImages = 10;

// The 1-based picture of the cursor list for the running command.
int CursorImage(const QString& command);
// The cursor of picture 1 to kCursorImages; the arrow for another index.
QCursor CursorListPicture(int image);
