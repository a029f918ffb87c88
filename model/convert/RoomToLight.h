#pragma once

class CAttach;
class CContainer;
class CModelDoc;
class CRoom;
class CTreeElm;

// The room-by-room part of the conversion of a model into a light scene:
// every live room becomes a light room with its panels cut around their
// openings, the parts they carry, the daylight openings of exterior walls
// and ceilings, and its skirting and cornice.

// Converts a live room into the light document; nothing for a dead room or
// one the lighting engine does not take.
void RoomToLight(CRoom& room, void* light, const CModelDoc& doc);
// Converts a live panel with an outline into the light room: its pieces,
// embedded meshes, attached parts and beams, and its sun and sky openings.
void PanelToLight(CContainer& panel, void* light, CTreeElm* lightRoom, const CModelDoc& doc);
// Whether the attachment lets daylight in: an opening of an exterior wall
// (its carrier or the panel behind it faces the outer room) or one in a
// ceiling, unless its part keeps daylight out.
bool IsDaylightOpening(const CAttach& attach);
