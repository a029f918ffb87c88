#pragma once

#include <string>

// A free file name in the install directory: the absolute path of
// <install>\<name><n>.<extension> for the first n from 0 to 999 that names
// no existing file; "" when all are taken.
std::string GetUniqueFileName(const std::string& name, const std::string& extension);
