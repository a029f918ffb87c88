/*
 * Forwards each library request by member name to the attached control, using the dispatch table
 * given with it. The methods go through the private Call, which turns a missing control or an
 * empty result into CMemberMissing; the file name is a property and takes its own path with the
 * same outcome. Results come back as QVariant and are converted here.
 */
#include "shell/dispatch/LibraryControl.h"

#include <QVariant>
#include <optional>
#include <string>

#include "platform/os/Automation.h"
#include "shell/dispatch/LateBound.h"

// The null test must come first, since a default-built object has no table either. The name must
// then be in the table as a method and on the object itself.
bool CLibraryControl::Has(std::string_view member) const {
  return m_control != nullptr && m_table->Find(orv::DispKind::method, member) != nullptr &&
         HasMember(*m_control, std::string(member).c_str());
}

QVariant CLibraryControl::Call(std::string_view member, const QVariantList& args) {
  std::optional<QVariant> result;
  if (m_control != nullptr) result = orv::Invoke(*m_control, *m_table, member, args);
  if (!result) throw CMemberMissing(std::string(member));
  return *result;
}

QString CLibraryControl::OpenDoc(const QString& type) { return Call("OpenDoc", {type}).toString(); }

QString CLibraryControl::fileName() const {
  std::optional<QVariant> name;
  if (m_control != nullptr) name = orv::GetProperty(*m_control, *m_table, "fileName");
  if (!name) throw CMemberMissing("fileName");
  return name->toString();
}

bool CLibraryControl::SaveAll() { return Call("SaveAll").toBool(); }

void CLibraryControl::OpenPrp() { Call("OpenPrp"); }

void CLibraryControl::InitEnv() { Call("InitEnv"); }

void CLibraryControl::HomePath() { Call("HomePath"); }

void CLibraryControl::UpPath() { Call("UpPath"); }

void CLibraryControl::ChangePath(const QString& path) { Call("ChangePath", {path}); }

void CLibraryControl::NewList() { Call("NewList"); }

void CLibraryControl::ChangeList(int type) { Call("ChangeList", {type}); }

bool CLibraryControl::CheckHome() { return Call("CheckHome").toBool(); }

void CLibraryControl::ConvertBMP(const QString& bmp) { Call("ConvertBMP", {bmp}); }

void CLibraryControl::UpdateList() { Call("UpdateList"); }
