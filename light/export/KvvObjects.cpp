/*
 * Writes the object section of a mesh record. WriteKvvObjects first gathers the mesh box and the
 * running vertex list, decides for the whole section whether repeated vertices become references,
 * then writes the objects in order. Each object's box is coded within the mesh box and its
 * vertices within the object's box, with 8 or 16 bits as the tolerance asks. The version and the
 * instance kind decide which fields appear, so the order of writes is the format itself.
 */
#include "light/export/KvvObjects.h"

#include <cmath>

#include "core/scene/viewerfile/KvvBox.h"
#include "core/scene/viewerfile/KvvCodes.h"
#include "core/scene/viewerfile/KvvVector.h"
#include "light/export/KvvLayers.h"
#include "light/export/VertexMerge.h"
#include "platform/io/Archive.h"

namespace {

constexpr uint8_t kMergedFlag = 0x80;
constexpr double kMinTolerance = 0.001;
constexpr double kMinUvTolerance = 1e-10;
constexpr uint8_t kQuadFace = 4;
constexpr int kCountWidthBits = 2;
constexpr uint8_t kVersionLayers = 7;
constexpr uint8_t kVersionObjectNumber = 8;
constexpr uint8_t kVersionProjection = 6;

// The 15-bit value that a 16-bit coordinate code travels as.
int32_t Half16(uint32_t code) { return static_cast<int32_t>(code >> 1); }

CBox3F BoxOf(const std::vector<CVector3F>& points) {
  CBox3F box;
  box.Reset();
  for (const CVector3F& p : points) box.AddPnt(p);
  box.CalcSize();
  return box;
}

// The object box as a reader decodes it from its codes in the mesh box.
CBox3F CodedBox(const CBox3F& mesh, const CBox3F& exact, uint32_t minCode[3], uint32_t maxCode[3]) {
  mesh.Code(exact.min, kKvvCode16Steps, minCode);
  mesh.Code(exact.max, kKvvCode16Steps, maxCode);
  CBox3F box;
  box.min = mesh.Decode(minCode, kKvvCode16Steps);
  box.max = mesh.Decode(maxCode, kKvvCode16Steps);
  box.CalcSize();
  return box;
}

bool Needs16Bit(const CBox3F& box, const std::vector<CVector3F>& points, double tolerance) {
  // A tolerance below the minimum turns the test off and keeps 8 bits. Otherwise each vertex is
  // coded and decoded as a trial, and a single one that lands too far away switches the whole
  // object to 16 bits.
  if (tolerance < kMinTolerance) return false;
  for (const CVector3F& p : points) {
    uint32_t code[3];
    box.Code(p, kKvvCode8Steps, code);
    const CVector3F back = box.Decode(code, kKvvCode8Steps);
    const double dx = back.x - p.x, dy = back.y - p.y, dz = back.z - p.z;
    if (std::sqrt(dx * dx + dy * dy + dz * dz) > tolerance) return true;
  }
  return false;
}

bool UvNeeds16Bit(const CBox2F& box, const std::vector<CTexCoord>& coords, double factor) {
  // The tolerance grows with the box: a length of 2 and a factor of 0.01 allow 0.02, so an error
  // of 0.03 asks for 16 bits, as 0.0009 exceeds 0.0004.
  const double tolerance = KvvTexMaxLen(box) * factor;
  if (tolerance < kMinUvTolerance) return false;
  for (const CTexCoord& t : coords) {
    uint32_t code[2];
    KvvTexCode(box, t, kKvvCode8Steps, code);
    const CTexCoord back = KvvTexDecode(box, code, kKvvCode8Steps);
    const double du = back.u - t.u, dv = back.v - t.v;
    if (du * du + dv * dv > tolerance * tolerance) return true;
  }
  return false;
}

void WritePosition(CArchive& ar, const CBox3F& box, const CVector3F& p, bool wide, int32_t previous[3]) {
  uint32_t code[3];
  if (!wide) {
    box.Code(p, kKvvCode8Steps, code);
    for (uint32_t c : code) ar << static_cast<uint8_t>(c);
    return;
  }
  // Wide codes are stored against the previous written position, so previous must start at zero
  // for each object and follow each write; narrow codes stand alone.
  box.Code(p, kKvvCode16Steps, code);
  for (int axis = 0; axis < 3; ++axis) {
    WriteShortDelta(ar, Half16(code[axis]), previous[axis]);
    previous[axis] = Half16(code[axis]);
  }
}

void WriteTexCoords(CArchive& ar, const KvvObject& object, double factor) {
  if (object.fitted) {
    ar << static_cast<uint8_t>(0);
    return;
  }
  ar << static_cast<uint8_t>(1);
  CBox2F box;
  for (const CTexCoord& t : object.texCoords) box.Extend(t);
  if (object.texCoords.empty()) box.min = box.max = CTexCoord();
  ar << box.min.u << box.min.v << box.max.u << box.max.v;
  const bool wide = UvNeeds16Bit(box, object.texCoords, factor);
  ar << static_cast<uint8_t>(wide ? 1 : 0);
  int32_t previous[2] = {0, 0};
  for (const CTexCoord& t : object.texCoords) {
    uint32_t code[2];
    KvvTexCode(box, t, wide ? kKvvCode16Steps : kKvvCode8Steps, code);
    for (int axis = 0; axis < 2; ++axis) {
      if (!wide) {
        ar << static_cast<uint8_t>(code[axis]);
        continue;
      }
      WriteShortDelta(ar, Half16(code[axis]), previous[axis]);
      previous[axis] = Half16(code[axis]);
    }
  }
}

void WriteFaces(CArchive& ar, const KvvObject& object) {
  // One bit a face tells only whether it has four corners; all other sizes share the clear bit.
  std::vector<bool> quads;
  quads.reserve(object.faceSizes.size());
  for (uint8_t size : object.faceSizes) quads.push_back(size == kQuadFace);
  WriteKvvBits(ar, quads);
  const KvvWidth width = KvvIndexWidth(static_cast<int64_t>(object.positions.size()));
  int32_t previous = 0;
  for (int32_t index : object.indices) WriteKvvValue(ar, width, index, previous);
}

// Counts, object box, precision, the vertices (merged or not) and the normals.
void WriteOwnVertices(CArchive& ar, const KvvObject& object, const CBox3F& mesh, const VertexMerge& merge, size_t first,
                      bool merged, const KvvSectionSettings& settings, KvvSectionStats& stats) {
  const auto vertexCount = static_cast<int32_t>(object.positions.size());
  const auto faceCount = static_cast<int32_t>(object.faceSizes.size());
  const auto indexCount = static_cast<int32_t>(object.indices.size());
  const uint8_t widths[3] = {KvvCountWidth(vertexCount), KvvCountWidth(faceCount), KvvCountWidth(indexCount)};
  // Vertex, face and index widths take two bits each from the bottom: widths 0, 1 and 2 give 0 + 4
  // + 32 = 36.
  ar << static_cast<uint8_t>(widths[0] | (widths[1] << kCountWidthBits) | (widths[2] << (2 * kCountWidthBits)));
  WriteKvvCount(ar, widths[0], vertexCount);
  WriteKvvCount(ar, widths[1], faceCount);
  WriteKvvCount(ar, widths[2], indexCount);

  uint32_t minCode[3];
  uint32_t maxCode[3];
  // The vertices are coded in the decoded box, not the exact one, so that writer and reader work
  // from the same bounds.
  const CBox3F box = CodedBox(mesh, BoxOf(object.positions), minCode, maxCode);
  for (uint32_t c : minCode) ar << static_cast<uint16_t>(c);
  for (uint32_t c : maxCode) ar << static_cast<uint16_t>(c);
  const bool wide = Needs16Bit(box, object.positions, settings.tolerance);
  ar << static_cast<uint8_t>(wide ? 1 : 0);

  int32_t previous[3] = {0, 0, 0};
  if (merged) {
    std::vector<bool> fresh(object.positions.size());
    // A negative reference marks a vertex that is written out. The bits for all vertices come
    // first, so a reader knows which kind each following entry is.
    for (size_t i = 0; i < fresh.size(); ++i) fresh[i] = merge.reference[first + i] < 0;
    WriteKvvBits(ar, fresh);
    int32_t previousReference = 0;
    for (size_t i = 0; i < fresh.size(); ++i) {
      if (!fresh[i]) {
        // References keep a previous value of their own; the position deltas skip over repeats and
        // continue from the last vertex written out.
        WriteKvvValue(ar, KvvReferenceWidth(static_cast<int64_t>(merge.reference.size())), merge.reference[first + i],
                      previousReference);
        ++stats.repeats;
        continue;
      }
      WritePosition(ar, box, object.positions[i], wide, previous);
      if (wide) ++stats.vertices16;
    }
  } else {
    for (const CVector3F& p : object.positions) {
      WritePosition(ar, box, p, wide, previous);
      if (wide) ++stats.vertices16;
    }
  }
  if (settings.version >= kVersionLayers) {
    // Normals are written for all vertices, repeats included, and only if there is one for each
    // position.
    const bool normals = settings.normalVector && object.normals.size() == object.positions.size();
    ar << static_cast<uint8_t>(normals ? 1 : 0);
    if (normals) {
      for (const CVector3F& n : object.normals) {
        uint8_t code[2];
        KvvNormalCode(n, code);
        ar << code[0] << code[1];
      }
    }
  }
}

}  // namespace

KvvSectionStats WriteKvvObjects(CArchive& ar, const std::vector<KvvObject>& objects,
                                const KvvSectionSettings& settings) {
  KvvSectionStats stats;
  CBox3F mesh;
  mesh.Reset();
  std::vector<CVector3F> running;
  // The box covers absent objects too, but the running list holds present ones only, matching the
  // way first is advanced below.
  for (const KvvObject& object : objects) {
    for (const CVector3F& p : object.positions) mesh.AddPnt(p);
    if (object.present) running.insert(running.end(), object.positions.begin(), object.positions.end());
  }
  mesh.CalcSize();
  WriteKvvVector(ar, mesh.min);
  WriteKvvVector(ar, mesh.max);

  // A moved copy writes neither vertices nor the merge byte. Faces and texture coordinates are
  // written only for ordinary meshes and definitions.
  const bool ownGeometry = settings.instance != KvvInstance::kCopyMoved;
  const bool ownFaces = settings.instance == KvvInstance::kOrdinary || settings.instance == KvvInstance::kDefinition;
  VertexMerge merge;
  if (settings.vertexOptimize && ownGeometry) merge = MergeVertices(running, settings.progress);
  const auto total = static_cast<int64_t>(running.size());
  // Merging has to exceed the ratio to pay off: at a ratio of 0.25 and 200 vertices, 50 repeats
  // are too few and 51 are enough.
  stats.merged = settings.vertexOptimize && static_cast<double>(merge.repeats) >
                                                MergeRatio(total, settings.fineMerge) * static_cast<double>(total);
  // When more than half of the vertices repeat, the texture tolerance is halved, so 16-bit
  // coordinates are chosen sooner.
  const double uvFactor = 2 * static_cast<int64_t>(merge.repeats) > total ? settings.uvPrecision / 2.0
                                                                          : settings.uvPrecision;
  const KvvWidth referenceWidth = KvvReferenceWidth(total);
  if (ownGeometry) ar << static_cast<uint8_t>(stats.merged ? kMergedFlag + static_cast<uint8_t>(referenceWidth) : 0);

  size_t first = 0;  // running number of the object's first vertex
  for (const KvvObject& object : objects) {
    // An absent object is this one byte, and first stays put because its vertices are not in the
    // running list.
    if (!object.present) {
      ar << static_cast<uint8_t>(0);
      continue;
    }
    ar << static_cast<uint8_t>(1);
    for (uint8_t c : object.color) ar << c;
    if (settings.version >= kVersionObjectNumber && object.writeObjectNumber) ar << object.objectNumber;
    if (settings.version >= kVersionLayers) {
      ar << object.selfIllumination;
      // The highlight's strength first (its byte switches the viewer's highlight on), then the gloss.
      if (object.writeExtras) ar << object.highlight << object.gloss << object.emission;
    }
    ar << object.textureIndex;
    if (settings.version >= kVersionProjection && object.textureIndex >= 0) ar << object.projectionIndex;
    if (settings.version >= kVersionLayers) WriteKvvLayerList(ar, object.layers);

    if (ownGeometry) WriteOwnVertices(ar, object, mesh, merge, first, stats.merged, settings, stats);
    // A projected texture needs no coordinates, but before version 6 the projection index is not
    // written, so they are stored regardless of it.
    if (object.textureIndex >= 0 && (settings.version < kVersionProjection || object.projectionIndex < 0)) {
      if (ownFaces)
        WriteTexCoords(ar, object, uvFactor);
      else
        ar << static_cast<uint8_t>(object.fitted ? 0 : 1);  // a copy takes the group's coordinates
    }
    if (object.writeColors) {
      // No count precedes the colours, so the length of the list has to agree with this byte.
      ar << static_cast<uint8_t>(object.singleColor ? 0 : 1);
      for (const auto& rgb : object.colors) ar << rgb[0] << rgb[1] << rgb[2];
    }
    if (ownFaces) WriteFaces(ar, object);
    // Counts the faces of copies as well, although those are not written.
    stats.faces += static_cast<int32_t>(object.faceSizes.size());
    first += object.positions.size();
  }
  return stats;
}
