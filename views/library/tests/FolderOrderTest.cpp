/*
 * Checks how the text of an order file ranks and re-cases the names of sub-folders. Each row of
 * the table goes through Ordered, which makes one key per name with FolderSortKey, sorts the keys
 * with CompareFolderKeys and hands back the captions held in them.
 */
#include "views/library/FolderOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The captions of the names in the order their keys sort.
std::vector<std::string> Ordered(const std::string& orderText, const std::vector<std::string>& names) {
  std::vector<std::string> keys;
  for (const std::string& name : names) keys.push_back(FolderSortKey(orderText, name));
  std::stable_sort(keys.begin(), keys.end(),
                   [](const std::string& a, const std::string& b) { return CompareFolderKeys(a, b) < 0; });
  // A key begins with two characters of sorting prefix; what follows is the caption, already in
  // the letter case the order file asks for.
  for (std::string& key : keys) key.erase(0, 2);
  return keys;
}

TEST(FolderOrderTest, TheOrderFileRanksAndCasesTheSubFolders) {
  struct Case {
    const char* what;
    std::string order;
    std::vector<std::string> names;
    std::vector<std::string> expected;
  };
  // In the third row 300 is cut to 255, so x and y share a rank and fall back to name order,
  // although y comes first in the input. In the same way -300 ties with -255, which puts w before
  // z, both after the unordered m.
  const Case cases[] = {
      {"no order file: by name without regard to case", "", {"b", "A", "c"}, {"A", "b", "c"}},
      {"positive first, then unordered, then negative",
       "ChildFolder:2:N:c\r\nChildFolder:1:U:b\r\nChildFolder:-1:N:A\r\n",
       {"b", "A", "c"},
       {"B", "c", "A"}},
      {"orders beyond 255 count as 255",
       "ChildFolder:300:N:x\r\nChildFolder:255:N:y\r\nChildFolder:-300:N:z\r\nChildFolder:-255:N:w\r\n",
       {"y", "x", "w", "z", "m"},
       {"x", "y", "m", "w", "z"}},
      {"the first entry of a name counts, names match without case",
       "ChildFolder:5:L:DOORS\r\nChildFolder:1:N:doors\r\n",
       {"Doors", "Beds"},
       {"doors", "Beds"}},
      {"LF alone runs a name into the next line; the last one still matches",
       "ChildFolder:1:N:b\nChildFolder:2:N:c",
       {"a", "c", "b"},
       {"c", "a", "b"}},
      {"unreadable entries are skipped",
       "ChildFolder:x:N:a\r\nChildFolder:1\r\nChildFolder:-2:U:a\r\n",
       {"a", "b"},
       {"b", "A"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Ordered(c.order, c.names), c.expected) << c.what;
  }
}

}  // namespace
