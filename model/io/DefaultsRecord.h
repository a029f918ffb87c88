#pragma once

class CArchive;
class CBeamDef;
class CHolDef;
class CModelDoc;

// The beam settings: width, height and the two offsets.
void WriteBeamDef(CArchive& ar, const CBeamDef& def);
void ReadBeamDef(CArchive& ar, CBeamDef& def);
// The surface-processing settings: mode, the two switches and the depth.
void WriteHolDef(CArchive& ar, const CHolDef& def);
void ReadHolDef(CArchive& ar, CHolDef& def);

// The five defaults records of a document: wall, column, beam, surface
// processing and room. Reading changes nothing unless all five were read.
void WriteDocDefaults(CArchive& ar, const CModelDoc& doc);
void ReadDocDefaults(CArchive& ar, CModelDoc& doc);
