#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/os/GlobalMemory.h"

class CArchive;
class CParts;

// The clipboard format name that parts travel under.
inline constexpr char kPartsClipFormat[] = "ORV_PRT";

// Size of the reserved block that model documents hold where a part header
// once was.
inline constexpr size_t kPartsPlaceholderSize = 36;

// Reads a part file (.kve), which holds one part record, into a new part.
// Null when the file cannot be opened; a damaged file throws the archive's
// exception and hands nothing over.
std::unique_ptr<CParts> LoadPartsFile(const std::string& path);
// Writes the part as a part file; an earlier file is replaced only once all
// is written. 0 when the file cannot be created; archive errors reach the
// caller, leaving any earlier file as it was.
int SavePartsFile(const std::string& path, CParts& part);

// Drops the part's thumbnail and returns its record in a new clipboard block.
HGLOBAL GetPartsGlobalData(CParts& part);
// Reads a part as constructed from a clipboard block, which stays the
// caller's; 0 for a null block, else 1. A damaged block throws the archive's
// exception.
int SetPartsGlobalData(CParts& part, const HGLOBAL& data);

// The reserved block: a version record of kind 5, format version 2, level 0,
// and 20 fixed bytes after it. Both return 1; skipping reads past exactly
// the block's bytes.
int WritePartsPlaceholder(CArchive& ar);
int SkipPartsPlaceholder(CArchive& ar);
