#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "edit/import/Mtl.h"
#include "edit/import/geometry/GomTable.h"

// Every import test starts and ends with empty module tables.
class ImportTest : public ::testing::Test {
 protected:
  void SetUp() override { Clear(); }
  void TearDown() override { Clear(); }

  static void Clear() {
    DelAllMtl();
    DelAllObj();
    DelAllSrf();
  }

  static std::string Data(const std::string& name) { return std::string(ORV_TEST_DATA) + "/" + name; }
};

inline void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}
