/*
 * Stores a camera as a plain run of fields with no tags or length, so writer and reader must go
 * through them in the same order. The doubles of the camera are narrowed to floats on the way out.
 */
#include "core/scene/viewerfile/KvvCamera.h"

#include <cstdint>
#include <string>

#include "core/scene/render/camera/Camera.h"
#include "core/scene/viewerfile/KvvVector.h"
#include "platform/io/Archive.h"

void WriteKvvCamera(CArchive& ar, const CCamera& camera) { WriteKvvCamera(ar, camera, camera.m_name); }

void WriteKvvCamera(CArchive& ar, const CCamera& camera, const std::string& name) {
  // The view kind is cut to one byte, so only 0..255 comes back unchanged.
  ar << name << camera.m_perspective << camera.m_fixedDistance << static_cast<uint8_t>(camera.m_viewType);
  for (double value :
       {camera.m_eyeDistance, camera.m_viewAngle, camera.m_near, camera.m_far, camera.m_halfWidth, camera.m_halfHeight})
    ar << static_cast<float>(value);
  WriteKvvVector(ar, camera.m_eye);
  WriteKvvVector(ar, camera.m_target);
  WriteKvvVector(ar, camera.m_up);
}

void ReadKvvCamera(CArchive& ar, CCamera& camera) {
  std::string name;
  uint8_t viewType = 0;
  ar >> name >> camera.m_perspective >> camera.m_fixedDistance >> viewType;
  camera.m_name = name;
  camera.m_viewType = viewType;
  // The order of these pointers must match the writer's list.
  for (double* value : {&camera.m_eyeDistance, &camera.m_viewAngle, &camera.m_near, &camera.m_far, &camera.m_halfWidth,
                        &camera.m_halfHeight}) {
    // The archive holds four-byte floats, so each is read as one and then widened into the double
    // member.
    float f = 0.0f;
    ar >> f;
    *value = f;
  }
  camera.m_eye = ReadKvvVector(ar);
  camera.m_target = ReadKvvVector(ar);
  camera.m_up = ReadKvvVector(ar);
}
