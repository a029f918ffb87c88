#pragma once

#include <cstdint>
#include <string>

struct CKvvState;

// The text report written beside a viewer file: the settings in force, a
// line per part or polygon set, a line per texture and the sizes. Lines
// gather in memory and reach the disk at Close, in the Japanese code page
// with carriage returns before the line feeds; a report whose file cannot
// be written is lost without stopping the export.
class CKvvReport {
 public:
  // The report's path: the file-name part's extension replaced by ".log"
  // (".log" appended to a name without one). A dot in a folder's name is not
  // taken for the extension: the report would land outside the chosen folder
  // and replace whatever file of that name stands there.
  static std::string PathFor(const std::string& outputPath);

  // Starts the report of an export: which names the writer ("lighting" or
  // "object"); the settings, then the table header between dash lines.
  void Begin(const std::string& outputPath, const char* which, const char* application, uint8_t version,
             const CKvvState& state, const char* tableHeader);
  void Write(const std::string& text);
  // 80 '-' and a line feed.
  void Dash();
  // The texture section's header; the texture total starts at 0.
  void BeginTextures();
  // One texture line; adds the stored bytes to the texture total.
  void Texture(int number, bool alpha, int width, int height, int reduction, int32_t stored, double ratio,
               const std::string& name);
  // The closing dash line when textures were written, and the texture total.
  void EndTextures(int textureCount);
  // The three sizes and the file; 0 when the file could not be written.
  int Close(int64_t iconBytes, int64_t fileBytes);

  const std::string& Text() const { return m_text; }
  int64_t textureTotal = 0;
  int32_t partCounter = 0;

 private:
  std::string m_path;
  std::string m_text;  // UTF-8, "\n" line ends
};

// Kilobytes rounded to the nearest.
int64_t KvvKilobytes(int64_t bytes);
