#pragma once

#include <cstdint>
#include <exception>
#include <string>

// The error that archive reading and writing throw: reading past the end, a
// malformed record, writing into a loading archive. One raised while a reader
// names its record (ArchiveRecordScope) says which record, its name when it
// has one and the byte where it starts. Its message is shown to the user
// under the failed file's name, so it is in the system's own Japanese.
class CArchiveException : public std::exception {
 public:
  enum Cause { none, genericException, readOnly, endOfFile, writeOnly, badIndex, badClass, badSchema };

  explicit CArchiveException(int cause = none, std::string fileName = {});
  // A reader's refusal of a record that says what was wrong with it.
  static CArchiveException Refusal(int cause, std::string reason);

  const char* what() const noexcept override { return m_message.c_str(); }

  int m_cause;
  std::string m_strFileName;
  std::string m_reason;     // what was wrong: the refusal's own words, else the cause's
  std::string m_record;     // the record being read, empty when none was named
  std::string m_name;       // that record's own name, empty when it has none or it was not read yet
  int64_t m_position = -1;  // the byte of the file where that record starts, -1 when unknown

 private:
  void Compose();

  std::string m_message;
};

// Why reading a file failed, in the words shown to the user: an archive or
// file error says it itself; any other error a damaged file raised in a reader
// (a list index out of range) says that the file holds wrong data.
std::string ReadFailureReason(const std::exception& error);
