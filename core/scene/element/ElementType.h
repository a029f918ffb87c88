#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// Category codes: the category byte of every element.
inline constexpr int8_t kCategoryUnk = 0;
inline constexpr int8_t kCategoryStr = 1;  // walls and columns
inline constexpr int8_t kCategoryRom = 2;
inline constexpr int8_t kCategoryPlt = 3;
inline constexpr int8_t kCategoryPnl = 4;  // surface panels
inline constexpr int8_t kCategoryPltPnl = 5;
inline constexpr int8_t kCategoryRomPnl = 6;
inline constexpr int8_t kCategoryPln = 7;
inline constexpr int8_t kCategoryAxs = 8;
inline constexpr int8_t kCategorySlp = 9;
inline constexpr int8_t kCategoryAtc = 10;
inline constexpr int8_t kCategoryPrt = 11;  // parts and their shape groups
inline constexpr int8_t kCategoryHol = 12;  // surface processing shapes
inline constexpr int8_t kCategoryAtcPnl = 13;
inline constexpr int8_t kCategoryStcBox = 14;
inline constexpr int8_t kCategorySizBox = 15;
inline constexpr int8_t kCategoryPgn = 16;
inline constexpr int8_t kCategoryMsr = 17;
inline constexpr int8_t kCategoryAtt = 18;  // materials, textures, lamps, cameras, projections
inline constexpr int kCategoryCount = 19;

// Type codes: the type byte of every element. Handle types are pick handles
// that hit tests return; they are never stored elements.
inline constexpr int8_t kTypeUnk = 0;
inline constexpr int8_t kTypeWal = 1;
inline constexpr int8_t kTypeClm = 2;
inline constexpr int8_t kTypeBem = 3;
inline constexpr int8_t kTypeRomIn = 4;
inline constexpr int8_t kTypeRomOut = 5;
inline constexpr int8_t kTypeWalPlt = 6;
inline constexpr int8_t kTypeClmPlt = 7;
inline constexpr int8_t kTypeRomPlt = 8;
inline constexpr int8_t kTypeTrmPnl = 9;  // a room's wall surface
inline constexpr int8_t kTypeWalPnl = 10;
inline constexpr int8_t kTypeClmPnl = 11;
inline constexpr int8_t kTypeBemPnl = 12;
inline constexpr int8_t kTypeFlrPnl = 13;
inline constexpr int8_t kTypeCelPnl = 14;
inline constexpr int8_t kTypeBasPln = 15;  // the main work plane
inline constexpr int8_t kTypeWalPln = 16;
inline constexpr int8_t kTypeRomPln = 17;
inline constexpr int8_t kTypeMsrPln = 18;
inline constexpr int8_t kTypeAxsX = 19;
inline constexpr int8_t kTypeAxsY = 20;
inline constexpr int8_t kTypeAxsFre = 21;
inline constexpr int8_t kTypeAxsMsr = 22;
inline constexpr int8_t kTypeAxsLin = 23;  // handle
inline constexpr int8_t kTypeAxsH0 = 24;   // handle
inline constexpr int8_t kTypeAxsH1 = 25;   // handle
inline constexpr int8_t kTypeEvnSlp = 26;
inline constexpr int8_t kTypeZigSlp = 27;
inline constexpr int8_t kTypeUneSlp = 28;
inline constexpr int8_t kTypeSlpEdg = 29;
inline constexpr int8_t kTypeSlpFrm = 30;
inline constexpr int8_t kTypePnlAtc = 31;
inline constexpr int8_t kTypePrtAtc = 32;
inline constexpr int8_t kTypePrt = 33;
inline constexpr int8_t kTypePrtMov = 34;  // handle
inline constexpr int8_t kTypePrtRot = 35;  // handle
inline constexpr int8_t kTypeGrp = 36;
inline constexpr int8_t kTypeRctHol = 37;
inline constexpr int8_t kTypeCirHol = 38;
inline constexpr int8_t kTypePlyHol = 39;  // also the type of every surface processing shape
inline constexpr int8_t kTypeWalLin = 40;  // handle
inline constexpr int8_t kTypeWalH0 = 41;   // handle
inline constexpr int8_t kTypeWalH1 = 42;   // handle
inline constexpr int8_t kTypeClmMov = 43;  // handle
inline constexpr int8_t kTypeClmRot = 44;  // handle
inline constexpr int8_t kTypeAtcPnl = 45;
inline constexpr int8_t kTypeStcBX = 46;  // handle
inline constexpr int8_t kTypeStcBY = 47;  // handle
inline constexpr int8_t kTypeStcBZ = 48;  // handle
inline constexpr int8_t kTypeSizAX = 49;  // handle
inline constexpr int8_t kTypeSizAY = 50;  // handle
inline constexpr int8_t kTypeSizAZ = 51;  // handle
inline constexpr int8_t kTypePgn = 52;
inline constexpr int8_t kTypeArw2D = 53;  // measurement element
inline constexpr int8_t kTypeArw3D = 54;
inline constexpr int8_t kTypeArwLin = 55;  // handle
inline constexpr int8_t kTypeArwH0 = 56;   // handle
inline constexpr int8_t kTypeArwH1 = 57;   // handle
inline constexpr int8_t kTypeArwRot = 58;  // handle
inline constexpr int8_t kTypeMtl = 59;
inline constexpr int8_t kTypeTxt = 60;
inline constexpr int8_t kTypeLmp = 61;
inline constexpr int8_t kTypeCam = 62;
inline constexpr int8_t kTypeSlpLin = 63;
inline constexpr int8_t kTypeMltTxt = 64;
inline constexpr int8_t kTypePrj = 65;
inline constexpr int kTypeCount = 66;

// A surface-processing shape (加工面): rectangle, ellipse or polygon.
inline constexpr bool IsSurfaceShapeType(int type) {
  return type == kTypeRctHol || type == kTypeCirHol || type == kTypePlyHol;
}

// The short names, indexed by code. They leave the system: the views name the
// selected element to the shell by its type name and the shell compares the
// strings, so they never change.
extern const std::array<std::string_view, kCategoryCount> kCategoryNames;
extern const std::array<std::string_view, kTypeCount> kTypeNames;

// The name of a code; "Unk" for a code outside the table (a damaged byte).
std::string_view GetCategoryName(int category);
std::string_view GetTypeName(int type);
