/*
 * Stores the calculation settings in an archive and reads them back. Values carry no names or tags
 * here, so Write and Read must list the same fields in the same order and with the same types.
 */
#include "light/doc/LightCalcState.h"

#include "platform/io/Archive.h"

namespace {

// A colour is stored without its alpha.
void WriteRgb(CArchive& ar, const CColor& color) { ar << color.r << color.g << color.b; }
// The alpha keeps the value it had before the read.
void ReadRgb(CArchive& ar, CColor& color) { ar >> color.r >> color.g >> color.b; }

}  // namespace

void CLightCalcState::Write(CArchive& ar) const {
  ar << box;
  ar << quality << useDaylight << useDimming << dateTime << northAngle;
  ar << directPrecision << indirectPrecision << skyPrecision;
  ar << sunOn << skyOn;
  WriteRgb(ar, sunColor);
  WriteRgb(ar, skyColor);
  ar << exposure << gamma << subdivByBrightness;
  ar << patchSize << refineThreshold << refineFactor << minSpacing << uniformSpacing << subdivThreshold;
  ar << skyIlluminance << sunIlluminance << clearness;
  ar << ambientOn << ambientScale;
  ar << stopMode << iterationLimit << energyThreshold << timeLimit << showProgress;
}

void CLightCalcState::Read(CArchive& ar) {
  // Reading goes into a copy that is assigned only at the end, so an exception part way leaves
  // this record unchanged. The copy also carries over what is not stored.
  CLightCalcState read = *this;
  ar >> read.box;
  ar >> read.quality >> read.useDaylight >> read.useDimming >> read.dateTime >> read.northAngle;
  ar >> read.directPrecision >> read.indirectPrecision >> read.skyPrecision;
  ar >> read.sunOn >> read.skyOn;
  ReadRgb(ar, read.sunColor);
  ReadRgb(ar, read.skyColor);
  ar >> read.exposure >> read.gamma >> read.subdivByBrightness;
  ar >> read.patchSize >> read.refineThreshold >> read.refineFactor >> read.minSpacing >> read.uniformSpacing >>
      read.subdivThreshold;
  ar >> read.skyIlluminance >> read.sunIlluminance >> read.clearness;
  ar >> read.ambientOn >> read.ambientScale;
  ar >> read.stopMode >> read.iterationLimit >> read.energyThreshold >> read.timeLimit >> read.showProgress;
  // The override values themselves keep their old contents, but with the flags at zero they have
  // no effect.
  read.overrideQuality = 0;
  read.overrideEnergy = 0;
  read.overrideDate = 0;
  *this = read;
}
