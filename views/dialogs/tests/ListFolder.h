#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/ui/CommonDialogs.h"

// Answers the folder chooser of "ﾘｽﾄに保存" in place of the user: with
// `folder` (empty: Cancel), noting where each run started.
class ListFolder {
 public:
  explicit ListFolder(std::filesystem::path folder) : m_folder(std::move(folder)) {
    m_previous = orv::SetFolderDialogResponder([this](const orv::FolderDialogRequest& request) {
      m_starts.push_back(request.initialDir);
      return m_folder.string();
    });
  }
  ~ListFolder() { orv::SetFolderDialogResponder(std::move(m_previous)); }
  ListFolder(const ListFolder&) = delete;
  ListFolder& operator=(const ListFolder&) = delete;

  const std::vector<std::string>& Starts() const { return m_starts; }

 private:
  std::filesystem::path m_folder;
  std::vector<std::string> m_starts;
  orv::FolderDialogHandler m_previous;
};
