#include "player/core/reader/KvvReader.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>
#include <stdexcept>

#include "core/scene/surface/Bmp.h"
#include "core/scene/viewerfile/KvvBlock.h"
#include "core/scene/viewerfile/KvvCamera.h"
#include "core/scene/viewerfile/KvvHeader.h"
#include "core/scene/viewerfile/KvvImage.h"
#include "core/scene/viewerfile/KvvVector.h"
#include "platform/io/Archive.h"
#include "platform/io/ArchiveException.h"
#include "platform/io/ArchiveRecord.h"
#include "platform/io/MemFile.h"
#include "player/core/mesh/KvvNormals.h"
#include "player/core/mesh/KvvPanel.h"
#include "player/core/mesh/KvvSeams.h"
#include "player/core/mesh/KvvTextureMapping.h"
#include "player/core/reader/KvvFields.h"
#include "player/core/texture/KvvPicture.h"
#include "player/core/texture/KvvRampTexture.h"
#include "player/core/tree/KvvObjectTree.h"
#include "player/core/walk/camera/CameraSteps.h"

namespace kvv {

namespace {

constexpr uint8_t kVersionBox = 2;
constexpr uint8_t kVersionIgnoredValues = 6;
constexpr uint8_t kVersionTextureFlags = 7;
constexpr uint8_t kVersionHead = CKvvScene::kVersionHead;
constexpr uint8_t kVersionParts = 10;
constexpr uint8_t kVersionMaterials = 11;
constexpr float kMinExponent = 0.001f;
constexpr uint8_t kFlagsUnlit = 10;
constexpr uint8_t kFlagsLit = 12;
constexpr float kByteScale = 255.0f;
constexpr float kTenth = 0.1f;
// Bits of the display-style block's second byte.
constexpr uint8_t kSpareBit = 6;
constexpr uint8_t kSmoothBit = 7;
constexpr int kSwitchMask = 0x37;  // solid, texture, transparency, the two quality switches
constexpr uint8_t kMaterialVersionGap = 2;
constexpr uint8_t kMaterialVersionOverride = 1;
constexpr uint8_t kMaterialVersionExtra = 3;
// Picture records: the two headers and the bytes of the fields read from them.
constexpr size_t kBitmapFileHeader = 14;
constexpr size_t kBitmapInfoHeader = 40;
constexpr int kBitsPerByte = 8;
constexpr int kRowAlign = 4;
// Texture flags.
constexpr uint8_t kTexTiled = 0x01;
constexpr uint8_t kTexSphere = 0x02;
constexpr uint8_t kTexAngle = 0x04;
constexpr uint8_t kTexRepeat = 0x08;
constexpr uint8_t kTexAlpha = 0x10;
constexpr uint8_t kTexSmooth = 0x20;
constexpr float kMinSize = 0.001f;
constexpr int kRgbBytes = 3;
constexpr int kRgbaBytes = 4;
constexpr uint64_t kTextureMinBytes = 5;  // flags and an image length

CColor ReadRgb(CArchive& ar) {
  CColor color;
  for (float* c : {&color.r, &color.g, &color.b}) *c = Byte(ar) / kByteScale;
  return color;
}

// Two angle bytes: azimuth p x 360 / 255, elevation q x 180 / 255 - 90.
CVector3F ReadAngles(CArchive& ar) {
  constexpr float kFull = 360.0f;
  constexpr float kHalf = 180.0f;
  constexpr float kRight = 90.0f;
  constexpr float kRadians = std::numbers::pi_v<float> / kHalf;
  const float a = Byte(ar) * kFull / kByteScale * kRadians;
  const float e = (Byte(ar) * kHalf / kByteScale - kRight) * kRadians;
  return {std::cos(e) * std::cos(a), std::cos(e) * std::sin(a), std::sin(e)};
}

// An index past the texture table names no texture: the mesh or projection
// is drawn without one, as when the table stops early.
void DropTexturesPastTable(CKvvScene& scene) {
  const auto past = [count = scene.textures.size()](auto index) {
    return index >= 0 && static_cast<size_t>(index) >= count;
  };
  for (std::vector<KvvProjectionRecord>& table : scene.projectionTables)
    for (KvvProjectionRecord& projection : table)
      if (past(projection.textureIndex)) projection.textureIndex = -1;
  for (const std::unique_ptr<CMeshElm>& mesh : scene.meshes)
    if (past(mesh->textureIndex)) mesh->textureIndex = -1;
}

}  // namespace

void SkipPicture(CArchive& ar) {
  Skip(ar, 1 + sizeof(int32_t) + kBitmapFileHeader);
  int32_t size = 0;
  int32_t width = 0;
  int32_t height = 0;
  int16_t planes = 0;
  int16_t bits = 0;
  int32_t compression = 0;
  ar >> size >> width >> height >> planes >> bits >> compression;
  Skip(ar, kBitmapInfoHeader - 20);
  // Any other picture would leave the stream out of step.
  if (compression != 0 || width < 0 || bits <= 0) throw CArchiveException(CArchiveException::badSchema);
  const int64_t stride = (static_cast<int64_t>(width) * bits / kBitsPerByte + kRowAlign - 1) / kRowAlign * kRowAlign;
  const int64_t rows = std::abs(static_cast<int64_t>(height));
  // Compared by division: the product of two sizes from the file may not fit 64 bits.
  if (rows != 0 && stride > static_cast<int64_t>(ar.Remaining()) / rows)
    throw CArchiveException(CArchiveException::endOfFile);
  Skip(ar, static_cast<uint64_t>(stride * rows) + 1);
}

bool CKvvReader::Pump() {
  if (!m_hooks.pump || m_hooks.pump()) return true;
  m_scene.ready = 1;
  return false;
}

void CKvvReader::Consume(int64_t bytes) {
  m_consumed += bytes;
  if (m_scene.totalSize > 0 && m_hooks.progress)
    m_hooks.progress(static_cast<int>(m_consumed * KvvLoadHooks::kProgressRange / m_scene.totalSize));
}

std::vector<uint8_t> CKvvReader::ReadBlock(CArchive& ar) {
  // Progress counts the bytes the block takes in the file, not what they inflate to.
  const uint64_t start = ar.GetPosition();
  std::vector<uint8_t> bytes = ReadZipBlock(ar, m_budget);
  Consume(static_cast<int64_t>(ar.GetPosition() - start));
  return bytes;
}

void CKvvReader::ReadDisplayStyle(CArchive& ar) {
  const ArchiveRecordScope reading(ar, "表示設定");
  COpenGLInfo& style = m_scene.style;
  style.switches = Byte(ar) & kSwitchMask;
  const uint8_t options = Byte(ar);
  for (size_t i = 0; i < style.options.size(); ++i) style.options[i] = (options >> i) & 1u;
  style.spare = (options >> kSpareBit) & 1u;
  style.smooth = (options >> kSmoothBit) & 1u;
  const auto signedByte = [&] {
    int8_t b = 0;
    ar >> b;
    return b;
  };
  style.rampSize = signedByte();
  style.steps = signedByte();
  for (float* tenth : {&style.outlineWidth, &style.edgeWidth, &style.factor1, &style.factor2, &style.spare2})
    *tenth = signedByte() * kTenth;
  style.outlineColor = ReadRgb(ar);
  style.edgeColor = ReadRgb(ar);
  style.fillColor = ReadRgb(ar);
  style.lightDirection = ReadAngles(ar);
  m_scene.hasStyle = true;
}

void CKvvReader::ReadMaterial(CArchive& ar, CMaterial& material) {
  const ArchiveRecordScope reading(ar, "材質");
  const uint64_t begin = ar.GetPosition();
  const uint8_t w = ReadVersionRecord(ar);
  int32_t marker = 0;
  int32_t sample = 0;
  ar >> marker >> sample;
  if (sample != 0) {
    auto picture = std::make_shared<CBMP>();
    CBMP::Read(ar, picture.get());
    material.sample = std::move(picture);
  }
  ar >> material.number;
  if (w >= kMaterialVersionGap) Skip(ar, kMaterialGapBytes);
  ar >> material.name;
  for (size_t i = 0; i + 1 < material.flags.size(); ++i) material.flags[i] = Byte(ar);
  for (float* c : {&material.color.r, &material.color.g, &material.color.b}) *c = ReadField<float>(ar);
  for (float* v :
       {&material.reflectance, &material.gloss, &material.specular, &material.transparency, &material.emission})
    *v = ReadField<float>(ar);
  if (w >= kMaterialVersionOverride) ar >> material.overrideIndex;
  if (w >= kMaterialVersionExtra) {
    material.flags.back() = Byte(ar);
    material.extraFactor = ReadField<float>(ar);
  }
  Byte(ar);
  if (m_hooks.recordRead) {
    KvvRecordRead record;
    record.begin = begin;
    record.end = ar.GetPosition();
    record.material = &material;
    m_hooks.recordRead(record);
  }
}

void CKvvReader::ReadHead(CArchive& ar) {
  const ArchiveRecordScope reading(ar, "ﾍｯﾀﾞ");
  CKvvScene& scene = m_scene;
  const uint8_t v = scene.version;
  ar >> scene.totalSize;
  int32_t iconBytes = 0;
  ar >> iconBytes;
  if (iconBytes < 0) throw CArchiveException(CArchiveException::badIndex);
  Skip(ar, static_cast<uint64_t>(iconBytes));
  if (v >= kVersionHead) {
    scene.displayFlags = Byte(ar);
    if ((scene.displayFlags & CKvvScene::kFlagComputedLight) == 0) scene.litMeshes = 1;
  }
  scene.param.Read(ar, v);
  if (v < kVersionHead) {
    const bool unlit = scene.param.exponent < kMinExponent;
    scene.displayFlags = unlit ? kFlagsUnlit : kFlagsLit;
    scene.litMeshes = unlit ? 1 : 0;
  }
  if (v >= kVersionHead) {
    ReadDisplayStyle(ar);
    if (Byte(ar) != 0) {
      KvvImage image = ReadImgBlock(ar, KvvImageOrder::kBgr);
      // A picture that does not decode leaves the scene without a background.
      if (image.picture != nullptr) {
        scene.background = std::make_unique<CTexture>();
        TakePicture(*image.picture, false, *scene.background);
      }
    }
  }
  scene.backColor = ReadRgb(ar);
}

bool CKvvReader::Read(CArchive& ar) {
  const ArchiveRecordScope reading(ar, "ﾋﾞｭｰﾜﾃﾞｰﾀ");
  CKvvScene& scene = m_scene;
  const uint8_t v = scene.version;
  ReadHead(ar);
  ReadCameras(ar);
  if (v >= kVersionIgnoredValues) Skip(ar, sizeof(int32_t));
  if (v >= kVersionBox) {
    scene.box.min = CVector3F(ReadKvvVector(ar));
    scene.box.max = CVector3F(ReadKvvVector(ar));
    scene.box.CalcSize();
  }
  if (v >= CKvvScene::kVersionViewDistance) FitCamerasToBox();
  if (v >= kVersionMaterials) {
    uint32_t count = 0;
    ar >> count;
    if (count * kMaterialMinBytes > ar.Remaining()) throw CArchiveException(CArchiveException::endOfFile);
    for (uint32_t i = 0; i < count; ++i) {
      auto material = std::make_unique<CMaterial>();
      ReadMaterial(ar, *material);
      if (CelShading(scene)) material->ramp = MakeRamp(*material, scene.style, DoubledRamps(scene));
      scene.materials.push_back(std::move(material));
    }
    NumberMaterials(scene.materials, false);
  }
  if (v >= kVersionParts) {
    uint32_t parts = 0;
    ar >> parts;
    CheckCount(ar, parts, kPartMinBytes);
    for (uint32_t i = 0; i < parts; ++i) {
      auto part = std::make_unique<CParts>();
      ReadParts(ar, *part, 0);
      if (v >= kVersionMaterials && CelShading(scene)) CreatePartRampTextures(*part, scene.style, DoubledRamps(scene));
      scene.parts.push_back(std::move(part));
    }
    NumberParts(scene.parts, 0, false);
  }
  scene.bounds.Reset();
  int16_t objects = 0;
  ar >> objects;
  bool stopped = false;
  for (int i = 0; i < objects && !stopped; ++i) {
    scene.objects.emplace_back();
    try {
      stopped = !ReadObject(ar, scene.objects.back());
    } catch (const KvvLoadStopped&) {
      // What the object read of itself stays, as a stop after its last block leaves it.
      stopped = true;
      m_scene.ready = 1;
    }
  }
  // A stopped load leaves the rest of the file unread and finishes the scene
  // with the objects read so far, as a whole load finishes it.
  CloseSeams(scene);
  NumberNodes(scene);
  RecordRestPlacement(scene);
  std::vector<CMatrix3D> frames;
  for (const auto& panel : scene.panels) frames.push_back(panel->frame);
  scene.volumes.PlaceOnWalls(frames);
  if (!stopped) {
    try {
      if (v >= kVersionIgnoredValues) Skip(ar, sizeof(int32_t));
      if (v >= kVersionParts) ReadAnimSet(ar, scene.animations);
    } catch (const KvvLoadStopped&) {
      // An animation set read in part plays nothing.
      scene.animations = CAnimSet();
      stopped = true;
      m_scene.ready = 1;
    }
  }
  // The nodes keep their references; the list served the animation set only.
  scene.references.clear();
  // The parts' animations play in the scene's set, their camera flights only
  // when the meshes carry no vertex colours.
  BindAnimations(scene.parts, scene.animations, (scene.displayFlags & CKvvScene::kFlagNoVertexColors) != 0);
  scene.bounds.CalcSize();
  scene.keepCamera = 0;
  return !stopped;
}

void CKvvReader::ReadCameras(CArchive& ar) {
  const ArchiveRecordScope reading(ar, "ｶﾒﾗ");
  // One scratch camera takes every record, so that a further camera keeps
  // the aspect that fitting the opening one gave it.
  CCamera scratch;
  const auto take = [&](int resize) {
    ReadKvvCamera(ar, scratch);
    scratch.Copy(scratch);
    if (m_hooks.view) SetViewAngle(scratch, m_hooks.view->fovy, m_hooks.view->width, m_hooks.view->height, resize);
    auto camera = std::make_unique<CCamera>(scratch);
    // A copy keeps a viewport of its own; the list's camera is the fitted one whole.
    camera->m_width = scratch.m_width;
    camera->m_height = scratch.m_height;
    camera->m_aspect = scratch.m_aspect;
    camera->m_halfWidth = scratch.m_halfWidth;
    m_scene.cameras.push_back(std::move(camera));
  };
  take(1);
  const uint8_t further = Byte(ar);
  for (int i = 0; i < further; ++i) take(0);
}

void CKvvReader::FitCamerasToBox() {
  if (!m_hooks.view) return;
  const double distance = m_scene.ViewDistance();
  for (const std::unique_ptr<CCamera>& camera : m_scene.cameras) {
    SetViewDistance(*camera, 1, distance);
    SetViewAngle(*camera, m_hooks.view->fovy, m_hooks.view->width, m_hooks.view->height, 1);
  }
}

CKvvReader::TextureStage CKvvReader::ReadTextures(CArchive& ar) {
  const ArchiveRecordScope reading(ar, "ﾃｸｽﾁｬ");
  const uint8_t v = m_scene.version;
  int16_t count = 0;
  ar >> count;
  if (count > 0 && static_cast<uint64_t>(count) * kTextureMinBytes > ar.Remaining())
    throw CArchiveException(CArchiveException::endOfFile);
  for (int i = 0; i < count; ++i) {
    auto texture = std::make_unique<CTexture>();
    uint8_t flags = 0;
    if (v >= kVersionTextureFlags) {
      flags = Byte(ar);
      texture->tiled = (flags & kTexTiled) != 0;
      texture->sphereMap = (flags & kTexSphere) != 0;
      texture->repeat = (flags & kTexRepeat) != 0;
      texture->smooth = (flags & kTexSmooth) != 0;
      texture->alpha = (flags & kTexAlpha) != 0;
      if (texture->tiled) ar >> texture->sizeWidth >> texture->sizeHeight;
      if ((flags & kTexAngle) != 0) ar >> texture->angle;
    } else {
      texture->tiled = Byte(ar) != 0;
      if (texture->tiled) ar >> texture->sizeWidth >> texture->sizeHeight;
      texture->sphereMap = texture->tiled && texture->sizeWidth < kMinSize && texture->sizeHeight < kMinSize;
      ar >> texture->angle;
    }
    int32_t length = 0;
    ar >> length;
    const KvvImage colour = ReadImgBlock(ar, length, KvvImageOrder::kBgr);
    if (colour.picture == nullptr) return TextureStage::kUndecodable;
    MakePowerOfTwo(*colour.picture);
    TakePicture(*colour.picture, v < kVersionTextureFlags, *texture);
    int64_t consumed = std::abs(static_cast<int64_t>(length));
    if (texture->alpha) {
      int32_t m = 0;
      ar >> m;
      consumed += std::abs(static_cast<int64_t>(m));
      const size_t pixels = static_cast<size_t>(texture->width) * texture->height;
      if (m < 0) {
        const KvvImage grey = ReadImgBlock(ar, m, KvvImageOrder::kBgr);
        // A mask that does not decode leaves the texture opaque.
        const CBMP empty;
        const CBMP& mask = grey.picture != nullptr ? *grey.picture : empty;
        // Only the pixels both pictures have take the mask: its first
        // component, the blue byte of the picture.
        for (int y = 0; y < std::min(mask.m_height, texture->height); ++y)
          for (int x = 0; x < std::min(mask.m_width, texture->width); ++x)
            texture->rgba[(static_cast<size_t>(y) * texture->width + x) * kRgbaBytes + 3] =
                mask.m_pBits[static_cast<size_t>(y) * mask.m_stride + static_cast<size_t>(x) * kRgbBytes];
      } else if (m > 0) {
        const std::vector<uint8_t> plane = ReadZipBlock(ar, m, m_budget);
        for (size_t p = 0; p < std::min(pixels, plane.size()); ++p) texture->rgba[p * kRgbaBytes + 3] = plane[p];
      }
    }
    // Banded shading lays a textured surface in the bands of its picture's colour.
    if (CelShading(m_scene)) texture->ramp = MakeRamp(*texture, m_scene.style, DoubledRamps(m_scene));
    m_scene.textures.push_back(std::move(texture));
    Consume(consumed);
    if (!Pump()) return TextureStage::kStopped;
  }
  BindTextures();
  m_scene.ready = 1;
  return TextureStage::kBound;
}

void CKvvReader::BindTextures() {
  DropTexturesPastTable(m_scene);
  UpdateTextureState(m_scene);
  for (const std::unique_ptr<CMeshElm>& mesh : m_scene.meshes) {
    if (!mesh->layers.empty() || mesh->textureIndex < 0) continue;
    const CTexture& texture = *m_scene.textures[static_cast<size_t>(mesh->textureIndex)];
    MapTexture(*mesh, texture);
    mesh->sphereMapped = texture.sphereMap;
    // Sphere maps take their coordinates from the normals.
    if (!mesh->sphereMapped || mesh->mappingFrame) continue;
    if (mesh->normals.empty()) ComputeNormals(*mesh);
    if (mesh->coarse && mesh->coarse->normals.empty()) ComputeNormals(*mesh->coarse);
  }
}

bool ReadKvvHead(std::span<const uint8_t> bytes, CKvvScene& head) {
  head = CKvvScene();
  try {
    CMemFile file(bytes.data(), bytes.size());
    CArchive ar(&file, CArchive::load);
    const KvvHeader header = ReadKvvHeader(ar, head.lead);
    if (header.check == KvvHeaderCheck::kAccepted) {
      head.format = header.kind;
      head.version = header.version;
      const KvvLoadHooks hooks;
      CKvvReader(head, hooks).ReadHead(ar);
      return true;
    }
  } catch (const CArchiveException&) {
  } catch (const std::bad_alloc&) {
  }
  head = CKvvScene();
  return false;
}

std::optional<std::vector<std::unique_ptr<CCamera>>> ReadKvvCameras(std::span<const uint8_t> bytes) {
  CKvvScene head;
  try {
    CMemFile file(bytes.data(), bytes.size());
    CArchive ar(&file, CArchive::load);
    const KvvHeader header = ReadKvvHeader(ar, head.lead);
    if (header.check != KvvHeaderCheck::kAccepted) return std::nullopt;
    head.format = header.kind;
    head.version = header.version;
    const KvvLoadHooks hooks;
    CKvvReader reader(head, hooks);
    reader.ReadHead(ar);
    reader.ReadCameras(ar);
  } catch (const CArchiveException&) {
    return std::nullopt;
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
  return std::move(head.cameras);
}

KvvLoad ReadKvvScene(std::span<const uint8_t> bytes, CKvvScene& scene, const KvvLoadHooks& hooks) {
  CMemFile file(bytes.data(), bytes.size());
  return ReadKvvScene(file, scene, hooks);
}

KvvLoad ReadKvvScene(CFile& file, CKvvScene& scene, const KvvLoadHooks& hooks) {
  scene = CKvvScene();
  KvvLoad load;
  try {
    CArchive ar(&file, CArchive::load);
    const KvvHeader header = ReadKvvHeader(ar, scene.lead);
    if (header.check != KvvHeaderCheck::kAccepted) {
      load.result = KvvLoadResult::kRefused;
      load.message = header.check == KvvHeaderCheck::kNewer ? kKvvMessageNewer : kKvvMessageForeign;
      scene = CKvvScene();
      return load;
    }
    scene.format = header.kind;
    scene.version = header.version;
    if (hooks.progress) hooks.progress(0);
    CKvvReader reader(scene, hooks);
    if (!reader.Read(ar)) {
      load.result = KvvLoadResult::kStopped;
      return load;
    }
    CKvvReader::TextureStage textures = CKvvReader::TextureStage::kStopped;
    try {
      textures = reader.ReadTextures(ar);
    } catch (const KvvLoadStopped&) {
      textures = CKvvReader::TextureStage::kStopped;
    }
    if (textures != CKvvReader::TextureStage::kBound) {
      // The meshes were never bound to the textures read: the scene stays
      // without any, as when the stop came before the table.
      scene.textures.clear();
      DropTexturesPastTable(scene);
      UpdateTextureState(scene);
      // A picture that does not decode ends the load there: the scene shows.
      if (textures == CKvvReader::TextureStage::kUndecodable) {
        scene.ready = 1;
        load.result = KvvLoadResult::kLoaded;
        return load;
      }
      load.result = KvvLoadResult::kStopped;
      return load;
    }
    load.result = KvvLoadResult::kLoaded;
    return load;
  } catch (const CArchiveException&) {
    load.result = KvvLoadResult::kDamaged;
  } catch (const std::bad_alloc&) {
    // Memory that the file's records ask for and the machine has not: the
    // file cannot be shown, whatever it holds.
    load.result = KvvLoadResult::kDamaged;
  } catch (const std::length_error&) {
    load.result = KvvLoadResult::kDamaged;
  } catch (const KvvLoadStopped&) {
    // Stopped inside the head or the cameras: nothing whole to show.
    scene = CKvvScene();
    load.result = KvvLoadResult::kStopped;
    return load;
  }
  scene = CKvvScene();
  load.message = kKvvMessageUnreadable;
  return load;
}

}  // namespace kvv
