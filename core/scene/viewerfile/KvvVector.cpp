/*
 * Stores and loads vectors in float precision: a CVector3D is converted to CVector3F first, and
 * reads back so rounded.
 */
#include "core/scene/viewerfile/KvvVector.h"

#include "platform/io/Archive.h"

void WriteKvvVector(CArchive& ar, const CVector3D& v) { WriteKvvVector(ar, CVector3F(v)); }

void WriteKvvVector(CArchive& ar, const CVector3F& v) { ar << v.x << v.y << v.z; }

CVector3D ReadKvvVector(CArchive& ar) {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  ar >> x >> y >> z;
  return {x, y, z};
}
