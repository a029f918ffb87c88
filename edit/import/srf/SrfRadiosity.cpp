/*
 * Reads the light values stored with surfaces, patches and polygon sets into their radiosity
 * records. A block opens with a flag byte that can end it at once; otherwise the flags and the
 * file's version decide what follows, the record is made, and the arrays are read in file order. A
 * patch may hold quadtree cells instead of value sets. In files before 2.3 the second arrays are
 * finished after reading, by dividing them by the header's values.
 */
#include "edit/import/srf/SrfRadiosity.h"

#include <cstring>

#include "core/geometry/primitives/Tolerance.h"
#include "edit/import/geometry/radiosity/Radiosity.h"
#include "edit/import/geometry/shapes/PatShape.h"

namespace {

// Flag bits of the blocks in the file.
constexpr uint8_t kHasBlock = 1;
constexpr uint8_t kHasThird = 2;
constexpr uint8_t kHasSetA = 4;
constexpr uint8_t kHasSetB = 8;
constexpr uint8_t kMeshForm = 16;
constexpr long long kVecBytes = 12;

bool Vecs(SrfStream& in, std::vector<CVector3F>& out, size_t n) {
  // The room check comes before the assignment, so a damaged count fails here instead of asking
  // for a huge array: with 100 bytes left, at most 8 vectors pass.
  if (!in.Fits(static_cast<long long>(n), kVecBytes)) return false;
  out.assign(n, CVector3F());
  for (CVector3F& v : out) {
    if (!in.VecF(v)) return false;
  }
  return true;
}

// Old files store the second array over the header's values: each
// component of at least the tolerance divides.
void DivideSecond(RSSet& set, const CVector3F& header) {
  // A header component below the tolerance, zero and negative ones included, leaves its values
  // undivided. A value of 0.5 under a header component of 2 becomes 0.25.
  for (CVector3F& v : set.emt[1]) {
    if (header.x >= kTolerance) v.x /= header.x;
    if (header.y >= kTolerance) v.y /= header.y;
    if (header.z >= kTolerance) v.z /= header.z;
  }
}

// Which value sets the block holds.
void Sets(const SrfStream& in, uint8_t flags, bool& a, bool& b) {
  // The set bits count from version 2.4 on; an older block holds the first set alone, whatever its
  // flags say.
  if (in.Ver(2, 4)) {
    a = (flags & kHasSetA) != 0;
    b = (flags & kHasSetB) != 0;
  } else {
    a = true;
    b = false;
  }
}

// A value set of n entries: colour, first and second arrays, and the third
// when the flags say so.
bool ReadSet(SrfStream& in, RSSet& set, size_t n, uint8_t flags) {
  if (!in.VecF(set.color) || !Vecs(in, set.emt[0], n) || !Vecs(in, set.emt[1], n)) return false;
  return !(flags & kHasThird) || Vecs(in, set.emt[2], n);
}

// Reads the cell form: two vectors, a float and the count k, then one code byte per cell, the
// trees of the divided cells in cell order, k words and k records.
int ReadMesh(SrfStream& in, SRF_PAT* pat, uint8_t u, uint8_t v) {
  IniMshRS(pat);
  pat->rs->u = u;
  pat->rs->v = v;
  const size_t cells = static_cast<size_t>(u) * v;
  MshRS& m = *pat->rs->msh;
  int32_t k = 0;
  // Each of the k entries needs a 4-byte word and a record of three vectors further on, so k is
  // checked at 40 bytes apiece.
  if (!in.VecF(m.v0) || !in.VecF(m.v1) || !in.Float(m.f) || !in.Count(k, 4 + 3 * kVecBytes)) return 0;
  if (!in.Fits(static_cast<long long>(cells), 1)) return 0;
  m.cells.assign(cells, 0);
  if (!in.Bytes(m.cells.data(), cells)) return 0;
  m.trees.assign(cells, {});
  for (size_t c = 0; c < cells; ++c) {
    const int code = m.cells[c];
    if (code < 2) continue;
    if (code > kRSCellCodeMax) return 0;
    // A full quadtree of code - 1 levels.
    size_t size = 0;
    // Each level has four times the nodes of the one above: code 2 gives 1 byte, code 4 gives 1 +
    // 4 + 16 = 21, and the highest code, 8, gives 5461.
    for (int level = 0, nodes = 1; level < code - 1; ++level, nodes *= 4) size += static_cast<size_t>(nodes);
    if (!in.Fits(static_cast<long long>(size), 1)) return 0;
    m.trees[c].assign(size, 0);
    if (!in.Bytes(m.trees[c].data(), size)) return 0;
  }
  m.words.assign(static_cast<size_t>(k), 0);
  if (k > 0 && ReadSwp(m.words.data(), 4, 4, static_cast<size_t>(k), in.File()) != static_cast<size_t>(k)) return 0;
  m.records.assign(static_cast<size_t>(k), {});
  for (auto& r : m.records) {
    for (CVector3F& v : r) {
      if (!in.VecF(v)) return 0;
    }
  }
  return 1;
}

}  // namespace

void RSGetPatMem(SRF_PAT* pat, int check, int size, int mode, int u, int v) {
  if (!IsPat(pat)) return;
  // Without a given size the patch's grid decides, columns as u and rows as v; a patch that has no
  // grid yet gets 0 x 0.
  if (!size) {
    const PatGrid* grid = pat->dl_pgn.get();
    u = grid != nullptr ? grid->cols : 0;
    v = grid != nullptr ? grid->rows : 0;
  }
  std::array<float, 12> quad{};
  const bool flat = GetPatQuad(*pat, quad) != 0;
  // A record of the other form gets new cell data; its value sets stay.
  if (pat->rs != nullptr && pat->rs->quad != flat && check) pat->rs->bb_pgn.clear();
  RSPatMalloc(pat, u, v, flat, mode);
  // A record kept in cell form has no room for the quad.
  if (flat && pat->rs->quad) {
    pat->rs->bb_pgn.assign(kRSQuadBytes, 0);
    std::memcpy(pat->rs->bb_pgn.data(), quad.data(), kRSQuadBytes);
  }
}

// The flag goes to the surface at once, but the record is attached only after a complete read, so
// a failure leaves srf->rs as it was.
int ReadSrfRS(SrfStream& in, SRF* srf) {
  uint8_t flag = 0;
  if (!in.Byte(flag)) return 0;
  srf->rad = flag;
  if (flag == 0) return 1;
  // The least bytes one item takes in the file: a sample has two integers and four vectors (56), a
  // group a byte, two integers, a vector and its own count (25).
  constexpr long long kSampleBytes = 8 + 4 * kVecBytes;
  constexpr long long kGroupBytes = 1 + 8 + kVecBytes + 4;
  int32_t nv = 0;
  int32_t ns = 0;
  int32_t ng = 0;
  if (!in.Count(nv, kVecBytes) || !in.Count(ns, kSampleBytes) || !in.Count(ng, kGroupBytes)) return 0;
  auto rs = std::make_unique<SrfRS>();
  if (!Vecs(in, rs->points, static_cast<size_t>(nv))) return 0;
  rs->samples.resize(static_cast<size_t>(ns));
  for (SrfRSSample& s : rs->samples) {
    if (!in.Int(s.i0) || !in.Int(s.i1)) return 0;
    for (CVector3F& v : s.v) {
      if (!in.VecF(v)) return 0;
    }
  }
  // Group indices are 16-bit from version 2.9 and 32-bit before; both end up as int32_t.
  const size_t entry = in.Ver(2, 9) ? 2 : 4;
  rs->groups.resize(static_cast<size_t>(ng));
  for (SrfRSGroup& g : rs->groups) {
    int32_t n = 0;
    if (!in.Byte(g.b0) || !in.Int(g.i0) || !in.Int(g.i1) || !in.VecF(g.v)) return 0;
    if (!in.Count(n, static_cast<long long>(entry) + 3 * kVecBytes)) return 0;
    g.index.assign(static_cast<size_t>(n), 0);
    for (int32_t& i : g.index) {
      if (entry == 2) {
        uint16_t small = 0;
        if (ReadSwp(&small, 2, 2, 1, in.File()) != 1) return 0;
        i = small;
      } else if (!in.Int(i)) {
        return 0;
      }
    }
    g.records.resize(static_cast<size_t>(n));
    for (auto& r : g.records) {
      for (CVector3F& v : r) {
        if (!in.VecF(v)) return 0;
      }
    }
  }
  srf->rs = std::move(rs);
  return 1;
}

int ReadPatRS(SrfStream& in, SRF_PAT* pat) {
  uint8_t flags = 0;
  if (!in.Byte(flags)) return 0;
  if (!(flags & kHasBlock)) return 1;
  uint8_t u = 0;
  uint8_t v = 0;
  if (!in.Byte(u) || !in.Byte(v)) return 0;
  const size_t g = static_cast<size_t>(u) * v;
  // The mesh bit has a meaning from 2.7 on, and a mesh block carries neither header nor value
  // sets.
  if (in.Ver(2, 7) && (flags & kMeshForm)) return ReadMesh(in, pat, u, v);
  bool a = false;
  bool b = false;
  Sets(in, flags, a, b);
  RSGetPatMem(pat, 1, 1, (a ? kRSSetA : 0) | (b ? kRSSetB : 0), u, v);
  PatRS& rs = *pat->rs;
  // Before 2.3 the header comes last, after the colour, four vectors that are read and dropped,
  // and the first array; later versions put it first.
  if (!in.Ver(2, 3)) {
    std::vector<CVector3F> skipped;
    if (rs.a == nullptr || !in.VecF(rs.a->color) || !Vecs(in, skipped, 4) || !Vecs(in, rs.a->emt[0], g) ||
        !in.VecF(rs.header)) {
      return 0;
    }
    // The oldest files store only the first array.
    rs.a->emt[1] = rs.a->emt[0];
    // This has to wait for the header, which was the last thing read.
    DivideSecond(*rs.a, rs.header);
    return 1;
  }
  if (!in.VecF(rs.header)) return 0;
  // A set that the file announces but the record has no place for ends the read, as its bytes
  // could not be stored.
  if (a && (rs.a == nullptr || !ReadSet(in, *rs.a, g, flags))) return 0;
  if (b && (rs.b == nullptr || !ReadSet(in, *rs.b, g, flags))) return 0;
  return 1;
}

// The block carries no count of its own: the arrays are as long as the set's vertex list, so the
// vertices must be in place before this call.
int ReadPgnRS(SrfStream& in, SRF_PGN* set) {
  uint8_t flags = 0;
  if (!in.Byte(flags)) return 0;
  if (!(flags & kHasBlock)) return 1;
  bool a = false;
  bool b = false;
  Sets(in, flags, a, b);
  RSPgnMalloc(set, (a ? kRSSetA : 0) | (b ? kRSSetB : 0));
  PgnRS& rs = *set->rs;
  const size_t n = set->vtx.size();
  if (!in.VecF(rs.header)) return 0;
  if (a && (rs.a == nullptr || !ReadSet(in, *rs.a, n, flags))) return 0;
  if (b && (rs.b == nullptr || !ReadSet(in, *rs.b, n, flags))) return 0;
  // Unlike the patch blocks of that age, these store the second array themselves, so it is divided
  // without being copied from the first.
  if (!in.Ver(2, 3)) {
    if (rs.a != nullptr) DivideSecond(*rs.a, rs.header);
    if (rs.b != nullptr) DivideSecond(*rs.b, rs.header);
  }
  return 1;
}
