// Helpers for the type-table tests: a fresh table holding the fixed codes, and the
// number of the message an action raised.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "base/messages.h"
#include "base/textsource.h"
#include "language/types/type_table.h"

namespace zota::testing {

inline std::string& CapturedMessage() {
  static std::string text;
  return text;
}

// Runs action and returns the number of the message it raised, or -1 when it returned.
// The message's text is kept in CapturedMessage().
template <typename Action>
int64_t RaisedMessage(Action action) {
  const int32_t savedHandling = errorHandling;
  const ErrorMessageFunction savedFunction = errorMessageFunction;
  errorHandling = 1;
  errorMessageFunction = [](const char* text) { CapturedMessage() = text; };
  CapturedMessage().clear();
  ErrorCode = 0;
  int64_t raised = -1;
  try {
    action();
  } catch (int) {
    raised = ErrorCode;
  }
  errorHandling = savedHandling;
  errorMessageFunction = savedFunction;
  return raised;
}

// A message file whose texts show the number and the arguments, so that a test can check
// what a message was raised with.
class ArgumentMessages {
 public:
  ArgumentMessages() {
    char path[] = "/tmp/zota_type_messages_XXXXXX";
    const int fd = mkstemp(path);
    path_ = path;
    const char lines[] =
        "103.103\n108.108 %s\n109.109 %s\n110.110\n120.120 %s\n122.122 %s|%s\n133.133\n"
        "135.135\n";
    if (fd >= 0) {
      (void)!write(fd, lines, sizeof lines - 1);
      close(fd);
    }
    errorOpenFile(path_.c_str());
  }
  ~ArgumentMessages() {
    errorOpenFile(nullptr);
    std::remove(path_.c_str());
  }
  ArgumentMessages(const ArgumentMessages&) = delete;
  ArgumentMessages& operator=(const ArgumentMessages&) = delete;

 private:
  std::string path_;
};

struct TableDeleter {
  void operator()(ETypeTable* table) const { delete table; }
};

// A new table with BasicTypes imported, as the reinitialisation builds it.
inline std::unique_ptr<ETypeTable, TableDeleter> FreshTable() {
  std::unique_ptr<ETypeTable, TableDeleter> table(new ETypeTable);
  table->Import(BasicTypes, kBasicTypeCount);
  return table;
}

// Points the table at a text for one parse and away from it afterwards, whether the
// parse returned or raised a message.
class ParseFrom {
 public:
  ParseFrom(ETypeTable& table, const char* text) : table_(table), source_(text) {
    table_.source = &source_;
  }
  ~ParseFrom() { table_.source = nullptr; }
  StringSource& Source() { return source_; }

 private:
  ETypeTable& table_;
  StringSource source_;
};

inline ETYPECODE ParseType(ETypeTable& table, const char* text) {
  ParseFrom from(table, text);
  return table.DeclareTypeValue();
}

inline ETYPECODE ParseArguments(ETypeTable& table, const char* text) {
  ParseFrom from(table, text);
  return table.FunctionArgTypeValue();
}

inline std::string Describe(const ETypeTable& table, ETYPECODE type) {
  char text[ETypeTable::kDescriptorSize];
  return table.TypeDescriptor(type, text);
}

}  // namespace zota::testing
