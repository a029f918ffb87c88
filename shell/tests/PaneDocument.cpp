#include "shell/tests/PaneDocument.h"
