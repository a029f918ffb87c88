#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/scene/render/camera/Camera.h"
#include "core/scene/viewerfile/KvvHeader.h"
#include "core/scene/viewerfile/KvvState.h"
#include "platform/io/Archive.h"
#include "platform/io/MemFile.h"
#include "player/core/reader/tests/KvvEncoder.h"

// A version-13 viewer file with animations: a camera flight of two seconds
// that plays from the start and again on its id, and in the one part's set a fade of the part's
// material from black to white over one second from the start and a move of
// its shape group 1 up by 300 mm over one second started by a pick of that
// group or by its id. The part, placed as reference 7, is a triangle in the z = 0 plane
// over (0, 0) .. (1000, 1000) whose mesh group mirrors group 1.
namespace kvv_animated_file {

constexpr int32_t kFlightMs = 2000;
constexpr int32_t kFadeMs = 1000;
constexpr int32_t kMoveMs = 1000;
constexpr double kMoveUp = 300.0;
constexpr int32_t kLiftId = 5;    // an id that starts the lift too
constexpr int32_t kFlightId = 7;  // an id that starts the flight again
constexpr double kFlightTargetX = 500.0;
constexpr double kFlightEyeStart = -3000.0;  // along y, then along x at the end
constexpr double kFlightEyeEnd = 3000.0;
constexpr size_t kKindByte = 3;  // of the header: the file's kind
constexpr uint8_t kViewerKind = 9;

// A perspective camera looking at the triangle from the eye, as the core's camera record.
inline std::vector<uint8_t> CameraKey(const CVector3D& eye) {
  CCamera camera;
  camera.m_perspective = 1;
  camera.m_viewType = 2;
  camera.m_viewAngle = 45;
  camera.m_near = 10;
  camera.m_far = 100000;
  camera.m_eye = eye;
  camera.m_target = CVector3D(kFlightTargetX, kFlightTargetX, 0);
  camera.m_up = CVector3D(0, 0, 1);
  camera.m_eyeDistance = (camera.m_target - eye).Length();
  CMemFile file;
  CArchive ar(&file, CArchive::store);
  camera.Write(ar);
  ar.Close();
  return file.Detach();
}

// A 2 x 2 picture record of 24 bits, its end offset where it ends in the file.
inline void SamplePicture(KvvEncoder& e) {
  constexpr int32_t kRecordBytes = 1 + 4 + 14 + 40 + 16 + 1;
  const int32_t end = static_cast<int32_t>(e.bytes.size()) + kRecordBytes;
  e.U8(4).I32(end);
  e.U16(0x4D42).U32(70).U16(0).U16(0).U32(54);
  e.I32(40).I32(2).I32(2).U16(1).U16(24).I32(0).I32(16).I32(0).I32(0).I32(0).I32(0);
  e.Raw({10, 20, 30, 40, 50, 60, 0, 0, 70, 80, 90, 100, 110, 120, 0, 0}).U8(4);
}

// A material record of format 3 in the colour given, as the material writes
// it; with a sample picture when asked.
inline void Material(KvvEncoder& e, const std::string& name, float grey, bool sample = false) {
  e.Raw({1, 1, 0, 0, 6, 3, 0, 0}).I32(0).I32(0).I32(-1).I32(sample ? 1 : 0);
  if (sample) SamplePicture(e);
  e.I32(0).Raw({0xFF, 0xFF, 0xFF, 0, 0, 0, 1});
  e.Str(name).Raw({1, 0, 1, 0, 0});
  e.Floats({grey, grey, grey, 0.8f, 0.3f, 0.2f, 0, 0}).I32(-1).U8(1).F32(0.5f).U8(6);
}

// The animation set's version record.
inline void SetVersion(KvvEncoder& e, uint8_t version, int32_t animations) {
  e.Zeros(5).U8(version).Zeros(10).I32(animations);
}

// The part: group 1 holding group 2, the material "paint" with its sample picture, no textures, parts
// or references; its set fades the paint and moves group 1 when it is picked.
inline void Part(KvvEncoder& e) {
  e.U32(1).Matrix().Matrix().U32(1).Matrix().Matrix().U32(0);
  e.U32(1);
  Material(e, "paint", 0.0f, true);
  e.U32(0).U32(0).U32(0);
  e.U8(1);
  SetVersion(e, 3, 2);
  e.Str("fade").I32(4).I32(kFadeMs).Raw({1, 0, 5}).I32(1).U8(1).I32(0).U32(2);
  e.Str("k0");
  Material(e, "black", 0.0f);
  e.Str("k1");
  Material(e, "white", 1.0f);
  e.Str("lift").I32(2).I32(kMoveMs).Raw({1, 0, 5}).I32(1).U8(1).I32(1).U32(2);
  e.Str("k0").Matrix().Str("k1").Matrix(0, 0, kMoveUp);
  e.U8(1).I32(0).U8(0).I32(0);                     // the fade at the start
  e.U8(3).I32(0).U8(1).I32(kLiftId).U8(3).I32(1);  // the lift on a pick of group 1 or on its id
  e.I16(320).I16(256).Raw({1, 0, 1, 15}).I32(10);  // the set's parameters
  // The part's display style.
  e.U8(2).U8(0).I32(0).Raw({1, 1, 0, 1, 0, 0}).Raw({0, 0}).Floats({2, 1}).Floats({1, 0, 0, 0, 1, 0, 0, 0, 1});
  e.I32(24).I32(6).F32(1).Floats({0, 0, 1}).I32(0).U8(1).Floats({1, 1}).I32(0).U8(0);
}

// One element block: a node placing the part as reference 7 (shown) with the
// triangle in the mesh group that mirrors group 1.
inline std::vector<uint8_t> Block() {
  KvvEncoder b;
  b.U16(0).U16(0).U8(0);
  b.I16(1).U8(2).U8(1).I32(7).I32(0).Matrix().U8(0);
  b.U8(0).I16(0);  // no volume, no child slots
  // One triangle of the part's material 0 facing up, with a sub-identifier.
  b.U16(0).U16(1).I16(0).I16(0).I16(0).Floats({0, 0, 0, 1000, 1000, 1000}).U8(0);
  b.U8(1).Raw({255, 255, 255, 255}).U8(0).U8(255).U8(0).I16(0).U16(0x8000).U8(0);
  b.U8(0x00).U8(3).U8(1).U8(3).U16(0).U16(0).U16(0).U16(65535).U16(65535).U16(65535).U8(0);
  b.Raw({0, 0, 0, 255, 0, 0, 0, 255, 0}).U8(0).U8(0).Raw({1, 1, 1}).U8(0).Raw({0, 1, 2}).U8(1).U8(1);
  // The group tree: the part's root group without meshes, its child group 1 with the triangle.
  b.U8(1).I32(0).I32(0).I32(1).Floats({1, 0, 0, 0, 1, 0, 0, 0, 0});
  b.I32(0).I32(1).I32(0).Floats({1, 0, 0, 0, 1, 0, 0, 0, 0});
  return b.bytes;
}

inline std::vector<uint8_t> AnimatedFile() {
  KvvEncoder e;
  {
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    WriteKvvHeader(ar, CKvvState(), 13);
    ar.Close();
    std::vector<uint8_t> header = file.Detach();
    header[kKindByte] = kViewerKind;
    e.Raw(header);
  }
  e.I32(0).I32(0).U8(0x04).F32(1.0f).F32(0.5f).Zeros(9);
  // Switches, options, ramp, steps, five tenths, three colours, light angles; no picture.
  e.U8(0x13).U8(0x82).I8(16).I8(4).Raw({15, 10, 5, 3, 2}).Raw({255, 0, 0, 0, 255, 0, 0, 0, 255}).Raw({0, 255});
  e.U8(0).Raw({51, 102, 153});
  // The view camera record, no icons, the scene box.
  e.Str("view").U8(1).U8(0).U8(2).Floats({5000, 45, 10, 100000, 4, 3}).Floats({500, -3000, 1500});
  e.Floats({500, 500, 0}).Floats({0, 0, 1});
  e.U8(0).I32(0).Floats({0, 0, 0, 1000, 1000, 1000});
  e.U32(0).U32(1);  // no scene materials, one part
  Part(e);
  e.I16(1).I16(1).RawBlock(Block()).I32(0).I32(0);
  // The scene's set: the camera flight from the start.
  SetVersion(e, 3, 1);
  e.Str("flight").I32(1).I32(kFlightMs).Raw({1, 0, 5}).I32(1).U8(1).U32(2);
  e.Str("k0").Raw(CameraKey(CVector3D(kFlightTargetX, kFlightEyeStart, 1500)));
  e.Str("k1").Raw(CameraKey(CVector3D(kFlightEyeEnd, kFlightTargetX, 1500)));
  e.U8(1).I32(0).U8(1).I32(kFlightId);  // at the start, and again on its id
  e.I16(320).I16(256).Raw({1, 0, 1, 15}).I32(10);
  e.I16(0);  // no textures
  return e.bytes;
}

}  // namespace kvv_animated_file
