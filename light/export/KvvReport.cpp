/*
 * Gathers a plain-text account of one export in m_text and puts it on disk in a single step at
 * Close. Begin must come first: it fixes the path and clears the text and both counters. The
 * exporter then appends its lines through Write, while Texture adds each stored size to
 * textureTotal. Close needs that total complete, because it finds the geometry size by
 * subtraction.
 */
#include "light/export/KvvReport.h"

#include <cmath>
#include <ctime>
#include <filesystem>

#include "core/scene/viewerfile/KvvState.h"
#include "platform/io/Encoding.h"
#include "platform/io/FormatText.h"
#include "platform/io/ReplaceFile.h"

namespace {

constexpr char kReportExtension[] = ".log";
constexpr size_t kDashLength = 80;
constexpr int64_t kKilobyte = 1024;
constexpr size_t kTimeLength = 32;

const char* Switch(uint8_t on) { return on != 0 ? "enable" : "disable"; }

std::string Now() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[kTimeLength];
  std::strftime(text, sizeof(text), "%Y/%m/%d %H:%M:%S", &local);
  return text;
}

}  // namespace

int64_t KvvKilobytes(int64_t bytes) {
  // The division is done in double and halves round away from zero: 1536 bytes give 2, 511 give 0.
  return static_cast<int64_t>(std::lround(static_cast<double>(bytes) / kKilobyte));
}

std::string CKvvReport::PathFor(const std::string& outputPath) {
  std::filesystem::path path(outputPath);
  path.replace_extension(kReportExtension);
  return path.string();
}

void CKvvReport::Begin(const std::string& outputPath, const char* which, const char* application, uint8_t version,
                       const CKvvState& state, const char* tableHeader) {
  // The path is kept here because Close takes none.
  m_path = PathFor(outputPath);
  m_text.clear();
  textureTotal = 0;
  partCounter = 0;
  Write(FormatText("***  %s kvv file output started %s  ***\n", which, Now().c_str()));
  Write(FormatText("file version: %d\n", version));
  Write(FormatText("file path: %s\n", outputPath.c_str()));
  Write(FormatText("application: %s\n", application));
  Write(FormatText("texture image quality: %d\n", state.textureQuality));
  // No line feed yet: the next Write ends this line, with "(auto)" before the line feed when
  // automatic sizing is on.
  Write(FormatText("texture image max size: %d", state.textureMaxSize));
  Write(state.autoTextureSize != 0 ? "(auto)\n" : "\n");
  if (state.useGeometryPrecision != 0)
    Write(FormatText("geometry precision: %f\n", static_cast<double>(state.geometryPrecision)));
  else
    Write("geometry precision: disable\n");
  Write(FormatText("view icon: %s\n", Switch(state.viewIcon)));
  Write(FormatText("normal vector: %s\n", Switch(state.normalVector)));
  Write(FormatText("color optimize: %s\n", Switch(state.colorOptimize)));
  Write(FormatText("vertex optimize: %s\n", Switch(state.vertexOptimize)));
  Write(FormatText("parts optimize: %s\n", Switch(state.partsOptimize)));
  Dash();
  Write(tableHeader);
  Dash();
}

void CKvvReport::Write(const std::string& text) { m_text += text; }

void CKvvReport::Dash() { m_text += std::string(kDashLength, '-') + "\n"; }

void CKvvReport::BeginTextures() {
  Write("*** texture information  ***\n");
  Dash();
  Write("ﾃｸｽﾁｬ番号    幅  高さ  分割  ﾃﾞｰﾀｻｲｽﾞ  圧縮率  名前\n");
  Dash();
  textureTotal = 0;
}

void CKvvReport::Texture(int number, bool alpha, int width, int height, int reduction, int32_t stored, double ratio,
                         const std::string& name) {
  Write(FormatText(" %6d:%c%6d%6d%6d%10d%8.1f  %s\n", number, alpha ? 'A' : 'C', width, height, reduction, stored,
                   ratio, name.c_str()));
  textureTotal += stored;
}

void CKvvReport::EndTextures(int textureCount) {
  // BeginTextures has already drawn a line under its header, so an empty list would show two in a
  // row.
  if (textureCount > 0) Dash();
  // The system's own spelling of the line.
  Write(FormatText("textuer size: %dKB\n", static_cast<int>(KvvKilobytes(textureTotal))));
}

int CKvvReport::Close(int64_t iconBytes, int64_t fileBytes) {
  Write(FormatText("view icon size: %dKB\n", static_cast<int>(KvvKilobytes(iconBytes))));
  // Geometry is whatever is neither texture nor icon, so headers and cameras count towards it. A
  // file of 10240 bytes with 4096 of textures and 1024 of icons gives 5KB. Each figure is rounded
  // separately, so the printed sizes need not add up.
  Write(FormatText("geometry size: %dKB\n", static_cast<int>(KvvKilobytes(fileBytes - textureTotal - iconBytes))));
  Write(FormatText("file size: %dKB\n", static_cast<int>(KvvKilobytes(fileBytes))));
  // In the Japanese code page with the line ends of a text-mode file, as
  // the system's text outputs are written.
  std::string onDisk;
  for (const char c : orv::Utf8ToCp932(m_text)) {
    // Working on the converted bytes is sound because the second byte of a double-byte character
    // in this code page is never as low as a line feed.
    if (c == '\n') onDisk += '\r';
    onDisk += c;
  }
  return orv::WriteFileReplacing(
             m_path,
             [&](std::FILE* file) { return std::fwrite(onDisk.data(), 1, onDisk.size(), file) == onDisk.size(); })
             ? 1
             : 0;
}
