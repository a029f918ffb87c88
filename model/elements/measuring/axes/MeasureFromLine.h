#pragma once

class CAxsMsr;
class CElement;
class CModelContext;

// Measures the element from the measuring line: a wall, a reference line or
// a section edge parallel to it, a column, a beam or an attachment. Sets the
// line's measured point, foot, distance and dimension and tells the document
// the measured length; 1 when the element could be measured. It reads the
// walls, columns, beams and section edges, so it stands above them.
int MeasureFromLine(CAxsMsr& line, CModelContext* doc, CElement* element);
