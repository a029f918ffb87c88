#include "edit/app/EditApp.h"

int COrvEditApp::Open(void*, CAttach*, CParts*) { return -1; }
