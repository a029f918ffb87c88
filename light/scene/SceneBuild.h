#pragma once

#include <vector>

class CAttach;
class CContainer;
class CLgtAtc;
class CLgtPanel;
class CLgtRoom;
class CLgtScene;
class CLoop3D;
class CLoop3DAry;
class CMatrix3D;
class CPolygon;
class CPolygonAry;
class CTreeElm;

// The light scene built from a model: rooms, their panels decomposed into
// patches, openings to the sky and the sun, attached parts with their lamps,
// mouldings, embedded meshes and the cut faces of the structure.

inline constexpr char kSkyOpeningName[] = "開口";
inline constexpr char kStructName[] = "断面";

CLgtRoom* AddRoom(CLgtScene& scene, const CTreeElm* modelRoom, int outer);
// previous null: a new panel of the surface in the room; else the loops
// extend previous. Negative indices: the first material, no texture; an
// index beyond either list refuses (null).
CLgtPanel* AddPanel(CLgtPanel* previous, CLgtRoom& room, const CTreeElm* surface, const CLoop3DAry& loops,
                    int materialIndex, int textureIndex, const CMatrix3D& frame);
void AddSkyPanel(CLgtPanel& panel, const CLoop3D& loop, const CMatrix3D& frame);
void AddSunPanel(CLgtPanel& panel, const CLoop3D& loop, const CMatrix3D& frame);
// The attached part (and the parts placed on it, flattened onto the same
// panel) with its lamps.
CLgtAtc* AddAttach(CLgtPanel& panel, CAttach& attach, int openingFlag);
void AddMolding(CLgtRoom& room, const CPolygon* polygon1, const CPolygon* polygon2, int materialIndex1,
                int materialIndex2);
int AddEmbedMesh(CLgtPanel& panel, CAttach& attach, const CContainer* surface);
int AddStruct(CLgtScene& scene, const std::vector<CTreeElm*>& elements, const CPolygonAry& polygons);
// Shows every room (element null) or only the room of a wall, floor or
// ceiling panel, listing the rooms that changed.
void SetDisplayEx(CLgtScene& scene, CTreeElm* element, std::vector<CTreeElm*>* changed);
