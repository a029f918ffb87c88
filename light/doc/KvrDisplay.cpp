/*
 * Moves the display mapping between a calculation's CLgtDsp and an archive. Write and Read must
 * keep the same order of fields, since the values are stored without names.
 */
#include "light/doc/KvrDisplay.h"

#include <iterator>

#include "light/solver/display/LgtDsp.h"
#include "platform/io/Archive.h"

void KvrDisplay::Write(CArchive& ar) const {
  ar << exposure << gamma << contrast;
  for (float value : balance) ar << value;
}

void KvrDisplay::Read(CArchive& ar) {
  // Reads into a local first, so an archive that throws halfway leaves this object as it was.
  KvrDisplay read;
  ar >> read.exposure >> read.gamma >> read.contrast;
  for (float& value : read.balance) ar >> value;
  *this = read;
}

KvrDisplay KvrDisplay::Of(const CLgtDsp& display) {
  KvrDisplay stored;
  stored.exposure = display.exposure;
  stored.gamma = display.gamma;
  stored.contrast = display.contrast;
  const CColor parts[] = {display.highlight, display.midtone, display.shadow};
  // Three floats per part: the midtone, p = 1, fills balance[3] to balance[5].
  for (size_t p = 0; p < std::size(parts); ++p) {
    stored.balance[p * 3] = parts[p].r;
    stored.balance[p * 3 + 1] = parts[p].g;
    stored.balance[p * 3 + 2] = parts[p].b;
  }
  return stored;
}

void KvrDisplay::ApplyTo(CLgtDsp& display) const {
  display.exposure = exposure;
  display.gamma = gamma;
  display.contrast = contrast;
  CColor* parts[] = {&display.highlight, &display.midtone, &display.shadow};
  for (size_t p = 0; p < std::size(parts); ++p)
    *parts[p] = CColor(balance[p * 3], balance[p * 3 + 1], balance[p * 3 + 2]);
}
