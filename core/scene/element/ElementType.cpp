/*
 * Maps the category and type codes of elements to their short names. Both public lookups go
 * through one bounds-checked template, so a code outside its table still gives a name and never
 * reads past the array.
 */
#include "core/scene/element/ElementType.h"

const std::array<std::string_view, kCategoryCount> kCategoryNames = {
    "Unk", "Str", "Rom", "Plt",    "Pnl",    "PltPnl", "RomPnl", "Pln", "Axs", "Slp",
    "Atc", "Prt", "Hol", "AtcPnl", "StcBox", "SizBox", "Pgn",    "Msr", "Att",
};

// The position is the code: "Prt" is entry 33 because kTypePrt is 33. An entry inserted or moved
// here renames the codes behind it.
const std::array<std::string_view, kTypeCount> kTypeNames = {
    "Unk",    "Wal",    "Clm",    "Bem",    "RomIn",  "RomOut", "WalPlt", "ClmPlt", "RomPlt", "TrmPnl", "WalPnl",
    "ClmPnl", "BemPnl", "FlrPnl", "CelPnl", "BasPln", "WalPln", "RomPln", "MsrPln", "AxsX",   "AxsY",   "AxsFre",
    "AxsMsr", "AxsLin", "AxsH0",  "AxsH1",  "EvnSlp", "ZigSlp", "UneSlp", "SlpEdg", "SlpFrm", "PnlAtc", "PrtAtc",
    "Prt",    "PrtMov", "PrtRot", "Grp",    "RctHol", "CirHol", "PlyHol", "WalLin", "WalH0",  "WalH1",  "ClmMov",
    "ClmRot", "AtcPnl", "StcBX",  "StcBY",  "StcBZ",  "SizAX",  "SizAY",  "SizAZ",  "Pgn",    "Arw2D",  "Arw3D",
    "ArwLin", "ArwH0",  "ArwH1",  "ArwRot", "Mtl",    "Txt",    "Lmp",    "Cam",    "SlpLin", "MltTxt", "Prj",
};

namespace {

template <size_t N>
std::string_view LookUp(const std::array<std::string_view, N>& names, int code) {
  // Negative codes and codes from N up fall back to entry 0: with 66 types, 65 gives "Prj" and 66
  // gives "Unk".
  if (code < 0 || static_cast<size_t>(code) >= N) return names[0];
  return names[static_cast<size_t>(code)];
}

}  // namespace

std::string_view GetCategoryName(int category) { return LookUp(kCategoryNames, category); }

std::string_view GetTypeName(int type) { return LookUp(kTypeNames, type); }
