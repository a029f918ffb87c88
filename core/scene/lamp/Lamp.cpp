/*
 * Keeps the values of a lamp with its optional light table and thumbnail, works out its flux
 * factor, draws its symbol, and stores it in a versioned record; a list of owned lamps follows at
 * the end. Files and clipboard share one record: WriteWith puts it out and ReadFields takes it
 * back in the same order, so the two must change together. Copying, assignment and Read all pass
 * through CopyLampValues, which a new value must join as well as SetDefault.
 */
#include "core/scene/lamp/Lamp.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <numbers>

#include "core/geometry/ArcVersion.h"
#include "core/geometry/primitives/Loop.h"
#include "core/geometry/primitives/Tolerance.h"
#include "core/scene/element/ClipData.h"
#include "core/scene/element/ElementAry.h"
#include "core/scene/lamp/LampWeb.h"
#include "core/scene/surface/Bmp.h"
#include "platform/io/Archive.h"
#include "platform/io/File.h"
#include "platform/io/Path.h"
#include "platform/io/ReplaceFile.h"

namespace {

// Written after the thumbnail by version 3 records: three 0xFF bytes and the
// int32 0x01000000; readers skip them.
constexpr uint8_t kReservedByte = 0xFF;
constexpr int kReservedByteCount = 3;
constexpr int32_t kReservedWord = 16777216;
// Record versions that added the flux factor, length and second extra value;
// the distribution file name; and the reserved bytes.
constexpr int kVersionFlux = 1;
constexpr int kVersionWebFileName = 2;
constexpr int kVersionReserved = 3;
constexpr int32_t kFlagSet = 1;
constexpr int32_t kFlagClear = 0;
constexpr int kOldLampDataBytes = 31;

// A flux factor below this counts as not computed.
constexpr float kMinFluxFactor = 0.001f;
constexpr float kFullSphereFlux = 12.566371f;  // 4π
// The lower hemisphere in 19 bands of 5 degrees, centres 0 to 90 degrees.
constexpr int kBandCount = 19;
constexpr double kBandStep = 5.0 * std::numbers::pi / 180.0;
constexpr double kBandHalfWidth = kBandStep / 2.0;
// An exponent at or below this integrates as a plain cosine law.
constexpr double kMinSpotExponent = 0.001;

constexpr GLfloat kSymbolLineWidth = 2.0f;
constexpr double kSymbolAxisSizes = 5.0;
// Binding a reference reads nothing, so the order in which static objects are initialised does not
// matter here.
const CColor& kSymbolColor = CColor::Yellow;

// Flux per candela of a cosine-power distribution over the lower hemisphere;
// an exponent of 1 is the plain cosine law.
double HemisphereFlux(double exponent) {
  // Length of the chord across half a band, 2.5 degrees on the unit sphere. Each half band is
  // taken as a slice of a cone with area pi * chord * (r1 + r2), where the radii are the sines of
  // its two edge angles.
  const double chord = std::hypot(std::cos(kBandHalfWidth) - 1.0, std::sin(kBandHalfWidth));
  double flux = 0.0;
  for (int k = 0; k < kBandCount; ++k) {
    const double g = k * kBandStep;
    double weight = 0.0;
    // The band at 0 degrees has no half before the pole: its edge would lie at -2.5 degrees, where
    // the sine is negative.
    if (std::sin(g - kBandHalfWidth) > 0.0) {
      weight += std::numbers::pi * chord * (std::sin(g - kBandHalfWidth) + std::sin(g));
    }
    // The band at 90 degrees loses its outer half, which would reach 92.5 degrees and leave the
    // hemisphere.
    if (g + kBandHalfWidth < std::numbers::pi / 2.0) {
      weight += std::numbers::pi * chord * (std::sin(g + kBandHalfWidth) + std::sin(g));
    }
    flux += std::pow(std::cos(g), exponent) * weight;
  }
  return flux;
}

template <typename T>
std::unique_ptr<T> CopyOf(const std::unique_ptr<T>& source) {
  // Copies the object itself, since each lamp owns its table and thumbnail alone; null stays null.
  return source ? std::make_unique<T>(*source) : nullptr;
}

}  // namespace

CLamp::CLamp() {
  m_category = kCategoryAtt;
  m_type = kTypeLmp;
  SetAlive(true);
  m_lamp = 1;
  SetDefault();
  m_box.Extend(CVector3D());
}

CLamp::CLamp(const CLamp& other)
    : CAttachElm(other), m_web(CopyOf(other.m_web)), m_thumbnail(CopyOf(other.m_thumbnail)) {
  CopyLampValues(other);
}

CLamp& CLamp::operator=(const CLamp& other) {
  if (this == &other) return *this;
  // Both copies are made before anything changes, so that a failed allocation leaves this lamp as
  // it was.
  auto web = CopyOf(other.m_web);
  auto thumbnail = CopyOf(other.m_thumbnail);
  CAttachElm::operator=(other);
  CopyLampValues(other);
  m_web = std::move(web);
  m_thumbnail = std::move(thumbnail);
  return *this;
}

CLamp::~CLamp() = default;

// Compares the name and the values that describe the light, floats exactly. Position, direction,
// size, shadow, flux factor and thumbnail do not count, and the table is represented by its file
// name, which matters only for the web distribution. CLampAry uses this to find duplicates.
int CLamp::IsEqual(const CLamp* other) const {
  if (other == nullptr) return 0;
  const bool equal = GetTreeInfo()->GetName() == other->GetTreeInfo()->GetName() && m_lightType == other->m_lightType &&
                     m_distribution == other->m_distribution && m_number == other->m_number &&
                     m_color == other->m_color && m_extraValue1 == other->m_extraValue1 &&
                     m_intensity == other->m_intensity && m_spotExponent == other->m_spotExponent &&
                     m_cutoff == other->m_cutoff && m_range == other->m_range && m_length == other->m_length &&
                     (m_distribution != kDistributionWeb || m_webFileName == other->m_webFileName);
  return equal ? 1 : 0;
}

// Leaves out the table, the thumbnail and everything of the base class, because the callers copy
// or move those in their own way.
void CLamp::CopyLampValues(const CLamp& other) {
  m_preset = other.m_preset;
  m_lightType = other.m_lightType;
  m_distribution = other.m_distribution;
  m_shadow = other.m_shadow;
  m_extraSwitch2 = other.m_extraSwitch2;
  m_number = other.m_number;
  m_color = other.m_color;
  m_extraValue1 = other.m_extraValue1;
  m_intensity = other.m_intensity;
  m_fluxFactor = other.m_fluxFactor;
  m_length = other.m_length;
  m_extraValue2 = other.m_extraValue2;
  m_webFileName = other.m_webFileName;
  m_glLight = other.m_glLight;
  m_position = other.m_position;
  m_direction = other.m_direction;
  m_transform = other.m_transform;
  m_spotExponent = other.m_spotExponent;
  m_cutoff = other.m_cutoff;
  m_range = other.m_range;
  m_size = other.m_size;
  m_extraValue4 = other.m_extraValue4;
}

void CLamp::SetDefault() {
  m_preset = kDefaultPreset;
  m_lightType = kLightNone;
  m_distribution = kDistributionCosine;
  m_shadow = 1;
  m_extraSwitch2 = 1;
  m_number = kDefaultNumber;
  m_color = CColor::White;
  m_extraValue1 = 0.0f;
  m_intensity = kDefaultIntensity;
  m_fluxFactor = 0.0f;
  m_length = 0.0f;
  m_extraValue2 = 0.0f;
  m_web.reset();
  m_webFileName.clear();
  m_thumbnail.reset();
  m_glLight = kNoGlLight;
  m_position = CVector3F();
  m_direction = CVector3F();
  m_transform.SetIdentity();
  m_spotExponent = kDefaultSpotExponent;
  m_cutoff = kDefaultCutoff;
  m_range = 0.0f;
  m_size = kDefaultSize;
  m_extraValue4 = 0.0;
}

void CLamp::Calc() {
  // This value lasts only for a web distribution without a table; every other case below replaces
  // it.
  m_fluxFactor = m_lightType == kLightDirectional ? m_intensity : 0.0f;
  switch (m_distribution) {
    case kDistributionUniform:
      m_fluxFactor = kFullSphereFlux;
      break;
    case kDistributionWeb:
      if (m_web) m_fluxFactor = static_cast<float>(m_web->GetFlux());
      break;
    default: {
      // A spot with an exponent near zero is integrated with exponent 1, as is any distribution
      // without a case of its own.
      const bool spot = m_distribution == kDistributionSpot && m_spotExponent > kMinSpotExponent;
      m_fluxFactor = static_cast<float>(HemisphereFlux(spot ? m_spotExponent : 1.0));
      break;
    }
  }
}

// Draws around the origin in the lamp's own coordinates: neither m_position nor m_transform is
// applied here, so the current matrix decides where the symbol appears. With m_size 2 the axis is
// 10 units long.
void CLamp::DrawSymbol(CRC* /*rc*/) {
  if (!IsAlive() || IsHidden()) return;
  // Draw mode 0: no depth test and no lighting, put back with the line width.
  glPushAttrib(GL_ENABLE_BIT | GL_LINE_BIT);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  glColor4fv(kSymbolColor);
  glLineWidth(kSymbolLineWidth);
  glBegin(GL_LINES);
  glVertex3d(0.0, 0.0, 0.0);
  glVertex3d(0.0, 0.0, kSymbolAxisSizes * m_size);
  if (m_lightType == kLightLine && m_length > kTolerance) {
    const double half = m_length / 2.0;
    glVertex3d(-half, 0.0, 0.0);
    glVertex3d(half, 0.0, 0.0);
  }
  glEnd();
  glPopAttrib();
}

// The outline is a square of side m_size around the origin in the plane z = 0, so a size of 2 puts
// its corners at -1 and 1. The points must be in place before the normal is calculated from them.
int CLamp::GetOutline(CLoop3D& outline, const CMatrix3D& placement, const CMatrix3D* extra) const {
  const double s = m_size / 2.0;
  const CMatrix3D matrix = extra ? placement * *extra : placement;
  outline.points = {matrix.Transform(CVector3D(-s, -s, 0.0)), matrix.Transform(CVector3D(s, -s, 0.0)),
                    matrix.Transform(CVector3D(s, s, 0.0)), matrix.Transform(CVector3D(-s, s, 0.0))};
  outline.CalcNormal();
  return 1;
}

void CLamp::SetWeb(std::unique_ptr<CLampWeb> web) { m_web = std::move(web); }

void CLamp::SetThumbnail(std::unique_ptr<CBMP> thumbnail) { m_thumbnail = std::move(thumbnail); }

void CLamp::Write(CArchive& ar) const { WriteWith(ar, m_thumbnail.get()); }

HGLOBAL CLamp::GetGlobalData() {
  // The picture is dropped from this lamp itself, not just from the clipboard record, so it is
  // gone after the call.
  m_thumbnail.reset();
  return WriteClipData([this](CArchive& ar) { Write(ar); });
}

int CLamp::SetGlobalData(const HGLOBAL& data) {
  return ReadClipData(data, [this](CArchive& ar) { Read(ar); }) ? 1 : 0;
}

// The picture comes as a parameter so that Save can leave it out of the file while the lamp keeps
// its own.
void CLamp::WriteWith(CArchive& ar, const CBMP* preview) const {
  // A field added to the record needs a higher version here and a test for that version in
  // ReadFields, or older records would be read out of step.
  StoreArcVersion(ar, MakeArcVersion(kArcKindLamp, kArcVersionLamp));
  ar << (preview ? kFlagSet : kFlagClear);
  if (preview) CBMP::Write(ar, *preview);
  for (int i = 0; i < kReservedByteCount; ++i) ar << kReservedByte;
  ar << kReservedWord;
  ar << GetTreeInfo()->GetName();
  ar << m_preset << m_lightType << m_distribution << m_shadow;
  ar << m_number;
  ar << m_color.r << m_color.g << m_color.b;
  ar << m_extraValue1 << m_intensity;
  ar << static_cast<int32_t>(m_glLight);
  ar << m_position << m_direction;
  ar << m_extraSwitch2;
  ar << m_spotExponent << m_cutoff << m_range;
  ar << m_fluxFactor << m_length << m_extraValue2;
  // The flag exists only for the web distribution, and the file name only behind a table: a web
  // lamp without one writes a single 0 here.
  if (m_distribution == kDistributionWeb) {
    ar << (m_web ? kFlagSet : kFlagClear);
    if (m_web) {
      m_web->Write(ar);
      ar << m_webFileName;
    }
  }
  ar << kRecordEnd;
}

void CLamp::Read(CArchive& ar) {
  // Reading into a copy means that an exception halfway through leaves this lamp untouched. Values
  // the record does not hold, such as m_size and m_transform, come back from the copy unchanged.
  CLamp loaded(*this);
  loaded.ReadFields(ar);
  // The name belongs to the tree info, which CopyLampValues does not reach.
  GetTreeInfo()->SetName(loaded.GetTreeInfo()->GetName());
  CopyLampValues(loaded);
  m_web = std::move(loaded.m_web);
  m_thumbnail = std::move(loaded.m_thumbnail);
}

void CLamp::ReadFields(CArchive& ar) {
  const CArcVersion version = LoadArcVersion(ar);
  int32_t flag = 0;
  ar >> flag;
  m_thumbnail.reset();
  if (flag != kFlagClear) {
    auto thumbnail = std::make_unique<CBMP>();
    CBMP::Read(ar, thumbnail.get());
    m_thumbnail = std::move(thumbnail);
  }
  if (version.HasVersion(kVersionReserved)) {
    uint8_t reservedByte = 0;
    int32_t reservedWord = 0;
    for (int i = 0; i < kReservedByteCount; ++i) ar >> reservedByte;
    ar >> reservedWord;
  }
  std::string name;
  ar >> name;
  GetTreeInfo()->SetName(name);
  ar >> m_preset >> m_lightType >> m_distribution >> m_shadow;
  ar >> m_number;
  ar >> m_color.r >> m_color.g >> m_color.b;
  ar >> m_extraValue1 >> m_intensity;
  int32_t glLight = 0;
  ar >> glLight;
  m_glLight = glLight;
  ar >> m_position >> m_direction;
  ar >> m_extraSwitch2;
  ar >> m_spotExponent >> m_cutoff >> m_range;
  if (version.HasVersion(kVersionFlux)) {
    ar >> m_fluxFactor >> m_length >> m_extraValue2;
  } else {
    // Older records hold none of the three: a lamp read over another takes
    // their defaults, not the other lamp's values, and its flux factor is
    // computed below for the distribution just read.
    m_fluxFactor = 0.0f;
    m_length = 0.0f;
    m_extraValue2 = 0.0f;
  }
  // The lamp may still hold the table it had before reading, which must not survive a record that
  // brings none.
  m_webFileName.clear();
  m_web.reset();
  if (m_distribution == kDistributionWeb) {
    ar >> flag;
    // The file name travels with the table, as the writer puts it.
    if (flag != kFlagClear) {
      auto web = std::make_unique<CLampWeb>();
      web->Read(ar);
      m_web = std::move(web);
      // Version 1 records hold the table without a name, which then stays empty.
      if (version.HasVersion(kVersionWebFileName)) ar >> m_webFileName;
    }
  }
  // Has to follow the table, from which Calc takes the flux of a web lamp. It serves older records
  // and also newer ones saved before the factor was computed: 0.0005 is computed anew, 0.001 is
  // kept.
  if (m_fluxFactor < kMinFluxFactor) Calc();
  SkipRecordClose(ar);
}

// Returns 0 when the file does not open; an exception thrown while reading passes on to the
// caller.
int CLamp::Load(const std::string& path, int keepImage) {
  CFile file;
  if (!file.Open(orv::FindFileNoCase(orv::NativePath(path)).string(), CFile::modeRead | CFile::typeBinary)) return 0;
  CArchive ar(&file, CArchive::load, CArchive::kBufferSize);
  Read(ar);
  ar.Close();
  file.Close();
  // The picture stands ahead of the other fields in the record, so it has to be read even when it
  // is not wanted.
  if (!keepImage) m_thumbnail.reset();
  return 1;
}

int CLamp::Save(const std::string& path, int withImage) const {
  const std::filesystem::path target = orv::FindFileNoCase(orv::NativePath(path));
  return orv::SaveArchiveReplacing(target.string(),
                                   [&](CArchive& ar) { WriteWith(ar, withImage ? m_thumbnail.get() : nullptr); })
             ? 1
             : 0;
}

// Moves the archive past 31 bytes of older lamp data and discards them.
void SkipBytes31(CArchive& ar) {
  std::array<uint8_t, kOldLampDataBytes> bytes{};
  ar.ReadExact(bytes.data(), bytes.size());
}

CLampAry::~CLampAry() = default;

// Takes the lamp without looking for an equal one. The returned pointer survives growth of the
// list, since the vector moves only the owning pointers.
CLamp* CLampAry::Add(std::unique_ptr<CLamp> lamp) {
  m_lamps.push_back(std::move(lamp));
  return m_lamps.back().get();
}

// The added pointer also chooses the mode. With it, an equal lamp already held is returned and
// *added is 0; without it, a copy is appended every time. Adding the same lamp twice thus leaves
// one entry or two. A null lamp returns null before *added is written.
CLamp* CLampAry::Add(const CLamp* lamp, int* added) {
  if (lamp == nullptr) return nullptr;
  if (added != nullptr) {
    *added = 0;
    const auto equal =
        std::find_if(m_lamps.begin(), m_lamps.end(), [lamp](const auto& held) { return held && held->IsEqual(lamp); });
    if (equal != m_lamps.end()) return equal->get();
  }
  m_lamps.push_back(std::make_unique<CLamp>(*lamp));
  if (added != nullptr) *added = 1;
  return m_lamps.back().get();
}

// Removes the first lamp equal in value, which need not be the object passed in. If the argument
// points to the lamp removed, it is dangling afterwards. Null equals nothing and gives 0.
int CLampAry::Delete(const CLamp* lamp) {
  const auto equal =
      std::find_if(m_lamps.begin(), m_lamps.end(), [lamp](const auto& held) { return held && held->IsEqual(lamp); });
  if (equal == m_lamps.end()) return 0;
  m_lamps.erase(equal);
  return 1;
}

// Searches by address, unlike Delete, so an equal copy that is not in the list gives -1.
int CLampAry::GetIndex(const CLamp* lamp) const {
  if (lamp == nullptr) return -1;
  const auto it = std::find_if(m_lamps.begin(), m_lamps.end(), [lamp](const auto& p) { return p.get() == lamp; });
  return it == m_lamps.end() ? -1 : static_cast<int>(it - m_lamps.begin());
}

void CLampAry::DeleteAll() { AryDeleteAll(m_lamps); }

// Ownership passes to the caller with the returned vector.
std::vector<std::unique_ptr<CLamp>> CLampAry::TakeAll() { return AryTakeAll(m_lamps); }
