#include "views/edit/DrawingReport.h"

namespace {

// One line of the report: its heading and every kind with a count there,
// "" when no kind has one.
template <typename Count>
std::string Line(const char* heading, const DxfCounts& counts, Count count) {
  std::string kinds;
  for (const DxfKindCount& c : counts) {
    const int n = count(c);
    if (n == 0) continue;
    if (!kinds.empty()) kinds += "、";
    kinds += c.kind + " " + std::to_string(n) + "個";
  }
  return kinds.empty() ? std::string() : "\n" + std::string(heading) + kinds;
}

}  // namespace

std::string DrawingReport(const DxfCounts& counts) {
  const std::string lines = Line("面のない線として読み込んだ図形 (部品には表示されません): ", counts,
                                 [](const DxfKindCount& c) { return c.lines; });
  const std::string left = Line("読み込まなかった図形: ", counts, [](const DxfKindCount& c) { return c.left; });
  if (lines.empty() && left.empty()) return {};
  return Line("読み込んだ図形: ", counts, [](const DxfKindCount& c) { return c.read; }) + lines + left;
}
