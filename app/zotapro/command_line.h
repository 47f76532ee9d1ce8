// The main program's command line: option items (a leading "-") and file items, the batch
// switch RUN, the procedure library PROC= and the global definitions D name=value.
#pragma once

#include <string>
#include <vector>

#include "base/types.h"

namespace zota {

struct CommandLineItem {
  enum Kind { kOption, kFile } kind;
  std::string text;  // at most 511 characters
};

std::vector<CommandLineItem> CommandLineParse(int argc, char** argv);

// RUN in any case, letter for letter, among the options: batch mode.
LOGICAL CommandLineWantsBatch(const std::vector<CommandLineItem>& items);
// The first PROC= option's value without quotation marks; empty when none.
std::string CommandLineProcedureLibrary(const std::vector<CommandLineItem>& items);
// The text after the D of every option beginning with D or d, at most 255 characters each.
std::vector<std::string> CommandLineDefinitions(const std::vector<CommandLineItem>& items);

// One D definition read apart: INTEGER, REAL or STRING, or skipped when the name is bad.
struct CommandLineDefinition {
  enum Kind { kSkip, kInteger, kReal, kString } kind = kSkip;
  std::string name;  // upper case
  int64_t integer = 0;
  double real = 0;
  std::string text;
};
CommandLineDefinition ParseCommandLineDefinition(const std::string& record);

std::string StripQuotes(const std::string& text);

}  // namespace zota
