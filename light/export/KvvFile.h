#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CArchive;
class CBMP;
struct CKvvState;

// The frame that both viewer-file writers share: the leading block, the size
// header and the view icons at the start, the sizes patched in at the end,
// and the file written beside the target and renamed over it.
class CKvvFileFrame {
 public:
  // Takes the icons and their list over: they are freed with the frame.
  explicit CKvvFileFrame(std::vector<CBMP*>* icons);
  ~CKvvFileFrame();
  CKvvFileFrame(const CKvvFileFrame&) = delete;
  CKvvFileFrame& operator=(const CKvvFileFrame&) = delete;

  // Leading block, the two sizes (0 for now) and the icon block: the count,
  // then each icon's image record (quality 85) or, with icons off, int32 0.
  void Begin(CArchive& ar, const CKvvState& settings, uint8_t version);
  // Patches the total size and the icon block's length into the bytes and
  // writes them to the path; false when the file cannot be written.
  bool Finish(std::vector<uint8_t>& bytes, const std::string& path);

  int64_t IconBytes() const { return m_iconEnd - m_sizeAt - 2 * static_cast<int64_t>(sizeof(int32_t)); }

 private:
  std::vector<CBMP*>* m_icons;
  int64_t m_sizeAt = 0;
  int64_t m_iconEnd = 0;
};
