#pragma once

#include <string>
#include <vector>

#include "platform/ui/MessageBox.h"

// Answers every message box with its default button and keeps the texts,
// for as long as it lives.
class MessageLog {
 public:
  MessageLog() {
    orv::SetMessageBoxResponder([this](const std::string& text, const std::string&, unsigned flags) {
      texts.push_back(text);
      return orv::DefaultButton(flags);
    });
  }
  ~MessageLog() { orv::SetMessageBoxResponder({}); }
  MessageLog(const MessageLog&) = delete;
  MessageLog& operator=(const MessageLog&) = delete;

  std::vector<std::string> texts;
};
