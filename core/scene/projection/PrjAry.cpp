/*
 * Keeps a part's projections in order and lets equal ones be shared. Both forms of Add search for
 * an equal entry only when `added` is given, while AddPlaced always searches. New entries go to
 * the end and the vector moves only the owning pointers, so earlier indices and raw pointers
 * survive growth.
 */
#include "core/scene/projection/PrjAry.h"

#include "core/geometry/primitives/Matrix.h"
#include "core/scene/element/ElementAry.h"
#include "core/scene/surface/Texture.h"

CPrjAry::~CPrjAry() = default;

CProjection* CPrjAry::GetAt(int i) const {
  // A negative index turns into one far beyond the end.
  return m_projections.at(static_cast<size_t>(i)).get();
}

CProjection* CPrjAry::FindEqual(const CProjection* projection) const {
  for (const auto& held : m_projections) {
    // Null entries are skipped; the first equal one wins.
    if (held && held->IsEqual(projection)) return held.get();
  }
  return nullptr;
}

CProjection* CPrjAry::Add(const CProjection* projection, int* added, CTextureAry* textures) {
  if (!projection) return nullptr;
  if (added) {
    *added = 0;
    if (CProjection* equal = FindEqual(projection)) return equal;
  }
  m_projections.push_back(CloneProjection(projection, nullptr, textures, nullptr));
  if (added) *added = 1;
  return m_projections.back().get();
}

CProjection* CPrjAry::Add(std::unique_ptr<CProjection>& projection, int* added) {
  if (!projection) return nullptr;
  if (added) {
    *added = 0;
    if (CProjection* equal = FindEqual(projection.get())) return equal;
  }
  // The move leaves the caller's pointer null, whereas the early return above leaves it untouched.
  m_projections.push_back(std::move(projection));
  if (added) *added = 1;
  return m_projections.back().get();
}

void CPrjAry::Append(std::unique_ptr<CProjection> projection) { m_projections.push_back(std::move(projection)); }

// Compares addresses, so an equal but separate projection gives -1.
int CPrjAry::GetIndex(const CProjection* projection) const {
  if (!projection) return -1;
  for (size_t i = 0; i < m_projections.size(); ++i) {
    if (m_projections[i].get() == projection) return static_cast<int>(i);
  }
  return -1;
}

void CPrjAry::DeleteAll() { AryDeleteAll(m_projections); }

std::vector<std::unique_ptr<CProjection>> CPrjAry::TakeAll() { return AryTakeAll(m_projections); }

CProjection* CPrjAry::AddPlaced(const CProjection& projection, CTextureAry* textures, const CMatrix3D& placement) {
  for (const auto& held : m_projections)
    if (held && held->IsEqual(&projection, &placement)) return held.get();
  std::unique_ptr<CProjection> placed = projection.Clone();
  // Points are multiplied from the left, so the projection's own matrix acts first and the
  // placement second.
  placed->SetMatrix(projection.GetMatrix() * placement);
  // Without a texture array the clone keeps the texture it came with.
  if (textures != nullptr && projection.GetTexture() != nullptr) {
    int added = 0;
    placed->SetTexture(textures->Add(projection.GetTexture(), &added));
  }
  m_projections.push_back(std::move(placed));
  return m_projections.back().get();
}
