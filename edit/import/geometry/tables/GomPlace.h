#pragma once

#include "core/geometry/primitives/Matrix.h"
#include "edit/import/geometry/records/GomRecords.h"

// Matrices and boxes of objects and surfaces.

// The local matrix of a transform: T(-centre) S(scale) Rx Ry Rz T(centre)
// T(translation), applied in that order.
CMatrix3D TransformMatrix(const Transform& trn);

// Local matrix from the transform fields, world = local x parent's world;
// the object's surfaces and children follow.
void CalSrfMtx(SRF* srf);
void CalObjMtx(OBJ* obj);
// Local matrix from the world matrix: world x inverse(parent's world).
void ModSrfMtx(SRF* srf);
void ModObjMtx(OBJ* obj);
// World matrices of the object's surfaces and, recursively, children.
void SetObjMtx(OBJ* obj);

// The box of the surface's points (patch form: and inner control points).
void CalSrfBox(SRF* srf);
// CalSrfBox, the centre from the placed box, and the parent's box extended.
void AdjSrfBox(SRF* srf);
// The box of the visible children's and surfaces' boxes, placed by their
// local matrices.
void CalObjBox(OBJ* obj);
// CalObjBox, and the centre from the box placed by the world matrix.
void AdjObjBox(OBJ* obj);
