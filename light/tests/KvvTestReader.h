/*
 * Parses the bytes of a viewer file into plain records that tests can compare field by field. Read
 * is the entry point: it takes the header, icons, cameras and scene box, then unpacks a zip block
 * per room item for ReadItem, whose meshes go through ReadMesh to ReadPatches and ReadObject.
 * Nothing in the stream names a field, so the version, the gamma and earlier flags decide what
 * comes next, and reads must keep file order. Groups carries vertex counts from a shape group's
 * first occurrence to its later copies. A checked length or count that disagrees throws
 * CArchiveException.
 */
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/geometry/primitives/Matrix.h"
#include "core/geometry/primitives/Vector.h"
#include "core/scene/render/camera/Camera.h"
#include "core/scene/surface/Bmp.h"
#include "core/scene/viewerfile/KvvBlock.h"
#include "core/scene/viewerfile/KvvBox.h"
#include "core/scene/viewerfile/KvvCamera.h"
#include "core/scene/viewerfile/KvvCodes.h"
#include "core/scene/viewerfile/KvvHeader.h"
#include "core/scene/viewerfile/KvvImage.h"
#include "core/scene/viewerfile/KvvMatrix.h"
#include "core/scene/viewerfile/KvvState.h"
#include "core/scene/viewerfile/KvvVector.h"
#include "platform/io/Archive.h"
#include "platform/io/ArchiveException.h"
#include "platform/io/MemFile.h"

// A reader of viewer files for the tests, written from the layout of the
// format rather than from the writers: it reads every field into plain
// records, so that a test can check what a file says field by field.
namespace kvv_test_reader {

struct Object {
  bool present = false;
  std::array<uint8_t, 4> color{};
  // Stays -1 unless the file is version 8 or later and the caller asked for numbers.
  int objectNumber = -1;
  uint8_t selfIllumination = 0;
  uint8_t highlight = 0, gloss = 0;  // the order of the record
  float emission = 0.0f;
  int16_t texture = -1;
  int16_t projection = -1;
  std::vector<uint8_t> layers;
  bool wide = false;
  std::vector<bool> fresh;           // merged: bit per vertex
  std::vector<int32_t> references;   // per vertex, -1 for a position
  std::vector<CVector3F> positions;  // decoded; repeats take their reference's
  bool hasNormals = false;
  std::vector<std::array<uint8_t, 2>> normals;
  int texCoordByte = -1;  // -1 none, 0 fitted, 1 coordinates
  std::vector<CTexCoord> texCoords;
  int colorByte = -1;  // -1 none, 0 one colour, 1 per vertex
  std::vector<std::array<uint8_t, 3>> colors;
  // One bit per face. Like the indices, it stays empty for a copy, which has the faces of its
  // group's first occurrence.
  std::vector<bool> quads;
  std::vector<int32_t> indices;
};

struct Projection {
  uint8_t kind = 0;
  int16_t texture = -1;
  CMatrix3D matrix;
};

using Rgb = std::array<uint8_t, 3>;

// A refined patch's cells: its sub-vertices by location code (row, column,
// row fraction, column fraction), the shared corners of cells off the first
// row and column included, each with its colour.
struct Cells {
  uint8_t columns = 0, rows = 0;
  int16_t key = -1;
  std::vector<std::array<uint8_t, 4>> codes;
  std::vector<Rgb> colors;
};

// The quadtree vertex table of a mesh.
struct QuadTable {
  struct Corner {
    int16_t point = -1, key = -1;
    Rgb color{};
  };
  struct List {
    int16_t edge = -1, key = -1;
    std::vector<int32_t> positions;  // along the edge from its first point, 256 a base cell
    std::vector<Rgb> colors;
  };
  bool present = false;
  std::vector<Corner> corners;
  std::vector<List> lists;
};

struct Patch {
  std::array<uint8_t, 4> color{};
  uint8_t selfIllumination = 0;
  int16_t texture = -1;
  std::vector<uint8_t> layers;
  std::array<int16_t, 4> edges{};
  uint8_t directions = 0;
  // Selects what follows the patch record: 0 nothing, 1 cells, 2 four corner colours. The member
  // that was not selected keeps its defaults.
  uint8_t tail = 0;
  std::array<std::array<uint8_t, 3>, 4> corners{};
  Cells cells;
};

struct Mesh {
  std::vector<CVector3F> points;  // decoded in the scene box
  std::vector<std::pair<int16_t, int16_t>> edges;
  std::vector<Patch> patchRecords;
  QuadTable quad;
  int16_t patches = 0;
  // Number of object slots, absent ones included, so it equals the size of objects after a full
  // read.
  int16_t records = 0;
  int16_t instance = 0;
  bool moved = false;
  CMatrix3D instanceMatrix;
  std::vector<Projection> projections;
  CVector3F boxMin, boxMax;
  uint8_t mergeMode = 0;
  std::vector<Object> objects;
};

struct SubItem {
  uint8_t kind = 0;
  uint8_t identify = 0;
  int32_t shapeId = 0;
  Mesh mesh;
};

// A boundary item fills point and normal and leaves own empty; any other item does the reverse.
// Sub-items can follow either.
struct Item {
  bool boundary = false;
  CVector3D point, normal;
  Mesh own;
  std::vector<SubItem> subItems;
};

struct Room {
  std::vector<std::unique_ptr<Item>> items;  // null: no geometry
  bool moulding = false;
  std::array<Mesh, 2> mouldings;
};

struct Texture {
  uint8_t flags = 0;
  float width = 0, height = 0, angle = 0;
  // Both lengths are bytes consumed from the archive, measured by position, not pixel counts.
  int32_t colourLength = 0;
  int32_t alphaLength = 0;
  std::unique_ptr<CBMP> colour;
};

struct File {
  KvvHeader header;
  CKvvState lead;
  int32_t totalSize = 0;
  int32_t iconLength = 0;
  std::vector<int32_t> iconLengths;
  float gamma = 0, contrast = 0;
  std::array<uint8_t, 9> balance{};
  std::array<uint8_t, 3> background{};
  std::vector<CCamera> cameras;
  int32_t reserved1 = 0, reserved2 = 0;
  CVector3D sceneMin, sceneMax;
  std::vector<Room> rooms;
  std::vector<Texture> textures;
};

// Vertex counts of the objects of each shape group's first occurrence, for
// the copies that refer to them.
inline std::map<int16_t, std::vector<size_t>>& Groups() {
  // Shared by all items of a file, since a copy may sit in a different item from the first
  // occurrence. Read clears it so that groups of a previous file cannot answer for this one.
  static std::map<int16_t, std::vector<size_t>> groups;
  return groups;
}

inline uint8_t Byte(CArchive& ar) {
  uint8_t v = 0;
  ar >> v;
  return v;
}
inline int16_t Short(CArchive& ar) {
  int16_t v = 0;
  ar >> v;
  return v;
}
inline int32_t Int(CArchive& ar) {
  int32_t v = 0;
  ar >> v;
  return v;
}
inline float Float(CArchive& ar) {
  float v = 0;
  ar >> v;
  return v;
}

inline CVector3F Vec(CArchive& ar) {
  const CVector3D v = ReadKvvVector(ar);
  return CVector3F(v);
}

inline std::array<uint32_t, 3> Codes16(CArchive& ar) {
  std::array<uint32_t, 3> c{};
  for (auto& v : c) {
    // Read unsigned, so that codes from 32768 up do not turn negative when widened for Decode.
    uint16_t u = 0;
    ar >> u;
    v = u;
  }
  return c;
}

// The instance kind of a mesh: 0 ordinary, -g first occurrence, +g copy; moved: a copy with a transform.
inline Object ReadObject(CArchive& ar, uint8_t version, bool withNumber, bool noLight, const CBox3F& mesh,
                         uint8_t mergeMode, std::vector<CVector3F>& running, int16_t instance, bool moved) {
  Object o;
  o.present = Byte(ar) != 0;
  // An absent object is this single byte. It enters neither running nor Groups, so both count
  // present objects only and stay in step.
  if (!o.present) return o;
  for (auto& c : o.color) c = Byte(ar);
  if (version >= 8 && withNumber) o.objectNumber = Byte(ar);
  if (version >= 7) {
    o.selfIllumination = Byte(ar);
    if (noLight && version <= 8) {
      o.highlight = Byte(ar);
      o.gloss = Byte(ar);
      o.emission = Float(ar);
    }
  }
  o.texture = Short(ar);
  // A projection index is stored only for a textured object, and a negative one means that the
  // texture is placed by the coordinates read further down.
  if (version >= 6 && o.texture >= 0) o.projection = Short(ar);
  if (version >= 7) {
    const uint8_t n = Byte(ar);
    for (uint8_t i = 0; i < n; ++i) o.layers.push_back(Byte(ar));
  }
  const bool ownFaces = instance <= 0;
  // A moved copy stores no vertices, as its transform places those of the first occurrence. Only
  // the texture coordinate byte and the colours are its own.
  if (moved) {
    if (o.texture >= 0 && (version < 6 || o.projection < 0)) o.texCoordByte = Byte(ar);
    if (!noLight) {
      o.colorByte = Byte(ar);
      const std::vector<size_t>& counts = Groups().at(instance);
      // For a moved copy running holds one dummy entry per object already read, so its size is
      // this object's index: the third present object looks up counts[2]. The at calls throw if
      // the first occurrence has not been read before the copy.
      const size_t n = o.colorByte != 0 ? counts.at(running.size()) : 1;
      for (size_t i = 0; i < n; ++i) o.colors.push_back({Byte(ar), Byte(ar), Byte(ar)});
    }
    running.emplace_back();  // counts the objects read
    return o;
  }
  // Three two-bit width codes share the byte: bits 0-1 for vertices, 2-3 for faces, 4-5 for
  // indices. For example 0x25 gives 1, 1 and 2.
  const uint8_t widths = Byte(ar);
  const int32_t vertexCount = ReadKvvCount(ar, widths & 3);
  const int32_t faceCount = ReadKvvCount(ar, (widths >> 2) & 3);
  const int32_t indexCount = ReadKvvCount(ar, (widths >> 4) & 3);
  const auto minCode = Codes16(ar);
  const auto maxCode = Codes16(ar);
  // The object's box is itself coded in 16-bit steps of the mesh box, and the vertices are then
  // coded within the object's box. CalcSize must follow both corners, before the box decodes
  // anything.
  CBox3F box;
  box.min = mesh.Decode(minCode.data(), kKvvCode16Steps);
  box.max = mesh.Decode(maxCode.data(), kKvvCode16Steps);
  box.CalcSize();
  o.wide = Byte(ar) != 0;
  const bool merged = (mergeMode & 0x80) != 0;
  // Bit 7 of the merge mode turns on sharing of positions; its low two bits give the width of the
  // references. Without it each vertex is stored in full.
  if (merged) o.fresh = ReadKvvBits(ar, static_cast<size_t>(vertexCount));
  int32_t previous[3] = {0, 0, 0};
  int32_t previousReference = 0;
  for (int32_t i = 0; i < vertexCount; ++i) {
    if (merged && !o.fresh[static_cast<size_t>(i)]) {
      // The reference indexes the positions of the whole mesh so far, not of this object: after a
      // first object of 4 vertices, this one's first vertex is number 4.
      const int32_t ref = ReadKvvValue(ar, static_cast<KvvWidth>(mergeMode & 3), previousReference);
      o.references.push_back(ref);
      o.positions.push_back(running.at(static_cast<size_t>(ref)));
      // Repeats are appended too, because later references count every vertex, fresh or not.
      running.push_back(o.positions.back());
      continue;
    }
    uint32_t code[3];
    for (int a = 0; a < 3; ++a) {
      if (o.wide) {
        previous[a] = ReadShortDelta(ar, previous[a]);
        // Wide codes are kept as deltas per axis in half the 16-bit range, so the running value is
        // doubled before decoding: 300 becomes code 600. A repeated vertex leaves previous
        // untouched.
        code[a] = static_cast<uint32_t>(previous[a]) << 1;
      } else {
        code[a] = Byte(ar);
      }
    }
    o.references.push_back(-1);
    o.positions.push_back(box.Decode(code, o.wide ? kKvvCode16Steps : kKvvCode8Steps));
    running.push_back(o.positions.back());
  }
  if (version >= 7) {
    o.hasNormals = Byte(ar) != 0;
    if (o.hasNormals)
      for (int32_t i = 0; i < vertexCount; ++i) o.normals.push_back({Byte(ar), Byte(ar)});
  }
  if (o.texture >= 0 && (version < 6 || o.projection < 0)) {
    o.texCoordByte = Byte(ar);
    // A copy stores the byte but no coordinates, even when the byte is 1.
    if (o.texCoordByte == 1 && ownFaces) {
      CBox2F uv;
      ar >> uv.min.u >> uv.min.v >> uv.max.u >> uv.max.v;
      const bool wide = Byte(ar) != 0;
      int32_t prev[2] = {0, 0};
      for (int32_t i = 0; i < vertexCount; ++i) {
        uint32_t code[2];
        for (int a = 0; a < 2; ++a) {
          if (wide) {
            prev[a] = ReadShortDelta(ar, prev[a]);
            code[a] = static_cast<uint32_t>(prev[a]) << 1;
          } else {
            code[a] = Byte(ar);
          }
        }
        o.texCoords.push_back(KvvTexDecode(uv, code, wide ? kKvvCode16Steps : kKvvCode8Steps));
      }
    }
  }
  if (!noLight) {
    o.colorByte = Byte(ar);
    // Byte 0 means one colour for the whole object, so exactly one triple follows whatever the
    // vertex count. Braced lists evaluate left to right, which keeps the three bytes in file
    // order.
    const int32_t n = o.colorByte != 0 ? vertexCount : 1;
    for (int32_t i = 0; i < n; ++i) o.colors.push_back({Byte(ar), Byte(ar), Byte(ar)});
  }
  // The first occurrence carries -g and its copies +g, so the sign is flipped for the key:
  // instance -3 is filed under 3, where a moved copy with instance 3 finds it.
  if (instance < 0) Groups()[static_cast<int16_t>(-instance)].push_back(o.positions.size());
  if (!ownFaces) return o;
  o.quads = ReadKvvBits(ar, static_cast<size_t>(faceCount));
  // The index width is not stored but follows from the vertex count.
  const KvvWidth width = KvvIndexWidth(vertexCount);
  int32_t previousIndex = 0;
  for (int32_t i = 0; i < indexCount; ++i) o.indices.push_back(ReadKvvValue(ar, width, previousIndex));
  return o;
}

inline Rgb ReadRgb(CArchive& ar) { return {Byte(ar), Byte(ar), Byte(ar)}; }

inline QuadTable ReadQuadTable(CArchive& ar) {
  QuadTable t;
  t.present = Byte(ar) != 0;
  if (!t.present) return t;
  const int16_t corners = Short(ar);
  for (int16_t i = 0; i < corners; ++i) {
    QuadTable::Corner c;
    c.point = Short(ar);
    c.key = Short(ar);
    c.color = ReadRgb(ar);
    t.corners.push_back(c);
  }
  const int16_t lists = Short(ar);
  for (int16_t i = 0; i < lists; ++i) {
    QuadTable::List l;
    l.edge = Short(ar);
    l.key = Short(ar);
    const int16_t count = Short(ar);
    if (count > 0) {
      Byte(ar);
      // The first position's low byte, then the low bytes of the steps; a step byte 0 is a whole cell.
      int32_t at = 0;
      for (int16_t k = 0; k < count; ++k) {
        const uint8_t step = Byte(ar);
        // Steps run from 1 to 256, so positions strictly increase. Bytes 128, 0, 64 give 128, 384
        // and 448.
        at += step == 0 ? 256 : step;
        l.positions.push_back(at);
      }
      for (int16_t k = 0; k < count; ++k) l.colors.push_back(ReadRgb(ar));
    }
    t.lists.push_back(l);
  }
  return t;
}

inline Cells ReadCells(CArchive& ar) {
  Cells c;
  c.columns = Byte(ar);
  c.rows = Byte(ar);
  const int16_t count = Short(ar);
  c.key = Short(ar);
  for (uint8_t k = 0; k < c.columns; ++k) {
    for (uint8_t i = 0; i < c.rows; ++i) {
      bool cornerDue = k > 0 && i > 0;
      // Each cell is a list of runs: a length, one shared column fraction, then that many row
      // fractions. In cell row 1, column 1 the bytes 2, 128, 64, 192, 255 give {1,1,0,0},
      // {1,1,64,128} and {1,1,192,128}.
      for (uint8_t run = Byte(ar); run != 255; run = Byte(ar)) {
        // The corner is implied by the first byte other than 255. A leading 0 therefore means a
        // cell with its corner alone, while a leading 255 means a cell with nothing.
        if (cornerDue) c.codes.push_back({i, k, 0, 0});
        cornerDue = false;
        if (run == 0) break;
        const uint8_t e3 = Byte(ar);
        for (uint8_t m = 0; m < run; ++m) c.codes.push_back({i, k, Byte(ar), e3});
      }
    }
  }
  // The stored count includes the implied corners. It is checked before the colours, whose number
  // depends on it.
  if (static_cast<int16_t>(c.codes.size()) != count) throw CArchiveException(CArchiveException::badIndex);
  for (int16_t n = 0; n < count; ++n) c.colors.push_back(ReadRgb(ar));
  return c;
}

inline void ReadPatches(CArchive& ar, uint8_t version, bool withNumber, const CBox3F& scene, Mesh& m) {
  // A moved copy has neither point nor edge counts in the stream, so nothing may be read for them.
  const int16_t points = m.moved ? 0 : Short(ar);
  for (int16_t i = 0; i < points; ++i) {
    const auto code = Codes16(ar);
    m.points.push_back(scene.Decode(code.data(), kKvvCode16Steps));
  }
  const int16_t edges = m.moved ? 0 : Short(ar);
  for (int16_t i = 0; i < edges; ++i) {
    // Read into a local first, because the order in which function arguments are evaluated is
    // unspecified and two reads in one call could swap the ends.
    const int16_t from = Short(ar);
    m.edges.emplace_back(from, Short(ar));
  }
  m.quad = ReadQuadTable(ar);
  if (Byte(ar) != 0) ReadKvvMatrix(ar, kKvvMatrixProjection);
  for (int16_t i = 0; i < m.patches; ++i) {
    Patch p;
    for (auto& c : p.color) c = Byte(ar);
    if (version >= 8 && withNumber) Byte(ar);
    if (version >= 7) p.selfIllumination = Byte(ar);
    p.texture = Short(ar);
    // The projection index is consumed only to keep the stream aligned; Patch has no field for it.
    if (version >= 6 && p.texture >= 0) Short(ar);
    if (version >= 7) {
      const uint8_t n = Byte(ar);
      for (uint8_t l = 0; l < n; ++l) p.layers.push_back(Byte(ar));
    }
    for (auto& e : p.edges) e = Short(ar);
    p.directions = Byte(ar);
    p.tail = Byte(ar);
    if (p.tail == 1)
      p.cells = ReadCells(ar);
    else if (p.tail == 2)
      for (auto& corner : p.corners) corner = ReadRgb(ar);
    else if (p.tail != 0)
      throw CArchiveException(CArchiveException::badClass);
    m.patchRecords.push_back(p);
  }
}

inline Mesh ReadMesh(CArchive& ar, uint8_t version, bool withNumber, bool noLight, const CBox3F& scene) {
  Mesh m;
  m.patches = Short(ar);
  m.records = Short(ar);
  // An empty mesh ends after its two counts, with no instance or projection fields.
  if (m.patches == 0 && m.records == 0) return m;
  if (version >= 5) m.instance = Short(ar);
  if (m.instance > 0) {
    m.moved = Byte(ar) != 0;
    if (m.moved) m.instanceMatrix = ReadKvvMatrix(ar, kKvvMatrixPlacement);
  }
  if (version >= 6) {
    const int16_t t = Short(ar);
    for (int16_t i = 0; i < t; ++i) ReadKvvMatrix(ar, kKvvMatrixProjection);
  }
  if (version >= 7) {
    const int16_t n = Short(ar);
    for (int16_t i = 0; i < n; ++i) {
      Projection p;
      p.kind = Byte(ar);
      p.texture = Short(ar);
      // Number of floats by kind, for kinds 2 to 4. Kind 1 has its own mix of floats and bytes,
      // and a kind outside 1 to 4 has no parameters, matrix or closing float.
      static const int kFloats[] = {0, 0, 3, 2, 2};
      if (p.kind == 1) {
        Float(ar), Float(ar), Byte(ar), Byte(ar), Float(ar);
      } else if (p.kind >= 2 && p.kind <= 4) {
        for (int f = 0; f < kFloats[p.kind]; ++f) Float(ar);
      }
      if (p.kind >= 1 && p.kind <= 4) {
        p.matrix = ReadKvvMatrix(ar, kKvvMatrixPlacement);
        Float(ar);
      }
      m.projections.push_back(p);
    }
  }
  if (m.patches > 0) ReadPatches(ar, version, withNumber, scene, m);
  if (m.records == 0) return m;
  m.boxMin = Vec(ar);
  m.boxMax = Vec(ar);
  CBox3F box;
  box.min = m.boxMin;
  box.max = m.boxMax;
  box.CalcSize();
  m.mergeMode = m.moved ? 0 : Byte(ar);
  // Lives for one mesh and is passed to each of its objects in turn, so references can reach back
  // across objects but not across meshes.
  std::vector<CVector3F> running;
  for (int16_t i = 0; i < m.records; ++i)
    m.objects.push_back(ReadObject(ar, version, withNumber, noLight, box, m.mergeMode, running, m.instance, m.moved));
  return m;
}

inline std::unique_ptr<Item> ReadItem(const std::vector<uint8_t>& bytes, uint8_t version, bool noLight,
                                      const CBox3F& scene) {
  auto item = std::make_unique<Item>();
  CMemFile file(bytes.data(), bytes.size());
  CArchive ar(&file, CArchive::load);
  {
    int16_t first = 0;
    // A boundary item starts with -1, -1.
    first = Short(ar);
    const int16_t second = Short(ar);
    if (first == -1 && second == -1) {
      item->boundary = true;
      if (version >= 5) Short(ar);
      item->point = ReadKvvVector(ar);
      item->normal = ReadKvvVector(ar);
    } else {
      // The two shorts were only a peek: in an ordinary item they are the mesh's patch and record
      // counts, which ReadMesh must read again from the start.
      ar.Seek(0);
      item->own = ReadMesh(ar, version, false, noLight, scene);
    }
  }
  const int16_t s = Short(ar);
  for (int16_t i = 0; i < s; ++i) {
    SubItem sub;
    sub.kind = Byte(ar);
    if (sub.kind != 0) {
      if (version >= 6) {
        sub.identify = Byte(ar);
        if (sub.identify == 1) sub.shapeId = Int(ar);
      }
      // Object numbers are present when the file has no light, or when the sub-item has a shape id
      // with bit 30 set.
      const bool numbered = noLight || (sub.identify == 1 && (sub.shapeId & 0x40000000) != 0);
      sub.mesh = ReadMesh(ar, version, numbered, noLight, scene);
    }
    item->subItems.push_back(std::move(sub));
  }
  // Leftover bytes mean that some field was read with the wrong width or condition, so the block
  // is rejected.
  if (ar.Remaining() != 0) throw CArchiveException(CArchiveException::badIndex);
  return item;
}

inline File Read(const std::vector<uint8_t>& bytes) {
  Groups().clear();
  File f;
  CMemFile file(bytes.data(), bytes.size());
  CArchive ar(&file, CArchive::load);
  f.header = ReadKvvHeader(ar, f.lead);
  const uint8_t v = f.header.version;
  f.totalSize = Int(ar);
  f.iconLength = Int(ar);
  const uint64_t iconStart = ar.GetPosition();
  const uint8_t icons = Byte(ar);
  for (uint8_t i = 0; i < icons; ++i) {
    const int32_t length = Int(ar);
    f.iconLengths.push_back(length);
    // An icon's length includes its own four bytes: 104 leaves 100 to skip, and 4 means an empty
    // icon.
    if (length > 4) {
      std::vector<uint8_t> skip(static_cast<size_t>(length - 4));
      ar.ReadExact(skip.data(), skip.size());
    }
  }
  // The total covers the count byte as well: icons of lengths 4 and 104 make 109.
  if (ar.GetPosition() - iconStart != static_cast<uint64_t>(f.iconLength))
    throw CArchiveException(CArchiveException::badIndex);
  f.gamma = Float(ar);
  if (v >= 6) {
    f.contrast = Float(ar);
    for (auto& b : f.balance) b = Byte(ar);
  }
  for (auto& b : f.background) b = Byte(ar);
  // The first camera is always stored; the byte after it counts only the additional ones.
  f.cameras.emplace_back();
  ReadKvvCamera(ar, f.cameras.back());
  const uint8_t more = Byte(ar);
  for (uint8_t i = 0; i < more; ++i) {
    f.cameras.emplace_back();
    ReadKvvCamera(ar, f.cameras.back());
  }
  if (v >= 6) f.reserved1 = Int(ar);
  f.sceneMin = ReadKvvVector(ar);
  f.sceneMax = ReadKvvVector(ar);
  // A gamma this close to zero marks a file without light, whose objects carry no colour block.
  const bool noLight = f.gamma <= 0.001f;
  CBox3F scene;
  scene.min = CVector3F(f.sceneMin);
  scene.max = CVector3F(f.sceneMax);
  scene.CalcSize();
  const int16_t rooms = Short(ar);
  for (int16_t r = 0; r < rooms; ++r) {
    Room room;
    const int16_t k = Short(ar);
    for (int16_t i = 0; i < k; ++i) {
      const std::vector<uint8_t> block = ReadZipBlock(ar);
      // An empty block still takes a slot, so item indices match the file.
      room.items.push_back(block.empty() ? nullptr : ReadItem(block, v, noLight, scene));
    }
    const std::vector<uint8_t> moulding = ReadZipBlock(ar);
    room.moulding = !moulding.empty();
    if (room.moulding) {
      CMemFile mf(moulding.data(), moulding.size());
      CArchive mar(&mf, CArchive::load);
      room.mouldings[0] = ReadMesh(mar, v, false, noLight, scene);
      room.mouldings[1] = ReadMesh(mar, v, false, noLight, scene);
    }
    f.rooms.push_back(std::move(room));
  }
  if (v >= 6) f.reserved2 = Int(ar);
  const int16_t t = Short(ar);
  for (int16_t i = 0; i < t; ++i) {
    Texture tex;
    tex.flags = Byte(ar);
    if (tex.flags & 1) {
      tex.width = Float(ar);
      tex.height = Float(ar);
    }
    if (tex.flags & 4) tex.angle = Float(ar);
    const uint64_t at = ar.GetPosition();
    KvvImage colour = ReadImgBlock(ar, KvvImageOrder::kBgr);
    tex.colourLength = static_cast<int32_t>(ar.GetPosition() - at);
    tex.colour = std::move(colour.picture);
    if (tex.flags & 0x10) {
      const uint64_t alphaAt = ar.GetPosition();
      // With flag 0x10 a second image block follows, and it must yield an alpha channel. Its
      // colour picture is dropped.
      if (!ReadImgBlock(ar, KvvImageOrder::kBgr).alpha) throw CArchiveException(CArchiveException::badClass);
      tex.alphaLength = static_cast<int32_t>(ar.GetPosition() - alphaAt);
    }
    f.textures.push_back(std::move(tex));
  }
  if (ar.Remaining() != 0) throw CArchiveException(CArchiveException::badIndex);
  return f;
}

}  // namespace kvv_test_reader
