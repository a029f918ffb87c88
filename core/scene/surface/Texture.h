#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/geometry/pictures/Color.h"
#include "core/geometry/primitives/Box.h"
#include "core/scene/element/TreeElm.h"
#include "core/scene/render/context/TextureGlParameters.h"
#include "core/scene/surface/Bmp.h"
#include "platform/os/GlobalMemory.h"

class CArchive;
class CModelDoc;
class CRC;

// The clipboard format name that textures travel under.
inline constexpr char kTextureClipFormat[] = "ORV_TXT";

// A pattern laid on surfaces: a picture tiled at a real size in millimetres,
// turned by an angle, with its GL texture object, a small preview picture
// and its record. The name is the tree entry's name.
class CTexture : public CTreeElm {
 public:
  static constexpr double kDefaultSize = 1000.0;  // mm, one tile
  // Sizes below this count as unset.
  static constexpr double kMinSize = 0.001;

  // The values that fields 1 to 13 of a texture record hold, with the
  // version-dependent defaults already applied.
  struct Record {
    std::unique_ptr<CBMP> preview;
    std::string name;
    uint8_t firstOn = 1;
    uint8_t sizeOn = 1;
    int32_t pixelWidth = 0;
    int32_t pixelHeight = 0;
    double width = kDefaultSize;
    double height = kDefaultSize;
    double angle = 0.0;
    double value2 = 0.0;
    double value3 = 0.0;
    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;
    uint8_t reflectionOn = 0;
    // Empty in records older than the repeat, filter and alpha switches.
    std::optional<uint8_t> repeatOn;
    std::optional<uint8_t> filterOn;
    std::optional<uint8_t> alphaOn;
  };

  CTexture();
  // A default texture whose picture is read from a BMP or JPEG file: it takes
  // the picture's pixel size and the name. Without the file, or when it
  // cannot be read, it has no picture and keeps the default name.
  CTexture(const std::string& picturePath, const std::string& name);
  // Copies everything but the GL texture, duplicating both pictures; the
  // copy's gamma is 1.
  CTexture(const CTexture& other);
  CTexture& operator=(const CTexture&) = delete;
  ~CTexture() override;

  // Takes every value of the other texture but its pictures, gamma and GL
  // texture: the element bytes, the tree entry (keeping its own tree item),
  // the owner document, the switches, pixel size, sizes, angle, values and
  // colour.
  void CopyValues(const CTexture& other);
  // Back to the defaults, without GL texture and pictures; name, element
  // bytes and owner stay.
  void Reset();

  // Creates the GL texture from the texture picture (which must already have
  // sizes OpenGL takes); smooth asks for linear minification. 0 for a dead
  // texture, 1 otherwise.
  int CreateGL(int smooth);
  // 1 when a GL texture was deleted; 0, without a GL call, for a dead
  // texture or one that has none.
  int DeleteGL();
  // The wrap and filters of the GL texture; smooth as for CreateGL.
  TextureGlParameters GetGlParameters(int smooth) const;
  // Gives the GL texture `name` the parameters and the texture picture.
  void Upload(unsigned int name, const TextureGlParameters& parameters) const;
  // Each texture object has its own serial number, a copy a new one.
  uint64_t GetSerial() const { return m_serial; }
  // Counts the changes of the picture. Whoever changes the texture picture
  // in place calls Changed, so that render contexts upload it again.
  uint64_t GetRevision() const { return m_revision; }
  void Changed() { ++m_revision; }

  // The real tile size; a size below 0.001 gives 1000 and the result 0.
  int GetSize(double& width, double& height) const;
  // The size the pattern takes on a surface of that box: the real tile size
  // when it has one, else the box's larger horizontal extent by the larger
  // of its smaller horizontal one and its height.
  void GetPatternSize(const CBox3D& box, double& width, double& height) const;
  // 1 when the other texture has the same name, switches, sizes, angle,
  // values and colour; 0 for null and for one with a pending gamma.
  int IsEqual(const CTexture* other) const;

  // Drops the preview picture and returns the texture with its picture in a
  // new clipboard block.
  HGLOBAL GetGlobalData();
  // Reads a texture from a clipboard block, which stays the caller's. 1 when
  // it brought a texture picture, 0 for a null block or data without one.
  // A damaged block throws the archive's exception and changes nothing.
  int SetGlobalData(const HGLOBAL& data);

  // Reads a texture file: the record's preview replaces the current one and
  // stays only with keepPreview; withSource also reads the texture picture
  // that follows. 0, with the texture unchanged, when the file cannot be
  // opened; a damaged file throws and changes nothing.
  int Load(const std::string& path, int keepPreview, int withSource);
  // Writes a texture file, leaving out the pictures not asked for. 0 when the
  // file cannot be created; an earlier file is replaced only once all is written.
  int Save(const std::string& path, int withPreview, int withSource) const;

  // Replaces the preview by the texture picture scaled into a w x h 24-bit
  // picture (aspect kept, black margins) and returns it; null, the preview
  // unchanged, without a texture picture.
  CBMP* MakeImage(int w, int h);

  // The whole record: fields 1 to 13, the picture flag, the texture picture
  // and the closing byte.
  static CArchive& Write(CArchive& ar, const CTexture& texture);
  // Fields 1 to 13 only; the reader of the record reads the rest with
  // ReadTexturePicture. A damaged record leaves the texture as it was.
  static CArchive& Read(CArchive& ar, CTexture& texture);
  static Record ReadRecord(CArchive& ar);
  void SetRecord(Record record);
  // Fields 14 to 16: the picture flag, the picture when the flag is set (null
  // otherwise) and the closing byte.
  static std::unique_ptr<CBMP> ReadTexturePicture(CArchive& ar);
  // Takes a picture read from a record as the texture picture: it becomes
  // 32-bit and its average colour the texture's colour.
  void SetPictureWithColor(std::unique_ptr<CBMP> picture);

  std::string GetName() const { return GetTreeInfo()->GetName(); }
  void SetName(std::string name) { GetTreeInfo()->SetName(std::move(name)); }

  CBMP* GetPreview() const { return m_preview.get(); }
  void SetPreview(std::unique_ptr<CBMP> preview) { m_preview = std::move(preview); }
  // The RGBA picture that OpenGL receives.
  CBMP* GetPicture() const { return m_picture.get(); }
  void SetPicture(std::unique_ptr<CBMP> picture) {
    m_picture = std::move(picture);
    Changed();
  }
  std::unique_ptr<CBMP> ReleasePicture() {
    Changed();
    return std::move(m_picture);
  }
  unsigned int GetGLName() const { return m_glName; }
  // Takes a GL texture made elsewhere (a render context's shared texture).
  void SetGLName(unsigned int name) { m_glName = name; }

  CModelDoc* m_pDoc = nullptr;  // the document holding the texture; not owned, never stored
  uint8_t m_firstOn = 1;        // stored and compared only
  uint8_t m_sizeOn = 1;         // the picture is tiled at m_width x m_height
  uint8_t m_reflectionOn = 0;   // drawn as a sphere (environment) map
  int32_t m_pixelWidth = 0;     // of the texture picture
  int32_t m_pixelHeight = 0;
  double m_width = kDefaultSize;  // mm
  double m_height = kDefaultSize;
  double m_scale = 1.0;   // never stored or compared
  double m_angle = 0.0;   // radians
  double m_value2 = 0.0;  // stored, copied and compared only
  double m_value3 = 0.0;
  CColor m_color = CColor::Gray60;  // shown when textures are not; the picture's average
  // Brightness curve of the settings dialog, applied to the pictures; never stored.
  double m_gamma = 1.0;
  uint8_t m_repeatOn = 1;  // tile the picture
  uint8_t m_filterOn = 1;  // linear magnification
  uint8_t m_alphaOn = 0;   // the picture's alpha channel is used
  // Copied and compared, never stored: the projection the texture asks for
  // when it is dropped on a part's shape as a new layer (kAsksFixedProjection,
  // kAsksCubeProjection; neither bit asks for a planar one).
  uint8_t m_lastOn = 0;
  static constexpr uint8_t kAsksFixedProjection = 0x1;
  static constexpr uint8_t kAsksCubeProjection = 0x2;

 private:
  void WriteWith(CArchive& ar, const CBMP* preview, const CBMP* picture) const;

  std::unique_ptr<CBMP> m_preview;  // 24-bit, fitted to the host's preview area
  std::unique_ptr<CBMP> m_picture;  // 32-bit RGBA, m_pixelWidth x m_pixelHeight
  unsigned int m_glName = 0;        // 0 while there is no GL texture
  uint64_t m_serial;
  uint64_t m_revision = 0;
  std::vector<uint8_t> m_pixelCopy;  // freed with the GL texture
};

// An ordered list of textures that owns them; polygons, projections and
// records refer to its textures by index. Entries may be null.
class CTextureAry {
 public:
  CTextureAry() = default;
  CTextureAry(const CTextureAry&) = delete;
  CTextureAry& operator=(const CTextureAry&) = delete;
  virtual ~CTextureAry();

  int GetSize() const { return static_cast<int>(m_textures.size()); }
  // Throws std::out_of_range for an index outside the array.
  CTexture* GetAt(int i) const;
  CTexture* operator[](int i) const { return GetAt(i); }

  // Appends a copy of the texture. With `added` given, an equal texture
  // already held is returned instead and *added says whether one was
  // appended. Null for a null texture.
  CTexture* Add(const CTexture* texture, int* added = nullptr);
  // The same without copying: the array takes the texture over when it
  // appends it, and leaves it with the caller when it returns an equal one.
  CTexture* Add(std::unique_ptr<CTexture>& texture, int* added = nullptr);
  // Appends an entry as it is, null included (the readers' way).
  void Append(std::unique_ptr<CTexture> texture);
  // Deletes the first texture equal to the given one; 1 when there was one.
  int Delete(const CTexture* texture);
  // Takes this very texture off the array and hands it back; null when it is
  // not there.
  std::unique_ptr<CTexture> Release(const CTexture* item);
  // Position of this very texture; -1 for null or when absent.
  int GetIndex(const CTexture* texture) const;
  void DeleteAll();
  // Hands every entry over to the caller, in order, leaving the array empty.
  std::vector<std::unique_ptr<CTexture>> TakeAll();

  // Gives every texture its GL texture for a frame of the render context,
  // smooth being the drawing camera's perspective switch, and unbinds. The
  // context keeps its uploads between frames and makes a texture's again
  // only when the texture changed.
  void CreateGL(CRC* rc);
  // Creates the GL textures of all textures, and unbinds.
  void CreateGL(int smooth);
  // After a frame of the render context: unbinds, and the textures let go of
  // the context's GL textures, which the context keeps. Without a context
  // the GL textures are deleted.
  void DeleteGL(CRC* rc);

 private:
  CTexture* FindEqual(const CTexture* texture) const;

  std::vector<std::unique_ptr<CTexture>> m_textures;
};
