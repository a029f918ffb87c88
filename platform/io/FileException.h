#pragma once

#include <exception>
#include <string>

// The error that file operations throw: what failed (`m_cause`, the class
// library's causes), the operating system's errno and the file's path.
class CFileException : public std::exception {
 public:
  enum Cause {
    none,
    genericException,
    fileNotFound,
    badPath,
    tooManyOpenFiles,
    accessDenied,
    invalidFile,
    removeCurrentDir,
    directoryFull,
    badSeek,
    hardIO,
    sharingViolation,
    lockViolation,
    diskFull,
    endOfFile
  };

  CFileException(int cause = none, int osError = 0, std::string fileName = {});

  // The cause that an errno value stands for.
  static int CauseFromErrno(int error);

  const char* what() const noexcept override { return m_message.c_str(); }

  int m_cause;
  int m_lOsError;
  std::string m_strFileName;

 private:
  std::string m_message;
};
