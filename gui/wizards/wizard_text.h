// The instruction text a wizard writes: one instruction (its word, its options in
// parentheses, its parameters) continued over several lines when long, a date range as the
// two range parameters, keyword options, and comment blocks. The text gathers here as plain
// bytes (UTF-8); wizard_insert.h puts it into the input window as one undo step.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "language/interpreter/session.h"

namespace zota {

struct DATEINFO;

class WizardText {
 public:
  // Where the insertion began and ended in the input window, and whether it is to run.
  int64_t insertStart = 0;
  int64_t insertEnd = 0;
  bool runRequested = false;

  // The editor's blanks per nesting level and comment width, as the insertion found them.
  int indenting = 3;
  int commentWidth = 80;

  // The options and parameters of the instruction being written.
  std::vector<std::string> optFields;
  std::vector<std::string> parFields;

  // What has been written so far, and whether a parameter had to be cut or left out to keep
  // a line within what the reader takes.
  std::string text;
  bool cut = false;

  // Starts the option and parameter lists afresh.
  void ClearFields() {
    optFields.clear();
    parFields.clear();
  }

  // One instruction and its newline; either list may be null. Level is the nesting depth;
  // only the first line is indented.
  void GlueInstruction(const char* name, const std::vector<std::string>* options,
                       const std::vector<std::string>* params, int level);
  // The same with this wizard's own lists.
  void GlueInstruction(const char* name, int level = 0) { GlueInstruction(name, &optFields, &parFields, level); }
  // Appends keyword + the value without its surrounding white space; false (nothing added)
  // for a null, empty or blank value. The keyword carries its "=" and may be null.
  static bool GlueOption(const char* value, const char* keyword, std::vector<std::string>& options);
  // The two range parameters for entries of the calendar ("*" for an end not given); both
  // not given: "/" with mode 0, nothing otherwise.
  static bool GlueRange(int start, int end, int mode, const DATEINFO& calendar,
                        std::vector<std::string>& params);
  // The text as a block of "* " comment lines at the level, re-flowed at the comment width.
  void InsertComments(const char* source, int level);

  // Entry of the calendar as an instruction's date; empty when it cannot be formed.
  static std::string DateText(const DATEINFO& calendar, long entry);
};

}  // namespace zota
