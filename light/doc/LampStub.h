#pragma once

class CArchive;

namespace lgt {

// Writes the placeholder lamp record that a lighting document stores where
// a lamp record stands: a lamp version record, then fixed values that no
// reader interprets.
void WriteLampStub(CArchive& ar);

}  // namespace lgt
