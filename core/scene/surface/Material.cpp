/*
 * Keeps surface materials: passes their colour and strengths to OpenGL, paints a shaded sphere as
 * their sample picture, stores them as archive records and holds them in an owning list. Reading
 * goes in two steps, ReadRecord filling a separate Record and SetRecord taking it over, so an
 * exception while reading leaves the material untouched. CreateSample sets the light direction
 * shared by all materials before ShadeSample uses it. The list hands out plain pointers to entries
 * it owns; they hold only until the entry is removed.
 */
#include "core/scene/surface/Material.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "core/geometry/ArcVersion.h"
#include "core/scene/element/ClipData.h"
#include "core/scene/element/ElementAry.h"
#include "core/scene/surface/Bmp.h"
#include "platform/io/Archive.h"
#include "platform/io/ArchiveRecord.h"
#include "platform/io/File.h"
#include "platform/io/FileException.h"
#include "platform/io/Path.h"
#include "platform/io/ReplaceFile.h"

namespace {

// Format versions that introduced fields of the record.
constexpr int kVersionTemplate = 1;
constexpr int kVersionMarker = 2;
constexpr int kVersionReflection = 3;

// The seven bytes that records of version 2 and later carry after the
// number: three 0xFF and the int32 16777216.
constexpr std::array<uint8_t, 3> kMarkerBytes = {0xFF, 0xFF, 0xFF};
constexpr int32_t kMarkerValue = 16777216;
constexpr size_t kMarkerSize = kMarkerBytes.size() + sizeof(int32_t);
constexpr uint8_t kRecordClose = 6;

// GL material: shininess = gloss * 45 + 5, also the sample's highlight exponent.
constexpr float kShininessRange = 45.0f;
// Gloss 0 gives an exponent of 5, 0.5 gives 27.5 and 1 gives 50, well inside OpenGL's limit of
// 128.
constexpr float kShininessBase = 5.0f;

// Sample picture: sphere radius as a share of the shorter side, grey frame,
// background, chequer squares of 11/40 radius behind transparent materials.
constexpr double kSampleRadiusShare = 4.0 / 9.0;
constexpr int kSampleFrame = 3;
constexpr COLORREF kSampleFrameColor = RGB(96, 96, 96);
constexpr COLORREF kSampleBackColor = RGB(192, 192, 192);
constexpr COLORREF kChequerLight = RGB(255, 255, 255);
constexpr COLORREF kChequerDark = RGB(0, 0, 0);
constexpr double kChequerPerRadius = 40.0 / 11.0;
// Points from the sphere to the light, with z towards the viewer. Rows run bottom-up, so positive
// x and y put the light at the upper right.
constexpr CVector3D kSampleLight{1.0, 1.0, 1.5};

// Sample shading: diffuse 0.8, ambient 0.3, emission of 100 lm/m² saturating.
constexpr double kDiffuse = 0.8;
constexpr double kAmbient = 0.3;
constexpr double kEmissionPerChannel = 2.55;
constexpr double kMaxChannel = 255.0;

constexpr size_t kChannels = 3;  // red, green, blue
constexpr int kBgrBlue = 0;
constexpr int kBgrGreen = 1;
constexpr int kBgrRed = 2;
constexpr int kBgrBytes = 3;

// A channel value truncated toward zero and kept within a byte: damaged
// values (negative, huge, not a number) must not wrap or overflow.
int ChannelByte(double value) {
  // Comparisons with a value that is not a number are false, so the negated test sends it to 0
  // along with the negatives.
  if (!(value > 0.0)) return 0;
  // The limit is tested before the cast, because converting a double beyond the range of int is
  // undefined.
  if (value >= kMaxChannel) return static_cast<int>(kMaxChannel);
  return static_cast<int>(value);
}

// Row 0 is the bottom row. The picture must be 24-bit and the position inside it; neither is
// tested.
uint8_t* PixelAt(CBMP& picture, int row, int column) {
  return picture.m_pBits.data() + static_cast<size_t>(row) * static_cast<size_t>(picture.m_stride) +
         static_cast<size_t>(column) * kBgrBytes;
}

COLORREF GetPixel(CBMP& picture, int row, int column) {
  const uint8_t* p = PixelAt(picture, row, column);
  return RGB(p[kBgrRed], p[kBgrGreen], p[kBgrBlue]);
}

void SetPixel(CBMP& picture, int row, int column, COLORREF color) {
  uint8_t* p = PixelAt(picture, row, column);
  p[kBgrBlue] = GetBValue(color);
  p[kBgrGreen] = GetGValue(color);
  p[kBgrRed] = GetRValue(color);
}

// Parity of the chequer square that a coordinate falls in, mirrored below
// zero so that the squares on both sides of the axis differ.
int ChequerParity(double coordinate) {
  // Coordinates count in sphere radii: 0.1 lies in square 0 and 0.3 in square 1 (0.3 x 3.64 =
  // 1.09).
  const double square = std::fmod(std::trunc(coordinate * kChequerPerRadius), 2.0);
  const int parity = square == 0.0 ? 0 : 1;
  // Truncation puts -0.1 into square 0 as well as 0.1. Without the swap the two would merge into
  // one square of double width at the axis.
  if (coordinate < 0.0) return parity == 0 ? 1 : 0;
  return parity;
}

// ReadRecord must take the fields in this same order and width, since nothing in the record names
// them. The document pointer, the colour's alpha, the emission scale and the factor are not
// stored.
void WriteRecord(CArchive& ar, const CMaterial& material, const CBMP* sample) {
  StoreArcVersion(ar, MakeArcVersion(kArcKindMaterial, kArcVersionMaterial));
  // Tells the reader whether a picture record comes next; a null sample leaves only the 0.
  WriteInt(ar, sample ? 1 : 0);
  if (sample) CBMP::Write(ar, *sample);
  ar << material.m_number;
  ar.Write(kMarkerBytes.data(), kMarkerBytes.size());
  ar << kMarkerValue;
  ar << material.GetName();
  ar << material.m_reflectanceOn << material.m_glossOn << material.m_highlightOn << material.m_transparencyOn
     << material.m_emissionOn;
  ar << material.m_color.r << material.m_color.g << material.m_color.b;
  ar << material.m_reflectance << material.m_gloss << material.m_highlight << material.m_transparency
     << material.m_emission;
  ar << material.m_template;
  ar << material.m_reflectionOn << material.m_reflection;
  ar << kRecordClose;
}

}  // namespace

// One direction for all materials, so samples cannot be painted on several threads at once.
CVector3D CMaterial::m_lightDirection;

CMaterial::CMaterial() {
  m_category = kCategoryAtt;
  m_type = kTypeMtl;
  SetAlive(true);
}

// The fields are listed by hand: a new one has to be added here and in CopyValues, and in IsEqual
// and the record functions if it is to be compared or stored. The sample is duplicated, so the two
// materials never share a picture.
CMaterial::CMaterial(const CMaterial& other)
    : CTreeElm(other),
      m_pDoc(other.m_pDoc),
      m_number(other.m_number),
      m_template(other.m_template),
      m_reflectanceOn(other.m_reflectanceOn),
      m_glossOn(other.m_glossOn),
      m_highlightOn(other.m_highlightOn),
      m_transparencyOn(other.m_transparencyOn),
      m_emissionOn(other.m_emissionOn),
      m_reflectionOn(other.m_reflectionOn),
      m_color(other.m_color),
      m_reflectance(other.m_reflectance),
      m_gloss(other.m_gloss),
      m_highlight(other.m_highlight),
      m_transparency(other.m_transparency),
      m_emission(other.m_emission),
      m_emissionScale(other.m_emissionScale),
      m_reflection(other.m_reflection),
      m_factorOn(other.m_factorOn),
      m_factor(other.m_factor),
      m_sample(other.m_sample ? std::make_unique<CBMP>(*other.m_sample) : nullptr) {}

CMaterial::~CMaterial() = default;

// Takes over the values but not the sample: m_sample keeps showing the earlier values until
// CreateSample is called again.
void CMaterial::CopyValues(const CMaterial& other) {
  // The element keeps its own tree item, whatever CopyElmAttr brings over from the other one.
  const HTREEITEM item = GetTreeInfo()->GetItem();
  CopyElmAttr(other);
  GetTreeInfo()->SetItem(item);
  m_pDoc = other.m_pDoc;
  m_number = other.m_number;
  m_template = other.m_template;
  m_reflectanceOn = other.m_reflectanceOn;
  m_glossOn = other.m_glossOn;
  m_highlightOn = other.m_highlightOn;
  m_transparencyOn = other.m_transparencyOn;
  m_emissionOn = other.m_emissionOn;
  m_reflectionOn = other.m_reflectionOn;
  m_color = other.m_color;
  m_reflectance = other.m_reflectance;
  m_gloss = other.m_gloss;
  m_highlight = other.m_highlight;
  m_transparency = other.m_transparency;
  m_emission = other.m_emission;
  m_emissionScale = other.m_emissionScale;
  m_reflection = other.m_reflection;
  m_factorOn = other.m_factorOn;
  m_factor = other.m_factor;
}

// Needs a current OpenGL context. Both faces get the same values, and the black ambient colour
// leaves ambient light without effect on the material.
void CMaterial::Apply() {
  const GLfloat black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  GLfloat specular[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  GLfloat emission[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  GLfloat shininess = 0.0f;
  // With the highlight off, specular stays black and the gloss has no influence.
  if (m_highlightOn) {
    specular[0] = specular[1] = specular[2] = m_highlight;
    shininess = m_gloss * kShininessRange + kShininessBase;
  }
  // The GL emission follows the value alone; the switch is the dialog's.
  if (m_emission > 0.0f) {
    const float e = m_emission * m_emissionScale;
    emission[0] = e * m_color.r;
    emission[1] = e * m_color.g;
    emission[2] = e * m_color.b;
  }
  // The alpha is written into m_color itself and stays there after the call; a transparency of 0.3
  // gives 0.7. With lighting on, OpenGL takes the alpha of a vertex from the diffuse colour.
  m_color.a = m_transparencyOn ? 1.0f - m_transparency : 1.0f;
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, black);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, m_color);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
  glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, emission);
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, shininess);
}

void CMaterial::SetColor(const CColor& color, int apply) {
  m_color = color;
  // Sends the diffuse colour alone, with the alpha that came with `color`. An emission set earlier
  // keeps its old tint, and the transparency is not worked in, until Apply runs.
  if (apply != 0) glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, m_color);
}

// Compares the name, the switches and the strengths, the latter exactly and even where their
// switch is off. Number, template, emission scale, factor and sample do not count, so materials
// that differ only in these are equal.
int CMaterial::IsEqual(const CMaterial* other) const {
  if (!other) return 0;
  const bool equal = GetName() == other->GetName() && m_reflectanceOn == other->m_reflectanceOn &&
                     m_glossOn == other->m_glossOn && m_highlightOn == other->m_highlightOn &&
                     m_transparencyOn == other->m_transparencyOn && m_emissionOn == other->m_emissionOn &&
                     m_reflectionOn == other->m_reflectionOn && m_color == other->m_color &&
                     m_reflectance == other->m_reflectance && m_gloss == other->m_gloss &&
                     m_highlight == other->m_highlight && m_transparency == other->m_transparency &&
                     m_emission == other->m_emission && m_reflection == other->m_reflection;
  return equal ? 1 : 0;
}

// The material keeps ownership of the returned picture; the pointer ends with the sample, for
// instance at GetGlobalData or a SetSample. Null means that the size was refused, and the former
// sample is gone then too.
CBMP* CMaterial::CreateSample(int width, int height) {
  if (!m_sample) m_sample = std::make_unique<CBMP>();
  if (!m_sample->Create(width, height)) {
    m_sample.reset();
    return nullptr;
  }
  CBMP& picture = *m_sample;
  const int cx = width / 2;
  const int cy = height / 2;
  // A 90 x 90 sample gets a radius of 40 around pixel 45, which clears the 3-pixel frame. Create
  // has refused sizes below 1, so the radius is above zero for the divisions below.
  const double radius = std::min(width, height) * kSampleRadiusShare;
  // Frame and background cover the whole picture first, because the shading pass reads the pixel
  // behind the sphere to blend transparent materials.
  for (int i = 0; i < height; ++i) {
    for (int j = 0; j < width; ++j) {
      const bool frame = i < kSampleFrame || i >= height - kSampleFrame || j < kSampleFrame ||
                         j >= width - kSampleFrame;
      COLORREF color = kSampleFrameColor;
      if (!frame) GetSampleBack((j - cx) / radius, (i - cy) / radius, color);
      SetPixel(picture, i, j, color);
    }
  }
  m_lightDirection = kSampleLight.GetUnit();
  for (int i = 0; i < height; ++i) {
    for (int j = 0; j < width; ++j) {
      const double dx = j - cx;
      const double dy = i - cy;
      const double d = std::sqrt(dx * dx + dy * dy);
      // Pixels outside the disc keep their background. The test also holds d / radius at 1 or
      // less, as std::acos requires.
      if (d > radius) continue;
      // The sine of the arc cosine is the height of the unit sphere above the picture: at d /
      // radius = 0.6 it is 0.8, which makes the normal a unit vector.
      const CVector3D normal(dx / radius, dy / radius, std::sin(std::acos(d / radius)));
      COLORREF color = GetPixel(picture, i, j);
      ShadeSample(normal, color);
      SetPixel(picture, i, j, color);
    }
  }
  return m_sample.get();
}

void CMaterial::GetSampleBack(double x, double y, COLORREF& color) const {
  if (!m_transparencyOn) {
    color = kSampleBackColor;
    return;
  }
  // Equal parities along both axes give a light square, different ones a dark square, which makes
  // the chequer.
  color = ChequerParity(x) == ChequerParity(y) ? kChequerLight : kChequerDark;
}

// On entry `color` is the background behind the pixel, on return the shaded result. The normal
// must have unit length, or the dot product is no cosine.
void CMaterial::ShadeSample(const CVector3D& n, COLORREF& color) const {
  const std::array<double, kChannels> colour = {m_color.r, m_color.g, m_color.b};
  double dot = n.Dot(m_lightDirection);
  // Unlike in Apply, the emission switch counts here as well as the value.
  const bool glowing = m_emissionOn && m_emission > 0.0f;
  double specular = 0.0;
  if (m_highlightOn && dot > 0.0) {
    // Mirrors the light direction at the normal. The viewer looks along z, so the z component
    // alone is the cosine between the reflection and the view, and a reflection pointing away
    // gives no highlight.
    const CVector3D reflected = n * (2.0 * dot) - m_lightDirection;
    if (reflected.z > 0.0) {
      specular = std::pow(reflected.z, m_gloss * kShininessRange + kShininessBase) * m_highlight * kMaxChannel;
    }
  }
  // Clamped only now, as the highlight test above needs the sign. The side turned away from the
  // light keeps k = 0.3, and a normal facing the light reaches 1.1.
  dot = std::max(dot, 0.0);
  const double k = kDiffuse * dot + kAmbient;
  const std::array<int, kChannels> behind = {GetRValue(color), GetGValue(color), GetBValue(color)};
  std::array<int, kChannels> shaded{};
  for (size_t c = 0; c < kChannels; ++c) {
    const double emission = glowing ? colour[c] * m_emission * kEmissionPerChannel : 0.0;
    // Colour 0.5 becomes 127 and, at k = 1.1 without emission or highlight, 139. Sums above 255
    // saturate instead of wrapping round.
    shaded[c] = ChannelByte(ChannelByte(colour[c] * kMaxChannel) * k + emission + specular);
    if (m_transparencyOn) {
      const double t = m_transparency;
      // Transparency 0.25 over white mixes 63 from behind with 104 of the shaded 139, which gives
      // 167. The outer ChannelByte holds the sum within a byte for a transparency outside 0 to 1
      // too.
      shaded[c] = ChannelByte(ChannelByte(behind[c] * t) + ChannelByte(shaded[c] * (1.0 - t)));
    }
  }
  color = RGB(static_cast<uint8_t>(shaded[0]), static_cast<uint8_t>(shaded[1]), static_cast<uint8_t>(shaded[2]));
}

// Returns 0 only when the file cannot be opened; exceptions from a damaged record pass through to
// the caller, with this material still unchanged.
int CMaterial::Load(const std::string& path, int keepSample) {
  CFile file;
  if (!file.Open(orv::FindFileNoCase(orv::NativePath(path)).string(), CFile::modeRead | CFile::typeBinary)) return 0;
  CArchive ar(&file, CArchive::load, CArchive::kBufferSize);
  Record record = ReadRecord(ar);
  ar.Close();
  file.Close();
  SetRecord(std::move(record));
  // With keepSample set, a file without a picture leaves the earlier sample in place, since
  // SetRecord replaces it only when the record brings one.
  if (!keepSample) m_sample.reset();
  return 1;
}

int CMaterial::Save(const std::string& path, int withSample) {
  const std::filesystem::path target = orv::FindFileNoCase(orv::NativePath(path));
  // Without withSample, or when no sample was made, the record is written with a zero flag and no
  // picture.
  return orv::SaveArchiveReplacing(target.string(),
                                   [&](CArchive& ar) { WriteRecord(ar, *this, withSample ? m_sample.get() : nullptr); })
             ? 1
             : 0;
}

HGLOBAL CMaterial::GetGlobalData() {
  // Keeps the picture out of the clip data, as Write stores the sample whenever there is one. The
  // material itself loses it by this.
  m_sample.reset();
  return WriteClipData([this](CArchive& ar) { Write(ar, *this); });
}

int CMaterial::SetGlobalData(const HGLOBAL& data) {
  return ReadClipData(data, [this](CArchive& ar) { Read(ar, *this); }) ? 1 : 0;
}

CArchive& CMaterial::Write(CArchive& ar, const CMaterial& material) {
  WriteRecord(ar, material, material.m_sample.get());
  return ar;
}

CArchive& CMaterial::Read(CArchive& ar, CMaterial& material) {
  material.SetRecord(ReadRecord(ar));
  return ar;
}

// The version decides which later fields are there, and they are tested where they stand in the
// stream, not in order of version. A version 1 record has the template number but neither marker
// nor reflection.
CMaterial::Record CMaterial::ReadRecord(CArchive& ar) {
  const ArchiveRecordScope reading(ar, "材質");
  const CArcVersion version = LoadArcVersion(ar);
  Record record;
  int32_t sampleFlag = 0;
  ar >> sampleFlag;
  if (sampleFlag) {
    record.sample = std::make_unique<CBMP>();
    CBMP::Read(ar, record.sample.get());
  }
  ar >> record.number;
  if (version.HasVersion(kVersionMarker)) {
    std::array<uint8_t, kMarkerSize> marker{};
    // The marker is read to move past it; its content is not compared.
    ar.ReadExact(marker.data(), marker.size());
  }
  ar >> record.name;
  ArchiveRecordScope::NameCurrent(record.name);
  ar >> record.reflectanceOn >> record.glossOn >> record.highlightOn >> record.transparencyOn >> record.emissionOn;
  ar >> record.red >> record.green >> record.blue;
  ar >> record.reflectance >> record.gloss >> record.highlight >> record.transparency >> record.emission;
  if (version.HasVersion(kVersionTemplate)) {
    int32_t templateNumber = 0;
    ar >> templateNumber;
    // Set only when the record has the field, so that SetRecord can tell a missing number from a
    // stored 0.
    record.templateNumber = templateNumber;
  }
  if (version.HasVersion(kVersionReflection)) {
    uint8_t reflectionOn = 0;
    float reflection = 0.0f;
    // Both values have to be taken from the stream to reach the closing byte, though only their
    // presence is passed on.
    ar >> reflectionOn >> reflection;
    record.hasReflection = true;
  }
  SkipRecordClose(ar);
  return record;
}

// Fields that the record lacks keep their present values: the template number, the reflection and
// the sample. The colour's alpha is not touched either; Apply sets it.
void CMaterial::SetRecord(Record record) {
  m_number = record.number;
  SetName(std::move(record.name));
  m_reflectanceOn = record.reflectanceOn;
  m_glossOn = record.glossOn;
  m_highlightOn = record.highlightOn;
  m_transparencyOn = record.transparencyOn;
  m_emissionOn = record.emissionOn;
  m_color.r = record.red;
  m_color.g = record.green;
  m_color.b = record.blue;
  m_reflectance = record.reflectance;
  m_gloss = record.gloss;
  m_highlight = record.highlight;
  m_transparency = record.transparency;
  m_emission = record.emission;
  if (record.templateNumber) m_template = *record.templateNumber;
  // Reflection is stored but not taken over: a loaded material has none.
  if (record.hasReflection) {
    m_reflectionOn = 0;
    m_reflection = 0.0f;
  }
  if (record.sample) m_sample = std::move(record.sample);
}

// Takes ownership and destroys the former sample; null leaves the material without one.
void CMaterial::SetSample(std::unique_ptr<CBMP> sample) { m_sample = std::move(sample); }

CMaterialAry::~CMaterialAry() = default;

// An index outside the list throws std::out_of_range.
CMaterial* CMaterialAry::GetAt(int i) const {
  // A negative index turns into one far beyond the end.
  return m_materials.at(static_cast<size_t>(i)).get();
}

// Returns the first entry with equal values, which may be another object than the one passed. Null
// finds nothing, as IsEqual answers 0 for it.
CMaterial* CMaterialAry::FindEqual(const CMaterial* material) const {
  for (const auto& held : m_materials) {
    if (held && held->IsEqual(material)) return held.get();
  }
  return nullptr;
}

// Stores a copy, sample included. `added` does two jobs: it reports whether an entry was added,
// and only when it is given are equal entries looked for; with null the copy is appended even as a
// duplicate.
CMaterial* CMaterialAry::Add(const CMaterial* material, int* added) {
  if (!material) return nullptr;
  if (added) {
    *added = 0;
    if (CMaterial* equal = FindEqual(material)) return equal;
  }
  m_materials.push_back(std::make_unique<CMaterial>(*material));
  if (added) *added = 1;
  return m_materials.back().get();
}

// The pointer comes by reference because ownership moves only when the material is appended, which
// leaves the caller's pointer null. If an equal entry exists, that one is returned and the caller
// still owns its own.
CMaterial* CMaterialAry::Add(std::unique_ptr<CMaterial>& material, int* added) {
  if (!material) return nullptr;
  if (added) {
    *added = 0;
    if (CMaterial* equal = FindEqual(material.get())) return equal;
  }
  m_materials.push_back(std::move(material));
  if (added) *added = 1;
  return m_materials.back().get();
}

// Appends without a search for equals and without a test for null, so an entry can be null; the
// searches by value test for that.
void CMaterialAry::Append(std::unique_ptr<CMaterial> material) { m_materials.push_back(std::move(material)); }

// Only the colour decides: the first entry of that colour is returned whatever its other values,
// and otherwise a material with default values is added.
CMaterial* CMaterialAry::AddColor(const CColor& color) {
  for (const auto& held : m_materials) {
    if (held && held->m_color == color) return held.get();
  }
  auto material = std::make_unique<CMaterial>();
  material->m_color = color;
  m_materials.push_back(std::move(material));
  return m_materials.back().get();
}

// Goes by values, not by address: the first equal entry is destroyed, even if `material` is
// another object. If it is the entry itself, the caller's pointer is dead afterwards.
int CMaterialAry::Delete(const CMaterial* material) {
  auto found = std::find_if(m_materials.begin(), m_materials.end(), [material](const std::unique_ptr<CMaterial>& held) {
    return held && held->IsEqual(material);
  });
  if (found == m_materials.end()) return 0;
  m_materials.erase(found);
  return 1;
}

// Goes by address, so a copy with equal values gives -1.
int CMaterialAry::GetIndex(const CMaterial* material) const {
  if (!material) return -1;
  for (size_t i = 0; i < m_materials.size(); ++i) {
    if (m_materials[i].get() == material) return static_cast<int>(i);
  }
  return -1;
}

CMaterial* CMaterialAry::FindByName(const std::string& name) const {
  for (const auto& held : m_materials) {
    if (held && held->GetName() == name) return held.get();
  }
  return nullptr;
}

void CMaterialAry::DeleteAll() { AryDeleteAll(m_materials); }

std::vector<std::unique_ptr<CMaterial>> CMaterialAry::TakeAll() { return AryTakeAll(m_materials); }

std::unique_ptr<CMaterial> CMaterialAry::Release(const CMaterial* item) {
  const auto found =
      std::find_if(m_materials.begin(), m_materials.end(), [item](const auto& held) { return held.get() == item; });
  // The test for null comes first because a null item would match a null entry, which would then
  // be erased.
  if (item == nullptr || found == m_materials.end()) return nullptr;
  // Moved out before the erase, which would otherwise destroy the material; the caller owns it
  // from here on.
  std::unique_ptr<CMaterial> released = std::move(*found);
  m_materials.erase(found);
  return released;
}
