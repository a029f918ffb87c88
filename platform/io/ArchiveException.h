#pragma once

#include <exception>
#include <string>

// The error that archive reading and writing throw: reading past the end, a
// malformed record, writing into a loading archive.
class CArchiveException : public std::exception {
 public:
  enum Cause { none, genericException, readOnly, endOfFile, writeOnly, badIndex, badClass, badSchema };

  explicit CArchiveException(int cause = none, std::string fileName = {});

  const char* what() const noexcept override { return m_message.c_str(); }

  int m_cause;
  std::string m_strFileName;

 private:
  std::string m_message;
};
