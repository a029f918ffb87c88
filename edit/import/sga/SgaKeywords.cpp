/*
 * Holds the words a scene text may use, as constant lists, and hands out one SgaKeywords record
 * per kind. A word's code is its position in its list, so no numbers are stored here and the order
 * of the entries is what code comparing against fixed codes relies on. The long and short spelling
 * of a word share an index and therefore a code; a kind without short spellings passes its long
 * list twice. The records are views of arrays that last as long as the program, so nothing is
 * copied or freed.
 */
#include "edit/import/sga/SgaKeywords.h"

#include <array>

namespace {

using namespace std::string_view_literals;

constexpr std::array kSgaTypes = {"BackRadiosity"sv, "BezierCurve"sv, "BezierSurface"sv, "CylinderProjection"sv,
                                  "FrontRadiosity"sv, "HexProjection"sv, "MeshPolygon"sv, "Object"sv,
                                  "ParallelProjection"sv, "Patch"sv, "PolygonSurface"sv, "PolylinePolygon"sv,
                                  "QuadranglePolygon"sv, "RandomPolygon"sv, "SphereProjection"sv, "SpokePolygon"sv,
                                  "StripPolygon"sv, "TrianglePolygon"sv, "Vertex"sv};
// Entry i abbreviates entry i of kSgaTypes: "SRP" stands at index 16 like "StripPolygon", so both
// give code 17.
constexpr std::array kSgaTypesShort = {"BR"sv,  "BC"sv,  "BS"sv,  "CYL"sv, "FR"sv,  "HEX"sv, "MSH"sv,
                                       "OBJ"sv, "PAL"sv, "PAT"sv, "PS"sv,  "PLY"sv, "QUE"sv, "RND"sv,
                                       "SPH"sv, "SPK"sv, "SRP"sv, "TRI"sv, "VTX"sv};
// Codes count from 101: "angle1" is 101, "scale" 118, "scaleXYZ" 125. Words are compared byte for
// byte, so the spelling here, as in "controllPointIndex", is the one a file has to use. The order
// is not alphabetical at the end, and sorting it would change codes.
constexpr std::array kSgaAttrs = {"angle1"sv, "angle2"sv, "allEmission"sv, "center"sv, "column"sv,
                                  "controllPointIndex"sv, "directIllumination"sv, "display"sv, "emission"sv,
                                  "height"sv, "illumination"sv, "material"sv, "name"sv, "normal"sv,
                                  "patchDivision"sv, "point"sv, "rotate"sv, "scale"sv, "segmentDivision"sv,
                                  "shift"sv, "texture"sv, "vertexIndex"sv, "width"sv, "light"sv, "scaleXYZ"sv};
// "scl" has index 17 like "scale", so either spelling gives 118.
constexpr std::array kSgaAttrsShort = {"a1"sv,  "a2"sv,  "ae"sv,  "cen"sv, "clm"sv, "cpi"sv, "dir"sv,
                                       "dpy"sv, "ems"sv, "hig"sv, "ilm"sv, "mtl"sv, "nam"sv, "nml"sv,
                                       "pd"sv,  "pnt"sv, "rot"sv, "scl"sv, "sd"sv,  "sft"sv, "txt"sv,
                                       "vi"sv,  "wid"sv, "lgt"sv, "sclXYZ"sv};

// Material types have no short spellings; kKinds puts this list in both places.
constexpr std::array kMtlTypes = {"Material"sv, "Texture"sv,   "Bump"sv,      "Reflection"sv,
                                  "Label"sv,    "Blend"sv,     "AlphaBlend"sv, "FullMask"sv,
                                  "ImageMask"sv, "LightMask"sv, "ColorMask"sv};
// Attribute codes belong to their kind: "name" is 101 here and for lights, 113 in the surface list
// and 121 in the render list, so a code means nothing without the kind it was read under.
constexpr std::array kMtlAttrs = {
    "name"sv,         "ambient"sv,      "diffuse"sv,   "highlight"sv,         "mirror"sv,         "transparency"sv,
    "transmission"sv, "specularExponent"sv, "shadow"sv, "makeShadow"sv,       "backEmission"sv,   "intensity"sv,
    "refract"sv,      "reflect"sv,      "refractivity"sv, "fresnel"sv,        "absorption"sv,     "reflectCorrection"sv,
    "innerReflect"sv, "repeat"sv,       "filter"sv,    "specular"sv,          "bumpHeight"sv,     "brightness"sv,
    "scale"sv,        "shift"sv,        "rotate"sv,    "height"sv,            "sequential"sv,     "thin"sv,
    "sequentialRepeat"sv, "blendRatio"sv, "thresholdLight"sv, "keyColor"sv,   "deltaColor"sv,     "specularShot"sv,
    "specularShadow"sv};
// Differs from the long list in the last two words alone, codes 136 and 137. The unchanged words
// are repeated to keep the indices aligned.
constexpr std::array kMtlAttrsShort = {
    "name"sv,         "ambient"sv,      "diffuse"sv,   "highlight"sv,         "mirror"sv,         "transparency"sv,
    "transmission"sv, "specularExponent"sv, "shadow"sv, "makeShadow"sv,       "backEmission"sv,   "intensity"sv,
    "refract"sv,      "reflect"sv,      "refractivity"sv, "fresnel"sv,        "absorption"sv,     "reflectCorrection"sv,
    "innerReflect"sv, "repeat"sv,       "filter"sv,    "specular"sv,          "bumpHeight"sv,     "brightness"sv,
    "scale"sv,        "shift"sv,        "rotate"sv,    "height"sv,            "sequential"sv,     "thin"sv,
    "sequentialRepeat"sv, "blendRatio"sv, "thresholdLight"sv, "keyColor"sv,   "deltaColor"sv,     "spcSot"sv,
    "spcShw"sv};

constexpr std::array kLgtTypes = {"Ambient"sv, "Parallel"sv, "Point"sv, "Spot"sv, "Data"sv, "SoftShadow"sv,
                                  "DayLight"sv};
// "DL" for "DayLight" is the one abbreviation; both give code 7.
constexpr std::array kLgtTypesShort = {"Ambient"sv, "Parallel"sv, "Point"sv, "Spot"sv, "Data"sv, "SoftShadow"sv,
                                       "DL"sv};
// Case separates types from attributes: "Data" is light type 5, "data" is attribute 109.
constexpr std::array kLgtAttrs = {
    "name"sv,      "position"sv,     "direction"sv, "priority"sv,     "color"sv,        "intensity"sv,
    "angle"sv,     "limit"sv,        "data"sv,      "makeShadow"sv,   "attenuation"sv,  "halfAngle"sv,
    "cutAngle"sv,  "deltaAngle"sv,   "radius"sv,    "sample"sv,       "switch"sv,       "city"sv,
    "cityPosition"sv, "timeZone"sv,  "time"sv,      "sunColor"sv,     "sunIntensity"sv, "ground"sv,
    "groundColor"sv, "sky"sv,        "skyCondition"sv, "skyFix"sv,    "window"sv,       "windowDirection"sv,
    "northDirection"sv, "skyIntensity"sv, "meshColor"sv};
// The words up to "switch" are the same as in the long list; from "city" (118, short "cty") on
// most are shortened, while "sky" and "skyFix" stay whole.
constexpr std::array kLgtAttrsShort = {
    "name"sv,      "position"sv,     "direction"sv, "priority"sv,     "color"sv,        "intensity"sv,
    "angle"sv,     "limit"sv,        "data"sv,      "makeShadow"sv,   "attenuation"sv,  "halfAngle"sv,
    "cutAngle"sv,  "deltaAngle"sv,   "radius"sv,    "sample"sv,       "switch"sv,       "cty"sv,
    "ctyPos"sv,    "timZon"sv,       "tim"sv,       "sunCol"sv,       "sunIntn"sv,      "gnd"sv,
    "gndCol"sv,    "sky"sv,          "skyCnd"sv,    "skyFix"sv,       "wdw"sv,          "wdwDir"sv,
    "nthDir"sv,    "skyIntn"sv,      "mshCol"sv};

constexpr std::array kRndrTypes = {"Zbuffer"sv, "ScanLine"sv, "RayTrace"sv, "Radiosity"sv, "BackImage"sv,
                                   "Pattern"sv};
// "boxelDivision" (104) and "boxelDivisions" (134) are separate attributes. Whole words are
// compared, so the shorter one does not catch the longer.
constexpr std::array kRndrAttrs = {
    "shading"sv,          "acceleration"sv,       "boxelStep"sv,         "boxelDivision"sv,    "maxReflect"sv,
    "maxRefruct"sv,       "transmittion"sv,       "shot"sv,              "maxIllumination"sv,  "minIllumination"sv,
    "directLight"sv,      "ambient"sv,            "mapping"sv,           "glMapping"sv,        "monitor"sv,
    "skipBack"sv,         "doubleFace"sv,         "referenceDistance"sv, "maxLuminous"sv,      "gammaLuminous"sv,
    "name"sv,             "position"sv,           "type"sv,              "color1"sv,           "color2"sv,
    "frontClip"sv,        "fogType"sv,            "fogDensity"sv,        "fogStart"sv,         "fogEnd"sv,
    "fogColor"sv,         "fixAttenuation"sv,     "aspect"sv,            "boxelDivisions"sv,   "boxelUpdate"sv,
    "sequential"sv,       "sequentialRepeat"sv,   "snap"sv,              "motionBlur"sv,       "sample"sv,
    "newTextureFilter"sv, "limitTextureFilter"sv, "offsetTextureFilter"sv, "limitImageFilter"sv, "detectAlias"sv,
    "typeUntialias"sv,    "typeAccumulate"sv,     "fieldDepth"sv,        "scale"sv,            "boxelMiniPolygon"sv,
    "colorThreshold"sv};

constexpr std::array kViewTypes = {"Current"sv, "Memory"sv};
constexpr std::array kViewAttrs = {
    "center"sv,      "rotate"sv,     "shift"sv,      "eyeDistance"sv,  "angle"sv,      "screenDistance"sv,
    "screenWidth"sv, "nearClip"sv,   "farClip"sv,    "projection"sv,   "multiCenter"sv, "multiScale"sv,
    "multiClip"sv,   "fixAxis"sv,    "eyeCenter"sv,  "target"sv,       "twist"sv,      "fixTarget"sv,
    "targetAxis"sv,  "focalLength"sv, "fstop"sv,     "shutterSpeed"sv, "switch"sv};

// Catches a word added to one list and forgotten in its partner. Only the lengths are compared, so
// two swapped entries still compile and give a word the code of its neighbour.
static_assert(kSgaTypes.size() == kSgaTypesShort.size() && kSgaAttrs.size() == kSgaAttrsShort.size());
static_assert(kMtlAttrs.size() == kMtlAttrsShort.size() && kLgtAttrs.size() == kLgtAttrsShort.size());
static_assert(kLgtTypes.size() == kLgtTypesShort.size());

// The rows follow the order of SgaKind, because GetSgaKeywords uses the kind as an index. Where a
// kind lacks short words the long list stands in, which changes no code since both searches find
// the same index.
const SgaKeywords kKinds[] = {
    {kSgaTypes, kSgaAttrs, kSgaTypesShort, kSgaAttrsShort, "sga"sv},
    {kMtlTypes, kMtlAttrs, kMtlTypes, kMtlAttrsShort, "mtl"sv},
    {kLgtTypes, kLgtAttrs, kLgtTypesShort, kLgtAttrsShort, "lgt"sv},
    {kRndrTypes, kRndrAttrs, kRndrTypes, kRndrAttrs, "rndr"sv},
    {kViewTypes, kViewAttrs, kViewTypes, kViewAttrs, "view"sv},
};

}  // namespace

const SgaKeywords* GetSgaKeywords(int kind) {
  if (kind < kSgaKindSga || kind > kSgaKindView) return nullptr;
  // Kinds start at 1 and rows at 0: kSgaKindLgt (3) gives row 2, the "lgt" lists. The pointer
  // stays valid for the whole run and is not to be freed.
  return &kKinds[kind - kSgaKindSga];
}
