#pragma once

class CArchive;
class CModelState;

// The document settings of the model file: the input settings, then the
// light set-up, which files before format version 3 do not hold (it then
// keeps its values). A record cut short changes nothing.
void WriteModelSettings(CArchive& ar, const CModelState& state);
void ReadModelSettings(CArchive& ar, CModelState& state);
