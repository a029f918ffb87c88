/*
 * Moves the module's settings between the registry key and memory. The settings record is stored
 * as one binary image in the key's unnamed value, with the folders, the time and the site values
 * as separate texts beside it. Loading sets defaults first, lays the stored values over them and
 * finally brings the image size into range, so later steps override earlier ones. The OpenGL mode
 * bypasses the record: it is read from and written to its own text value on each call.
 */
#include "views/module/SettingsStore.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <vector>

#include "platform/os/Time.h"
#include "platform/os/UserFolders.h"

namespace {

// The folder values of the key, in the order they are read and written.
struct FolderValue {
  const char* name;
  // A pointer to member lets loading and saving walk the same table, so a new folder needs one
  // line there and a default in LoadSettings.
  std::string ModuleFolders::*member;
};
constexpr FolderValue kFolderValues[] = {
    {"DocumentDirectory", &ModuleFolders::document},
    {"ShapeDirectory", &ModuleFolders::shape},
    {"TextureImageDirectory", &ModuleFolders::textureImage},
    {"LampWebDirectory", &ModuleFolders::lampWeb},
    {"PartsDirectory", &ModuleFolders::parts},
    {"MaterialDirectory", &ModuleFolders::material},
    {"TextureDirectory", &ModuleFolders::texture},
    {"LampDirectory", &ModuleFolders::lamp},
    {"IWPImageDirectory", &ModuleFolders::underlayImage},
};

// The site values, kept as text beside the record; a text without a number
// gives the default.
struct SiteValue {
  const char* name;
  double COrvState::*member;
  double fallback;
};
constexpr SiteValue kSiteValues[] = {
    {"Latitude", &COrvState::m_latitude, 35.0},
    {"Longitude", &COrvState::m_longitude, 139.7},
    {"GMT", &COrvState::m_timeZone, 9.0},
    {"MeshAngle", &COrvState::m_meshAngle, 5.0},
};

constexpr char kTimeFormat[] = "%Y:%m:%d:%H:%M:%S";  // local time
constexpr char kOpenGLValue[] = "OpenGL";

// The OpenGL value: software rendering, any colour depth, no depth, stencil
// and accumulation demands; the mode word's low bits and flag bits.
constexpr int kOpenGLDefaults[5] = {0, 0, 1, 0, 0};
// In the order of the second to fifth numbers of the OpenGL value; reading and writing both rely
// on this.
constexpr int kModeFlags[4] = {kOpenGLAnyColourDepth, kOpenGLNoDepthDemand, kOpenGLNoStencilDemand,
                               kOpenGLNoAccumDemand};

// 1 / 25.4.
constexpr double kInchesPerMillimetre = 0.03937007874015748;
constexpr int kMinResolution = 100;
constexpr int kMaxResolution = 600;
constexpr int kMaxPixels = 10000;
// 297 mm and 210 mm at 100 dpi are 1169.3 and 826.8 pixels, rounded.
constexpr int kDefaultWidth = 1169;  // A4 at 100 dpi
constexpr int kDefaultHeight = 827;

// Long and short sides of the papers in millimetres, by paper number - 1.
constexpr double kPaperSides[4][2] = {{297, 210}, {420, 297}, {257, 182}, {364, 257}};

// Falls back to the current time when there is no key, no value, fewer than six numbers or a date
// out of range.
int32_t ReadTime(const std::optional<orv::RegistryKey>& key) {
  if (key) {
    if (auto text = key->GetString(kTimeValue)) {
      int year, month, day, hour, minute, second;
      if (std::sscanf(text->c_str(), "%d:%d:%d:%d:%d:%d", &year, &month, &day, &hour, &minute, &second) == 6) {
        const CTime time(year, month, day, hour, minute, second);
        // A date the record's 32 bits cannot hold counts as unreadable.
        if (time.GetTime() >= 0 && time.GetTime() <= static_cast<std::time_t>(UINT32_MAX)) {
          // Times past the signed 32-bit limit are held as negative numbers; FormatTime casts back
          // to unsigned and so recovers them.
          return static_cast<int32_t>(time.To32());
        }
      }
    }
  }
  return static_cast<int32_t>(CTime::GetCurrentTime().To32());
}

// Writes the form ReadTime parses, for example 2001:02:03:04:05:06. Both sides use local time, so
// the fields must keep this order.
std::string FormatTime(int32_t stored) {
  const std::time_t time = CTime::From32(static_cast<uint32_t>(stored)).GetTime();
  std::tm local{};
  localtime_r(&time, &local);
  char text[64];
  std::strftime(text, sizeof text, kTimeFormat, &local);
  return text;
}

}  // namespace

void LoadSettings(const std::optional<orv::RegistryKey>& key, const std::string& installDirectory, COrvState& state,
                  ModuleFolders& folders) {
  // The file dialogs start among the user's own files, not in the library.
  folders.document = orv::UserDocumentsFolder();
  // These defaults stand for each folder that has no stored value, and for all of them when there
  // is no key.
  folders.shape = folders.document;
  folders.textureImage = installDirectory;
  folders.lampWeb = installDirectory;
  folders.parts = installDirectory + "\\Parts";
  folders.material = installDirectory + "\\Material";
  folders.texture = installDirectory + "\\Texture";
  folders.lamp = installDirectory + "\\Lamp";
  folders.underlayImage = installDirectory;

  if (key) {
    // A stored image longer than the record is left alone; a shorter one
    // overwrites the record's first bytes, and the image is written back at
    // the length read.
    size_t length = COrvState::kSize;
    if (auto image = key->GetBinary(""); image && image->size() <= COrvState::kSize) {
      state.FromBytes(image->data(), image->size());
      length = image->size();
    }
    // With no stored image the length is still kSize, so the first start writes a full record.
    const auto bytes = state.ToBytes();
    // The key is passed as const, so the writing goes through a copy of it.
    orv::RegistryKey writable = *key;
    writable.SetBinary("", std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length)));

    for (const FolderValue& value : kFolderValues) {
      if (auto folder = key->GetString(value.name)) {
        folders.*value.member = *folder;
      }
    }
  }

  // Set after the image is loaded, so the separate text value wins over the time inside the image.
  state.m_time = ReadTime(key);

  if (key) {
    for (const SiteValue& value : kSiteValues) {
      if (auto text = key->GetString(value.name)) {
        double number;
        // A Latitude of "abc" gives 35.0, while a missing Latitude leaves what the record already
        // holds.
        state.*value.member = std::sscanf(text->c_str(), "%lf", &number) == 1 ? number : value.fallback;
      }
    }
  }

  // Comes last because the stored paper, resolution and sizes may be out of range.
  UpdateImageSize(state.m_sizeByPaper, state.m_paper, state.m_resolution, state.m_imageWidth, state.m_imageHeight);
}

void ResetSettings(COrvState& state) {
  // Starts from a default-constructed record and carries over only the reserved blocks, so a reset
  // leaves those bytes as they were loaded. A new reserved block has to be added to this list or a
  // reset will lose its contents.
  COrvState factory;
  std::copy(std::begin(state.m_reserved8), std::end(state.m_reserved8), factory.m_reserved8);
  std::copy(std::begin(state.m_reserved40), std::end(state.m_reserved40), factory.m_reserved40);
  std::copy(std::begin(state.m_reserved80), std::end(state.m_reserved80), factory.m_reserved80);
  std::copy(std::begin(state.m_reserved87), std::end(state.m_reserved87), factory.m_reserved87);
  std::copy(std::begin(state.m_reserved128), std::end(state.m_reserved128), factory.m_reserved128);
  std::copy(std::begin(state.m_reserved193), std::end(state.m_reserved193), factory.m_reserved193);
  state = factory;
  UpdateImageSize(state.m_sizeByPaper, state.m_paper, state.m_resolution, state.m_imageWidth, state.m_imageHeight);
}

int SaveSettings(const COrvState& state, const ModuleFolders& folders) {
  // Opened and not created: without an install key nothing is saved and the result is 0.
  auto key = orv::RegistryKey::Open(kVessaroKey);
  if (!key) {
    return 0;
  }
  const auto bytes = state.ToBytes();
  key->SetBinary("", std::vector<uint8_t>(bytes.begin(), bytes.end()));
  for (const FolderValue& value : kFolderValues) {
    if (!key->SetString(value.name, folders.*value.member)) {
      // Folders before the failing one are already stored, and the time is not written.
      return 0;
    }
  }
  return key->SetString(kTimeValue, FormatTime(state.m_time)) ? 1 : 0;
}

int GetOpenGLMode() {
  auto key = orv::RegistryKey::Open(kVessaroKey);
  if (!key) {
    // Without a key no flags are set. A key without the value uses the defaults instead, which add
    // kOpenGLNoDepthDemand.
    return kOpenGLHardware;
  }
  int values[5];
  std::copy(std::begin(kOpenGLDefaults), std::end(kOpenGLDefaults), values);
  if (auto text = key->GetString(kOpenGLValue)) {
    // Numbers that cannot be read keep their defaults: a text of "1" counts as 1 0 1 0 0 and gives
    // software mode with kOpenGLNoDepthDemand.
    std::sscanf(text->c_str(), "%d %d %d %d %d", &values[0], &values[1], &values[2], &values[3], &values[4]);
  }
  int mode = values[0] != 0 ? kOpenGLSoftware : kOpenGLHardware;
  for (int i = 0; i < 4; ++i) {
    if (values[i + 1] != 0) {
      mode |= kModeFlags[i];
    }
  }
  return mode;
}

// Writes the five numbers GetOpenGLMode reads: 1 for software or 0 for any other mode, then a 0 or
// 1 for each flag.
int SetOpenGLMode(int mode) {
  auto key = orv::RegistryKey::Open(kVessaroKey);
  if (!key) {
    return 0;
  }
  char text[64];
  std::snprintf(text, sizeof text, "%d %d %d %d %d", (mode & kOpenGLModeMask) == kOpenGLSoftware ? 1 : 0,
                (mode & kModeFlags[0]) != 0, (mode & kModeFlags[1]) != 0, (mode & kModeFlags[2]) != 0,
                (mode & kModeFlags[3]) != 0);
  return key->SetString(kOpenGLValue, text) ? 1 : 0;
}

// Corrects its arguments in place. By paper, the size is derived from paper and resolution and the
// old width and height are ignored; otherwise only width and height are checked.
void UpdateImageSize(int sizeByPaper, int& paper, int& resolution, int& width, int& height) {
  if (sizeByPaper) {
    resolution = std::clamp(resolution, kMinResolution, kMaxResolution);
    if (paper < 1 || paper > 4) {
      // An unknown paper becomes number 1, which also keeps the table index below within 0 to 3.
      paper = 1;
    }
    const double pixelsPerMillimetre = resolution * kInchesPerMillimetre;
    // Adding 0.5 rounds to the nearest pixel. Paper 2 at 300 dpi has 11.811 pixels per millimetre,
    // so 420 by 297 mm gives 4961 by 3508.
    width = static_cast<int>(pixelsPerMillimetre * kPaperSides[paper - 1][0] + 0.5);
    height = static_cast<int>(pixelsPerMillimetre * kPaperSides[paper - 1][1] + 0.5);
    return;
  }
  const auto inRange = [](int pixels) { return pixels >= 1 && pixels <= kMaxPixels; };
  // One bad side replaces both, so a default is never paired with a stored side: 0 by 500 becomes
  // 1169 by 827.
  if (!inRange(width) || !inRange(height)) {
    width = kDefaultWidth;
    height = kDefaultHeight;
  }
}
