// One call of a compiled procedure: its option records and parameter slots, the reading of
// the caller's option field, the binding of values and the run.
#pragma once

#include <cstdint>

#include "base/textsource.h"
#include "base/types.h"
#include "language/code/coding.h"

namespace zota {

// Readers shared by EXECUTE and the procedure call: a character of a procedure's name,
// and the next character after blanks (left unread).
bool IsProcedureNameChar(int16_t c);
int16_t PeekAfterBlanks(TextSource& source);

// Word offsets of an OPTION record in procedure code.
enum OptionRecordWord : int {
  kRecordNext = 0,
  kRecordSlot = 1,
  kRecordGiven = 2,
  kRecordName = 3,
  kRecordType = 4,     // 0 switch, -n choice among n, else the value type
  kRecordDefault = 5,  // an expression block, or a single 0
};

class ProcedureCall {
 public:
  explicit ProcedureCall(ECoding* code);
  // The call of a procedure still being compiled, whose data area is not in its code yet.
  ProcedureCall(ECoding* code, int64_t* data);

  int64_t ParameterCount() const { return base_[kCodeParamCountWord]; }
  ETYPECODE ParameterType(int64_t i) const;
  // Evaluates the block (null: absent) and binds it to parameter i.
  void BindParameter(int64_t i, int64_t* block);
  // The option record whose name begins with the three letters; 0 when none.
  int64_t FindOption(const char* code3) const;
  int16_t OptionType(int64_t record) const { return int16_t(base_[record + kRecordType]); }
  bool OptionGiven(int64_t record) const { return base_[record + kRecordGiven] != 0; }
  // The number (from 1) of a choice name among the record's choices; 0 when none.
  int64_t ChoiceNumber(int64_t record, const char* word3) const;
  void SetOption(int64_t record, int64_t value);
  void MarkGiven(int64_t record) { base_[record + kRecordGiven] = 1; }
  void SetOptionExpression(int64_t record, int64_t* block);
  // Applies defaults, registers the local objects and runs the procedure to its end.
  void Run();

 private:
  static constexpr int kCodeParamCountWord = 3;
  int64_t* Slot(int64_t dataIndex) const { return data_ + dataIndex; }
  int64_t OptionMode(int64_t record) const;
  int64_t Evaluate(int64_t mode, ETYPECODE type, int64_t* slot, int64_t* block);

  ECoding* code_;
  int64_t* base_;
  int64_t* data_;
};

// Reads the caller's "(...)" option field after the procedure name: the options set, or
// -1 when a malformed typed value ended the call. In compile mode the settings are
// written into the code instead of being bound.
int64_t ReadOptionField(ProcedureCall& call, TextSource& source, bool compiling);

// EXECUTE: calls the compiled procedure named on the line (or in the running code).
void ExecuteInstruction();

}  // namespace zota
