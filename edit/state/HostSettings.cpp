/*
 * Holds the one settings record, made at the first call.
 */
#include "edit/state/HostSettings.h"

CEditHostSettings& EditHostSettings() {
  static CEditHostSettings settings;
  return settings;
}
