#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/geometry/pictures/Color.h"
#include "core/geometry/primitives/Vector.h"
#include "core/scene/element/TreeElm.h"
#include "core/scene/surface/Bmp.h"
#include "platform/drawing/Gdi.h"
#include "platform/os/GlobalMemory.h"

class CArchive;
class CModelDoc;

// The clipboard format name that materials travel under.
inline constexpr char kMaterialClipFormat[] = "ORV_MTL";

// The look of a surface: a diffuse colour and six optional optical
// properties, with its GL material, a rendered sample sphere and its record.
// The name is the tree entry's name.
class CMaterial : public CTreeElm {
 public:
  // The values a material record holds. Fields of newer format versions are
  // empty when the record predates them.
  struct Record {
    int32_t number = -1;
    std::string name;
    uint8_t reflectanceOn = 0;
    uint8_t glossOn = 0;
    uint8_t highlightOn = 0;
    uint8_t transparencyOn = 0;
    uint8_t emissionOn = 0;
    float red = 1.0f;
    float green = 1.0f;
    float blue = 1.0f;
    float reflectance = 0.0f;
    float gloss = 0.0f;
    float highlight = 0.0f;
    float transparency = 0.0f;
    float emission = 0.0f;
    std::optional<int32_t> templateNumber;
    bool hasReflection = false;
    std::unique_ptr<CBMP> sample;
  };

  CMaterial();
  // Copies everything but the GL state, duplicating the sample picture.
  CMaterial(const CMaterial& other);
  CMaterial& operator=(const CMaterial&) = delete;
  ~CMaterial() override;

  // Sets the GL material of front and back faces; the colour's alpha becomes
  // the opacity.
  void Apply();
  // Stores the colour; with apply non-zero it also becomes the GL diffuse
  // colour of front and back faces.
  void SetColor(const CColor& color, int apply);
  // Takes every value of the other material but its sample picture and GL
  // state: the element bytes, the tree entry (keeping its own tree item), the
  // owner document, the numbers, the switches, the colour and the values.
  void CopyValues(const CMaterial& other);
  // 1 when the other material looks the same: name, switches, colour without
  // alpha and the six values; 0 otherwise and for null.
  int IsEqual(const CMaterial* other) const;

  // Renders the material on a sphere into the sample picture (24-bit) and
  // returns it; the material keeps it. Null, and no sample, for a bad size.
  CBMP* CreateSample(int width, int height);
  // The background of the sample at x, y (in sphere radii from the centre).
  void GetSampleBack(double x, double y, COLORREF& color) const;
  // Shades one sphere pixel of normal n over the colour behind it.
  void ShadeSample(const CVector3D& n, COLORREF& color) const;

  // Reads a material file; 0, with the material unchanged, when it cannot be
  // opened. Without keepSample the record's sample picture is dropped.
  // Damaged files throw the archive's or the file's exception.
  int Load(const std::string& path, int keepSample);
  // Writes a material file, with the sample picture only when withSample;
  // 0 when the file cannot be created.
  int Save(const std::string& path, int withSample);

  // Drops the sample picture and returns the record in a new clipboard block.
  HGLOBAL GetGlobalData();
  // Reads the material from a clipboard block, which stays the caller's;
  // 0 for a null block.
  int SetGlobalData(const HGLOBAL& data);

  static CArchive& Write(CArchive& ar, const CMaterial& material);
  // Reads a whole record before changing anything, so that a damaged one
  // leaves the material as it was.
  static CArchive& Read(CArchive& ar, CMaterial& material);
  static Record ReadRecord(CArchive& ar);
  void SetRecord(Record record);

  std::string GetName() const { return GetTreeInfo()->GetName(); }
  void SetName(std::string name) { GetTreeInfo()->SetName(std::move(name)); }

  CBMP* GetSample() const { return m_sample.get(); }
  void SetSample(std::unique_ptr<CBMP> sample);
  std::unique_ptr<CBMP> ReleaseSample() { return std::move(m_sample); }

  // The light of every sample rendering; zero until the first one.
  static CVector3D m_lightDirection;

  CModelDoc* m_pDoc = nullptr;  // the document holding the material; not owned, never stored
  int32_t m_number = -1;
  int32_t m_template = -1;  // preset of the settings dialog, -1 user-defined
  uint8_t m_reflectanceOn = 0;
  uint8_t m_glossOn = 0;  // stored and compared only
  uint8_t m_highlightOn = 0;
  uint8_t m_transparencyOn = 0;
  uint8_t m_emissionOn = 0;
  uint8_t m_reflectionOn = 0;
  CColor m_color{1.0f, 1.0f, 1.0f};
  float m_reflectance = 0.0f;    // 0..1
  float m_gloss = 0.0f;          // 0..1, sharpness of the highlight
  float m_highlight = 0.0f;      // 0..1, strength of the highlight
  float m_transparency = 0.0f;   // 0..1
  float m_emission = 0.0f;       // lm/m²
  float m_emissionScale = 1.0f;  // applied to the GL emission; never stored
  float m_reflection = 0.0f;     // 0..1
  // Brightness of the lighting engine's dimming: applied while m_factorOn is
  // set; copied, never stored or compared.
  uint8_t m_factorOn = 0;
  float m_factor = 1.0f;

 private:
  std::unique_ptr<CBMP> m_sample;
};

// An ordered list of materials that owns them; other records refer to its
// materials by index. Entries may be null.
class CMaterialAry {
 public:
  CMaterialAry() = default;
  CMaterialAry(const CMaterialAry&) = delete;
  CMaterialAry& operator=(const CMaterialAry&) = delete;
  virtual ~CMaterialAry();

  int GetSize() const { return static_cast<int>(m_materials.size()); }
  // Throws std::out_of_range for an index outside the array.
  CMaterial* GetAt(int i) const;
  CMaterial* operator[](int i) const { return GetAt(i); }

  // Appends a copy of the material. With `added` given, an equal material
  // already held is returned instead and *added says whether one was
  // appended. Null for a null material.
  CMaterial* Add(const CMaterial* material, int* added = nullptr);
  // The same without copying: the array takes the material over when it
  // appends it, and leaves it with the caller when it returns an equal one.
  CMaterial* Add(std::unique_ptr<CMaterial>& material, int* added = nullptr);
  // Appends an entry as it is, null included (the readers' way).
  void Append(std::unique_ptr<CMaterial> material);
  // The first material with exactly this red, green and blue, else a new
  // default material of this colour.
  CMaterial* AddColor(const CColor& color);
  // Deletes the first material equal to the given one; 1 when there was one.
  int Delete(const CMaterial* material);
  // Takes this very material off the array and hands it back; null when it is
  // not there.
  std::unique_ptr<CMaterial> Release(const CMaterial* item);
  // Position of this very material; -1 for null or when absent.
  int GetIndex(const CMaterial* material) const;
  // The first material of the name, or null.
  CMaterial* FindByName(const std::string& name) const;
  void DeleteAll();
  // Hands every entry over to the caller, in order, leaving the array empty.
  std::vector<std::unique_ptr<CMaterial>> TakeAll();

 private:
  CMaterial* FindEqual(const CMaterial* material) const;

  std::vector<std::unique_ptr<CMaterial>> m_materials;
};
