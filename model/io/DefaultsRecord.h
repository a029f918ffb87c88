#pragma once

class CArchive;
class CModelDoc;

// The five defaults records of a document: wall, column, beam, surface
// processing and room. Reading changes nothing unless all five were read.
void WriteDocDefaults(CArchive& ar, const CModelDoc& doc);
void ReadDocDefaults(CArchive& ar, CModelDoc& doc);
