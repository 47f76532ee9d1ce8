// Helpers for the type-table tests: a fresh table holding the fixed codes, and the
// number of the message an action raised.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/messages.h"
#include "base/textsource.h"
#include "language/type_table.h"

namespace zota::testing {

// Runs action and returns the number of the message it raised, or -1 when it returned.
// Messages are routed nowhere so that the tests do not depend on their wording.
template <typename Action>
int64_t RaisedMessage(Action action) {
  const int32_t savedHandling = errorHandling;
  const ErrorMessageFunction savedFunction = errorMessageFunction;
  errorHandling = 1;
  errorMessageFunction = [](const char*) {};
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
