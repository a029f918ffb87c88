/*
 * Keeps a texture's picture, preview, size, colour and switches, carries them through archives,
 * files and the clipboard, and hands the pixels to OpenGL. Loading and pasting read into
 * temporaries first and then change the texture through SetRecord and SetPictureWithColor, in that
 * order. The GL name is either made by the texture itself or borrowed from a render context's
 * cache, and the two kinds are given up differently. CTextureAry owns its textures, can share
 * equal ones on adding, and runs the GL steps for the whole list.
 */
#include "core/scene/surface/Texture.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <utility>

#include "core/geometry/ArcVersion.h"
#include "core/scene/element/ClipData.h"
#include "core/scene/element/ElementAry.h"
#include "core/scene/render/context/RenderContext.h"
#include "platform/io/Archive.h"
#include "platform/io/ArchiveRecord.h"
#include "platform/io/File.h"
#include "platform/io/Path.h"
#include "platform/io/ReplaceFile.h"

namespace {

// Format versions that introduced fields of the record.
constexpr int kVersionReflection = 1;
constexpr int kVersionMarker = 2;
constexpr int kVersionSwitches = 3;

// The seven bytes that records of version 2 and later carry before the
// name: three 0xFF and the int32 16777216.
constexpr std::array<uint8_t, 3> kMarkerBytes = {0xFF, 0xFF, 0xFF};
constexpr int32_t kMarkerValue = 16777216;
constexpr size_t kMarkerSize = kMarkerBytes.size() + sizeof(int32_t);
constexpr uint8_t kRecordClose = 7;

// A texture with a pending gamma equals nothing.
constexpr double kGammaTolerance = 0.001;

// Serial numbers of texture objects, never reused.
uint64_t NextSerial() {
  // The first object gets 1, so 0 is never handed out. The texture cache finds its entries by this
  // number.
  static uint64_t serial = 0;
  return ++serial;
}

}  // namespace

CTexture::CTexture() : m_serial(NextSerial()) {
  m_category = kCategoryAtt;
  m_type = kTypeTxt;
  m_alive = kElementAlive;
  Reset();
}

// The default constructor has already run, so an unreadable picture leaves a texture with the
// values of Reset, no picture and a pixel size of 0 by 0, and the given name is not set.
CTexture::CTexture(const std::string& picturePath, const std::string& name) : CTexture() {
  auto picture = std::make_unique<CBMP>();
  if (!picture->Read(orv::FindFileNoCase(orv::NativePath(picturePath)).string())) return;
  m_pixelWidth = picture->m_width;
  m_pixelHeight = picture->m_height;
  m_picture = std::move(picture);
  SetName(name);
}

// The GL name, the pixel copy and the gamma are not copied and take their member defaults. With
// its own serial the copy gets its own cache entry, and the two objects never delete the same GL
// name.
CTexture::CTexture(const CTexture& other)
    : CTreeElm(other),
      m_pDoc(other.m_pDoc),
      m_firstOn(other.m_firstOn),
      m_sizeOn(other.m_sizeOn),
      m_reflectionOn(other.m_reflectionOn),
      m_pixelWidth(other.m_pixelWidth),
      m_pixelHeight(other.m_pixelHeight),
      m_width(other.m_width),
      m_height(other.m_height),
      m_scale(other.m_scale),
      m_angle(other.m_angle),
      m_value2(other.m_value2),
      m_value3(other.m_value3),
      m_color(other.m_color),
      m_repeatOn(other.m_repeatOn),
      m_filterOn(other.m_filterOn),
      m_alphaOn(other.m_alphaOn),
      m_lastOn(other.m_lastOn),
      m_serial(NextSerial()) {
  // Both pictures are duplicated because each texture owns its own.
  if (other.m_preview) m_preview = std::make_unique<CBMP>(*other.m_preview);
  if (other.m_picture) m_picture = std::make_unique<CBMP>(*other.m_picture);
}

CTexture::~CTexture() { DeleteGL(); }

// Leaves the preview, the picture, the GL name, the serial and the gamma of this texture alone.
void CTexture::CopyValues(const CTexture& other) {
  // The copied attributes include the tree entry, so this texture's own tree item is saved and put
  // back; otherwise two textures would refer to one item.
  const HTREEITEM item = GetTreeInfo()->GetItem();
  CopyElmAttr(other);
  GetTreeInfo()->SetItem(item);
  m_pDoc = other.m_pDoc;
  m_firstOn = other.m_firstOn;
  m_sizeOn = other.m_sizeOn;
  m_reflectionOn = other.m_reflectionOn;
  m_pixelWidth = other.m_pixelWidth;
  m_pixelHeight = other.m_pixelHeight;
  m_width = other.m_width;
  m_height = other.m_height;
  m_scale = other.m_scale;
  m_angle = other.m_angle;
  m_value2 = other.m_value2;
  m_value3 = other.m_value3;
  m_color = other.m_color;
  m_repeatOn = other.m_repeatOn;
  m_filterOn = other.m_filterOn;
  m_alphaOn = other.m_alphaOn;
  m_lastOn = other.m_lastOn;
}

void CTexture::Reset() {
  DeleteGL();
  m_preview.reset();
  m_picture.reset();
  Changed();
  m_firstOn = 1;
  m_sizeOn = 1;
  m_reflectionOn = 0;
  m_pixelWidth = 0;
  m_pixelHeight = 0;
  m_width = kDefaultSize;
  m_height = kDefaultSize;
  m_scale = 1.0;
  m_angle = 0.0;
  m_value2 = 0.0;
  m_value3 = 0.0;
  m_color = CColor::Gray60;
  m_gamma = 1.0;
  m_repeatOn = 1;
  m_filterOn = 1;
  m_alphaOn = 0;
  m_lastOn = 0;
}

TextureGlParameters CTexture::GetGlParameters(int smooth) const {
  TextureGlParameters parameters;
  // Clamping is only wanted where the see-through parts must not repeat.
  parameters.wrap = m_alphaOn && !m_repeatOn ? GL_CLAMP : GL_REPEAT;
  parameters.magFilter = m_filterOn ? GL_LINEAR : GL_NEAREST;
  // Neither choice uses mipmaps. Upload supplies level 0 alone, and a mipmap filter would make the
  // texture incomplete for GL.
  parameters.minFilter = smooth ? GL_LINEAR : GL_NEAREST;
  return parameters;
}

// The picture is uploaded at its own size, which is the pixel size of every
// sound texture; only a 32-bit picture holds the RGBA rows OpenGL reads.
void CTexture::Upload(unsigned int name, const TextureGlParameters& parameters) const {
  // The name stays bound on return; the array's CreateGL methods unbind once after their loops.
  glBindTexture(GL_TEXTURE_2D, name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, parameters.wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, parameters.wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, parameters.magFilter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, parameters.minFilter);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  // Without a usable picture the name gets its parameters but no new image, and an image uploaded
  // earlier stays.
  if (m_picture && m_picture->HasPixels() && m_picture->GetBitCount() == CBMP::kBitCount32) {
    // Four-byte pixels meet GL's default row alignment of 4 at any width: 3 pixels take 12 bytes,
    // with no padding.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, m_picture->m_width, m_picture->m_height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 m_picture->m_pBits.data());
  }
}

// Overwrites m_glName, so a name the texture already made has to go through DeleteGL first. The
// right GL context must be current.
int CTexture::CreateGL(int smooth) {
  if (!IsAlive()) return 0;
  glGenTextures(1, &m_glName);
  Upload(m_glName, GetGlParameters(smooth));
  return 1;
}

// Deletes the name in the current GL context. A name borrowed from a context's cache must be
// cleared with SetGLName(0) beforehand, or the cache would go on handing out a deleted name.
int CTexture::DeleteGL() {
  if (!IsAlive() || m_glName == 0) return 0;
  glDeleteTextures(1, &m_glName);
  // Swapping with an empty vector releases the memory, which clear() may keep reserved.
  std::vector<uint8_t>().swap(m_pixelCopy);
  m_glName = 0;
  return 1;
}

// Each side is replaced on its own, so one good side survives. The result is 0 as soon as either
// default was used.
int CTexture::GetSize(double& width, double& height) const {
  width = m_width;
  height = m_height;
  int result = 1;
  if (width < kMinSize) {
    width = kDefaultSize;
    result = 0;
  }
  if (height < kMinSize) {
    height = kDefaultSize;
    result = 0;
  }
  return result;
}

// Without its own size the texture is fitted to the box: a wall of 4 by 0 by 3 gives width 4 and
// height max(0, 3) = 3, a floor of 2 by 5 by 0 gives width 5 and height max(2, 0) = 2. With
// m_sizeOn set, GetSize overwrites both.
void CTexture::GetPatternSize(const CBox3D& box, double& width, double& height) const {
  const CVector3D extent = box.max - box.min;
  width = std::max(extent.x, extent.y);
  height = std::max(std::min(extent.x, extent.y), extent.z);
  if (m_sizeOn != 0) GetSize(width, height);
}

// The pixels are not compared, just the pixel sizes, so two pictures of the same name, size and
// settings count as equal. The scale is left out as well. Sizes and angles must match exactly.
int CTexture::IsEqual(const CTexture* other) const {
  if (!other || std::fabs(other->m_gamma - 1.0) > kGammaTolerance) return 0;
  const bool equal = GetName() == other->GetName() && m_firstOn == other->m_firstOn && m_sizeOn == other->m_sizeOn &&
                     m_reflectionOn == other->m_reflectionOn && m_pixelWidth == other->m_pixelWidth &&
                     m_pixelHeight == other->m_pixelHeight && m_width == other->m_width &&
                     m_height == other->m_height && m_angle == other->m_angle && m_value2 == other->m_value2 &&
                     m_value3 == other->m_value3 && m_color == other->m_color && m_alphaOn == other->m_alphaOn &&
                     m_repeatOn == other->m_repeatOn && m_filterOn == other->m_filterOn && m_lastOn == other->m_lastOn;
  return equal ? 1 : 0;
}

HGLOBAL CTexture::GetGlobalData() {
  // Write stores whatever preview is held, so dropping it keeps it out of the block.
  m_preview.reset();
  return WriteClipData([this](CArchive& ar) { Write(ar, *this); });
}

int CTexture::SetGlobalData(const HGLOBAL& data) {
  // Reading into locals leaves the texture untouched when the block fails partway.
  Record record;
  std::unique_ptr<CBMP> picture;
  const bool read = ReadClipData(data, [&](CArchive& ar) {
    record = ReadRecord(ar);
    picture = ReadTexturePicture(ar);
  });
  if (!read) return 0;
  SetRecord(std::move(record));
  // The record's values have been taken over by now; a block without a picture leaves the old
  // picture in place and reports 0.
  if (!picture) return 0;
  SetPictureWithColor(std::move(picture));
  return 1;
}

// Nothing changes until the file has been read and closed, so an exception on the way keeps the
// old state. Without withSource the picture is not read and the present one stays.
int CTexture::Load(const std::string& path, int keepPreview, int withSource) {
  CFile file;
  if (!file.Open(orv::FindFileNoCase(orv::NativePath(path)).string(), CFile::modeRead | CFile::typeBinary)) return 0;
  CArchive ar(&file, CArchive::load, CArchive::kBufferSize);
  Record record = ReadRecord(ar);
  std::unique_ptr<CBMP> picture;
  if (withSource) picture = ReadTexturePicture(ar);
  ar.Close();
  file.Close();
  // SetRecord replaces the preview just when the record has one, so the old one must go first.
  m_preview.reset();
  SetRecord(std::move(record));
  if (picture) SetPictureWithColor(std::move(picture));
  if (!keepPreview) m_preview.reset();
  return 1;
}

// The texture keeps the scaled copy; the returned pointer ends with the next MakeImage, Reset,
// Load or GetGlobalData.
CBMP* CTexture::MakeImage(int w, int h) {
  if (!m_picture) return nullptr;
  m_preview = std::make_unique<CBMP>(*m_picture, w, h);
  if (!m_preview->HasPixels()) m_preview.reset();
  return m_preview.get();
}

int CTexture::Save(const std::string& path, int withPreview, int withSource) const {
  const std::filesystem::path target = orv::FindFileNoCase(orv::NativePath(path));
  return orv::SaveArchiveReplacing(target.string(),
                                   [&](CArchive& ar) {
                                     // Null stores a zero flag, so a picture that is wanted but
                                     // not held is written the same way as one left out.
                                     WriteWith(ar, withPreview ? m_preview.get() : nullptr,
                                               withSource ? m_picture.get() : nullptr);
                                   })
             ? 1
             : 0;
}

CArchive& CTexture::Write(CArchive& ar, const CTexture& texture) {
  texture.WriteWith(ar, texture.m_preview.get(), texture.m_picture.get());
  return ar;
}

// The order must match ReadRecord followed by ReadTexturePicture, since the fields carry no tags.
// A new field needs a new version and a check for it in ReadRecord. The scale, the gamma and
// m_lastOn are not stored and keep their present values on reading.
void CTexture::WriteWith(CArchive& ar, const CBMP* preview, const CBMP* picture) const {
  StoreArcVersion(ar, MakeArcVersion(kArcKindTexture, kArcVersionTexture));
  WriteInt(ar, preview ? 1 : 0);
  if (preview) CBMP::Write(ar, *preview);
  ar.Write(kMarkerBytes.data(), kMarkerBytes.size());
  ar << kMarkerValue;
  ar << GetName();
  ar << m_firstOn << m_sizeOn;
  ar << m_pixelWidth << m_pixelHeight;
  ar << m_width << m_height << m_angle << m_value2 << m_value3;
  ar << m_color.r << m_color.g << m_color.b;
  ar << m_reflectionOn;
  ar << m_repeatOn << m_filterOn << m_alphaOn;
  WriteInt(ar, picture ? 1 : 0);
  if (picture) CBMP::Write(ar, *picture);
  ar << kRecordClose;
}

// Stops before the picture flag that Write stores next, so the archive is not yet at the end of
// the record.
CArchive& CTexture::Read(CArchive& ar, CTexture& texture) {
  texture.SetRecord(ReadRecord(ar));
  return ar;
}

CTexture::Record CTexture::ReadRecord(CArchive& ar) {
  const ArchiveRecordScope reading(ar, "ﾃｸｽﾁｬ");
  const CArcVersion version = LoadArcVersion(ar);
  Record record;
  int32_t previewFlag = 0;
  ar >> previewFlag;
  if (previewFlag) {
    record.preview = std::make_unique<CBMP>();
    CBMP::Read(ar, record.preview.get());
  }
  if (version.HasVersion(kVersionMarker)) {
    std::array<uint8_t, kMarkerSize> marker{};
    // The marker is read to reach the name; its value is not checked.
    ar.ReadExact(marker.data(), marker.size());
  }
  ar >> record.name;
  ArchiveRecordScope::NameCurrent(record.name);
  ar >> record.firstOn >> record.sizeOn;
  ar >> record.pixelWidth >> record.pixelHeight;
  ar >> record.width >> record.height >> record.angle >> record.value2 >> record.value3;
  ar >> record.red >> record.green >> record.blue;
  // The older case needs both sides too small. With one usable side the texture stays a sized one,
  // and GetSize fills in the other.
  if (version.HasVersion(kVersionReflection)) {
    ar >> record.reflectionOn;
  } else if (record.sizeOn && record.width < kMinSize && record.height < kMinSize) {
    // Before the reflection switch, a sized texture without a size meant a
    // reflection map.
    record.sizeOn = 0;
    record.reflectionOn = 1;
    record.width = kDefaultSize;
    record.height = kDefaultSize;
  }
  if (version.HasVersion(kVersionSwitches)) {
    uint8_t repeatOn = 0;
    uint8_t filterOn = 0;
    uint8_t alphaOn = 0;
    ar >> repeatOn >> filterOn >> alphaOn;
    // Set for records that hold the switches; otherwise these stay empty, which differs from a
    // stored 0.
    record.repeatOn = repeatOn;
    record.filterOn = filterOn;
    record.alphaOn = alphaOn;
  }
  return record;
}

// The picture is not touched here, so the pixel size may differ from it until SetPictureWithColor
// follows.
void CTexture::SetRecord(Record record) {
  if (record.preview) m_preview = std::move(record.preview);
  SetName(std::move(record.name));
  m_firstOn = record.firstOn;
  m_sizeOn = record.sizeOn;
  m_pixelWidth = record.pixelWidth;
  m_pixelHeight = record.pixelHeight;
  m_width = record.width;
  m_height = record.height;
  m_angle = record.angle;
  m_value2 = record.value2;
  m_value3 = record.value3;
  m_color.r = record.red;
  m_color.g = record.green;
  m_color.b = record.blue;
  m_reflectionOn = record.reflectionOn;
  // An empty switch keeps the texture's present value, while a stored 0 turns it off.
  if (record.repeatOn) m_repeatOn = *record.repeatOn;
  if (record.filterOn) m_filterOn = *record.filterOn;
  if (record.alphaOn) m_alphaOn = *record.alphaOn;
}

std::unique_ptr<CBMP> CTexture::ReadTexturePicture(CArchive& ar) {
  int32_t pictureFlag = 0;
  ar >> pictureFlag;
  std::unique_ptr<CBMP> picture;
  if (pictureFlag) {
    picture = std::make_unique<CBMP>();
    CBMP::Read(ar, picture.get());
  }
  // Runs with or without a picture, so that the archive stands behind the whole record.
  SkipRecordClose(ar);
  return picture;
}

void CTexture::SetPictureWithColor(std::unique_ptr<CBMP> picture) {
  m_picture = std::move(picture);
  // The conversion uses the texture's colour, so SetRecord must have run before.
  if (m_picture) m_picture->To32Bit(m_color);
  Changed();
}

CTextureAry::~CTextureAry() = default;

// Throws std::out_of_range for an index outside the array; the entry itself may be null.
CTexture* CTextureAry::GetAt(int i) const {
  // A negative index turns into one far beyond the end.
  return m_textures.at(static_cast<size_t>(i)).get();
}

CTexture* CTextureAry::FindEqual(const CTexture* texture) const {
  for (const auto& held : m_textures) {
    if (held && held->IsEqual(texture)) return held.get();
  }
  return nullptr;
}

// Without `added` no comparison is made and duplicates are appended. The returned pointer survives
// later growth of the array, because the vector moves the owning pointers and not the textures.
CTexture* CTextureAry::Add(const CTexture* texture, int* added) {
  if (!texture) return nullptr;
  if (added) {
    *added = 0;
    if (CTexture* equal = FindEqual(texture)) return equal;
  }
  m_textures.push_back(std::make_unique<CTexture>(*texture));
  if (added) *added = 1;
  return m_textures.back().get();
}

CTexture* CTextureAry::Add(std::unique_ptr<CTexture>& texture, int* added) {
  if (!texture) return nullptr;
  if (added) {
    *added = 0;
    if (CTexture* equal = FindEqual(texture.get())) return equal;
  }
  // Ownership moves only at this point, so the caller still holds the texture when an equal one
  // was returned above.
  m_textures.push_back(std::move(texture));
  if (added) *added = 1;
  return m_textures.back().get();
}

void CTextureAry::Append(std::unique_ptr<CTexture> texture) { m_textures.push_back(std::move(texture)); }

// Goes by equality and may erase a different object than the one passed; Release goes by identity.
// Later entries move down one index.
int CTextureAry::Delete(const CTexture* texture) {
  auto found = std::find_if(m_textures.begin(), m_textures.end(), [texture](const std::unique_ptr<CTexture>& held) {
    return held && held->IsEqual(texture);
  });
  if (found == m_textures.end()) return 0;
  m_textures.erase(found);
  return 1;
}

int CTextureAry::GetIndex(const CTexture* texture) const {
  if (!texture) return -1;
  for (size_t i = 0; i < m_textures.size(); ++i) {
    if (m_textures[i].get() == texture) return static_cast<int>(i);
  }
  return -1;
}

void CTextureAry::DeleteAll() { AryDeleteAll(m_textures); }

std::vector<std::unique_ptr<CTexture>> CTextureAry::TakeAll() { return AryTakeAll(m_textures); }

// With a context the names come from its cache, which uploads again only after a change of picture
// or parameters. Without one, each texture makes a name of its own.
void CTextureAry::CreateGL(CRC* rc) {
  if (rc == nullptr) {
    CreateGL(0);
    return;
  }
  if (m_textures.empty()) return;
  const int smooth = rc->camera.m_perspective;
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, smooth ? GL_NICEST : GL_FASTEST);
  // What an upload sets besides the texture's own state.
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  for (const auto& texture : m_textures) {
    if (texture && texture->IsAlive()) texture->SetGLName(rc->textureCache.Acquire(*texture, smooth));
  }
  // Keeps later GL calls from working on the last texture uploaded.
  glBindTexture(GL_TEXTURE_2D, 0);
}

void CTextureAry::CreateGL(int smooth) {
  if (m_textures.empty()) return;
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, smooth ? GL_NICEST : GL_FASTEST);
  for (const auto& texture : m_textures) {
    if (texture) texture->CreateGL(smooth);
  }
  glBindTexture(GL_TEXTURE_2D, 0);
  glFlush();
}

// Pass a context when the names came from its cache: they are merely forgotten and remain the
// cache's. Null deletes names the textures made themselves.
void CTextureAry::DeleteGL(CRC* rc) {
  if (m_textures.empty()) return;
  glBindTexture(GL_TEXTURE_2D, 0);
  for (const auto& texture : m_textures) {
    if (!texture) continue;
    if (rc != nullptr) {
      texture->SetGLName(0);
    } else {
      texture->DeleteGL();
    }
  }
  // Deleted names are flushed; unbinding a context's own names needs no flush.
  if (rc == nullptr) glFlush();
}

std::unique_ptr<CTexture> CTextureAry::Release(const CTexture* item) {
  const auto found =
      std::find_if(m_textures.begin(), m_textures.end(), [item](const auto& held) { return held.get() == item; });
  // The search for null may have found a null entry, so the item is tested as well.
  if (item == nullptr || found == m_textures.end()) return nullptr;
  std::unique_ptr<CTexture> released = std::move(*found);
  // The moved-from entry is erased rather than left as null, so later indices drop by one.
  m_textures.erase(found);
  return released;
}
