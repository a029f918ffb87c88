#include "views/module/OrvViewApp.h"

COrvViewApp theApp;
