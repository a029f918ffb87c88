#pragma once

#include <initializer_list>
#include <string>

class CBeam;
class CBeamDef;
class CColumn;
class CColumnDef;
class CMaterial;
class CModelDoc;
class CRoom;
class CRoomDef;
class CWall;
class CWallDef;

// What an accepted settings dialog of one element does, on OK and on the
// dialogs' "適用": the element takes the dialog's name (a rename alone makes
// no record, RenameElement), then its settings through the undoable change
// when they differ. The result of the change: 1 when it made a record (or
// one that the rebuild refused and undid), 0 when the settings were equal.
int ApplyWallSettings(CModelDoc* doc, CWall* wall, const std::string& name, const CWallDef& def);
int ApplyColumnSettings(CModelDoc* doc, CColumn* column, const std::string& name, const CColumnDef& def);
int ApplyBeamSettings(CModelDoc* doc, CBeam* beam, const std::string& name, const CBeamDef& def);
// Rooms: the change also when only a changed byte is set; the document is
// redrawn when a record was made.
int ApplyRoomSettings(CModelDoc* doc, CRoom* room, const std::string& name, const CRoomDef& def);

// The defaults dialogs changed the document's defaults or default materials,
// which makes no undo record: the document is marked modified (its redo tail
// goes) and redrawn, and the materials (null entries skipped) are queued for
// a tree update.
void MarkDefaultsChanged(CModelDoc* doc, std::initializer_list<CMaterial*> materials);
