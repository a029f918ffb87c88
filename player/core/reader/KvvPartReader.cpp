/*
 * Turns the archive's part records and the scene nodes that place them into object trees.
 * ReadParts fills a part from the bottom up: shape groups, materials, textures and nested parts
 * come first, so that references, animations and style can point at them. ReadNodeReference links
 * a node to a part, and ReadNode then reads the node's meshes and sorts them into groups matching
 * the part's. Fields carry no lengths of their own here, so unused ones must still be consumed.
 * While a part's data is read, the reader's shared list pointers are switched to that part's lists
 * and put back afterwards.
 */
#include <algorithm>

#include "core/scene/viewerfile/KvvMatrix.h"
#include "platform/io/Archive.h"
#include "platform/io/ArchiveException.h"
#include "player/core/reader/KvvFields.h"
#include "player/core/reader/KvvReader.h"

namespace kvv {

namespace {

constexpr uint8_t kVersionMatrices = 6;
constexpr uint8_t kVersionParts = 10;
constexpr uint8_t kVersionRefDisplay = 12;
constexpr uint8_t kVersionPartStyle = 13;
constexpr uint64_t kMatrixBytes = 16 * sizeof(double);
// Two matrices of 128 bytes and a child count make 260 bytes, the size of a group without
// children.
constexpr uint64_t kShapeGroupMinBytes = 2 * kMatrixBytes + sizeof(uint32_t);
constexpr uint64_t kPartRefMinBytes = sizeof(int32_t) + kMatrixBytes;
// Version record, two int32, empty name, two bytes, two int32, five doubles,
// three floats, then the picture flag of the pixel image.
constexpr uint64_t kPartTextureMinBytes = kVersionRecordSize + 8 + 1 + 2 + 8 + 40 + 12 + 4;
// The three counts alone, since the axes matrix is present only from version 12.
constexpr uint64_t kGroupMinBytes = 3 * sizeof(int32_t);
constexpr uint8_t kTextureVersionSphere = 1;
constexpr uint8_t kTextureVersionGap = 2;
constexpr uint8_t kTextureVersionFlags = 3;
constexpr double kMinSize = 0.001;
constexpr double kDefaultSize = 1000.0;

// Nesting comes from the file, so this limit bounds the recursion; a depth equal to kMaxDepth
// still passes.
void CheckDepth(int depth) {
  if (depth > CKvvReader::kMaxDepth) throw CArchiveException(CArchiveException::badSchema);
}

CColor ReadFloatRgb(CArchive& ar) {
  CColor color;
  ar >> color.r >> color.g >> color.b;
  return color;
}

}  // namespace

void CKvvReader::ReadShapeGroup(CArchive& ar, CShapeGroup& group, int depth) {
  CheckDepth(depth);
  uint32_t children = 0;
  ar >> group.local >> group.pivot >> children;
  CheckCount(ar, children, kShapeGroupMinBytes);
  for (uint32_t i = 0; i < children; ++i) ReadShapeGroup(ar, group.AddChild(), depth + 1);
}

// Keeps the name, mapping, colour and flags; the picture stored in the record is stepped over, not
// decoded.
void CKvvReader::ReadPartTexture(CArchive& ar, CTexture& texture) {
  const uint8_t w = ReadVersionRecord(ar);
  Skip(ar, sizeof(int32_t));
  if (ReadField<int32_t>(ar) != 0) SkipPicture(ar);
  if (w >= kTextureVersionGap) Skip(ar, kMaterialGapBytes);
  ar >> texture.name;
  texture.option = Byte(ar);
  texture.tiled = Byte(ar) != 0;
  int32_t width = 0;
  int32_t height = 0;
  ar >> width >> height;
  texture.width = width;
  texture.height = height;
  double size[2] = {};
  double angle = 0.0;
  ar >> size[0] >> size[1] >> angle >> texture.mapping1 >> texture.mapping2;
  // The assignment below replaces the whole colour, and the file holds only three components, so
  // the alpha is carried across it.
  const float alpha = texture.color.a;
  texture.color = ReadFloatRgb(ar);
  texture.color.a = alpha;
  // Version 0 has no sphere byte and marks a sphere map by a tiled texture with both sizes under
  // 0.001. Sizes 0 x 0 become an untiled sphere map of 1000 x 1000, while 0 x 50 stays tiled. The
  // test must precede the storing of the sizes.
  if (w >= kTextureVersionSphere) {
    texture.sphereMap = Byte(ar) != 0;
  } else if (texture.tiled && size[0] < kMinSize && size[1] < kMinSize) {
    texture.tiled = false;
    texture.sphereMap = true;
    size[0] = size[1] = kDefaultSize;
  }
  texture.sizeWidth = static_cast<float>(size[0]);
  texture.sizeHeight = static_cast<float>(size[1]);
  texture.angle = static_cast<float>(angle);
  if (w >= kTextureVersionFlags) {
    texture.repeat = Byte(ar) != 0;
    texture.smooth = Byte(ar) != 0;
    texture.alpha = Byte(ar) != 0;
  }
}

// Unlike the scene's packed display style, each option here takes a whole byte and the widths are
// stored as they are, not in tenths.
void CKvvReader::ReadPartStyle(CArchive& ar, COpenGLInfo& style) {
  Skip(ar, 1 + sizeof(int32_t));
  for (uint8_t& option : style.options) option = Byte(ar);
  style.rebuild = Byte(ar);
  style.spare = Byte(ar);
  ar >> style.outlineWidth >> style.edgeWidth;
  style.outlineColor = ReadFloatRgb(ar);
  style.edgeColor = ReadFloatRgb(ar);
  style.fillColor = ReadFloatRgb(ar);
  ar >> style.rampSize >> style.steps >> style.rampScale;
  ar >> style.lightDirection.x >> style.lightDirection.y >> style.lightDirection.z;
  ar >> style.spareInt;
  style.smooth = Byte(ar);
  // The file holds an integer where the style has a float; reading straight into the float would
  // take the bits for a different number.
  int32_t spare2 = 0;
  ar >> style.factor1 >> style.factor2 >> spare2;
  style.spare2 = static_cast<float>(spare2);
  Byte(ar);
}

void CKvvReader::ReadParts(CArchive& ar, CParts& part, int depth) {
  CheckDepth(depth);
  uint32_t count = 0;
  ar >> count;
  CheckCount(ar, count, kShapeGroupMinBytes);
  for (uint32_t i = 0; i < count; ++i) ReadShapeGroup(ar, part.AddChild(), depth + 1);
  // The part's animations find their groups by these numbers: the part 0, its groups depth first.
  part.Number(0);

  ar >> count;
  CheckCount(ar, count, kMaterialMinBytes);
  for (uint32_t i = 0; i < count; ++i) {
    auto material = std::make_unique<CMaterial>();
    ReadMaterial(ar, *material);
    part.materials.push_back(std::move(material));
  }
  NumberMaterials(part.materials, false);

  ar >> count;
  CheckCount(ar, count, kPartTextureMinBytes);
  for (uint32_t i = 0; i < count; ++i) {
    auto texture = std::make_unique<CTexture>();
    ReadPartTexture(ar, *texture);
    // A second picture may follow the texture record, and its trailing byte exists only when the
    // picture does.
    if (ReadField<int32_t>(ar) != 0) {
      SkipPicture(ar);
      Byte(ar);
    }
    part.textures.push_back(std::move(texture));
  }

  ar >> count;
  CheckCount(ar, count, kPartMinBytes);
  for (uint32_t i = 0; i < count; ++i) {
    auto sub = std::make_unique<CParts>();
    ReadParts(ar, *sub, depth + 1);
    part.parts.push_back(std::move(sub));
  }
  // Numbers must be in place before the references below look up their parts by number.
  NumberParts(part.parts, 0, false);

  ar >> count;
  CheckCount(ar, count, kPartRefMinBytes);
  // Sized once, because nodes later keep pointers to these elements; growing the list after that
  // would leave them dangling.
  part.references.resize(count);
  for (uint32_t i = 0; i < count; ++i) {
    CPartsRef& ref = part.references[i];
    // The number is the position in the list, not a value from the file; animations target it.
    ref.number = static_cast<int32_t>(i);
    ar >> ref.partNumber >> ref.placement;
    ref.part = FindPart(part.parts, ref.partNumber, false);
    // Inside a part an unresolved reference rejects the file, whereas ReadNodeReference accepts
    // one.
    if (ref.part == nullptr) throw CArchiveException(CArchiveException::badIndex);
  }

  if (Byte(ar) != 0) {
    part.animations = std::make_unique<CAnimSet>();
    // The animation set's indices mean this part's materials and references, so the reader's
    // pointers are lent to it for the call and then restored.
    const auto* materials = m_materials;
    const auto* references = m_references;
    CParts* node = m_partNode;
    m_materials = &part.materials;
    m_references = &part.references;
    m_partNode = &part;
    ReadAnimSet(ar, *part.animations);
    m_materials = materials;
    m_references = references;
    m_partNode = node;
    // An animation of kind kAnimPartRef with target 2 marks references[2] as animated.
    for (CPartsRef& ref : part.references)
      ref.animated = std::any_of(part.animations->animations.begin(), part.animations->animations.end(),
                                 [&](const CAnimation& a) { return a.kind == kAnimPartRef && a.target == ref.number; });
  }
  if (m_scene.version >= kVersionPartStyle) {
    part.styleByte = Byte(ar);
    ReadPartStyle(ar, part.style);
    part.hasStyle = true;
  }
}

void CKvvReader::ReadNodeReference(CArchive& ar, CNode& node) {
  CPartsRef& ref = node.reference;
  ar >> ref.number >> ref.partNumber >> ref.placement;
  if (m_scene.version >= kVersionRefDisplay) ref.SetTransparency(Byte(ar));
  ref.part = FindPart(m_scene.parts, ref.partNumber, false);
  node.hasReference = true;
  // The list takes a copy, so the part and transparency must be set before this line.
  m_scene.references.push_back(ref);
}

// Reads the children, then the node's own meshes, then the group tree; false means the load was
// stopped, and a child cut short is not attached.
bool CKvvReader::ReadNode(CArchive& ar, CNode& node, int depth) {
  CheckDepth(depth);
  const uint8_t v = m_scene.version;
  if (v >= kVersionMatrices && Byte(ar) != 0) ar >> node.volumeId;
  const bool referenced = v >= kVersionParts && node.hasReference;
  // Indices of a placed part's records refer to its own lists; a missing part has none.
  static const CParts kNoPart;
  const CParts& part = node.reference.part != nullptr ? *node.reference.part : kNoPart;
  if (referenced) {
    // An empty slot is a single zero byte with no index after it: three slots with kinds 0, 3, 0
    // give one child, of volumeKind 3.
    const int16_t slots = ReadField<int16_t>(ar);
    CheckCount(ar, slots, 1);
    for (int i = 0; i < slots; ++i) {
      const uint8_t kind = Byte(ar);
      if (kind == 0) continue;
      const int32_t id = ReadField<int32_t>(ar);
      CheckIndex(id, part.references.size());
      CNode child;
      child.volumeKind = kind;
      // Makes the recursive call expect a slot table for the child too.
      child.hasReference = true;
      child.reference = part.references[static_cast<size_t>(id)];
      child.source = &part.references[static_cast<size_t>(id)];
      if (!ReadNode(ar, child, depth + 1)) return false;
      node.children.push_back(std::move(child));
    }
  }
  // Switched only after the children are read, as each child selects its own part's materials. The
  // old list returns before the result is tested, so a stop leaves it restored too.
  const auto* materials = m_materials;
  if (referenced) m_materials = &part.materials;
  const bool read = ReadMesh(ar, false, true, node.volumeKind, node.volumeId, node.meshes);
  m_materials = materials;
  if (!read) return false;
  if (referenced && Byte(ar) != 0) {
    // The mesh list holds panels first: with five meshes and two panels, panels are taken from
    // index 0 and polygons from index 2.
    size_t panelNext = 0;
    size_t polygonNext = m_panelMeshes;
    // The root group mirrors the part itself, its children the part's groups.
    node.groups.emplace_back().element = node.reference.part;
    ReadGroupTree(ar, node.meshes, node.groups.back(), panelNext, polygonNext, depth);
  }
  return true;
}

// Both cursors are shared by the whole tree, so groups take consecutive runs of meshes in
// depth-first order and no list entry goes to two groups.
void CKvvReader::ReadGroupTree(CArchive& ar, const std::vector<size_t>& meshes, CMeshGroup& group, size_t& panelNext,
                               size_t& polygonNext, int depth) {
  CheckDepth(depth);
  int32_t panels = 0;
  int32_t polygons = 0;
  int32_t children = 0;
  ar >> panels >> polygons >> children;
  // The group's meshes must be among those the mesh group read, panels first.
  if (panels < 0 || polygons < 0 || static_cast<uint64_t>(panels) > m_panelMeshes - panelNext ||
      static_cast<uint64_t>(polygons) > meshes.size() - polygonNext)
    throw CArchiveException(CArchiveException::badIndex);
  CheckCount(ar, children, kGroupMinBytes);
  if (m_scene.version >= kVersionRefDisplay) {
    group.moved = true;
    group.axes = ReadKvvMatrix(ar, kKvvMatrixAxesXY);
  }
  // Must run after the axes are read, since it moves each mesh by them as it hands it to the
  // group.
  const auto take = [&](size_t& next, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
      const size_t mesh = meshes[next++];
      group.meshes.push_back(mesh);
      if (group.moved) PlaceMesh(*m_scene.meshes[mesh], group.axes);
    }
  };
  take(panelNext, panels);
  take(polygonNext, polygons);
  group.children.resize(static_cast<size_t>(children));
  for (size_t i = 0; i < group.children.size(); ++i) {
    CMeshGroup& child = group.children[i];
    // Groups pair with the part's groups by position; those beyond the part's count get no element
    // but are still read.
    if (group.element != nullptr && i < group.element->children.size())
      child.element = group.element->children[i].get();
    ReadGroupTree(ar, meshes, child, panelNext, polygonNext, depth + 1);
  }
}

}  // namespace kvv
