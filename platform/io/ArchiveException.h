#pragma once

#include <cstdint>
#include <exception>
#include <string>

// The error that archive reading and writing throw: reading past the end, a
// malformed record, writing into a loading archive. One raised while a reader
// names its record (ArchiveRecordScope) says which record and at which byte.
class CArchiveException : public std::exception {
 public:
  enum Cause { none, genericException, readOnly, endOfFile, writeOnly, badIndex, badClass, badSchema };

  explicit CArchiveException(int cause = none, std::string fileName = {});

  const char* what() const noexcept override { return m_message.c_str(); }

  int m_cause;
  std::string m_strFileName;
  std::string m_record;     // the record being read, empty when none was named
  int64_t m_position = -1;  // the reading position in the file, -1 when unknown

 private:
  std::string m_message;
};
