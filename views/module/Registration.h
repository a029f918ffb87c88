#pragma once

#include <cstdint>
#include <vector>

// The module's self-registration: its type library and the classes of its
// controls and property pages, written into the registry store's
// HKEY_CLASSES_ROOT and nowhere else.

// COM results of the two entry points.
inline constexpr int32_t S_OK = 0;
inline constexpr int32_t SELFREG_E_TYPELIB = static_cast<int32_t>(0x80040200);
inline constexpr int32_t SELFREG_E_CLASS = static_cast<int32_t>(0x80040201);

// A creatable class of the module as its registry entries name it.
struct ControlRegistration {
  const char* classId;   // "{...}"
  const char* progId;    // "ORVVIEW.<Name>.1"
  const char* typeName;  // shown by tools that list classes
};

// The module's controls and property pages; each control adds its own line.
const std::vector<ControlRegistration>& ModuleClasses();

// Registers the type library, then every class. S_OK, SELFREG_E_TYPELIB when
// the type library cannot be written (nothing else is tried), or
// SELFREG_E_CLASS when a class cannot.
int32_t DllRegisterServer();
// Removes the same entries; the same results. Entries already gone count as
// removed.
int32_t DllUnregisterServer();
