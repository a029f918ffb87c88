/*
 * Manages the optional rs records that hang from patches, polygon sets and surfaces, each owned by
 * its shape through a unique_ptr. Patch and polygon records can carry two sets, a and b, with one
 * entry per grid point or vertex, and the mode byte tells which are present. The malloc functions
 * can be called again to add a missing set, while IniMshRS turns a patch's record into a mesh
 * record. Copies are deep, so source and target share no storage.
 */
#include "edit/import/geometry/radiosity/Radiosity.h"

#include <algorithm>

#include "edit/import/geometry/shapes/PatShape.h"
#include "edit/import/geometry/shapes/PgnFaces.h"

namespace {

std::unique_ptr<RSSet> NewSet(size_t count) {
  auto set = std::make_unique<RSSet>();
  for (auto& array : set->emt) array.assign(count, CVector3F());
  set->ff.assign(count, 0);
  set->ffBytes.assign(3 * count, 0);
  return set;
}

std::unique_ptr<RSSet> CloneSet(const std::unique_ptr<RSSet>& set) {
  return set != nullptr ? std::make_unique<RSSet>(*set) : nullptr;
}

// Reads the bits off the pointers, so they match the sets that exist.
uint8_t ModeOf(const std::unique_ptr<RSSet>& a, const std::unique_ptr<RSSet>& b) {
  return static_cast<uint8_t>((a != nullptr ? kRSSetA : 0) | (b != nullptr ? kRSSetB : 0));
}

}  // namespace

void RSPatMalloc(SRF_PAT* pat, int u, int v, int quad, int mode) {
  if (!IsPat(pat) || u < 0 || v < 0) return;
  if (pat->rs == nullptr) pat->rs = std::make_unique<PatRS>();
  PatRS& rs = *pat->rs;
  const auto grid = static_cast<size_t>(u) * static_cast<size_t>(v);
  // A 4 x 3 grid has 12 points and 3 * 2 = 6 cells. The guard keeps u - 1 from going negative and
  // turning into a huge size_t.
  const size_t cells = u > 0 && v > 0 ? static_cast<size_t>(u - 1) * static_cast<size_t>(v - 1) : 0;
  // Laid out once: later calls keep the first size and quad flag until IniMshRS clears the bytes.
  if (rs.bb_pgn.empty()) {
    rs.quad = quad != 0;
    rs.bb_pgn.assign(quad ? static_cast<size_t>(kRSQuadBytes) : cells * (kRSCellBytes + 1), 0);
  }
  rs.words.resize(grid, 0);
  const bool wantA = (mode & kRSSetA) != 0;
  const bool wantB = (mode & kRSSetB) != 0;
  if (rs.a != nullptr || rs.b != nullptr) {
    // One set exists here, so at most one can be missing and a single branch is enough.
    if (wantA && rs.a == nullptr) {
      rs.a = NewSet(grid);
    } else if (wantB && rs.b == nullptr) {
      rs.b = NewSet(grid);
    }
  } else {
    if (wantA) rs.a = NewSet(grid);
    if (wantB) rs.b = NewSet(grid);
  }
  rs.u = static_cast<uint8_t>(u);
  rs.v = static_cast<uint8_t>(v);
  // The mode names every set the record holds, also one it held before.
  rs.mode = static_cast<uint8_t>(ModeOf(rs.a, rs.b) | (rs.mode & kRSMesh));
}

void RSPgnMalloc(SRF_PGN* pgn, int mode) {
  if (!IsPgn(pgn)) return;
  if (pgn->rs == nullptr) {
    pgn->rs = std::make_unique<PgnRS>();
    // The faces the set really has: a damaged count may claim any number.
    const size_t polygons = GetPgnFaces(*pgn).size();
    pgn->rs->polyBytes.assign(polygons, 0);
    pgn->rs->bb_pgn.assign(polygons * kRSCellBytes, 0);
    pgn->rs->words.assign(pgn->vtx.size(), 0);
  }
  PgnRS& rs = *pgn->rs;
  // A repeated call leaves an existing set and its values alone.
  if ((mode & kRSSetA) && rs.a == nullptr) rs.a = NewSet(pgn->vtx.size());
  if ((mode & kRSSetB) && rs.b == nullptr) rs.b = NewSet(pgn->vtx.size());
  rs.mode = ModeOf(rs.a, rs.b);
}

void IniMshRS(SRF_PAT* pat) {
  if (!IsPat(pat)) return;
  if (pat->rs == nullptr) pat->rs = std::make_unique<PatRS>();
  PatRS& rs = *pat->rs;
  rs.a.reset();
  rs.b.reset();
  rs.bb_pgn.clear();
  rs.msh = std::make_unique<MshRS>();
  GetPatQuad(*pat, rs.msh->quad);
  // The set bits go together with the sets dropped above; a later RSPatMalloc keeps the mesh bit.
  rs.mode = kRSMesh;
}

void RSPatFree(SRF_PAT* pat) {
  if (IsPat(pat)) pat->rs.reset();
}

void RSPgnFree(SRF_PGN* pgn) {
  if (IsPgn(pgn)) pgn->rs.reset();
}

void DelSrfRS(SRF* srf) {
  if (!IsSrf(srf)) return;
  srf->rs.reset();
  srf->rad = 0;
}

void CpyPatRS(const SRF_PAT& from, SRF_PAT& to) {
  // Without a source record the target keeps whatever it has.
  if (from.rs == nullptr) return;
  const PatRS& a = *from.rs;
  // Copied member by member because the unique_ptr members rule out a plain copy, so a field added
  // to PatRS needs a line here too. The target's old record is replaced last, once the copy is
  // complete.
  auto b = std::make_unique<PatRS>();
  b->b0 = a.b0;
  b->u = a.u;
  b->v = a.v;
  b->mode = a.mode;
  b->i0 = a.i0;
  b->header = a.header;
  std::copy(std::begin(a.box), std::end(a.box), std::begin(b->box));
  b->quad = a.quad;
  b->bb_pgn = a.bb_pgn;
  b->words = a.words;
  b->a = CloneSet(a.a);
  b->b = CloneSet(a.b);
  if (a.msh != nullptr) b->msh = std::make_unique<MshRS>(*a.msh);
  to.rs = std::move(b);
}

void CpyPgnRS(const SRF_PGN& from, SRF_PGN& to) {
  if (from.rs == nullptr) return;
  const PgnRS& a = *from.rs;
  auto b = std::make_unique<PgnRS>();
  b->mode = a.mode;
  b->polyBytes = a.polyBytes;
  b->header = a.header;
  b->bb_pgn = a.bb_pgn;
  b->words = a.words;
  b->a = CloneSet(a.a);
  b->b = CloneSet(a.b);
  to.rs = std::move(b);
}

void CpySrfRS(const SRF& from, SRF& to) {
  if (from.rs == nullptr) return;
  // SrfRS is copied as a whole. rad is set along with the record, and DelSrfRS resets both.
  to.rs = std::make_unique<SrfRS>(*from.rs);
  to.rad = 1;
}
