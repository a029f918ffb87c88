#pragma once

// The folders of the source and build trees that the tests read and write,
// named relative to each tree's top and found at run time. The test sources
// then compile to the same objects in every checkout, and a fresh clone
// takes them from the compiler cache that other clones filled. Every test
// program sees this header first (the build includes it), since the folder
// macros (ORV_TEST_DATA and the like) call these.
namespace tree_paths {

// The path of the source tree's file or folder of the relative name; it
// lives until the program ends.
const char* InSource(const char* relative);
// The same in the build tree.
const char* InBuild(const char* relative);

}  // namespace tree_paths
