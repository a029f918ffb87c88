#include "light/export/ComputedLight.h"

#include <algorithm>
#include <cmath>

#include "core/scene/viewerfile/KvvHeader.h"
#include "core/scene/viewerfile/KvvState.h"
#include "light/doc/LightDoc.h"
#include "light/file/KvrQuad.h"
#include "light/mesh/LgtMsh.h"
#include "light/solver/driver/LgtClc.h"

namespace {

constexpr float kBalanceScale = 100.0f;
constexpr float kByteScale = 255.0f;
constexpr uint8_t kFirstOptimizedVersion = 7;
constexpr size_t kBytesPerPoint = 3;

// Rounded, not truncated: a balance stepped down by 0.05 to 0.4 is held as
// 0.39999998 and would otherwise reach the viewer as 0.39.
uint8_t BalanceByte(float value) {
  return static_cast<uint8_t>(std::clamp(std::lround(value * kBalanceScale), 0L, 255L));
}

// The element's receiving points in viewer colours, false while the lighting
// window shows it in its material's colour; lit as CLgtClc::HasLight answers.
bool PointColors(CLgtClc& clc, const CLgtElement& element, const CElmClc* rec, bool lit, std::array<uint8_t, 3>* out,
                 size_t count) {
  if (rec == nullptr || !CLgtClc::Shows(*rec, lit) || rec->points.size() < count) return false;
  const CLgtRoom* room = element.owner != nullptr ? element.owner->room : nullptr;
  clc.SetViewerMtl(element.GetMtl(), element.GetTxt(), room);
  for (size_t i = 0; i < count; ++i) clc.GetViewerColor(rec->points[i].light.data(), out[i].data());
  return true;
}

}  // namespace

KvvLight ViewerLight(CLightDoc& doc, const CKvvState& settings) {
  KvvLight light;
  CLgtClc* clc = doc.clc.get();
  if (clc == nullptr) {
    light.gamma = static_cast<float>(doc.display.gamma);
    light.contrast = static_cast<float>(doc.display.contrast);
    for (size_t i = 0; i < light.balance.size(); ++i) light.balance[i] = BalanceByte(doc.display.balance[i]);
    return light;
  }
  CLgtDsp& display = clc->display;
  display.viewerScaleOn = kKvvWriterVersion >= kFirstOptimizedVersion && settings.colorOptimize != 0 ? 1 : 0;
  light.gamma = static_cast<float>(display.gamma);
  light.contrast = static_cast<float>(display.contrast);
  const CColor parts[] = {display.highlight, display.midtone, display.shadow};
  for (size_t p = 0; p < std::size(parts); ++p) {
    light.balance[p * 3] = BalanceByte(parts[p].r);
    light.balance[p * 3 + 1] = BalanceByte(parts[p].g);
    light.balance[p * 3 + 2] = BalanceByte(parts[p].b);
  }
  // An element the calculation did not reach is written dark, as the lighting window shows it.
  const bool lit = clc->HasLight();
  light.recordColors = [clc, lit](const CLgtPgn& record, std::vector<std::array<uint8_t, 3>>& colors) {
    colors.resize(record.vtx.size());
    return PointColors(*clc, record, clc->RecordOf(&record), lit, colors.data(), colors.size());
  };
  // The viewer shows a patch's corner colours as they are: they are the
  // colours the lighting window shows, not light for it to map.
  light.patchColors = [](const CLgtPat& patch, std::array<std::array<uint8_t, 3>, 4>& corners) {
    if (patch.litColors.size() < corners.size() * kBytesPerPoint) return false;
    for (size_t i = 0; i < corners.size(); ++i)
      std::copy_n(patch.litColors.begin() + static_cast<std::ptrdiff_t>(i * kBytesPerPoint), kBytesPerPoint,
                  corners[i].begin());
    return true;
  };
  light.meshQuad = [clc](const CLgtMsh& mesh) -> const CLgtQuad* {
    const CMeshClc* records = clc->RecordsOf(&mesh);
    return records != nullptr && KvrStoresQuad(mesh, records->quad) ? &records->quad : nullptr;
  };
  light.quadColor = [clc](const CLgtPat& patch, const std::array<float, 3>& radiance) {
    const CLgtRoom* room = patch.owner != nullptr ? patch.owner->room : nullptr;
    clc->SetViewerMtl(patch.GetMtl(), patch.GetTxt(), room);
    std::array<uint8_t, 3> rgb{};
    clc->GetViewerColor(radiance.data(), rgb.data());
    return rgb;
  };
  return light;
}

GlimraLight GlimraSceneLight(const CLightDoc& doc) {
  GlimraLight light;
  CLgtClc* clc = doc.clc.get();
  // The mapping the lighting window shows, else the one the document stores.
  light.exposure = clc != nullptr ? clc->display.exposure : doc.display.exposure;
  light.gamma = clc != nullptr ? clc->display.gamma : doc.display.gamma;
  if (clc == nullptr) return light;
  light.recordLight = [clc](const CLgtPgn& record, std::vector<std::array<float, 3>>& colours,
                            std::vector<std::array<float, 3>>& radiance) {
    const CElmClc* rec = clc->RecordOf(&record);
    const size_t count = record.vtx.size();
    if (rec == nullptr || rec->points.size() < count || record.litColors.size() < count * kBytesPerPoint) return false;
    colours.resize(count);
    radiance.resize(count);
    for (size_t i = 0; i < count; ++i) {
      for (size_t c = 0; c < 3; ++c) colours[i][c] = record.litColors[i * kBytesPerPoint + c] / kByteScale;
      radiance[i] = rec->points[i].light;
    }
    return true;
  };
  // A refined patch's faces are the quadtree's output for it, vertex by vertex.
  light.refinedLight = [clc](const CLgtPat& patch, std::vector<std::array<float, 3>>& radiance) {
    const CLgtMsh* mesh = patch.owner;
    const CMeshClc* records = mesh != nullptr ? clc->RecordsOf(mesh) : nullptr;
    if (records == nullptr || mesh->patches.empty() || &patch < mesh->patches.data() ||
        &patch >= mesh->patches.data() + mesh->patches.size())
      return false;
    const auto i = static_cast<size_t>(&patch - mesh->patches.data());
    const CLgtQuad& quad = records->quad;
    if (i >= quad.output.size()) return false;
    radiance.clear();
    for (const int32_t v : quad.output[i].vertices) radiance.push_back(quad.LightOf(static_cast<size_t>(v)));
    return true;
  };
  light.lampDimming = [clc](const CLampItem& item, float& dimming) {
    const int32_t id = clc->groups.FindLamp(item.lamp);
    if (id < 0) return false;
    const CEmtEnt& entry = clc->groups.GetAt(id);
    if (entry.on == 0) return false;
    dimming = entry.Factor();
    return true;
  };
  return light;
}
