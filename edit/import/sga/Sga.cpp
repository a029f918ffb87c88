/*
 * Reads an SGA scene text into the geometry tables by recursive descent. ReadSGA takes the
 * top-level keys one by one and sends Object and surface blocks to their readers, which hand
 * ReadSGABlock a callback that gets the block's keys and either reads a value or descends into a
 * nested block. Polygon and patch readers gather their lists first and then call the builders of
 * SgaGeometry, which collect points, edges and segments in one SgaBuild per surface. A failure
 * travels up as -1, and the objects and surfaces it passes delete themselves. Tokenizer and tables
 * are global, so ReadSGA holds an ImportScope for the whole read.
 */
#include "edit/import/sga/Sga.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "edit/import/ImportTables.h"
#include "edit/import/geometry/math/FncMtx.h"
#include "edit/import/geometry/shapes/DL.h"
#include "edit/import/geometry/shapes/PatShape.h"
#include "edit/import/geometry/tables/GomObj.h"
#include "edit/import/geometry/tables/GomPlace.h"
#include "edit/import/geometry/tables/GomTable.h"
#include "edit/import/sga/SgaGeometry.h"
#include "edit/import/sga/SgaTokenizer.h"

namespace {

// Block and attribute codes of kind sga.
enum Code : int {
  // The numbers count on from 1 and, for attributes, from 101, so an entry put in the middle
  // shifts those after it. SgaGeometry.cpp repeats the polygon block numbers by value, for example
  // 7 for kMeshPolygon, and has to change with this list.
  kBackRadiosity = 1,
  kBezierCurve,
  kBezierSurface,
  kCylinderProjection,
  kFrontRadiosity,
  kHexProjection,
  kMeshPolygon,
  kObject,
  kParallelProjection,
  kPatch,
  kPolygonSurface,
  kPolylinePolygon,
  kQuadranglePolygon,
  kRandomPolygon,
  kSphereProjection,
  kSpokePolygon,
  kStripPolygon,
  kTrianglePolygon,
  kVertex,
  kAngle1 = 101,
  kAngle2,
  kAllEmission,
  kCenter,
  kColumn,
  kControllPointIndex,
  kDirectIllumination,
  kDisplay,
  kEmission,
  kHeight,
  kIllumination,
  kMaterial,
  kName,
  kNormal,
  kPatchDivision,
  kPoint,
  kRotate,
  kScale,
  kSegmentDivision,
  kShift,
  kTexture,
  kVertexIndex,
  kWidth,
  kLight,
  kScaleXYZ
};

// Nesting of Object blocks beyond this is refused.
constexpr int kSgaDepthMax = 256;
constexpr uint8_t kDefaultDisplay = 3;
constexpr int kDefaultColumns = 2;

// Bits of the parameters a projection block gave.
enum PrjGiven : int {
  // One bit each, so they add up: a block with Rotate and Shift gives 4 + 8 = 12.
  kGivenWidth = 1,
  kGivenHeight = 2,
  kGivenRotate = 4,
  kGivenShift = 8,
  kGivenAngle1 = 16,
  kGivenAngle2 = 32
};

bool IsProjection(int k) {
  return k == kParallelProjection || k == kSphereProjection || k == kCylinderProjection || k == kHexProjection;
}

bool IsPolygonBlock(int k) {
  return k == kMeshPolygon || k == kPolylinePolygon || k == kQuadranglePolygon || k == kRandomPolygon ||
         k == kSpokePolygon || k == kStripPolygon || k == kTrianglePolygon;
}

bool IsSurface(int k) { return k == kBezierCurve || k == kBezierSurface || k == kPolygonSurface; }

// A projection read in a block, with the parameters it gave.
struct PendingPrj {
  // Null as long as no projection block was read. A later block in the same owner replaces both
  // the record and its bits, so the last one counts.
  std::unique_ptr<SRF_PRJ> prj;
  int given = 0;
};

// The transform attributes that objects and surfaces share.
struct Placement {
  // Points into the object or surface being read, so values land there directly.
  Transform* trn;
  // Set as soon as a Center is met. The flag decides which box routine runs after the block, as a
  // centre of 0 0 0 could not be told from an absent one by its value.
  bool centre = false;
};

// Reads the value of a transform attribute; -1 on a failure, else 0 (also
// for a code that is none of them).
int ReadPlacement(int k, Placement& p) {
  switch (k) {
    case kCenter:
      p.centre = true;
      return RdSGATrp(p.trn->cen);
    case kRotate: {
      // Read into a local first, so that rot only ever receives radians: 0 90 0 is stored as about
      // 0 1.5708 0.
      CVector3D deg;
      if (RdSGATrp(deg) < 0) return -1;
      p.trn->rot = CVector3D(CvtDegToRad(deg.x), CvtDegToRad(deg.y), CvtDegToRad(deg.z));
      return 0;
    }
    case kScale: {
      double s = 0.0;
      if (RdSGADbl(s) < 0) return -1;
      // One factor serves all three axes: 2 becomes (2, 2, 2). Scale and ScaleXYZ write the same
      // field, so the later of the two wins.
      p.trn->scl = CVector3D(s, s, s);
      return 0;
    }
    case kScaleXYZ:
      return RdSGATrp(p.trn->scl);
    case kShift:
      return RdSGATrp(p.trn->mov);
    default:
      return 0;
  }
}

// Fills a fresh record and hands it over only when the whole block was read, so a failure leaves
// out as it was. The bits let CompletePrj tell a parameter written as 0 from one that was left
// out.
int ReadSGAPrj(int code, PendingPrj& out) {
  auto prj = std::make_unique<SRF_PRJ>();
  prj->kind = code == kParallelProjection   ? kPrjParallel
              : code == kSphereProjection   ? kPrjSphere
              : code == kCylinderProjection ? kPrjCylinder
                                            : kPrjBox;
  int given = 0;
  const int result = ReadSGABlock(
      [&](int k) {
        double v = 0.0;
        // Slot -1 marks a parameter this kind has no use for: its number is still read and its bit
        // set, but nothing is stored. The spare bit does no harm, since CompletePrj looks only at
        // the bits its kind uses.
        auto set = [&](int slot, int bit) {
          if (RdSGADbl(v) < 0) return -1;
          if (slot >= 0) prj->prm[static_cast<size_t>(slot)] = v;
          given |= bit;
          return 0;
        };
        // Slots by kind: parallel has width in 0 and height in 1; sphere has the two angles in 0
        // and 1; cylinder has angle 1 in 0 and height in 1; box has width, height and angle 1 in
        // 0, 1 and 2. CompletePrj holds the same mapping, and the two must agree.
        switch (k) {
          case kWidth:
            return set(prj->kind == kPrjParallel || prj->kind == kPrjBox ? 0 : -1, kGivenWidth);
          case kHeight:
            return set(prj->kind == kPrjSphere ? -1 : 1, kGivenHeight);
          case kAngle1:
            return set(prj->kind == kPrjParallel ? -1 : prj->kind == kPrjBox ? 2 : 0, kGivenAngle1);
          case kAngle2:
            return set(prj->kind == kPrjSphere ? 1 : -1, kGivenAngle2);
          case kRotate: {
            CVector3D deg;
            if (RdSGATrp(deg) < 0) return -1;
            prj->rot = CVector3D(CvtDegToRad(deg.x), CvtDegToRad(deg.y), CvtDegToRad(deg.z));
            given |= kGivenRotate;
            return 0;
          }
          case kShift:
            given |= kGivenShift;
            return RdSGATrp(prj->pos);
          default:
            return 0;
        }
      },
      false);
  if (result < 0) return -1;
  out.prj = std::move(prj);
  out.given = given;
  return 0;
}

// Fills what the block did not give from the library's defaults and hands
// the projection to its owner.
void CompletePrj(PendingPrj& pending, std::unique_ptr<SRF_PRJ>& owner) {
  // No projection block was read, so the owner keeps what it has.
  if (pending.prj == nullptr) return;
  SRF_PRJ& prj = *pending.prj;
  const PrjDefaults& d = Gom().prjDefaults;
  const auto& kind = d.prm[prj.kind];
  // Which parameter slot each given bit fills, per kind.
  struct Use {
    int bit;
    int slot;
  };
  std::vector<Use> uses;
  switch (prj.kind) {
    case kPrjParallel:
      uses = {{kGivenWidth, 0}, {kGivenHeight, 1}};
      break;
    case kPrjSphere:
      uses = {{kGivenAngle1, 0}, {kGivenAngle2, 1}};
      break;
    case kPrjCylinder:
      uses = {{kGivenAngle1, 0}, {kGivenHeight, 1}};
      break;
    default:
      uses = {{kGivenWidth, 0}, {kGivenHeight, 1}, {kGivenAngle1, 2}};
      break;
  }
  for (const Use& u : uses) {
    // A cylinder that gave only its height has bits 2: slot 0 comes from the defaults and slot 1
    // keeps the value read.
    if (!(pending.given & u.bit)) prj.prm[static_cast<size_t>(u.slot)] = kind[static_cast<size_t>(u.slot)];
  }
  if (!(pending.given & kGivenRotate)) prj.rot = d.rot;
  if (!(pending.given & kGivenShift)) prj.pos = d.pos;
  // No key of the block sets this, so it is taken from the defaults without a test.
  prj.extra = d.extra;
  owner = std::move(pending.prj);
}

// Reads the light of one side, front into index 0 and back into index 1, and brings its three
// lists to one length.
int ReadSGARad(int code, SgaLight& light) {
  const size_t side = code == kFrontRadiosity ? 0 : 1;
  // A second block for the same side fails; the flag is set only at the end of a successful read.
  if (light.has[side]) return -1;
  std::array<std::vector<CVector3F>, 3> lists;
  std::array<bool, 3> read{};
  CVector3F all;
  const int result = ReadSGABlock(
      [&](int k) {
        if (k == kAllEmission) return RdSGACol(all);
        const int slot = k == kEmission ? 0 : k == kIllumination ? 1 : k == kDirectIllumination ? 2 : -1;
        if (slot < 0) return 0;
        const auto at = static_cast<size_t>(slot);
        // Each of the three lists may come once. The overall colour above has no such check, so
        // its last value holds.
        if (read[at]) return -1;
        read[at] = true;
        return RdSGAColLst(lists[at]);
      },
      false);
  if (result < 0) return -1;
  size_t count = std::max({lists[0].size(), lists[1].size(), lists[2].size()});
  const size_t other = 1 - side;
  // The side read earlier can lengthen this one but is not lengthened itself. That is enough,
  // because the builders repeat the last entry of a short list.
  if (light.has[other]) count = std::max(count, light.values[other][0].size());
  for (size_t a = 0; a < 3; ++a) {
    std::vector<CVector3F>& values = light.values[side][a];
    values = lists[a];
    // Lists of 4, 1 and 0 entries all become 4 long: the second repeats its only colour, the third
    // gets four default ones.
    values.resize(count, lists[a].empty() ? CVector3F() : lists[a].back());
  }
  light.has[side] = true;
  light.all[side] = all;
  return 0;
}

// The lists may come in any order, so they are merged into vertices only after the block has
// ended. The points alone set the vertex count.
int ReadSGAVtx(SgaVertices& out) {
  std::vector<CVector3F> points;
  std::vector<CVector3F> normals;
  std::vector<CVector2D> coords;
  std::array<bool, 3> read{};
  // A list given once; a second one fails.
  auto once = [&](size_t slot, auto reader) {
    // The flag is tested, not the size of the list, so an empty list counts as given too.
    if (read[slot]) return -1;
    read[slot] = true;
    return reader();
  };
  const int result = ReadSGABlock(
      [&](int k) {
        switch (k) {
          case kPoint:
            return once(0, [&] { return RdSGAVct(points); });
          case kNormal:
            return once(1, [&] { return RdSGAVct(normals); });
          case kTexture:
            return once(2, [&] { return RdSGATxt(coords); });
          case kFrontRadiosity:
          case kBackRadiosity:
            // Needs no slot here, as ReadSGARad itself refuses a repeated side.
            return ReadSGARad(k, out.light);
          default:
            return 0;
        }
      },
      false);
  if (result < 0) return -1;
  if (points.empty()) return -1;
  out.vtx.assign(points.size(), SRF_VTX());
  for (size_t i = 0; i < points.size(); ++i) {
    SRF_VTX& v = out.vtx[i];
    v.x = points[i].x;
    v.y = points[i].y;
    v.z = points[i].z;
    if (!normals.empty()) {
      // A short list repeats its last entry: with 4 points and 2 normals, vertices 1 to 3 share
      // normal 1. Entries beyond the points are ignored. Texture coordinates follow the same rule.
      const CVector3F& n = normals[std::min(i, normals.size() - 1)];
      v.nx = n.x;
      v.ny = n.y;
      v.nz = n.z;
    }
    if (!coords.empty()) {
      const CVector2D& t = coords[std::min(i, coords.size() - 1)];
      v.u = static_cast<float>(t.x);
      v.v = static_cast<float>(t.y);
    }
  }
  // Tells the builders whether they have to compute the normals themselves.
  out.normals = !normals.empty();
  return 0;
}

// Reads one polygon block into the set its caller reserved. Building waits for the end of the
// block, because Column and VertexIndex may follow the Vertex block they apply to.
int ReadSGAPgn(SRF_PGN* set, int block, SgaBuild& build) {
  std::vector<SgaVertices> loops;
  // Polyline blocks may hold several Vertex loops, counted ahead; the other kinds take exactly
  // one.
  int expected = 1;
  if (block == kPolylinePolygon) {
    expected = CntSGABlk(kVertex);
    if (expected < 0) return -1;
  }
  std::vector<int32_t> index;
  bool indexRead = false;
  int columns = kDefaultColumns;
  const int result = ReadSGABlock(
      [&](int k) {
        switch (k) {
          case kVertex:
            if (static_cast<int>(loops.size()) >= expected) return -1;
            return ReadSGAVtx(loops.emplace_back());
          case kVertexIndex:
            if (indexRead) return -1;
            indexRead = true;
            return RdSGAIdx(index);
          case kColumn:
            return RdSGAInt(columns);
          default:
            return 0;
        }
      },
      false);
  if (result < 0) return -1;
  // A polygon block without its vertices has nothing to build.
  if (loops.empty()) return -1;
  // A polyline is built from all its loops and makes no use of columns or index; the other kinds
  // use the single loop.
  if (block == kPolylinePolygon) return BldSGAPly(set, loops, build) ? 0 : -1;
  return BldSGAPgn(set, block, loops[0], columns, index, build) ? 0 : -1;
}

int ReadSGAPat(SRF_PAT* pat, const std::vector<CVector3D>& points, SgaBuild& build) {
  std::array<int, 16> cpi{};
  // Stays 0, 0 without a PatchDivision, which BldSGAPat accepts.
  std::array<int, 2> div{};
  bool indexRead = false;
  SgaLight light;
  const int result = ReadSGABlock(
      [&](int k) {
        switch (k) {
          case kControllPointIndex:
            indexRead = true;
            return RdSGAInts(16, cpi.data());
          case kPatchDivision:
            return RdSGAInts(2, div.data());
          case kFrontRadiosity:
          case kBackRadiosity:
            return ReadSGARad(k, light);
          default:
            return 0;
        }
      },
      false);
  if (result < 0) return -1;
  // Without this test the sixteen zeros of cpi would pass the range check and put the whole patch
  // on the first point.
  if (!indexRead) return -1;
  return BldSGAPat(pat, points, div, cpi, light, build) ? 0 : -1;
}

// Patches with light values and four straight sides keep the corners of
// their first two sides instead of per-cell records.
void QuadLight(SRF& srf) {
  for (SRF_PRM& prm : srf.prm) {
    for (SRF_PAT& pat : prm.pat) {
      if (pat.rs == nullptr) continue;
      bool straight = true;
      // All four sides have to be straight, and the test needs the points and segments that
      // BldSGASeg puts into the surface.
      for (int32_t s : pat.seg) straight = straight && ChkSegLin(srf.seg[static_cast<size_t>(s)], srf.pp);
      if (!straight) continue;
      std::array<float, 12> quad{};
      for (size_t side = 0; side < 2; ++side) {
        const SRF_SEG& s = srf.seg[static_cast<size_t>(pat.seg[side])];
        // Neighbouring patches can share a segment that runs against this patch's side; dir tells,
        // and the ends are swapped so that the corners follow the side.
        const bool forward = pat.dir[side] == 1;
        const CVector3D& a = srf.pp[static_cast<size_t>(forward ? s.start : s.end)];
        const CVector3D& b = srf.pp[static_cast<size_t>(forward ? s.end : s.start)];
        const CVector3D corners[2] = {a, b};
        for (size_t c = 0; c < 2; ++c) {
          // Six floats per side, three per corner: y of the first corner of side 1 is at 6 + 0 + 1
          // = 7.
          quad[6 * side + 3 * c] = static_cast<float>(corners[c].x);
          quad[6 * side + 3 * c + 1] = static_cast<float>(corners[c].y);
          quad[6 * side + 3 * c + 2] = static_cast<float>(corners[c].z);
        }
      }
      pat.rs->quad = true;
      pat.rs->bb_pgn.assign(kRSQuadBytes, 0);
      // Copies from twelve floats, so kRSQuadBytes may not exceed their 48 bytes.
      std::memcpy(pat.rs->bb_pgn.data(), quad.data(), kRSQuadBytes);
    }
  }
}

int ReadSGASrf(OBJ* parent, int kind);

// Creates the object before its content is read, since nested blocks need it as their parent, and
// deletes it again on a failure or when it stays empty.
int ReadSGAObj(OBJ* parent, int depth) {
  // Top-level objects start at depth 1, so 256 levels are read and the 257th fails.
  if (depth > kSgaDepthMax) return -1;
  // The object needs a free name at once, while its own Name may come anywhere in the block; that
  // one is applied at the end.
  const std::optional<std::string> generated = GetObjNewNam(parent, kDefaultObjName);
  OBJ* obj = generated ? CreObj(parent, "", *generated) : nullptr;
  if (obj == nullptr) return -1;
  // Taken from the parent as it stands now: a Display or Material that follows a nested block in
  // the text does not reach that block.
  obj->dpy = parent != nullptr ? parent->dpy : kDefaultDisplay;
  obj->mtl = parent != nullptr ? parent->mtl : Gom().defMtl;
  PendingPrj prj;
  std::string name;
  bool named = false;
  Placement place{&obj->trn};
  auto fail = [&] {
    DelObj(obj, 1);
    return -1;
  };
  const int result = ReadSGABlock(
      [&](int k) {
        if (k == kObject) return ReadSGAObj(obj, depth + 1);
        if (IsSurface(k)) return ReadSGASrf(obj, k);
        if (IsProjection(k)) return ReadSGAPrj(k, prj);
        if (k == kName) {
          named = true;
          return RdSGAStr(name);
        }
        if (k == kDisplay) return RdSGADpy(parent != nullptr ? &parent->dpy : nullptr, obj->dpy);
        if (k == kMaterial) return RdSGAInt(obj->mtl);
        return ReadPlacement(k, place);
      },
      false);
  if (result < 0) return fail();
  // An object with neither child objects nor surfaces is dropped without an error, and reading
  // goes on.
  if (obj->obj.empty() && obj->srf.empty()) {
    DelObj(obj, 1);
    return 0;
  }
  CalObjMtx(obj);
  if (named) {
    // When no free name can be made from the given one, the generated name stays.
    if (std::optional<std::string> unique = GetObjNewNam(parent, name)) SetObjNam(obj, std::move(*unique));
  }
  if (place.centre) {
    CalObjBox(obj);
  } else {
    AdjObjBox(obj);
  }
  CompletePrj(prj, obj->prj);
  return 0;
}

// Reads one surface block. Its polygons or patches share one SgaBuild, and the surface is attached
// to an object only once it is complete.
int ReadSGASrf(OBJ* parent, int kind) {
  SRF* srf = CreSrf();
  // A surface whose block fails is unplaced and half built: it goes, so that
  // no fragment of it reaches the part.
  auto fail = [&] {
    DelSrf(srf);
    return -1;
  };
  srf->dpy = parent != nullptr ? parent->dpy : kDefaultDisplay;
  srf->mtl = parent != nullptr ? parent->mtl : Gom().defMtl;
  if (kind == kPolygonSurface) srf->form = 1;
  SgaBuild build;
  SRF_PRM* group = nullptr;
  // Counted ahead so that the group gets all its entries at once; next then gives each block the
  // following entry.
  int items = 0;
  if (kind == kBezierSurface) {
    items = CntSGABlk(kPatch);
  } else if (kind == kPolygonSurface) {
    items = CntSGAPgn();
  }
  if (items < 0) return fail();
  // Curves have no group. The kind tests in the callback keep polygon and patch blocks in a curve
  // from reaching the null pointer.
  if (kind != kBezierCurve) {
    group = CreSrfPrm(srf, 1, 0);
    if (kind == kBezierSurface) {
      CreSrfPat(group, items);
    } else {
      CreSrfPgn(group, items);
    }
  }
  PendingPrj prj;
  std::vector<CVector3D> points;
  bool pointRead = false;
  std::vector<int> divisions;
  bool divisionRead = false;
  int next = 0;
  Placement place{&srf->trn};
  const int result = ReadSGABlock(
      [&](int k) {
        if (IsProjection(k)) return ReadSGAPrj(k, prj);
        if (IsPolygonBlock(k)) {
          if (kind != kPolygonSurface || next >= items) return -1;
          return ReadSGAPgn(&group->pgn[static_cast<size_t>(next++)], k, build);
        }
        switch (k) {
          case kPatch:
            // Point must come before the first Patch, whose indexes are checked against the points
            // read so far.
            if (kind != kBezierSurface || !pointRead || next >= items) return -1;
            return ReadSGAPat(&group->pat[static_cast<size_t>(next++)], points, build);
          case kName:
            return RdSGAStr(srf->nam);
          case kDisplay:
            return RdSGADpy(parent != nullptr ? &parent->dpy : nullptr, srf->dpy);
          case kMaterial: {
            int mtl = 0;
            if (RdSGAInt(mtl) < 0) return -1;
            SetSrfMtl(srf, mtl);
            return 0;
          }
          case kLight: {
            int light = 0;
            if (RdSGAInt(light) < 0) return -1;
            // Stored one lower than written: Light 1 becomes 0.
            srf->attr = light - 1;
            return 0;
          }
          case kPoint:
            if (pointRead) return -1;
            pointRead = true;
            return RdSGAPnt(points, kind);
          case kSegmentDivision:
            if (divisionRead) return -1;
            divisionRead = true;
            return RdSGADiv(divisions, kind);
          default:
            return ReadPlacement(k, place);
        }
      },
      false);
  if (result < 0) return fail();
  // Only now has every block added to build, so the shared records can be copied into the surface.
  if (kind == kPolygonSurface) {
    BldSGAEdg(srf, build);
  } else if (kind == kBezierCurve) {
    if (!BldSGACrv(srf, points, divisions)) return fail();
  } else {
    BldSGASeg(srf, points, build);
    // Comes after BldSGASeg, as it looks up the patch sides in the finished segments.
    QuadLight(*srf);
  }
  // No step from here on leads to fail, so a surface is never deleted there once it has an owner.
  SetObjSrf(parent, srf);
  GetSrfDL(srf);
  if (place.centre) {
    CalSrfBox(srf);
  } else {
    AdjSrfBox(srf);
  }
  CalSrfMtx(srf);
  CompletePrj(prj, srf->prj);
  return 0;
}

std::string& ErrMsg() {
  // Built on first use and shared by all reads, so each read that opens its file replaces the last
  // report.
  static std::string message;
  return message;
}

}  // namespace

const std::string& SGAErrMsg() { return ErrMsg(); }

int ReadSGA(std::string_view path) {
  // Not while another import (pumping messages) holds the tables.
  ImportScope scope;
  if (!scope.Acquired()) return -1;
  if (!OpnSGA(path, 0, kSgaKindSga, 1)) return -1;
  const std::string fileName = SgaTok().fileName;
  ErrMsg() = "FILE : " + fileName + "\n";
  // The current object is used only if IsObj still accepts it; otherwise new objects go to the top
  // level.
  OBJ* parent = IsObj(Gom().curObj) ? Gom().curObj : nullptr;
  for (;;) {
    // 0 is the end of the file and a negative key a failure. Codes that are neither an object nor
    // a surface leave result at 0, and the loop goes on.
    const int k = GetSGAKey();
    int result = 0;
    if (k == 0) {
      ClsSGA(-1);
      ErrMsg().clear();
      return 0;
    }
    if (k < 0) {
      result = -1;
    } else if (k == kObject) {
      result = ReadSGAObj(parent, 1);
    } else if (IsSurface(k)) {
      // Passes no parent even when there is a current object, so the surface starts from the
      // default display and material, not from that object's.
      result = ReadSGASrf(nullptr, k);
    }
    if (result < 0) break;
  }
  ClsSGA(kSgaKindSga);
  // Line, column and token are read after the close, so they have to outlive it; the file name was
  // copied before.
  const SgaTokState& s = SgaTok();
  ErrMsg() = "SURFACE(ASCII) READ ERROR.\nFILE     : " + fileName + "\nLINE     : " + std::to_string(s.line) +
             "\nPOSITION : " + std::to_string(s.column) + "\nSTRING   : " + NameFromFile(s.token) + "\n";
  return -1;
}
