/*
 * Gives the import tests a fixture that empties the shared material, object and surface tables
 * around each test, and a helper that writes text without translating line ends.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "edit/import/geometry/tables/GomTable.h"
#include "edit/import/mtl/Mtl.h"

// Every import test starts and ends with empty module tables.
class ImportTest : public ::testing::Test {
 protected:
  void SetUp() override { Clear(); }
  void TearDown() override { Clear(); }

  // Tests also call this between two reads, because the tables outlive a single read.
  static void Clear() {
    DelAllMtl();
    DelAllObj();
    DelAllSrf();
  }
};

inline void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}
