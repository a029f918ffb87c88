#include "edit/import/dxf/Dxf.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <unordered_map>

#include "edit/import/ImportFile.h"
#include "edit/import/ImportTables.h"
#include "edit/import/dxf/DxfReader.h"
#include "edit/import/geometry/math/FncMtx.h"
#include "edit/import/geometry/shapes/DL.h"
#include "edit/import/geometry/tables/GomCopy.h"
#include "edit/import/geometry/tables/GomObj.h"
#include "edit/import/geometry/tables/GomPlace.h"
#include "edit/import/geometry/tables/GomSrf.h"
#include "edit/import/geometry/tables/GomTable.h"
#include "platform/os/MessagePump.h"

namespace {

constexpr std::string_view kLayerZero = "0";
constexpr std::string_view kMaterialPrefix = "DXF-";
constexpr char kAnonymous = '*';

// What the last import did with each kind of entity.
DxfCounts& EntityCounts() {
  static DxfCounts counts;
  return counts;
}

// Empties the import's tables when it ends, by return or by exception.
struct EmptiedAtEnd {
  EmptiedAtEnd() = default;
  EmptiedAtEnd(const EmptiedAtEnd&) = delete;
  EmptiedAtEnd& operator=(const EmptiedAtEnd&) = delete;
  ~EmptiedAtEnd() { Dxf().Clear(true); }
};

// The integer a text begins with (after spaces), or nothing.
std::optional<int> LeadingInt(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  int v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end == s.data()) return std::nullopt;
  return v;
}

int32_t MaterialOf(int number) {
  DxfTables& d = Dxf();
  if (!d.mtlIndexed) {
    const MtlTable& t = ImportTables().PrmMtl;
    for (int i = 0; i < t.used; ++i) {
      std::string_view name = t.entries[static_cast<size_t>(i)].mtl_nam;
      if (name.substr(0, kMaterialPrefix.size()) == kMaterialPrefix) name.remove_prefix(kMaterialPrefix.size());
      if (std::optional<int> n = LeadingInt(name)) d.mtlIndex.try_emplace(*n, i);
    }
    d.mtlIndexed = true;
  }
  auto it = d.mtlIndex.find(number);
  return it != d.mtlIndex.end() ? it->second : -1;
}

int32_t BlockOf(const std::string& name) {
  auto it = Dxf().blkIndex.find(name);
  return it != Dxf().blkIndex.end() ? it->second : -1;
}

// An insert of the block places it: the block has its template and is not
// an anonymous one (a dimension's, a hatch's).
bool Placeable(int32_t block) {
  if (block < 0) return false;
  const OBJ* tmpl = Dxf().blk[static_cast<size_t>(block)].tmpl;
  return tmpl != nullptr && (tmpl->nam.empty() || tmpl->nam[0] != kAnonymous);
}

std::string_view FileStem(std::string_view path) {
  std::string_view name = FileNamePart(path);
  const size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? name : name.substr(0, dot);
}

// Where a pass over the file stands: in which section, and inside which block
// (by the order of the BLOCK headers, which is the order of the block table).
// A block ends at its ENDBLK, at the next BLOCK header or at the end of its
// section, so that a block left open cannot take what follows it.
struct Place {
  std::string section;  // empty outside the sections
  int32_t block = -1;
  int32_t blocks = 0;  // BLOCK headers passed

  // Entities here belong to the drawing itself: the ENTITIES section,
  // wherever it stands, or a file without sections.
  bool InDrawing() const { return block < 0 && (section.empty() || section == "ENTITIES"); }
  void StartBlock() { block = blocks++; }
  void EndBlock() { block = -1; }
  void EndSection() {
    section.clear();
    block = -1;
  }
};

// What the entity pass tells as it reads: a block's entities begin and end
// (by its index in the block table), and the drawing's own entities begin,
// once, also when there are none.
struct ReadSteps {
  std::function<void(int32_t)> blockStarts;
  std::function<void(int32_t)> blockEnds;
  std::function<void()> drawingStarts;
};

class Import {
 public:
  Import(DxfFile& file, float* progress, uint8_t* changed) : m_f(file), m_progress(progress), m_changed(changed) {}

  void Progress(double fraction) {
    if (m_progress != nullptr) *m_progress = static_cast<float>(fraction);
    if (m_changed != nullptr) *m_changed = 1;
    orv::PumpMessages();
  }

  // CntDXF, in one pass: colours (group 62), layers (group 8 and LAYER
  // entries), inserts and blocks.
  void Count();
  // ReadETT, in one pass: the entities of every block into its lists, and
  // those of the drawing into `drawing`, telling `steps` where it stands.
  void Read(DxfTarget& drawing, const ReadSteps& steps);
  // InsDXFBlk.
  void Insert(int32_t ins, OBJ* parent, const CVector3F& scale, std::vector<int32_t>& path);

 private:
  bool ReadLayerEntry();
  bool ReadInsert(int32_t block);
  // Follows a section, block or end group 0 pair; false when `m_f` is not at one.
  bool Follow(Place& place, bool& more, bool create);
  bool ReadBlock();
  // Reads the rest of a BLOCK header: its name, layer and base point.
  bool ReadBlockHeader(std::string& name, std::string& layer, CVector3F& base, bool create);

  DxfFile& m_f;
  float* m_progress;
  uint8_t* m_changed;
};

// A layer or colour group outside the entities the readers take changes
// the running ones, which the entities after it take.
void Running(DxfTarget& t, const DxfFile& g) {
  if (g.code == 8) t.lay = AddLAY(g.Name(), false, -1);
  if (g.code == 62) t.col = AddCOL(g.value, false);
}

// Groups 62 and 8 count wherever they stand.
bool CountCommon(const DxfFile& f) {
  if (f.code == 62) {
    AddCOL(f.value, true);
    return true;
  }
  if (f.code == 8) {
    AddLAY(f.Name(), true, -1);
    return true;
  }
  return false;
}

bool Import::ReadLayerEntry() {
  std::string name;
  int32_t col = -1;
  const bool more = ReadGroups(m_f, [&](const DxfFile& g) {
    if (g.code == 62) col = AddCOL(g.value, true);
    if (g.code == 8) AddLAY(g.Name(), true, -1);
    if (g.code == 2) name = g.Name();
  });
  if (!name.empty()) AddLAY(name, true, col);
  return more;
}

bool Import::ReadInsert(int32_t block) {
  DxfIns ins;
  CVector3D pos;
  const float scale = DxfSet().scale;
  const bool more = ReadGroups(m_f, [&](const DxfFile& g) {
    CountCommon(g);
    switch (g.code) {
      case 2:
        ins.block = g.Name();
        break;
      case 8:
        ins.lay = AddLAY(g.Name(), false, -1);
        break;
      case 10:
        pos.x = g.Number();
        break;
      case 20:
        pos.y = g.Number();
        break;
      case 30:
        pos.z = g.Number();
        break;
      case 41:
        ins.scl.x = static_cast<float>(g.Number());
        break;
      case 42:
        ins.scl.y = static_cast<float>(g.Number());
        break;
      case 43:
        ins.scl.z = static_cast<float>(g.Number());
        break;
      case 50:
        ins.rot = static_cast<float>(g.Number());
        break;
      default:
        break;
    }
  });
  // Inside a block the position is one in the block, whose geometry is kept
  // relative to its base point.
  if (block >= 0) pos -= CVector3D(Dxf().blk[static_cast<size_t>(block)].base);
  ins.pos = CVector3F(pos * scale);
  DxfTables& d = Dxf();
  const auto index = static_cast<int32_t>(d.ins.size());
  if (block >= 0) {
    ins.mark = 1;
    d.blk[static_cast<size_t>(block)].ins.push_back(index);
  }
  d.ins.push_back(std::move(ins));
  return more;
}

bool Import::ReadBlockHeader(std::string& name, std::string& layer, CVector3F& base, bool create) {
  bool layerGiven = false;
  return ReadGroups(m_f, [&](const DxfFile& g) {
    if (create) CountCommon(g);
    if (g.code == 2) name = g.Name();
    if (g.code == 8 && !layerGiven) {
      layer = g.Name();
      layerGiven = true;
    }
    if (g.code == 10) base.x = static_cast<float>(g.Number());
    if (g.code == 20) base.y = static_cast<float>(g.Number());
    if (g.code == 30) base.z = static_cast<float>(g.Number());
  });
}

bool Import::ReadBlock() {
  DxfBlk b;
  std::string layer;
  const bool more = ReadBlockHeader(b.name, layer, b.base, true);
  b.lay = layer.empty() ? -1 : AddLAY(layer, false, -1);
  // The block's surfaces are built under a hidden top-level object.
  if (std::optional<std::string> name = GetObjNewNam(nullptr, b.name.empty() ? std::string("block") : b.name)) {
    b.tmpl = CreObj(nullptr, "/", *name);
    if (b.tmpl != nullptr) b.tmpl->lyr = -1;
  }
  DxfTables& d = Dxf();
  d.blkIndex.try_emplace(b.name, static_cast<int32_t>(d.blk.size()));
  d.blk.push_back(std::move(b));
  return more;
}

bool Import::Follow(Place& place, bool& more, bool create) {
  if (m_f.Is("SECTION")) {
    std::string name;
    more = ReadGroups(m_f, [&](const DxfFile& g) {
      if (g.code == 2) name = g.Name();
    });
    place.EndSection();
    place.section = std::move(name);
  } else if (m_f.Is("ENDSEC")) {
    place.EndSection();
    more = m_f.Next();
  } else if (m_f.Is("BLOCK")) {
    if (create) {
      more = ReadBlock();
    } else {
      std::string name;
      std::string layer;
      CVector3F base;
      more = ReadBlockHeader(name, layer, base, false);
    }
    place.StartBlock();
  } else if (m_f.Is("ENDBLK")) {
    place.EndBlock();
    more = m_f.Next();
  } else {
    return false;
  }
  return true;
}

void Import::Count() {
  Place place;
  bool more = m_f.Next();
  while (more) {
    if (m_f.code != 0) {
      CountCommon(m_f);
      more = m_f.Next();
      continue;
    }
    if (Follow(place, more, true)) continue;
    if (m_f.Is("LAYER")) {
      more = ReadLayerEntry();
    } else if (m_f.Is("INSERT")) {
      // Inserts between the blocks or in other sections place nothing.
      if (place.block >= 0 || place.InDrawing()) {
        more = ReadInsert(place.block);
      } else {
        more = ReadGroups(m_f, CountCommon);
      }
    } else if (m_f.Is("EOF")) {
      break;
    } else {
      more = m_f.Next();
    }
  }
}

void Import::Read(DxfTarget& drawing, const ReadSteps& steps) {
  DxfTables& d = Dxf();
  drawing.lay = -1;
  drawing.col = -1;
  // A block's entities start with its own layer, at its base point.
  std::vector<DxfTarget> blocks(d.blk.size());
  for (size_t j = 0; j < blocks.size(); ++j) {
    blocks[j].pgn = &d.blk[j].pgn;
    blocks[j].out = &d.blk[j].out;
    blocks[j].lay = d.blk[j].lay;
    blocks[j].base = d.blk[j].base;
  }
  // Entities that belong nowhere (between the blocks, in other sections) are
  // read into this and dropped.
  std::vector<DxfPgn> strayPgn;
  std::vector<DxfOut> strayOut;
  DxfTarget stray;
  stray.pgn = &strayPgn;
  stray.out = &strayOut;
  Place place;
  auto target = [&]() -> DxfTarget& {
    if (place.block >= 0 && place.block < static_cast<int32_t>(blocks.size())) {
      return blocks[static_cast<size_t>(place.block)];
    }
    return place.InDrawing() ? drawing : stray;
  };
  DxfCounts& counts = EntityCounts();
  const auto inTable = [&](int32_t block) { return block >= 0 && block < static_cast<int32_t>(blocks.size()); };
  bool drawingStarted = false;
  const auto endRead = [&] {
    if (inTable(place.block)) steps.blockEnds(place.block);
    if (!drawingStarted) steps.drawingStarts();
  };
  // The readers stop at the next group 0, which the loop then handles.
  bool more = m_f.Next();
  while (more) {
    DxfTarget& t = target();
    if (m_f.code != 0) {
      Running(t, m_f);
      more = m_f.Next();
      continue;
    }
    strayPgn.clear();
    strayOut.clear();
    const int32_t block = place.block;
    if (Follow(place, more, false)) {
      if (place.block != block && inTable(block)) steps.blockEnds(block);
      if (place.block != block && inTable(place.block)) steps.blockStarts(place.block);
      continue;
    }
    if (m_f.Is("EOF")) break;
    if (&t == &drawing && !drawingStarted) {
      drawingStarted = true;
      steps.drawingStarts();
    }
    // What each entity of the drawing and its blocks gave is counted by its kind.
    const std::string kind = m_f.Name();
    const size_t faces = t.pgn->size();
    const size_t lines = t.out->size();
    bool known = true;
    bool placed = false;
    if (m_f.Is("3DFACE")) {
      more = Read3DF(m_f, t);
    } else if (m_f.Is("SOLID")) {
      more = ReadSLD(m_f, t);
    } else if (m_f.Is("LINE")) {
      more = ReadLIN(m_f, t);
    } else if (m_f.Is("CIRCLE")) {
      more = ReadCIR(m_f, t);
    } else if (m_f.Is("ARC")) {
      more = ReadARC(m_f, t);
    } else if (m_f.Is("POLYLINE")) {
      more = ReadPLY(m_f, t);
    } else if (m_f.Is("INSERT")) {
      // The counting pass took the insert; here it only tells whether it places a block.
      std::string block;
      more = ReadGroups(m_f, [&](const DxfFile& g) {
        if (g.code == 2) block = g.Name();
        Running(t, g);
      });
      placed = Placeable(BlockOf(block));
    } else {
      known = false;
      more = m_f.Next();
    }
    if (&t == &stray) continue;
    DxfKindCount& count = CountOf(counts, kind);
    if (placed || (known && t.pgn->size() > faces)) {
      ++count.read;
    } else if (known && t.out->size() > lines) {
      ++count.lines;
    } else {
      ++count.left;
    }
  }
  endRead();
}

// Scales a placed block's own surfaces by the scale its inserts add up to;
// an odd number of mirrored axes turns the polygons round.
void SclDXFObj(OBJ* obj, const CVector3F& s) {
  const int negatives = (s.x < 0) + (s.y < 0) + (s.z < 0);
  const bool mirrored = negatives % 2 == 1;
  const bool invertible = s.x != 0.0f && s.y != 0.0f && s.z != 0.0f;
  auto scale = [&](CVector3D& p) { p = CVector3D(p.x * s.x, p.y * s.y, p.z * s.z); };
  for (SRF* srf : obj->srf) {
    for (CVector3D& p : srf->pp) scale(p);
    for (SRF_EDG& e : srf->edg) {
      e.p0 = CVector3F(e.p0.x * s.x, e.p0.y * s.y, e.p0.z * s.z);
      e.p1 = CVector3F(e.p1.x * s.x, e.p1.y * s.y, e.p1.z * s.z);
    }
    for (SRF_SEG& seg : srf->seg) {
      scale(seg.c1);
      scale(seg.c2);
      seg.dl.clear();
    }
    for (SRF_PRM& prm : srf->prm) {
      for (SRF_PGN& set : prm.pgn) {
        for (SRF_VTX& v : set.vtx) {
          v.x *= s.x;
          v.y *= s.y;
          v.z *= s.z;
          if (!invertible) continue;
          // Normals follow the inverse scale.
          CVector3F n(v.nx / s.x, v.ny / s.y, v.nz / s.z);
          n.Normalize();
          if (mirrored) n = CVector3F(-n.x, -n.y, -n.z);
          v.nx = n.x;
          v.ny = n.y;
          v.nz = n.z;
        }
      }
    }
    if (!srf->IsPolygonForm()) {
      GetSrfDL(srf);
    } else if (mirrored) {
      RvsSrf(srf, 0);
    }
    CalSrfBox(srf);
  }
}

void Import::Insert(int32_t i, OBJ* parent, const CVector3F& scale, std::vector<int32_t>& path) {
  DxfTables& d = Dxf();
  const DxfIns ins = d.ins[static_cast<size_t>(i)];
  const int32_t bi = BlockOf(ins.block);
  if (bi < 0) return;
  // A block that inserts itself, directly or through others, is placed once.
  if (std::find(path.begin(), path.end(), bi) != path.end() || static_cast<int>(path.size()) >= kDxfInsertDepthMax) {
    return;
  }
  if (!Placeable(bi)) return;
  DxfBlk& b = d.blk[static_cast<size_t>(bi)];
  auto layerName = [&](int32_t l) { return d.lay[static_cast<size_t>(l)].name; };
  int32_t layer = -1;
  int32_t colour = -1;
  if (b.lay < 0) {
    layer = ins.lay;
  } else if (layerName(b.lay) != kLayerZero) {
    layer = ins.lay >= 0 ? ins.lay : b.lay;
    colour = d.lay[static_cast<size_t>(b.lay)].col;
  } else if (ins.lay >= 0) {
    layer = ins.lay;
    if (layerName(ins.lay) != kLayerZero) colour = d.lay[static_cast<size_t>(ins.lay)].col;
  } else {
    layer = b.lay;
  }
  OBJ* target = parent;
  if (target == nullptr && layer >= 0) target = d.lay[static_cast<size_t>(layer)].obj;
  if (target == nullptr) target = d.fileObj;
  OBJ* copy = CpyCplObj(b.tmpl, target, 1);
  if (copy == nullptr) return;
  copy->lyr = 0;
  copy->mtl = colour >= 0 ? colour + 1 : 0;
  const CVector3F total(scale.x * ins.scl.x, scale.y * ins.scl.y, scale.z * ins.scl.z);
  path.push_back(bi);
  for (int32_t nested : std::vector<int32_t>(b.ins)) {
    Insert(nested, copy, total, path);
  }
  path.pop_back();
  copy->trn.mov = CVector3D(ins.pos.x * scale.x, ins.pos.y * scale.y, ins.pos.z * scale.z);
  copy->trn.rot = CVector3D(0.0, 0.0, CvtDegToRad(ins.rot));
  copy->trn.scl = CVector3D(1.0, 1.0, 1.0);
  if (total.x != 1.0f || total.y != 1.0f || total.z != 1.0f) SclDXFObj(copy, total);
  CalObjMtx(copy);
  CalObjBox(copy);
  DxfBlk& placed = Dxf().blk[static_cast<size_t>(bi)];
  placed.mark = parent != nullptr ? 1 : 0;
  ++placed.inst;
}

// ErsNulObj: removes the objects of the tree that hold nothing, deepest
// first; true when `obj` itself went.
bool ErsNulObj(OBJ* obj) {
  for (OBJ* child : std::vector<OBJ*>(obj->obj)) ErsNulObj(child);
  if (!obj->obj.empty() || !obj->srf.empty()) return false;
  DelObj(obj, 1);
  return true;
}

// When no colour names a material, the materials are named after the
// colours: "default", then "DXF-" and the colour numbers.
void NameMaterials() {
  const DxfTables& d = Dxf();
  for (const DxfCol& c : d.col) {
    if (c.mtl >= 0) return;
  }
  MtlTable& t = ImportTables().PrmMtl;
  if (t.used > 0) t.entries[0].mtl_nam = "default";
  for (int k = 1; k < t.used && k - 1 < static_cast<int>(d.col.size()); ++k) {
    t.entries[static_cast<size_t>(k)].mtl_nam = std::string(kMaterialPrefix) +
                                                std::to_string(d.col[static_cast<size_t>(k - 1)].number);
  }
}

}  // namespace

DxfTables& Dxf() {
  static DxfTables tables;
  return tables;
}
const DxfCounts& DxfEntityCounts() { return EntityCounts(); }
DxfSettings& DxfSet() {
  static DxfSettings settings;
  return settings;
}

int32_t AddCOL(std::string_view text, bool create) {
  const int number = LeadingInt(text).value_or(0);
  DxfTables& d = Dxf();
  auto it = d.colIndex.find(number);
  if (it != d.colIndex.end()) return it->second;
  if (!create) return -1;
  DxfCol c;
  c.number = number;
  c.name = std::string(text);
  c.mtl = MaterialOf(number);
  const auto index = static_cast<int32_t>(d.col.size());
  d.col.push_back(std::move(c));
  d.colIndex.emplace(number, index);
  return index;
}

int32_t AddLAY(const std::string& name, bool create, int32_t col) {
  DxfTables& d = Dxf();
  auto it = d.layIndex.find(name);
  if (it != d.layIndex.end()) return it->second;
  if (!create) return -1;
  DxfLay l;
  l.name = name;
  l.col = col;
  if (d.fileObj != nullptr) {
    if (std::optional<std::string> unique = GetObjNewNam(d.fileObj, name.empty() ? std::string("layer") : name)) {
      l.obj = CreObj(d.fileObj, "", *unique);
      if (l.obj != nullptr && col >= 0) l.obj->mtl = col;
    }
  }
  const auto index = static_cast<int32_t>(d.lay.size());
  d.lay.push_back(std::move(l));
  d.layIndex.emplace(name, index);
  return index;
}

int ReadDXF(std::string_view path, float* progress, uint8_t* progressChanged) {
  ImportScope scope;
  if (!scope.Acquired()) return -1;
  // Nothing reads the tables between imports: they are emptied however the
  // import ends.
  const EmptiedAtEnd emptied;
  EntityCounts().clear();
  ImportFilePtr file = OpenImportFile(path);
  if (file == nullptr) return -1;
  DxfFile f(file.get());
  Import in(f, progress, progressChanged);
  in.Progress(0.0);
  DxfTables& d = Dxf();
  d.Clear(true);
  OBJ* parent = IsObj(Gom().curObj) ? Gom().curObj : nullptr;
  const std::optional<std::string> name = GetObjNewNam(parent, FileStem(path));
  d.fileObj = name ? CreObj(parent, "", *name) : nullptr;
  // Nothing can be imported then, which is a failure, not an empty success.
  if (d.fileObj == nullptr) return -1;

  in.Count();
  in.Progress(0.2);
  f.Rewind();
  DxfTarget entities;
  entities.pgn = &d.pgn;
  entities.out = &d.out;
  // Each block is built into its template as soon as it is read, with the
  // progress of its place among the blocks; the drawing's entities follow.
  const size_t blocks = d.blk.size();
  std::vector<bool> built(blocks, false);
  const auto blockProgress = [&](int32_t j) {
    in.Progress(0.2 + 0.4 * static_cast<double>(j) / static_cast<double>(blocks));
  };
  const auto build = [&](int32_t j) {
    DxfBlk& b = d.blk[static_cast<size_t>(j)];
    CvtDXFPgn(j, b.pgn, b.out);
    built[static_cast<size_t>(j)] = true;
  };
  ReadSteps steps;
  steps.blockStarts = blockProgress;
  steps.blockEnds = [&](int32_t j) {
    if (!built[static_cast<size_t>(j)]) build(j);
  };
  steps.drawingStarts = [&] { in.Progress(0.6); };
  in.Read(entities, steps);
  // A block the pass did not come to (its header was not met again).
  for (size_t j = 0; j < blocks; ++j) {
    if (built[j]) continue;
    blockProgress(static_cast<int32_t>(j));
    build(static_cast<int32_t>(j));
  }
  in.Progress(0.8);
  CvtDXFPgn(-1, d.pgn, d.out);
  in.Progress(1.0);

  for (size_t i = 0; i < d.ins.size(); ++i) {
    if (d.ins[i].mark) continue;
    std::vector<int32_t> path;
    in.Insert(static_cast<int32_t>(i), nullptr, CVector3F(1.0f, 1.0f, 1.0f), path);
  }
  // The templates go with their surfaces, which are visible so that the
  // instances copy them.
  for (DxfBlk& b : d.blk) {
    b.pgn.clear();
    b.out.clear();
    if (b.tmpl == nullptr) continue;
    for (SRF* srf : std::vector<SRF*>(b.tmpl->srf)) DelSrf(srf);
    DelObj(b.tmpl, 1);
    b.tmpl = nullptr;
  }
  NameMaterials();
  OBJ* fileObj = d.fileObj;
  d.Clear(true);
  if (!ErsNulObj(fileObj)) AdjObjBox(fileObj);
  in.Progress(0.0);
  return 0;
}
