#pragma once

#include <cstdio>
#include <string>
#include "platform/io/FormatText.h"

class CAttach;
class CAxs;
class CBeam;
class CLine2D;
class CColumn;
class CModelDoc;
class CUndoRec;
class CPln;
class CRoom;
class CSlp;
class CSlpEdg;
class CWall;

// The status-line texts that describe a selected element. Each replaces the
// document's status text and raises the info flag; a non-zero error flag
// appends the text of a refused value (rooms and planes have none).
void SetWallText(CModelDoc* doc, const CWall* wall, int error);
void SetColumnText(CModelDoc* doc, const CColumn* column, int error);
void SetBeamText(CModelDoc* doc, const CBeam* beam, int error);
void SetRoomText(CModelDoc* doc, const CRoom* room, int error);
void SetSectionText(CModelDoc* doc, const CSlp* section, int error);
void SetSectionLineText(CModelDoc* doc, const CSlpEdg* line, int error);
void SetAxisText(CModelDoc* doc, const CAxs* line, int error);
void SetAttachText(CModelDoc* doc, CAttach* attach, int error);
void SetPlaneText(CModelDoc* doc, const CPln* plane, int error);

// Kinds of a tool family's status text.
enum ToolTextKind {
  kToolTextBegin = 1,   // 【operation】 and a blank
  kToolTextValues = 2,  // the same followed by the measured values
  kToolTextClick = 3,   // as kToolTextBegin
  kToolTextEmpty = 4,
  kToolTextUndone = 5,   // 【operationの取り消し】
  kToolTextRedone = 6,   // 【operationのやり直し】
  kToolTextFailed = 99,  // 【operation】 and the failure text
};
// Writes the text of the kind for a tool family's operation; `detail` holds
// the values (kind 2) or the failure text (kind 99).
void SetToolText(CModelDoc* doc, const std::string& operation, int kind, const std::string& detail = {});
// The undo (kToolTextUndone) or redo text of a committed record's operation;
// nothing for a record still pending or one without an operation.
void ShowOperation(CModelDoc* doc, const CUndoRec& rec, int kind);

// Told after the count of parts that an edit took out because no new floor
// or ceiling surface holds their places.
inline constexpr char kPartsLeftOutText[] = " 個の部品は新しい面に収まらないため外しました。元に戻すと戻ります。";

// Degrees of an angle in radians, as the texts and values show them.
double ToDegrees(double radians);

// A number as the texts show it: rounded to a multiple of 10^n, halves away
// from zero.
double ShownValue(double v, int n = -3);

// "長さ=… : 角度=… " of a segment: its length and direction in degrees.
std::string LengthAngleText(const CLine2D& segment);
