/*
 * Reads a material text file into the shared material table. ReadMtl takes the version from the
 * header line and picks one of two readers: LineReader scans a fixed sequence of lines whose
 * layout depends on the version, while BlockReader follows keywords and braces delivered by the
 * scene text tokenizer. Both fill the entries in place, enlarge the table when needed and set its
 * used count only after the whole body was read, so a malformed body leaves that count at 0. The
 * import scope is held throughout, because the table and the tokenizer are shared with other
 * imports.
 */
#include "edit/import/mtl/Mtl.h"

#include <cstdio>
#include <string>

#include "edit/import/ImportFile.h"
#include "edit/import/ImportTables.h"
#include "edit/import/TxtHdr.h"
#include "edit/import/geometry/math/FncCol.h"
#include "edit/import/geometry/math/FncMtx.h"
#include "edit/import/sga/SgaTokenizer.h"

namespace {

MtlTable& Table() { return ImportTables().PrmMtl; }

// The transparency level: the lightness of the transparency colour.
void DeriveLevel(MTL& m) {
  // The channels are scaled from 0..1 to 0..255 for the conversion, and the factor 0.01 turns a
  // lightness in percent into 0..1: a grey of 0.5 gives a level of about 0.5.
  const CVector3F& t = m.transparency;
  m.trnLevel = static_cast<float>(CvtRGBToHLS(t.x * 255.0, t.y * 255.0, t.z * 255.0).y * 0.01);
}

// Only ever grows the table; a smaller request does nothing. Growing can move the entries, so
// references into them must be taken afterwards.
void SetCapacity(int capacity) {
  MtlTable& table = Table();
  if (capacity > table.Capacity()) table.entries.resize(static_cast<size_t>(capacity));
}

std::string DefaultName(int number) { return "mtl" + std::to_string(number); }

// Positional format: each value line scanned with its format.
class LineReader {
 public:
  // The file is borrowed: ReadMtl opens it, has the header line read first and closes it after
  // Read.
  LineReader(std::FILE* file, int version) : m_file(file), m_v(version) {}

  // Expects the file just behind the header line. Version 0 or below has no count line and yields
  // an empty table with success.
  int Read() {
    int count = 0;
    if (m_v > 0) {
      if (!Line() || std::sscanf(m_line.c_str(), "%d", &count) != 1) return -1;
      // Every material takes lines of its own.
      if (count < 0 || count > BytesLeft(m_file)) return -1;
    }
    // A count that fits leaves the table as it is; 11 materials in a table of 10 make it 21, the
    // count plus one step.
    if (count > Table().Capacity()) SetCapacity(count + kMtlTableStep);
    for (int i = 0; i < count; ++i) {
      MTL& m = Table().entries[static_cast<size_t>(i)];
      m = MTL();
      if (!Material(m, i + 1)) return -1;
    }
    // Set last, so that a failure in any material leaves the count at 0.
    Table().used = count;
    return 0;
  }

 private:
  bool Line() { return ReadTxtLin(m_file, m_line) == 0; }

  template <typename... T>
  bool Scan(const char* format, int expected, T*... values) {
    // Each call uses up exactly one line. All expected values must convert, while text behind them
    // is ignored; values converted before a failure have already been written.
    return Line() && std::sscanf(m_line.c_str(), format, values...) == expected;
  }

  bool Color(CVector3F& c) { return Scan("%f %f %f", 3, &c.x, &c.y, &c.z); }

  // The first word of a name line; empty when the line has none.
  bool Name(std::string& name) {
    if (!Line()) return false;
    char word[kTxtLineMax + 1] = {};
    name = std::sscanf(m_line.c_str(), "%79s", word) == 1 ? NameFromFile(word) : std::string();
    return true;
  }

  // The calls follow the order of the lines in the file, and each helper takes exactly the lines
  // its version has. Moving, skipping or adding a read shifts every later line of this material
  // and of those after it.
  bool Material(MTL& m, int number) {
    // Before version 4 there is no name line and the number is padded, as in mtl001; from 4 on, an
    // empty name line gives mtl1.
    if (m_v >= 4) {
      if (!Name(m.mtl_nam)) return false;
      if (m.mtl_nam.empty()) m.mtl_nam = DefaultName(number);
    } else {
      char name[16];
      std::snprintf(name, sizeof name, "mtl%03d", number);
      m.mtl_nam = name;
    }
    if (!Color(m.ambient) || !Color(m.diffuse) || !Color(m.highlight)) return false;
    if (m_v >= 8) {
      if (!Color(m.mirror)) return false;
    } else {
      // Before version 8 there is no mirror line, so the highlight colour stands in.
      m.mirror = m.highlight;
    }
    if (m_v >= 4 && (!Color(m.transparency) || !Color(m.transmission))) return false;
    if (!Parameters(m) || !Texture(m)) return false;
    if (m_v >= 4 && !Maps(m)) return false;
    if (!Flags(m) || !Intensity(m)) return false;
    // Old files carry one level, which is spread over the three channels: 0.25 becomes (0.25,
    // 0.25, 0.25). Newer ones carry the colour, and the level is derived from it.
    if (m_v < 4) {
      m.transparency = CVector3F(m.trnLevel, m.trnLevel, m.trnLevel);
    } else {
      DeriveLevel(m);
    }
    return true;
  }

  // One line whose values depend on the version. Only versions below 4 give the transparency level
  // here; the fourth value of versions 6 to 8 is read and dropped, and from 9 on it is the
  // reflection correction. Without a value for it, fresnel becomes 0.
  bool Parameters(MTL& m) {
    float ignored = 0.0f;
    int fresnel = 0;
    bool ok = false;
    if (m_v < 4) {
      ok = Scan("%f %f %f", 3, &m.specExp, &m.trnLevel, &m.refractivity);
    } else if (m_v < 6) {
      ok = Scan("%f %f", 2, &m.specExp, &m.refractivity);
    } else if (m_v < 9) {
      ok = Scan("%f %f %f %f %d", 5, &m.specExp, &m.refractivity, &m.absorption, &ignored, &fresnel);
    } else {
      ok = Scan("%f %f %f %f %d", 5, &m.specExp, &m.refractivity, &m.absorption, &m.reflectCorrection, &fresnel);
    }
    m.fresnel = static_cast<uint8_t>(fresnel);
    return ok;
  }

  // Takes two lines, the name and the settings. The settings line is read even when there is no
  // texture, to keep the position in the file.
  bool Texture(MTL& m) {
    std::string name;
    if (!Name(name)) return false;
    TXT_MAP map;
    map.txt_nam = name;
    // These values hold for versions whose line lacks them: mirror and filter appear only from
    // version 8 on. They are ints because %d needs an int to write to, and are narrowed
    // afterwards.
    int repeat = 1;
    int mirror = 0;
    int filter = 0;
    int label = 0;
    bool ok = false;
    if (m_v < 3) {
      ok = Scan("%d %d %f", 3, &repeat, &label, &map.brightness);
    } else if (m_v < 5) {
      ok = Scan("%d %d %f %f", 4, &repeat, &label, &map.label1, &map.brightness);
    } else if (m_v < 8) {
      ok = Scan("%d %d %f %f %f", 5, &repeat, &label, &map.label1, &map.brightness, &map.label2);
    } else {
      ok =
          Scan("%d %d %d %d %f %f %f", 7, &repeat, &mirror, &filter, &label, &map.label1, &map.brightness, &map.label2);
    }
    map.repeat = static_cast<uint8_t>(repeat);
    map.mirror = static_cast<uint8_t>(mirror);
    map.filter = static_cast<uint8_t>(filter);
    map.label = static_cast<uint8_t>(label);
    // An empty name or "none" means no texture, so no map is stored.
    if (ok && !name.empty() && name != "none") m.txt_map.push_back(map);
    return ok;
  }

  // Takes the placement of the texture, three lines for the bump map, two for the reflection map
  // and, before version 10, one more number that is dropped.
  bool Maps(MTL& m) {
    TXT_MAP scratch;
    // The texture itself was stored or skipped by Texture before this. Without one, the placement
    // goes to a scratch map so that its line is still consumed.
    TXT_MAP& t = m.txt_map.empty() ? scratch : m.txt_map.front();
    const bool rotations = m_v >= 8;
    if (rotations ? !Scan("%f %f %f %f %f", 5, &t.sclU, &t.sclV, &t.sftU, &t.sftV, &t.rot)
                  : !Scan("%f %f %f %f", 4, &t.sclU, &t.sclV, &t.sftU, &t.sftV)) {
      return false;
    }
    std::string name;
    if (!Name(name)) return false;
    BMP_MAP b;
    b.bmp_nam = name;
    int repeat = 1;
    int mirror = 0;
    if (rotations ? !Scan("%d %d %f", 3, &repeat, &mirror, &b.height) : !Scan("%d %f", 2, &repeat, &b.height)) {
      return false;
    }
    b.repeat = static_cast<uint8_t>(repeat);
    b.mirror = static_cast<uint8_t>(mirror);
    // The file gives the height on a scale of 255, so 255 is stored as 1.
    b.height /= 255.0f;
    if (rotations ? !Scan("%f %f %f %f %f", 5, &b.sclU, &b.sclV, &b.sftU, &b.sftV, &b.rot)
                  : !Scan("%f %f %f %f", 4, &b.sclU, &b.sclV, &b.sftU, &b.sftV)) {
      return false;
    }
    if (!name.empty() && name != "none") m.bmp_map.push_back(b);
    if (!Name(name)) return false;
    RFL_MAP r;
    r.rfl_map_nam = name;
    if (!Scan("%f %f %f", 3, &r.rot.x, &r.rot.y, &r.rot.z)) return false;
    // The angles are in degrees in the file and in radians in the record.
    r.rot = CVector3F(static_cast<float>(CvtDegToRad(r.rot.x)), static_cast<float>(CvtDegToRad(r.rot.y)),
                      static_cast<float>(CvtDegToRad(r.rot.z)));
    if (!name.empty() && name != "none") m.rfl_map.push_back(r);
    int ignored = 0;
    // The test on the version comes first, so that versions 10 and 100, which lack this line, do
    // not read one.
    return m_v >= kMtlLineVersionMax || Scan("%d", 1, &ignored);
  }

  // The number and the meaning of the flags change with the version; those that a line does not
  // give keep the defaults of the record, except below version 2, where all are set here without
  // reading a line.
  bool Flags(MTL& m) {
    int f[7] = {1, 1, 1, 1, 1, 0, 0};
    bool ok = true;
    if (m_v < 2) {
      m.reflect = m.refract = m.shadow = m.shadow2 = m.makeShadow = 1;
      m.innerReflect = m.backEmission = 0;
      return true;
    }
    if (m_v < 4) {
      ok = Scan("%d %d", 2, &f[0], &f[1]);
      m.reflect = static_cast<uint8_t>(f[0]);
      m.shadow = m.shadow2 = static_cast<uint8_t>(f[1]);
      return ok;
    }
    if (m_v < 7) {
      ok = Scan("%d %d %d %d %d %d", 6, &f[0], &f[1], &f[2], &f[3], &f[4], &f[5]);
      // The fourth number is skipped in versions 4 to 7, so the fifth is the one for makeShadow.
      // From version 8 on the line has no such extra number and makeShadow is the fourth.
      SetFlags(m, f[0], f[1], f[2], f[4], f[5], m.backEmission);
    } else if (m_v == 7) {
      ok = Scan("%d %d %d %d %d %d %d", 7, &f[0], &f[1], &f[2], &f[3], &f[4], &f[5], &f[6]);
      SetFlags(m, f[0], f[1], f[2], f[4], f[5], f[6]);
    } else {
      ok = Scan("%d %d %d %d %d %d", 6, &f[0], &f[1], &f[2], &f[3], &f[4], &f[5]);
      SetFlags(m, f[0], f[1], f[2], f[3], f[4], f[5]);
    }
    return ok;
  }

  static void SetFlags(MTL& m, int reflect, int refract, int shadow, int make, int inner, int back) {
    m.reflect = static_cast<uint8_t>(reflect);
    m.refract = static_cast<uint8_t>(refract);
    m.shadow = m.shadow2 = static_cast<uint8_t>(shadow);
    m.makeShadow = static_cast<uint8_t>(make);
    m.innerReflect = static_cast<uint8_t>(inner);
    m.backEmission = static_cast<uint8_t>(back);
  }

  bool Intensity(MTL& m) {
    if (m_v < 2) return true;
    // Must be tested before the comparison below: 100 is also above the highest line version and
    // would otherwise be read as a single value.
    if (m_v == kMtlLineVersionSpecial) {
      int thin = 0;
      int seq[3] = {};
      const bool ok = Scan("%f %d %d %d %d", 5, &m.intensity, &thin, &seq[0], &seq[1], &seq[2]);
      m.thin = static_cast<uint8_t>(thin);
      m.txtSequential = static_cast<uint8_t>(seq[0]);
      m.bmpSequential = static_cast<uint8_t>(seq[1]);
      m.rflSequential = static_cast<uint8_t>(seq[2]);
      return ok;
    }
    // Versions 2 to 9 have a second number that is read only to check the line; version 10 has the
    // intensity alone.
    if (m_v < kMtlLineVersionMax) {
      float ignored = 0.0f;
      return Scan("%f %f", 2, &m.intensity, &ignored);
    }
    return Scan("%f", 1, &m.intensity);
  }

  std::FILE* m_file;
  int m_v;
  std::string m_line;
};

// Block format, through the scene text tokenizer.
class BlockReader {
 public:
  // Walks the top level of the file: 0 from the tokenizer is the end, a negative key a failure,
  // and keys other than a material are passed over.
  int Read() {
    int count = 0;
    for (;;) {
      const int k = GetSGAKey();
      if (k == 0) break;
      if (k < 0) return -1;
      if (k != kMaterial) continue;
      // The number of materials is not known beforehand, so the table grows when it is full: the
      // eleventh material takes it from 10 to 20. The reference below stays valid because nothing
      // resizes the table while a block is read.
      if (count >= Table().Capacity()) SetCapacity(count + kMtlTableStep);
      MTL& m = Table().entries[static_cast<size_t>(count)];
      m = MTL();
      if (Block([&](int code) { return Material(m, code); }) < 0) return -1;
      ++count;
      // The count has already been raised, so the numbers start at 1: a second material without a
      // name becomes mtl2.
      if (m.mtl_nam.empty()) m.mtl_nam = DefaultName(count);
    }
    Table().used = count;
    return 0;
  }

 private:
  // The values are compared with the codes that the tokenizer returns, and each member follows
  // from the one before. Inserting or moving one shifts the rest and breaks the match.
  enum Code {
    kMaterial = 1,
    kTexture,
    kBump,
    kReflection,
    kLabel,
    kBlend,
    kAlphaBlend,
    kFullMask,
    kImageMask,
    kLightMask,
    kColorMask,
    kName = 101,
    kAmbient,
    kDiffuse,
    kHighlight,
    kMirror,
    kTransparency,
    kTransmission,
    kSpecularExponent,
    kShadow,
    kMakeShadow,
    kBackEmission,
    kIntensity,
    kRefract,
    kReflect,
    kRefractivity,
    kFresnel,
    kAbsorption,
    kReflectCorrection,
    kInnerReflect,
    kRepeat,
    kFilter,
    kSpecular,
    kBumpHeight,
    kBrightness,
    kScale,
    kShift,
    kRotate,
    kHeight,
    kSequential,
    kThin,
    kSequentialRepeat,
    kBlendRatio,
    kThresholdLight,
    kKeyColor,
    kDeltaColor,
    kSpecularShot,
    kSpecularShadow
  };

  // A block: "{" right after its keyword; a second "{" inside fails.
  template <typename Handler>
  static int Block(Handler code) {
    return ReadSGABlock(code, true);
  }

  // Reads a double and narrows it; on failure the target keeps its old value.
  static int Float(float& out) {
    double v = 0.0;
    if (RdSGADbl(v) < 0) return -1;
    out = static_cast<float>(v);
    return 0;
  }

  static int Degrees(float& out) {
    if (Float(out) < 0) return -1;
    out = static_cast<float>(CvtDegToRad(out));
    return 0;
  }

  // The order matters, since each call takes the next number from the text: u comes first.
  static int Pair(float& u, float& v) { return Float(u) < 0 || Float(v) < 0 ? -1 : 0; }

  // An unknown word is accepted and leaves the mode as it was; only a failed read is an error.
  static int SequenceMode(uint8_t& mode) {
    std::string word;
    if (RdSGAStr(word) < 0) return -1;
    if (word == "off") mode = 0;
    if (word == "repeat" || word == "r") mode = 1;
    if (word == "mirror" || word == "m") mode = 2;
    return 0;
  }

  // Handles one keyword inside a material block and reads the values behind it. A code without a
  // case returns 0 and so does not count as an error.
  static int Material(MTL& m, int k) {
    switch (k) {
      case kName:
        return RdSGAStr(m.mtl_nam);
      case kAmbient:
        return RdSGACol(m.ambient);
      case kDiffuse:
        return RdSGACol(m.diffuse);
      case kHighlight:
        return RdSGACol(m.highlight);
      case kMirror:
        return RdSGACol(m.mirror);
      case kTransmission:
        return RdSGACol(m.transmission);
      case kTransparency: {
        float t[3];
        if (RdSGAFltLst(t) < 0) return -1;
        m.transparency = CVector3F(t[0], t[1], t[2]);
        // Derived at once, so level and colour agree; a material without this keyword keeps the
        // default level.
        DeriveLevel(m);
        return 0;
      }
      case kSpecularExponent:
        return Float(m.specExp);
      case kIntensity:
        return Float(m.intensity);
      case kRefractivity:
        return Float(m.refractivity);
      case kAbsorption:
        return Float(m.absorption);
      case kReflectCorrection:
        return Float(m.reflectCorrection);
      case kShadow:
        if (RdSGASw(m.shadow) < 0) return -1;
        // One switch in the file drives both shadow flags, as in the line format.
        m.shadow2 = m.shadow;
        return 0;
      case kMakeShadow:
        return RdSGASw(m.makeShadow);
      case kBackEmission:
        return RdSGASw(m.backEmission);
      case kRefract:
        return RdSGASw(m.refract);
      case kReflect:
        return RdSGASw(m.reflect);
      case kFresnel:
        return RdSGASw(m.fresnel);
      case kInnerReflect:
        return RdSGASw(m.innerReflect);
      case kThin:
        return RdSGASw(m.thin);
      case kSpecularShot:
        return RdSGASw(m.specularShot);
      case kSpecularShadow:
        return RdSGASw(m.specularShadow);
      case kTexture: {
        // The map is added first and then filled in place. The reference holds because the nested
        // handler never adds to the same list; each further block of this kind adds another map.
        TXT_MAP& t = m.txt_map.emplace_back();
        return Block([&](int code) { return Texture(t, code); });
      }
      case kBump: {
        BMP_MAP& b = m.bmp_map.emplace_back();
        return Block([&](int code) { return Bump(b, code); });
      }
      case kReflection: {
        RFL_MAP& r = m.rfl_map.emplace_back();
        return Block([&](int code) { return Reflection(r, code); });
      }
      default:
        return 0;
    }
  }

  // Some codes, such as kMirror, also occur in a material block with another type of value, so the
  // handler that receives a code decides how it is read.
  static int Texture(TXT_MAP& t, int k) {
    switch (k) {
      case kName:
        if (RdSGAStr(t.txt_nam) < 0) return -1;
        if (t.txt_nam.empty()) t.txt_nam = "none";
        return 0;
      case kMirror:
        return RdSGASw(t.mirror);
      case kRepeat:
        return RdSGASw(t.repeat);
      case kFilter:
        return RdSGASw(t.filter);
      case kSequential:
        return RdSGASw(t.sequential);
      case kBrightness:
        return Float(t.brightness);
      case kScale:
        return Pair(t.sclU, t.sclV);
      case kShift:
        return Pair(t.sftU, t.sftV);
      case kRotate:
        return Degrees(t.rot);
      case kSequentialRepeat:
        return SequenceMode(t.seqRepeat);
      // Label, blend and alpha blend exclude each other: each sets both fields, so the last block
      // in the file decides.
      case kLabel:
        t.label = 1;
        t.blend = 0;
        return Block([&](int code) {
          if (code == kSpecular) return Float(t.label1);
          if (code == kBumpHeight) return Float(t.label2);
          return 0;
        });
      case kBlend:
        t.label = 0;
        t.blend = 1;
        return Block([&](int code) { return code == kBlendRatio ? Float(t.blendRatio) : 0; });
      case kAlphaBlend:
        t.label = 0;
        t.blend = 2;
        // Nothing inside is used, but the block has to be read through to its closing brace.
        return Block([](int) { return 0; });
      case kFullMask:
      case kImageMask:
        // Gives 0 for the full mask and 1 for the image mask, which relies on the two codes being
        // neighbours in the enum; the two masks below continue with 2 and 3.
        t.mask = static_cast<uint8_t>(k - kFullMask);
        return Block([](int) { return 0; });
      case kLightMask:
        t.mask = 2;
        return Block([&](int code) { return code == kThresholdLight ? RdSGAInt(t.threshold) : 0; });
      case kColorMask:
        t.mask = 3;
        return Block([&](int code) {
          if (code == kKeyColor) return RdSGAInts(3, t.keyColor.data());
          if (code == kDeltaColor) return RdSGAInts(3, t.deltaColor.data());
          return 0;
        });
      default:
        return 0;
    }
  }

  static int Bump(BMP_MAP& b, int k) {
    switch (k) {
      case kName:
        return RdSGAStr(b.bmp_nam);
      case kMirror:
        return RdSGASw(b.mirror);
      case kRepeat:
        return RdSGASw(b.repeat);
      case kSequential:
        return RdSGASw(b.sequential);
      case kScale:
        return Pair(b.sclU, b.sclV);
      case kShift:
        return Pair(b.sftU, b.sftV);
      case kRotate:
        return Degrees(b.rot);
      case kHeight:
        if (Float(b.height) < 0) return -1;
        // The same scale of 255 as in the line format, applied only once the value was read.
        b.height /= 255.0f;
        return 0;
      case kSequentialRepeat:
        return SequenceMode(b.seqRepeat);
      default:
        return 0;
    }
  }

  static int Reflection(RFL_MAP& r, int k) {
    switch (k) {
      case kName:
        return RdSGAStr(r.rfl_map_nam);
      case kRotate: {
        // Read as doubles and converted to radians before narrowing to float.
        CVector3D angles;
        if (RdSGATrp(angles) < 0) return -1;
        r.rot = CVector3F(static_cast<float>(CvtDegToRad(angles.x)), static_cast<float>(CvtDegToRad(angles.y)),
                          static_cast<float>(CvtDegToRad(angles.z)));
        return 0;
      }
      case kSequential:
        return RdSGASw(r.sequential);
      case kSequentialRepeat:
        return SequenceMode(r.seqRepeat);
      default:
        return 0;
    }
  }
};

}  // namespace

int ReadMtl(std::string_view path) {
  // Not while another import (pumping messages) holds the tables.
  ImportScope scope;
  if (!scope.Acquired()) return -1;
  int version = 0;
  {
    ImportFilePtr file = OpenImportFile(path);
    // Nothing has been changed up to here, so a missing file or a wrong header leaves the table as
    // it was.
    if (file == nullptr || ReadTxtHdr(file.get(), "mtl", &version) != 0) return -1;
    MtlTable& table = Table();
    // Replaces whatever an earlier file left, before any of the body is read.
    table.entries.assign(kMtlTableStep, MTL());
    table.used = 0;
    // 100 needs its own test because it lies above the first block version; 101 and higher are
    // block files again.
    if (version <= kMtlLineVersionMax || version == kMtlLineVersionSpecial) {
      if (LineReader(file.get(), version).Read() < 0) return -1;
      file.reset();
    } else {
      // The tokenizer opens the path itself, so this handle is closed first.
      file.reset();
      if (!OpnSGA(path, 0, kSgaKindMtl, kMtlBlockVersion)) return -1;
      const int result = BlockReader().Read();
      // Closed before the result is looked at, so that a malformed body does not leave the
      // tokenizer open.
      ClsSGA(-1);
      if (result < 0) return -1;
    }
  }
  // The maps are not used by the parts.
  for (MTL& m : Table().entries) {
    m.txt_map.clear();
    m.bmp_map.clear();
    m.rfl_map.clear();
  }
  return 0;
}

// Leaves no entries at all, not even the first step; the next ReadMtl makes them anew.
void DelAllMtl() {
  MtlTable& table = Table();
  table.entries.clear();
  table.used = 0;
}
