/*
 * Keeps one pointer to the installed dialogs for the whole program and puts the texture question
 * through it.
 */
#include "light/app/LightDialogs.h"

namespace lgt {
namespace {

ILightDialogs* g_lightDialogs = nullptr;

}  // namespace

void SetLightDialogs(ILightDialogs* dialogs) { g_lightDialogs = dialogs; }

ILightDialogs* GetLightDialogs() { return g_lightDialogs; }

int AskLargeTexture(const CTexture& texture, int number, int count) {
  // Without dialogs, -1 equals the interface's default: cancelled, not 0.
  return g_lightDialogs != nullptr ? g_lightDialogs->AskTextureReduction(texture, number, count) : -1;
}

}  // namespace lgt
