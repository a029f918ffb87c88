#pragma once

#include <optional>
#include <string>

#include "core/scene/element/OrvState.h"
#include "platform/os/Registry.h"

// The suite's registry key, where the control module keeps its settings.
inline constexpr char kVessaroKey[] = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Quorvane\\Vessaro";
// The folder the suite is installed in; written by installing and by the
// module's prompt only.
inline constexpr char kInstallDirectoryValue[] = "InstallDirectory";
// The path of the user guide installed with the library.
inline constexpr char kHelpFileValue[] = "HelpFile";
// The date and time of the daylight calculation, local time as
// "year:month:day:hour:minute:second"; the current time when none is stored.
inline constexpr char kTimeValue[] = "Time";

// The folders the control module remembers between runs: the library
// folders and the folders its file dialogs used last. Paths are in the
// system's form (backslashes after the install directory).
struct ModuleFolders {
  std::string document;
  std::string shape;
  std::string textureImage;
  std::string lampWeb;
  std::string parts;
  std::string material;
  std::string texture;
  std::string lamp;
  std::string underlayImage;  // pictures used as work-plane underlays
};

// Fills the record and the folders from the key (none: every value counts
// as missing), writes the record image back, and derives the picture size.
// The document and shape folders default to the user's documents folder, the
// others to the install directory and its Parts, Material, Texture and Lamp
// folders.
void LoadSettings(const std::optional<orv::RegistryKey>& key, const std::string& installDirectory, COrvState& state,
                  ModuleFolders& folders);
// Gives the record its factory values with the time now, keeping its
// reserved bytes, and derives the picture size from them.
void ResetSettings(COrvState& state);
// Writes the record, the folders and the time into the suite's key when it
// exists. 1 when the folders and the time were written; the first failing
// folder stops the rest.
int SaveSettings(const COrvState& state, const ModuleFolders& folders);

// The pixel-format mode word of the 3-D views, read from the "OpenGL" value
// each time: low bits 1 (hardware) or 2 (software), 0x10 any colour depth,
// 0x20 no depth-buffer demand, 0x40 no stencil demand, 0x80 no accumulation
// demand. 1 without the key, 0x21 without the value.
int GetOpenGLMode();
// The mode word's renderer (its low bits) and flag bits.
inline constexpr int kOpenGLModeMask = 0xF;
inline constexpr int kOpenGLHardware = 1;
inline constexpr int kOpenGLSoftware = 2;
inline constexpr int kOpenGLAnyColourDepth = 0x10;
inline constexpr int kOpenGLNoDepthDemand = 0x20;
inline constexpr int kOpenGLNoStencilDemand = 0x40;
inline constexpr int kOpenGLNoAccumDemand = 0x80;
// Stores a mode word as the "OpenGL" value; 0 when the key is missing or the
// write fails.
int SetOpenGLMode(int mode);

// The picture size of picture output: from paper (1 A4, 2 A3, 3 B5, 4 B4)
// and resolution (clamped to 100..600 dpi) as a landscape sheet when
// sizeByPaper is set, else the given pixels when both lie in 1..10000, else
// 1169 x 827. Paper and resolution are corrected in place.
void UpdateImageSize(int sizeByPaper, int& paper, int& resolution, int& width, int& height);
