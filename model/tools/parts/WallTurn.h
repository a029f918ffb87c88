#pragma once

class CContainer;
class CParts;
class CVector2D;
class CVector3D;

// A part for floors or ceilings dropped or moved near the edge of its
// surface (where a wall stands) turns to face away from that edge, and is
// set back along the edge's normal so that its back stands at the edge
// rather than through the wall.

// The vector from the part's reference point to the side of its box that
// the turn points away from the edge; none for a part for walls.
CVector2D WallFacing(CParts* part);
// The turn (radians) and the point set back from the edge, when the edge
// lies within the part's reach of the point; false leaves both as they were.
bool TurnToNearestWall(const CContainer* panel, CParts* part, CVector3D& point, double& angle);
