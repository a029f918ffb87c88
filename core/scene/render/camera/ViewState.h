#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/geometry/pictures/Color.h"
#include "core/scene/render/camera/Camera.h"

class CArchive;
class CRC;

// The saved view of one render context, so that a document opens again with
// the views its windows had: camera, background and display switches.
class CViewState {
 public:
  static constexpr uint8_t kRecordMarker = 6;
  static constexpr int kNoView = -1;

  // Takes the context's view number and option, camera, background and switches.
  void SetFromRC(const CRC* rc);
  // Gives the context this view, when it is the view the state was saved from.
  void Apply(CRC* rc) const;

  void Write(CArchive& ar) const;
  // Reads a whole record before changing anything, so a damaged one leaves
  // the state as it was. Alpha of the background is not stored and stays.
  void Read(CArchive& ar);

  int m_viewNumber = kNoView;  // the render context's view number
  int m_viewOption = kNoView;
  CCamera m_camera;
  CColor m_backColor;
  uint8_t m_solid = 0;
  uint8_t m_texture = 0;
  uint8_t m_transparency = 0;
};

// The saved views of a document, one per window. The array owns its states.
class CViewStateAry {
 public:
  CViewStateAry() = default;
  CViewStateAry(const CViewStateAry&) = delete;
  CViewStateAry& operator=(const CViewStateAry&) = delete;
  virtual ~CViewStateAry() = default;

  int GetSize() const { return static_cast<int>(m_states.size()); }
  CViewState* GetAt(int i) const { return m_states[static_cast<size_t>(i)].get(); }
  CViewState* operator[](int i) const { return GetAt(i); }

  // Appends a state that the array takes over.
  CViewState* Add(std::unique_ptr<CViewState> state);
  void DeleteAll() { m_states.clear(); }

  // Replaces the stored states by one state per context, in order.
  void Update(const std::vector<CRC*>& contexts);
  // Applies the first state saved from the context's view; nothing when none.
  void Apply(CRC* rc) const;
  void ApplyAll(const std::vector<CRC*>& contexts) const;

  // Takes the view of one context: its state replaces the one saved from the
  // same view, the states of the other views stay.
  void StoreOne(const CRC* rc);

 private:
  std::vector<std::unique_ptr<CViewState>> m_states;
};
