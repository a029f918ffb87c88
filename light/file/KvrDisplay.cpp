/*
 * Streams the display settings in a fixed order and replaces them only once a whole set is read.
 */
#include "light/file/KvrDisplay.h"

#include "platform/io/Archive.h"

void KvrDisplay::Write(CArchive& ar) const {
  ar << exposure << gamma << contrast;
  for (float value : balance) ar << value;
}

void KvrDisplay::Read(CArchive& ar) {
  KvrDisplay read;
  ar >> read.exposure >> read.gamma >> read.contrast;
  for (float& value : read.balance) ar >> value;
  *this = read;
}
