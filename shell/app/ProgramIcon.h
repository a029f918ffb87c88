#pragma once

#include <QIcon>

// The program's icon: a house under a roof with a lit window, drawn in a
// few sizes.
QIcon ProgramIcon();
