#pragma once

#include <string>
#include <string_view>

// The SGA scene file: a first line "Velmarodine kvs 1", then Object blocks
// and surface blocks (BezierCurve, BezierSurface, PolygonSurface) in the
// keyword-and-brace text, read into the geometry tables.

// Reads the whole file; 0, or -1 with the report in SGAErrMsg. Records
// completed before a failure stay in the tables. New top-level objects go
// under the current object when there is one; surfaces at the top level go
// to the current object or the top-level object "obj".
int ReadSGA(std::string_view path);

// Empty after a successful read; the report of the last failure (file,
// line, position and the last token); untouched when the file could not be
// opened.
const std::string& SGAErrMsg();
