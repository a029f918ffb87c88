#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/geometry/pictures/Color.h"
#include "core/geometry/primitives/Matrix.h"
#include "core/geometry/primitives/Vector.h"
#include "core/scene/attach/AttachElm.h"
#include "core/scene/render/context/GlLight.h"
#include "platform/os/GlobalMemory.h"

class CArchive;
class CBMP;
class CLampWeb;
class CLoop3D;

// The clipboard format name that lamps travel under.
inline constexpr char kLampClipFormat[] = "ORV_LMP";

// A light source: a lamp placed on a surface or in a part, the sun and sky of
// a lighting document. It carries its colour, intensity and distribution,
// sets up its OpenGL light (CGlLight) and gives the lighting calculation its
// flux per candela.
class CLamp : public CAttachElm, public CGlLight {
 public:
  // Distributions; any value not listed is a plain cosine law.
  static constexpr uint8_t kDistributionCosine = 0;
  static constexpr uint8_t kDistributionUniform = 1;
  static constexpr uint8_t kDistributionSpot = 2;  // cosine to the spot exponent
  static constexpr uint8_t kDistributionWeb = 4;   // light-distribution table

  static constexpr uint8_t kDefaultPreset = 255;
  static constexpr int32_t kDefaultNumber = -1;
  static constexpr float kDefaultSpotExponent = 1.0f;
  static constexpr float kDefaultCutoff = 1.5707964f;  // radians, half the cone
  static constexpr double kDefaultSize = 100.0;
  // Closing byte of the lamp record.
  static constexpr uint8_t kRecordEnd = 8;

  // A lamp with the defaults, its box holding the origin.
  CLamp();
  // Copies the element, tree and display parts and every lamp value, and
  // duplicates the distribution table and the thumbnail.
  CLamp(const CLamp& other);
  CLamp& operator=(const CLamp& other);
  ~CLamp() override;

  // Lamps are placed without links or cut-outs.
  int GetAttachKind() override { return kAttachKindLamp; }
  int SetupAttach(CAttach* /*attach*/, int /*flag*/) override { return 1; }

  void Draw(CRC* rc) override { DrawSymbol(rc); }
  // 1 when the other lamp gives the same light: name, light type and
  // distribution, number, colour, the first extra value, intensity, spot
  // exponent, cut-off, range and length, and for a distribution lamp its
  // file; else 0 (also for null).
  int IsEqual(const CLamp* other) const;
  // A placed lamp is picked through its attachment's outline, never itself.
  CDspObj* HitTest(CPC* /*pc*/, const CMatrix3D* /*placement*/) override { return nullptr; }

  // Back to the defaults; drops the distribution table and the thumbnail.
  void SetDefault();
  // Computes the flux factor, the flux per candela of intensity.
  void Calc();

  // The axis of the lamp and, for a line lamp, its tube, as yellow lines
  // without depth test and lighting; the GL state is restored afterwards.
  // Nothing for a dead or hidden lamp.
  void DrawSymbol(CRC* rc);
  // The square footprint of side m_size around the lamp's origin in its XY
  // plane, placed by `placement` and then by `extra` when given. Returns 1.
  int GetOutline(CLoop3D& outline, const CMatrix3D& placement, const CMatrix3D* extra = nullptr) const;
  // A lamp's outline on its carrier is its footprint.
  int GetAttachOutline(CLoop3D& outline, const CMatrix3D& placement, const CMatrix3D* extra) const override {
    return GetOutline(outline, placement, extra);
  }

  void Write(CArchive& ar) const;
  // The same record with `preview` in place of the thumbnail.
  void WriteWith(CArchive& ar, const CBMP* preview) const;
  // Reads a whole record before changing anything: a damaged one throws the
  // archive's exception and leaves the lamp as it was.
  void Read(CArchive& ar);

  // Reads a lamp item file (one lamp record); the thumbnail stays only with
  // keepImage. 0, the lamp unchanged, when the file cannot be opened; a
  // damaged file throws the archive's or the file's exception.
  int Load(const std::string& path, int keepImage);
  // Writes a lamp item file, with the thumbnail only when withImage; 0 when
  // the file cannot be created. An earlier file is replaced only once all
  // is written.
  int Save(const std::string& path, int withImage) const;
  // Drops the thumbnail and returns the lamp record in a new clipboard block.
  HGLOBAL GetGlobalData();
  // Reads a lamp from a clipboard block, which stays the caller's; 0 for a
  // null block. A damaged block throws the archive's exception and changes
  // nothing.
  int SetGlobalData(const HGLOBAL& data);

  // Renders the lamp lighting a plane below it into its thumbnail, a 24-bit
  // w x h picture with a grey frame, and returns it; null, and no thumbnail,
  // for a size below 1.
  CBMP* MakeImage(int w, int h);

  CLampWeb* GetWeb() const { return m_web.get(); }
  void SetWeb(std::unique_ptr<CLampWeb> web);
  CBMP* GetThumbnail() const { return m_thumbnail.get(); }
  void SetThumbnail(std::unique_ptr<CBMP> thumbnail);

  uint8_t m_preset = kDefaultPreset;  // stored and copied only
  uint8_t m_distribution = kDistributionCosine;
  uint8_t m_shadow = 1;               // 1: the lamp casts shadows
  uint8_t m_extraSwitch2 = 1;         // stored and copied only
  int32_t m_number = kDefaultNumber;  // stored and copied only
  float m_extraValue1 = 0.0f;         // stored and copied only
  float m_fluxFactor = 0.0f;          // flux per candela, from Calc
  float m_length = 0.0f;              // of a line lamp
  float m_extraValue2 = 0.0f;         // stored and copied only
  std::string m_webFileName;          // the file the distribution table came from
  CVector3F m_position;
  CMatrix3D m_transform;
  float m_spotExponent = kDefaultSpotExponent;
  float m_cutoff = kDefaultCutoff;
  float m_range = 0.0f;          // mm the light reaches; 0 unlimited
  double m_size = kDefaultSize;  // side of the footprint; the drawn axis is 5 sizes long
  double m_extraValue4 = 0.0;    // copied only

 private:
  // The lamp values and the file name, without the owned objects.
  void CopyLampValues(const CLamp& other);
  void ReadFields(CArchive& ar);

  std::unique_ptr<CLampWeb> m_web;  // only meaningful with kDistributionWeb
  std::unique_ptr<CBMP> m_thumbnail;
};

// Reads and discards the 31 bytes of lamp data that old documents hold.
void SkipBytes31(CArchive& ar);

// The lamps of a part. The array owns its lamps.
class CLampAry {
 public:
  CLampAry() = default;
  CLampAry(const CLampAry&) = delete;
  CLampAry& operator=(const CLampAry&) = delete;
  virtual ~CLampAry();

  int GetSize() const { return static_cast<int>(m_lamps.size()); }
  // Throws std::out_of_range for an index outside the array.
  CLamp* GetAt(int i) const { return m_lamps.at(static_cast<size_t>(i)).get(); }
  CLamp* operator[](int i) const { return GetAt(i); }
  // Appends an entry as it is, null included (the readers' way).
  CLamp* Add(std::unique_ptr<CLamp> lamp);
  // With `added`: sets it to 0 and returns the first equal lamp held (alive
  // or not), else appends a copy, sets it to 1 and returns the copy. Without
  // it: appends a copy. Null gives null.
  CLamp* Add(const CLamp* lamp, int* added);
  // Deletes and removes the first lamp equal to this one; 0 when none is.
  int Delete(const CLamp* lamp);
  // Position of this very lamp; -1 for null or when absent.
  int GetIndex(const CLamp* lamp) const;
  void DeleteAll();
  // Hands every entry over to the caller, in order, leaving the array empty.
  std::vector<std::unique_ptr<CLamp>> TakeAll();

 private:
  std::vector<std::unique_ptr<CLamp>> m_lamps;
};
