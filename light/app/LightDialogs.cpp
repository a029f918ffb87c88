#include "light/app/LightDialogs.h"

namespace lgt {
namespace {

ILightDialogs* g_lightDialogs = nullptr;

}  // namespace

void SetLightDialogs(ILightDialogs* dialogs) { g_lightDialogs = dialogs; }

ILightDialogs* GetLightDialogs() { return g_lightDialogs; }

}  // namespace lgt
