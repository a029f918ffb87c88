/*
 * Writes and removes the registry entries by which COM finds the module's classes. A single table
 * of classes drives both directions, so a line added there is registered and unregistered without
 * further code. Each class is linked both ways: its class id key names the ProgID, and its ProgID
 * key names the class id. Both entry points handle the type library first and stop at the first
 * failure.
 */
#include "views/module/Registration.h"

#include <string>

#include "platform/os/Registry.h"

namespace {

using orv::RegistryKey;

constexpr char kClassesRoot[] = "HKEY_CLASSES_ROOT\\";
constexpr char kTypeLibId[] = "{FD11FC63-3566-11D2-8013-00C04F7A9C5D}";
constexpr char kTypeLibVersion[] = "1.0";
constexpr char kTypeLibName[] = "ORVVIEWLib";

// The three path builders are shared by registering and unregistering, which keeps both on the
// same keys.
std::string TypeLibKey() { return std::string(kClassesRoot) + "TypeLib\\" + kTypeLibId; }
std::string ClassKey(const ControlRegistration& entry) { return std::string(kClassesRoot) + "CLSID\\" + entry.classId; }
std::string ProgIdKey(const ControlRegistration& entry) { return std::string(kClassesRoot) + entry.progId; }

// Creates the key with its unnamed value.
bool WriteKey(const std::string& path, const std::string& value) {
  auto key = RegistryKey::Create(path);
  return key && key->SetString("", value);
}

// Opening first tells a key that is already gone, which is a success, from one that cannot be
// deleted.
bool RemoveKey(const std::string& path) { return !RegistryKey::Open(path) || RegistryKey::DeleteKey(path); }

// Writes five keys. For ORVVIEW.ModelCtrl.1 these are CLSID\{id}, its ProgID and TypeLib subkeys,
// ORVVIEW.ModelCtrl.1 itself and its CLSID subkey. The chain ends at the first failed write, and
// keys written before it stay.
bool RegisterClass(const ControlRegistration& entry) {
  return WriteKey(ClassKey(entry), entry.typeName) && WriteKey(ClassKey(entry) + "\\ProgID", entry.progId) &&
         WriteKey(ClassKey(entry) + "\\TypeLib", kTypeLibId) && WriteKey(ProgIdKey(entry), entry.typeName) &&
         WriteKey(ProgIdKey(entry) + "\\CLSID", entry.classId);
}

}  // namespace

const std::vector<ControlRegistration>& ModuleClasses() {
  static const std::vector<ControlRegistration> classes = {
      {"{8ABD8709-47FD-4D4B-BC7E-F282AD5F6ABF}", "ORVVIEW.ModelCtrl.1", "Model Control"},
      {"{C88F4EAC-30AA-459D-B1F8-EB2C763226E7}", "ORVVIEW.ModelPropPage.1", "Model Property Page"},
      {"{5E0A6D1C-7B3F-4C59-9A2E-3D8F41B6C027}", "ORVVIEW.EditCtrl.1", "Edit Control"},
      {"{5E0A6D1D-7B3F-4C59-9A2E-3D8F41B6C027}", "ORVVIEW.EditPropPage.1", "Edit Property Page"},
      {"{3B7E52A0-9C46-4E0B-8F15-6D2A90C4E7B3}", "ORVVIEW.LightCtrl.1", "Light Control"},
      {"{3B7E52A1-9C46-4E0B-8F15-6D2A90C4E7B3}", "ORVVIEW.LightPropPage.1", "Light Property Page"},
      {"{FD11FC78-3566-11D2-8013-00C04F7A9C5D}", "ORVVIEW.ImageCtrl.1", "Image Control"},
      {"{FD11FC79-3566-11D2-8013-00C04F7A9C5D}", "ORVVIEW.ImagePropPage.1", "Image Property Page"},
      {"{FD11FC74-3566-11D2-8013-00C04F7A9C5D}", "ORVVIEW.ETreeCtrl.1", "Tree Control"},
      {"{FD11FC75-3566-11D2-8013-00C04F7A9C5D}", "ORVVIEW.TreePropPage.1", "Tree Property Page"},
  };
  return classes;
}

int32_t DllRegisterServer() {
  if (!WriteKey(TypeLibKey() + "\\" + kTypeLibVersion, kTypeLibName)) return SELFREG_E_TYPELIB;
  for (const ControlRegistration& entry : ModuleClasses()) {
    // Classes registered before the failing one are not rolled back.
    if (!RegisterClass(entry)) return SELFREG_E_CLASS;
  }
  return S_OK;
}

int32_t DllUnregisterServer() {
  if (!RemoveKey(TypeLibKey())) return SELFREG_E_TYPELIB;
  for (const ControlRegistration& entry : ModuleClasses()) {
    if (!RemoveKey(ClassKey(entry)) || !RemoveKey(ProgIdKey(entry))) return SELFREG_E_CLASS;
  }
  return S_OK;
}
