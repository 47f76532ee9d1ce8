// The expression parser: compiles one expression of a requested type from a text source
// into a self-contained block of reverse-Polish code (see rpn_code.h).
#pragma once

#include <cstdint>
#include <memory>

#include "base/types.h"
#include "language/code/interpreter_state.h"

namespace zota {

class TextSource;

// Parse modes: where an expression ends besides its own end.
enum : int16_t {
  kParseParameter = 0,    // blank ends it
  kParseLine = 1,         // whole line
  kParseLeftSide = 2,     // ends at = at the outermost level
  kParseOption = 3,       // ) and , at the outermost level end it
  kParseBeforeBrace = 4,  // ends at {
  kParseListItem = 5,     // , at the outermost level ends it
  kParseField = 6,        // << and >> end it
  kParseDialog = 7,       // , at the outermost level ends it
  kParseFormula = 8,      // formula definitions
  kParseStore = 9,        // a value stored into a target of the requested type
  kParseBeforeColon = 10, // : at the outermost level ends it
};

class EParser {
 public:
  EParser();
  ~EParser();
  EParser(const EParser&) = delete;
  EParser& operator=(const EParser&) = delete;

  // Compiles one expression of the type from the source (null: the interpreter's current
  // input, EUnitSource::isource). 1 on
  // success, with the block in RPNCode; 0 when a malformed number ended the parse. Every
  // other failure is a thrown error.
  int DoExpression(ETYPECODE type, short mode, TextSource* source);

  // What callers read after a successful parse.
  ETYPECODE ResultType() const;         // the compiled result type (aliases resolved)
  const char* FirstOperandName() const; // the first operand's name
  // The & nested blocks: each item is {placeholder position} then a complete block.
  const int64_t* NestedBlocks() const;
  int64_t NestedBlockCells() const;

  // FALSE: names not yet defined are typed but not entered in the symbol table, and inline
  // matrices get no matrix object (parses that only check text, off the interpreter's own
  // work).
  void SetDefinesNames(bool define);

  struct State;

 private:
  std::unique_ptr<State> state_;
};

// The interpreter's parser and the last finished block (parser, RPNCode):
// language/code/interpreter_state.h.

// Compiles text on its own as an expression of the type; errors go to an alert. 1 when it
// compiled, else 0.
int ParseFromText(ETYPECODE type, const char* text);

}  // namespace zota
