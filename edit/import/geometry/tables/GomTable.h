#pragma once

#include <array>
#include <memory>
#include <vector>

#include "edit/import/geometry/records/GomRecords.h"

// The object and surface tables. A slot holds a record or null; a record's id
// is its slot and never changes while it lives; freed slots are reused,
// lowest first. Tables grow by kTableStep slots and shrink back to that many
// once they are empty.
inline constexpr int kTableStep = 256;

// Projection parameters that a scene text's projection block leaves out:
// per kind (none, parallel, sphere, cylinder, box) the four parameters.
struct PrjDefaults {
  std::array<std::array<double, 4>, 5> prm{{{0.0, 0.0, 0.0, 0.0},
                                            {1000.0, 1000.0, 0.0, 0.0},
                                            {6.283185307179586, 3.141592653589793, 0.0, 0.0},
                                            {6.283185307179586, 1000.0, 0.0, 0.0},
                                            {1000.0, 1000.0, 0.7853981633974483, 0.0}}};
  CVector3D rot;
  CVector3D pos;
  double extra = 1.0;
};

struct GomTables {
  std::vector<std::unique_ptr<OBJ>> TblObj;
  int NumObj = 0;
  std::vector<std::unique_ptr<SRF>> TblSrf;
  int NumSrf = 0;
  // Every slot below these is taken: the search for a free one starts there.
  int freeObj = 0;
  int freeSrf = 0;
  // The default parent of new surfaces and top-level objects while an
  // importer builds a sub-tree; null by default.
  OBJ* curObj = nullptr;
  // Running number of generated surface names; never reset.
  int srfNameCount = 0;
  // Settings of the library: the material of records read without a parent,
  // the division of outline segments, and projection defaults (lengths in
  // millimetres, angles in radians).
  int32_t defMtl = 0;
  int segDiv = 8;
  PrjDefaults prjDefaults;
};

// The tables, shared by the importers.
GomTables& Gom();

// Slot counts (SizObj, SizSrf).
inline int SizObj() { return static_cast<int>(Gom().TblObj.size()); }
inline int SizSrf() { return static_cast<int>(Gom().TblSrf.size()); }

// A new object with the defaults in the lowest free slot; not attached.
OBJ* NewObjSlot();
// Frees the object's slot and the record; nothing else is touched.
void FreeObjSlot(OBJ* obj);

// A new empty surface (patch form, display flags 1, attribute -1) in the
// lowest free slot.
SRF* CreSrf();
// Detaches the surface from its object and frees it with everything it holds.
void DelSrf(SRF* srf);
// Deletes every surface and frees the table.
void DelAllSrf();
// Deletes every object and frees the table; children go on their own turn.
void DelAllObj();

// n new entries with their defaults appended to the owner's array; a pointer
// to the first, or null for n <= 0 or an invalid owner. Arrays move when
// they grow, so pointers into them are not kept across appends.
CVector3D* CreSrfPnt(SRF* srf, int n);
SRF_SEG* CreSrfSeg(SRF* srf, int n, int div);
SRF_PRM* CreSrfPrm(SRF* srf, int n, int prm);
SRF_PAT* CreSrfPat(SRF_PRM* prm, int n);
// Only for a polygon-form group.
SRF_PGN* CreSrfPgn(SRF_PRM* prm, int n);
SRF_EDG* CreSrfEdg(SRF* srf, int n);
