#pragma once

#include <string_view>

#include <QIcon>

// The picture of a tool: its own drawing when the program has one under the
// tool's name, else its family's; a null icon when there is neither.
QIcon ToolPicture(std::string_view name, std::string_view family);

// The resource path of a drawing.
QString ToolPicturePath(std::string_view drawing);
