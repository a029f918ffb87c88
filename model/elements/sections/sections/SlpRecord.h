#pragma once

#include <memory>

class CArchive;
class CSlp;

// The section record that begins with its type byte: a new flat, stepped or
// raised section. Any other type byte gives none, and nothing more is read;
// a damaged record throws CArchiveException.
std::unique_ptr<CSlp> ReadSlp(CArchive& ar);

// An optional section: a presence byte, then the record when there is one.
void WriteOptionalSlp(CArchive& ar, const CSlp* section);
// Null after a presence byte of 0.
std::unique_ptr<CSlp> ReadOptionalSlp(CArchive& ar);
