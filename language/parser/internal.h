// The expression parser's working state: token codes, the terminal and operand stacks, the
// inline-matrix records and the routines of the lexer, the precedence loop, the reductions,
// the typing rules and the argument checks, which live in the parser_*.cpp files.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "base/messages.h"
#include "language/code/rpn_code.h"
#include "language/parser/expression_parser.h"
#include "language/tables/function_opcodes.h"
#include "language/tables/token_codes.h"
#include "language/types/type_table.h"

namespace zota {

class MATRIX;

// Shows a numbered message as a "##" line of its own, going on: the parser tells why an
// operand did not fit this way before it stops on the syntax error that follows.
template <typename... A>
void ParserDiagnostic(short number, const A&... a) {
  const std::array<MsgArg, sizeof...(A) + 1> args{MsgArg(a)..., MsgArg(nullptr)};
  errorGenMessage(number, args.data(), int(sizeof...(A)));
}

// Token codes (kTk*, from language/tables/tokens.tbl); the codes of names are shared with
// the symbol table's kinds.

// Kinds of precedence groups, the rows and columns of the adjacency check.
enum GroupKind : int16_t {
  kGkOpener = 0,
  kGkCloser = 1,
  kGkBinary = 2,
  kGkPrefix = 3,
  kGkOperand = 4,
  kGkAssignment = 5,
  kGkUndefined = 6,
  kGkEnd = 7,
  kGkEmpty = 8,
};

// Operand states.
enum : int32_t {
  kStUndefined = -1,
  kStComputed = 0,
  kStAddress = 1,
  kStFetched = 2,
  kStAssigned = 3,
  kStAddress2 = 4,
  kStFetched2 = 5,
  kStConstant = 6,
  kStInlineMatrix = 7,
};

// Built-ins the parser treats apart.
enum : int64_t {
  kOpIfFunction = op::kIf,
  kOpDoFunction = op::kDo,
  kOpPtrFunction = op::kPtr,
  kOpDerefFunction = op::kDeref,
  kOpSeriesFunction = op::kS,
};

constexpr int kParserStackSize = 50;
constexpr int kNameBytes = 17;
constexpr int kStringLimit = 255;

// What a token carries onto the terminal stack.
struct TOKENSPEC {
  ETYPECODE type = 0;  // type code, or the length of a string literal
  int64_t value = 0;   // INTEGER constant, string text, symbol object or slot
  double real = 0.0;
  char name[kNameBytes] = {};
};

struct TERMINAL {
  int16_t group;
  int16_t token;
  TOKENSPEC spec;
  int level;  // index on the operand stack of the first operand belonging to it
};

struct NONTERM {
  ETYPECODE type;
  int32_t state;
  int64_t start;
  int64_t length;
  char name[kNameBytes];
  int32_t linearity;
  MATRIX* matrix;
  ETYPECODE arrayType;  // for an element reference: the array's type, else 0
  bool throughPointer;  // the value %DEREF reached: a variable that may be assigned
};

struct InlineElement {
  ETYPECODE type;
  int64_t row, column, start, length;
};

struct InlineMatrix {
  MATRIX* matrix = nullptr;
  int operand = -1;  // its record on the operand stack
  std::vector<InlineElement> elements;
  ETYPECODE general = 0;
  ETYPECODE declared = 0;
  int64_t rows = 0, widest = 0, inRow = 0;
};

struct NestedBlock {
  int64_t placeholder;
  std::vector<int64_t> cells;
};

struct EParser::State {
  std::vector<int64_t> code;
  std::vector<int64_t> spans;  // {start, length} pairs
  std::vector<NestedBlock> nested;
  mutable std::vector<int64_t> nestedCells;  // the list as callers read it
  TextSource* source = nullptr;
  TERMINAL term[kParserStackSize];
  int tTop = -1;
  NONTERM opnd[kParserStackSize];
  int oTop = -1;
  int16_t mode = 0;
  bool blankEnds = false;
  bool currentEntry = false, usesT = false, style4 = false, style7 = false, style10 = false;
  bool mode8 = false, notLinear = false;
  bool defineNames = true;  // FALSE: a check of text (ParseFromText), no names or objects
  ETYPECODE target = 0;     // the requested type without its style
  int goalIndex = 0;        // terminal-stack index of the style's goal
  bool listItem = false;    // the goal is an item of an instruction's parameter list
  InlineMatrix matrices[2];
  int matrixLevel = -1;
  int16_t tokenChar = 0;  // first character of the token being handled
  std::deque<std::string> texts;  // string literals read in this parse

  State();

  // Entry.
  int Parse(ETYPECODE type, short mode, TextSource* source);
  void PushGoal(ETYPECODE type);
  void FinishBlock();

  // Lexer (parser_lexer.cpp).
  int16_t ReadToken(TOKENSPEC& spec);
  int16_t ReadName(int16_t c, TOKENSPEC& spec);
  int16_t ReadSymbol(int16_t c);
  int16_t ReadQuoted(int16_t quote, TOKENSPEC& spec);
  int16_t ReadUnquoted(TOKENSPEC& spec);
  int16_t StoreString(const char* text, int length, TOKENSPEC& spec);
  bool IsEndChar(int16_t c) const;
  bool IsStringEnd(int16_t c) const;

  // Precedence loop and pre-shift rules (parser_precedence.cpp).
  int Feed(int16_t token, TOKENSPEC& spec);
  int NextTerminal(int16_t token, const TOKENSPEC* spec);
  bool CommaConsumed(const TERMINAL& t);
  bool AssignsThroughPointer(NONTERM& left, int i);
  void DefineLoopIndex();
  void ClosePair(int16_t token);
  void Push(int16_t token, const TOKENSPEC* spec);
  void PushAt(int16_t token, const TOKENSPEC* spec, int level);
  void Pop();
  void OntoTerminalStack();
  void IndirectFunctionStack();
  bool OpenBracketOnStack() const;
  int16_t KindOf(int16_t group) const;
  int OpenParen(TOKENSPEC& spec);
  int Brace(int16_t token, TOKENSPEC& spec);
  int TypePrefix();
  int Bar(bool doubled);
  int AssignmentToken(int16_t token, TOKENSPEC& spec);
  [[noreturn]] void BracketError(int16_t incoming);

  // Code and operands (parser_reduce.cpp).
  void Emit(int64_t cell) { code.push_back(cell); }
  void EmitReal(double value);
  int OpenOperand();
  int64_t Length(int i) const;
  void SyncTop();
  void Collapse(int first);
  void RecordSpan(int i);
  void InsertCells(int64_t position, int64_t count, int64_t ownerStart);
  int64_t NonTerminalAddCodeAt(int i, int64_t offset, int64_t count);
  void RemoveCell(int i, int64_t position);
  void RemoveFetch(int i);
  void Reduce();
  void ReduceName(TERMINAL& t);
  void ReduceLeaf(TERMINAL& t);
  void ReduceVariable(TERMINAL& t);
  void ReduceOperator(TERMINAL& t);
  void ReduceAssignment(TERMINAL& t);
  void ReduceCall(TERMINAL& t);
  int64_t ChooseOverload(const TERMINAL& t, int first, ETYPECODE* result);
  ETYPECODE ConditionalArguments(int first);
  void ReduceIndirectCall(TERMINAL& t);
  void ReduceFreeze(TERMINAL& t);
  void ReduceLagIndex(TERMINAL& t);
  int NonTerminalLinearityCheck(int top, int bottom, int64_t opcode) const;

  // Subscripts, lags, dimension references and inline matrices (parser_matrix.cpp).
  void ReduceArraySubscript(TERMINAL& t);
  void ReduceKeyedSubscript(TERMINAL& t);
  void ReduceDimension(TERMINAL& t);
  void OpenLag();
  void OpenInlineMatrix();
  void InlineMatrixReduceElement();
  void InlineMatrixRowEnd();
  void InlineMatrixFinish();
  void ResetArrayType(NONTERM& o, ETYPECODE type);
  [[noreturn]] void SubscriptError(const char* what, int first, const char* needed);

  // Typing, conversion and names (parser_types.cpp).
  int16_t CoercionOperator(ETYPECODE from, ETYPECODE to) const;
  ETYPECODE MoreGeneralType(ETYPECODE a, ETYPECODE b) const;
  void CoerceNonTerminal(int i, ETYPECODE type);
  int16_t AddressOperator(ETYPECODE type) const;
  // In a list of series or equations a number names the one of that number and a named
  // number (TO, the range marker) passes as a number; where one of several types is wanted,
  // a number names the equation. Converts a named number and returns the goal to reach.
  ETYPECODE NumberedItemGoal(int i, ETYPECODE goal);
  void ReduceGoal(TERMINAL& t);
  ETYPECODE GoalDefinesName(int16_t token, ETYPECODE goal);
  bool GoalElementwise(ETYPECODE goal);
  void GoalReference(int16_t token, int16_t c, ETYPECODE goal);
  void GoalValue(int16_t token, int16_t c, ETYPECODE goal);
  void UnIDResolve(int i, ETYPECODE type);
  [[noreturn]] void UnIDNonterminal(int i);
  [[noreturn]] void UnIDError(const char* name);
  [[noreturn]] void LValueError(ETYPECODE type);

  // Argument checks (parser_arguments.cpp).
  bool DefinedEarlierInCall(const ETYPECODE* params, int first, int i) const;
  void DefineCallNames(const ETYPECODE* params, int first, int args);
  void PointerResultType(int64_t opcode, int first, int args, ETYPECODE* result);
  bool KeepsArrayShape(int64_t opcode, int k, ETYPECODE given) const;
  bool CheckArguments(const ETYPECODE* params, int count, ETYPECODE result, int first,
                      int how, ETYPECODE* outParams, ETYPECODE* outResult);
  bool FunctionCheckArgs(ETYPECODE signature, int first, ETYPECODE* params, int* count,
                         ETYPECODE* result);
  [[noreturn]] void FunctionArgError(ETYPECODE signatures, int first, const char* name);
  void OperatorArgError(int16_t token);
};

// Type helpers shared by the parser files.
namespace parsertypes {
inline bool IsArrayKind(ETYPECODE kind) { return kind >= kKindVector && kind <= kKindMatrix; }
// Arrays, series, formulas, lists and hashes: the containers a subscript or generic reaches.
inline bool IsContainerKind(ETYPECODE kind) { return kind >= kKindVector && kind <= kKindHash; }
ETYPECODE StripAlias(ETYPECODE type);
ETYPECODE StyleOf(ETYPECODE type);  // 0 for a plain type
bool IsBasic(ETYPECODE type);
// The style-2 alias of a basic type, the type itself otherwise: how a variable's type is
// written into its reference cell.
ETYPECODE CellType(ETYPECODE type);
std::string Describe(ETYPECODE type);
// Splits a FUNCTION type into its parameter types (at most max); returns their number.
int SignatureParams(ETYPECODE signature, ETYPECODE* params, int max);
}  // namespace parsertypes

// The operator table.
struct REDUCTIONINFO {
  int16_t token;
  int16_t opcode;
  int16_t count;  // operands
  ETYPECODE params[3];
  ETYPECODE result;
};
// Markers in the table for types installed on use.
enum : ETYPECODE {
  kSigListT = -2,     // LIST[T*]
  kSigVectorT = -3,   // VECTOR[T*]
  kSigMatrixAny = -4, // MATRIX[ANY]
  kSigFunction = -5,  // any FUNCTION type
};
extern const REDUCTIONINFO ReductionInfo[];
extern const int kReductionCount;

struct TKNOPERATOR {
  int16_t token;
  int16_t operands;
  const char* text;
};
extern const TKNOPERATOR TKNOperators[24];

struct TYPECASTINFO {
  ETYPECODE source, target;
  int16_t opcode;
  int16_t targetMoreGeneral;  // 1: the target is the more general side
};
extern const TYPECASTINFO typeCastInfo[];
extern const int kTypeCastCount;

struct ADDRESSCAST {
  ETYPECODE type;
  int16_t opcode;
};
extern const ADDRESSCAST addressCast[13];

}  // namespace zota
