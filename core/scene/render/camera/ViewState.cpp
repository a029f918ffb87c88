/*
 * Carries a view between a live render context, a saved state and an archive record. A state is
 * filled from a context, written and read in one fixed field order, and later put back on the
 * context with the same view number. The array finds states by that number, so a saved view waits
 * until its window's context is handed in.
 */
#include "core/scene/render/camera/ViewState.h"

#include "core/geometry/ArcVersion.h"
#include "core/scene/render/context/RenderContext.h"
#include "platform/io/Archive.h"

void CViewState::Write(CArchive& ar) const {
  ar << kRecordMarker << kArcRecordEnd;
  ar << static_cast<int32_t>(m_viewNumber) << static_cast<int32_t>(m_viewOption);
  m_camera.Write(ar);
  ar << m_backColor.r << m_backColor.g << m_backColor.b;
  ar << m_solid << m_texture << m_transparency;
  ar << kRecordMarker;
}

void CViewState::Read(CArchive& ar) {
  uint8_t marker = 0;
  int32_t recordEnd = 0;
  int32_t viewNumber = 0;
  int32_t viewOption = 0;
  ar >> marker >> recordEnd >> viewNumber >> viewOption;
  const CCamera::Record camera = CCamera::ReadRecord(ar);
  float red = 0.0f;
  float green = 0.0f;
  float blue = 0.0f;
  uint8_t solid = 0;
  uint8_t texture = 0;
  uint8_t transparency = 0;
  ar >> red >> green >> blue >> solid >> texture >> transparency >> marker;

  // Members change from here on, after the last extraction, so an exception thrown by the archive
  // passes before any of them is touched.
  m_viewNumber = viewNumber;
  m_viewOption = viewOption;
  m_camera.SetRecord(camera);
  m_backColor.r = red;
  m_backColor.g = green;
  m_backColor.b = blue;
  m_solid = solid;
  m_texture = texture;
  m_transparency = transparency;
}

CViewState* CViewStateAry::Add(std::unique_ptr<CViewState> state) {
  m_states.push_back(std::move(state));
  // The parameter was moved from, so the pointer comes from the vector. It outlives growth of the
  // vector, because the state itself sits on the heap.
  return m_states.back().get();
}

void CViewState::SetFromRC(const CRC* rc) {
  m_viewNumber = rc->viewNumber;
  m_viewOption = rc->viewMode;
  m_camera.Copy(rc->camera);
  m_backColor = rc->backColor;
  m_solid = rc->solid;
  m_texture = rc->texturing;
  m_transparency = rc->transparency;
}

void CViewState::Apply(CRC* rc) const {
  if (rc->viewNumber != m_viewNumber) return;
  rc->viewMode = m_viewOption;
  rc->camera.Copy(m_camera);
  // The context is made current before the setters, so that OpenGL state they change lands in this
  // context.
  rc->MakeCurrent(1);
  rc->SetBackColor(m_backColor);
  rc->EnableSolid(m_solid);
  rc->EnableTexture(m_texture);
  rc->EnableTransparency(m_transparency);
}

void CViewStateAry::Update(const std::vector<CRC*>& contexts) {
  m_states.clear();
  for (CRC* rc : contexts) {
    auto state = std::make_unique<CViewState>();
    state->SetFromRC(rc);
    m_states.push_back(std::move(state));
  }
}

void CViewStateAry::StoreOne(const CRC* rc) {
  auto state = std::make_unique<CViewState>();
  state->SetFromRC(rc);
  for (auto& held : m_states) {
    if (held->m_viewNumber == rc->viewNumber) {
      // The assignment destroys the state held before, so pointers to it from GetAt or Add end
      // here.
      held = std::move(state);
      return;
    }
  }
  m_states.push_back(std::move(state));
}

void CViewStateAry::Apply(CRC* rc) const {
  for (const auto& state : m_states) {
    if (state->m_viewNumber == rc->viewNumber) {
      state->Apply(rc);
      return;
    }
  }
}

void CViewStateAry::ApplyAll(const std::vector<CRC*>& contexts) const {
  for (CRC* rc : contexts) Apply(rc);
}
