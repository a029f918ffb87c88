#pragma once

#include <functional>

class CArchive;
class CBMP;
class CLightCalcState;
class CModelDoc;

// The model document file (.kvm) of one document: the version record, the
// thumbnail, the settings, the libraries in use, cameras and views, the main
// work plane, the three common sections, the defaults, the walls, columns
// and rooms, and the tagged blocks of view icons and light-calculation
// settings. It reads and writes the document it is given, which it holds
// only for its own lifetime.
class CModelFile {
 public:
  explicit CModelFile(CModelDoc& doc) : m_doc(doc) {}

  // Writes the document; a stage when given a picture (its thumbnail), and
  // the light-calculation settings when given (the document keeps them) or
  // held.
  void Write(CArchive& ar, const CLightCalcState* calcState, const CBMP* picture);
  // Reads into a document fresh from New; a damaged file throws the
  // archive's exception.
  void Read(CArchive& ar);

 private:
  // The parts, materials and textures; the first ten materials become the
  // default materials.
  void ReadLibraries(CArchive& ar, const std::function<void()>& publishPosition);
  // The main work plane, the three common sections and the defaults.
  void ReadPlanes(CArchive& ar);
  // The walls, columns and rooms; progress follows every panel read.
  void ReadStructure(CArchive& ar, const std::function<void()>& publishPosition);
  // After reading: joins, walls, columns and rooms are rebuilt from the
  // walls, and the stored panel data moves onto the rebuilt panels
  // (FinishLoad.cpp).
  void FinishLoad();

  CModelDoc& m_doc;
};
