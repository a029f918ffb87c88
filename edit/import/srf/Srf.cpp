/*
 * Reads a binary surface file into the module-wide object and surface tables. ReadSrfFile checks
 * the header, sets the version on the stream and reads the object records, which nest through
 * ReadObj, and after them the surfaces that stand outside any object. The readers take fields
 * strictly in file order and ask Ver whether the file's version is new enough to hold a field, so
 * one test too many or too few shifts everything behind it. The first read that fails ends the
 * whole import with -1.
 */
#include "edit/import/srf/Srf.h"

#include <algorithm>
#include <cstring>

#include "edit/import/ImportFile.h"
#include "edit/import/ImportTables.h"
#include "edit/import/geometry/shapes/DL.h"
#include "edit/import/geometry/shapes/Prj.h"
#include "edit/import/geometry/tables/GomObj.h"
#include "edit/import/geometry/tables/GomPlace.h"
#include "edit/import/geometry/tables/GomTable.h"
#include "edit/import/srf/SrfRadiosity.h"
#include "edit/import/srf/SrfStream.h"

namespace {

constexpr size_t kHeaderBytes = 24;
// In a file without a version word these bytes are a big-endian surface count, and a first byte of
// FF would make that count negative, so the mark cannot be mistaken for a usable count. FF 03 02
// 0A is version 2.10, 2 * 256 + 10 = 522, the highest accepted.
constexpr uint8_t kVersionMark = 0xFF;
constexpr uint8_t kVersionKind = 3;
constexpr int kVersionMax = 0x20A;  // 2.10
// Sizes on file, used to check counts: three doubles of 8 bytes, and below eight floats of 4.
constexpr long long kVecBytes = 24;
constexpr long long kVtxBytes = 32;

// The header: "Glimra" at 0 and the kind's letters at 15 (ChkBinHdr).
bool ChkBinHdr(std::FILE* file, const char* kind) {
  uint8_t h[kHeaderBytes];
  if (std::fread(h, 1, kHeaderBytes, file) != kHeaderBytes) return false;
  // The comparison takes its length from `kind`, which may have at most 24 - 15 = 9 letters to
  // stay inside the buffer.
  return std::memcmp(h, "Glimra", 6) == 0 && std::memcmp(h + 15, kind, std::strlen(kind)) == 0;
}

bool Matrix(SrfStream& in, CMatrix3D& m) {
  for (double& e : m.m) {
    if (!in.Double(e)) return false;
  }
  return true;
}

// Scale, translation, rotation and centre; the oldest files hold a world
// matrix instead (and a centre, for objects).
bool ReadTransform(SrfStream& in, Transform& t, CMatrix3D& world, bool centre) {
  // Before 1.1 only `world`, and the centre if asked for, are filled. From 1.1 on `world` is left
  // alone and the caller derives the matrix from `t`.
  if (!in.Ver(1, 1)) return Matrix(in, world) && (!centre || in.Vec(t.cen));
  if (in.Ver(2, 8)) {
    if (!in.Vec(t.scl)) return false;
  } else {
    // Before 2.8 one factor serves all axes: 2.0 becomes (2, 2, 2).
    double s = 1.0;
    if (!in.Double(s)) return false;
    t.scl = CVector3D(s, s, s);
  }
  return in.Vec(t.mov) && in.Vec(t.rot) && in.Vec(t.cen);
}

// A kind of 0 means no projection: the result is true and `out` stays as it was, so callers must
// still test for null. Without `full` the record has only the first two parameters and no options.
// `out` is set once everything has been read, so a failed record never leaves half a projection
// there.
bool ReadProjection(SrfStream& in, std::unique_ptr<SRF_PRJ>& out, bool full) {
  uint8_t kind = 0;
  if (!in.Byte(kind)) return false;
  if (kind == 0) return true;
  auto prj = std::make_unique<SRF_PRJ>();
  prj->kind = kind;
  if (full) {
    if (!in.Bytes(prj->opt.data(), prj->opt.size())) return false;
    for (double& p : prj->prm) {
      if (!in.Double(p)) return false;
    }
  } else if (!in.Double(prj->prm[0]) || !in.Double(prj->prm[1])) {
    return false;
  }
  if (!in.Double(prj->extra) || !in.Vec(prj->rot) || !in.Vec(prj->pos)) return false;
  out = std::move(prj);
  return true;
}

bool ReadSrfSeg(SrfStream& in, SRF_SEG& s) {
  uint8_t div = 0;
  if (!in.Byte(s.kind) || !in.Byte(div) || !in.Int(s.start) || !in.Int(s.end)) return false;
  // In files before 1.4 a division count of 1 is taken as 0; later files keep the two apart.
  if (!in.Ver(1, 4) && div <= 1) div = 0;
  s.div = static_cast<int8_t>(div);
  return in.Vec(s.c1) && in.Vec(s.c2);
}

// The points of the surface must be in place already, since the edge copies its two end positions
// from them as floats.
bool ReadSrfEdg(SrfStream& in, const SRF& srf, SRF_EDG& e) {
  if (!in.Byte(e.kind) || !in.Int(e.start) || !in.Int(e.end)) return false;
  // An edge naming a point the surface does not have fails the record.
  const auto count = static_cast<int32_t>(srf.pp.size());
  if (e.start < 0 || e.start >= count || e.end < 0 || e.end >= count) return false;
  e.p0 = CVector3F(srf.pp[static_cast<size_t>(e.start)]);
  e.p1 = CVector3F(srf.pp[static_cast<size_t>(e.end)]);
  return true;
}

bool ReadSrfPat(SrfStream& in, SRF_PAT& pat) {
  for (int32_t& s : pat.seg) {
    if (!in.Int(s)) return false;
  }
  if (!in.Bytes(pat.dir.data(), pat.dir.size())) return false;
  for (CVector3D& p : pat.in) {
    if (!in.Vec(p)) return false;
  }
  return !in.Ver(1, 7) || ReadPatRS(in, &pat);
}

bool ReadSrfPgn(SrfStream& in, SRF_PGN& set) {
  if (!in.Byte(set.kind)) return false;
  if (set.kind == kPgnGrid && (!in.Byte(set.rows) || !in.Byte(set.cols))) return false;
  int32_t n = 0;
  if (!in.Int(n) || n < 0) return false;
  set.n = n;
  long long indices = 0;
  // How many indices follow depends on the kind. A general set lists the corners of each polygon,
  // so counts of 3, 4 and 5 mean 12 indices; 10 triangles mean 30 and 10 quads 40. Other kinds
  // have none.
  if (set.kind == kPgnGen) {
    if (!in.Fits(n, 1)) return false;
    set.num.assign(static_cast<size_t>(n), 0);
    if (!in.Bytes(set.num.data(), set.num.size())) return false;
    for (uint8_t c : set.num) indices += c;
  } else if (set.kind == kPgnTri || set.kind == kPgnQuad) {
    indices = static_cast<long long>(n) * (set.kind == kPgnTri ? 3 : 4);
  }
  // Tested before the allocation, so that a false count does not claim memory. The sum is kept in
  // 64 bits because n * 4 can exceed an int32.
  if (!in.Fits(indices, 4)) return false;
  set.pgn.assign(static_cast<size_t>(indices), 0);
  for (int32_t& i : set.pgn) {
    if (!in.Int(i)) return false;
  }
  int32_t m = 0;
  if (!in.Count(m, kVtxBytes)) return false;
  set.vtx.assign(static_cast<size_t>(m), SRF_VTX());
  // The vertices are read in one go as m * 8 floats straight into the array, which relies on
  // SRF_VTX being exactly eight packed floats.
  if (m > 0 &&
      ReadBin(set.vtx.data(), 4, 4, static_cast<size_t>(m) * 8, in.File(), true) != static_cast<size_t>(m) * 8) {
    return false;
  }
  return !in.Ver(1, 7) || ReadPgnRS(in, &set);
}

bool ReadSrfPrm(SrfStream& in, SRF_PRM& prm) {
  uint8_t b = 0;
  // The least a patch or a polygon set takes.
  constexpr long long kItemBytes = 9;
  int32_t n = 0;
  // Nine bytes are a polygon set with nothing in it: the kind and two 4-byte counts.
  if (!in.Byte(b) || !in.Count(n, kItemBytes)) return false;
  // The first byte changed its meaning: from 2.1 it selects patches (0) or polygon sets, before
  // that it is a parameter and the content is patches.
  if (in.Ver(2, 1)) {
    prm.form = b;
  } else {
    prm.form = 0;
    prm.prm = b;
  }
  if (in.Ver(2, 1) && prm.form != 0) {
    CreSrfPgn(&prm, n);
    for (SRF_PGN& set : prm.pgn) {
      if (!ReadSrfPgn(in, set)) return false;
    }
    return true;
  }
  CreSrfPat(&prm, n);
  for (SRF_PAT& pat : prm.pat) {
    if (!ReadSrfPat(in, pat)) return false;
  }
  return true;
}

bool ReadSrf(SrfStream& in, SRF* srf) {
  if (in.Ver(2, 2) && !in.Byte(srf->dpy)) return false;
  uint8_t form = 0;
  if (!in.Byte(form)) return false;
  // The form byte is present in every version, but older files count as form 0 whatever it says.
  srf->form = in.Ver(2, 1) ? form : 0;
  if (in.Ver(2, 8)) {
    if (!in.Float(srf->f)) return false;
    for (uint32_t& w : srf->words) {
      float f = 0.0f;
      if (!in.Float(f)) return false;
      // Copies the bit pattern and does not convert the number: 1.0f is stored as 0x3F800000.
      std::memcpy(&w, &f, sizeof w);
    }
  }
  if (in.Ver(2, 7) && !ReadSrfRS(in, srf)) return false;
  if (in.Ver(1, 2) && !in.Name(srf->nam)) return false;
  if (!in.Int(srf->mtl)) return false;
  if (in.Ver(2, 6) && !in.Int(srf->attr)) return false;
  if (!in.Vec(srf->box.min) || !in.Vec(srf->box.max)) return false;
  // Puts each axis in order, so that a box from 5 to -5 becomes -5 to 5.
  for (int a = 0; a < 3; ++a) {
    double& lo = a == 0 ? srf->box.min.x : a == 1 ? srf->box.min.y : srf->box.min.z;
    double& hi = a == 0 ? srf->box.max.x : a == 1 ? srf->box.max.y : srf->box.max.z;
    if (lo > hi) std::swap(lo, hi);
  }
  if (!ReadTransform(in, srf->trn, srf->wld, false)) return false;
  int32_t g = 0;
  int32_t s = 0;
  int32_t p = 0;
  // The counts come in the order primitives, edges or segments, points, but the data follow in
  // reverse. The sizes are lower limits: 5 is a byte and a count, 9 an edge's byte and two
  // indices.
  if (!in.Count(g, 5) || !in.Count(s, 9) || !in.Count(p, kVecBytes)) return false;
  // Points come first because ReadSrfEdg checks its indices against them.
  CreSrfPnt(srf, p);
  for (CVector3D& pt : srf->pp) {
    if (!in.Vec(pt)) return false;
  }
  if (srf->IsPolygonForm() && in.Ver(2, 1)) {
    CreSrfEdg(srf, s);
    for (SRF_EDG& e : srf->edg) {
      if (!ReadSrfEdg(in, *srf, e)) return false;
    }
  } else {
    CreSrfSeg(srf, s, 0);
    for (SRF_SEG& seg : srf->seg) {
      if (!ReadSrfSeg(in, seg)) return false;
    }
  }
  CreSrfPrm(srf, g, 0);
  for (SRF_PRM& prm : srf->prm) {
    if (!ReadSrfPrm(in, prm)) return false;
  }
  if (in.Ver(1, 1) && !ReadProjection(in, srf->prj, in.Ver(2, 5))) return false;
  // Counted before any grid is built, so that a file asking too much is
  // refused before it takes the memory.
  long long grid = 0;
  for (const SRF_PRM& prm : srf->prm) {
    for (const SRF_PAT& pat : prm.pat) grid += GetPatGridSize(pat);
  }
  if (!srf->IsPolygonForm() && !in.SpendGrid(grid)) return false;
  GetSrfDL(srf);
  return true;
}

// Reads a surface record into a new surface and places it under `obj`.
bool ReadSurface(SrfStream& in, OBJ* obj) {
  SRF* srf = CreSrf();
  if (!ReadSrf(in, srf)) return false;
  SetObjSrf(obj, srf);
  // Older records brought their world matrix along, and `trn` was not read for them, so only newer
  // ones have the matrix worked out here.
  if (in.Ver(1, 1)) {
    CalSrfMtx(srf);
    PrjSrf(srf);
  }
  return true;
}

// Reads an object record under `parent`; *made is the object once created,
// even when a later part of the record fails.
bool ReadObj(SrfStream& in, OBJ* parent, int depth, OBJ** made) {
  *made = nullptr;
  // The top level starts at depth 1 and each child adds one, which bounds the recursion on a
  // deeply nested file.
  if (depth > kSrfDepthMax) return false;
  uint8_t mark = 0;
  // These starting values stand for files too old to hold the fields.
  uint8_t dpy = kDpyV;
  float f = 1.0f;
  std::string name;
  int32_t mtl = 0;
  if (!in.Byte(mark) || (in.Ver(2, 2) && !in.Byte(dpy)) || (in.Ver(2, 8) && !in.Float(f)) || !in.Name(name)) {
    return false;
  }
  std::replace(name.begin(), name.end(), '/', '-');
  if (in.Ver(2, 2) && !in.Int(mtl)) return false;
  Transform trn;
  CMatrix3D world;
  if (!ReadTransform(in, trn, world, true)) return false;
  // The name is made unique only after the head of the record was read, so a failure up to here
  // creates no object.
  const std::optional<std::string> unique = GetObjNewNam(parent, name);
  OBJ* obj = unique ? CreObj(parent, "", *unique) : nullptr;
  if (obj == nullptr) return false;
  *made = obj;
  obj->dpy = dpy;
  obj->mtl = mtl;
  obj->f = f;
  obj->trn = trn;
  if (in.Ver(1, 1)) {
    CalObjMtx(obj);
  } else {
    obj->wld = world;
    ModObjMtx(obj);
  }
  int32_t children = 0;
  if (!in.Count(children, 1)) return false;
  for (int32_t i = 0; i < children; ++i) {
    OBJ* child = nullptr;
    // An empty child is kept: the test that drops empty objects in ReadSrfFile looks at top-level
    // ones only.
    if (!ReadObj(in, obj, depth + 1, &child)) return false;
  }
  int32_t surfaces = 0;
  if (!in.Count(surfaces, 1)) return false;
  for (int32_t i = 0; i < surfaces; ++i) {
    if (!ReadSurface(in, obj)) return false;
  }
  if (in.Ver(2, 5)) {
    if (!ReadProjection(in, obj->prj, true)) return false;
    // Combines the object's world matrix, set above, with the inverse of the projection's own
    // frame, which is rotated about x, y and z and then moved to its position.
    if (obj->prj != nullptr) {
      CMatrix3D frame;
      frame.RotateX(obj->prj->rot.x);
      frame.RotateY(obj->prj->rot.y);
      frame.RotateZ(obj->prj->rot.z);
      frame.Translate(obj->prj->pos);
      CMatrix3D inverse;
      frame.Inverse(inverse);
      obj->prj->mtx = obj->wld * inverse;
    }
  }
  return true;
}

// The surfaces of the file: each read and placed under the current object
// or the top-level object "obj".
bool ReadSurfaces(SrfStream& in, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    if (!ReadSurface(in, Gom().curObj)) return false;
  }
  return true;
}

}  // namespace

int ReadSrfFile(std::string_view path) {
  // Not while another import (pumping messages) holds the tables.
  ImportScope scope;
  if (!scope.Acquired()) return -1;
  ImportFilePtr file = OpenImportFile(path);
  if (file == nullptr || !ChkBinHdr(file.get(), "srf")) return -1;
  SrfStream in(file.get());
  uint8_t word[4];
  if (!in.Bytes(word, 4)) return -1;
  if (word[0] != kVersionMark) {
    // Version 0.0: the word is the surface count.
    int32_t count = static_cast<int32_t>((static_cast<uint32_t>(word[0]) << 24) |
                                         (static_cast<uint32_t>(word[1]) << 16) |
                                         (static_cast<uint32_t>(word[2]) << 8) | word[3]);
    if (!in.Fits(count, 1)) return -1;
    return ReadSurfaces(in, count) ? 0 : -1;
  }
  if (word[1] != kVersionKind || word[2] * 256 + word[3] > kVersionMax) return -1;
  // Must come before the first Ver call, as the layout of all that follows depends on it.
  in.SetVersion(word[2], word[3]);
  // These 2 + 24 + 4 = 30 bytes are read only to get past them; the values are not used.
  if (in.Ver(2, 8)) {
    uint8_t settings[2];
    float values[6];
    int32_t last = 0;
    if (!in.Bytes(settings, 2) || ReadBin(values, 4, 4, 6, file.get(), true) != 6 || !in.Int(last)) return -1;
  }
  int32_t objects = 0;
  if (!in.Count(objects, 1)) return -1;
  // Without a valid current object the parent is null and the objects are created at the top
  // level.
  OBJ* parent = IsObj(Gom().curObj) ? Gom().curObj : nullptr;
  for (int32_t i = 0; i < objects; ++i) {
    OBJ* obj = nullptr;
    if (!ReadObj(in, parent, 1, &obj)) return -1;
    // An object that holds nothing is dropped.
    if (obj->obj.empty() && obj->srf.empty()) {
      DelObj(obj, 1);
    } else {
      CalObjBox(obj);
    }
  }
  int32_t surfaces = 0;
  if (!in.Count(surfaces, 1)) return -1;
  return ReadSurfaces(in, surfaces) ? 0 : -1;
}
