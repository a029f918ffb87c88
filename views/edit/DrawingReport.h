#pragma once

#include <string>

#include "edit/import/dxf/DxfCounts.h"

// What a drawing import tells the user of the entities of the drawing: the
// kinds read, the kinds read as lines only (a part shows no faces of them)
// and the kinds left out, each kind with its count. "" when every entity
// was read into faces, so that a clean import says nothing.
std::string DrawingReport(const DxfCounts& counts);
