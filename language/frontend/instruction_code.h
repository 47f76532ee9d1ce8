// What instructions that compile their own fields (COMPUTE, OVERLAY, DIMENSION, DECLARE,
// DISPLAY) need of the block compiler: the program code being written and its count of
// cells while compiling, and the expression blocks that follow their cell when the code runs.
#pragma once

#include <cstdint>

#include "base/types.h"
#include "language/code/coding.h"

namespace zota {

class TextSource;

// Installed by the block compiler; both null while no compiler exists.
struct InstructionCodeHooks {
  ECoding* (*code)() = nullptr;             // the program code being compiled
  void (*countCells)(int delta) = nullptr;  // adds to the compiler's count of cells
};
extern InstructionCodeHooks instructionCode;

// Words of the instruction's own cell: the code, an empty option and parameter field.
constexpr long kOwnCellWords = 3;

// TRUE while the compiler writes program code (ExecMode 2).
bool InstructionCompiling();
// TRUE while compiled code runs (ExecMode 3).
bool InstructionExecuting();
// The code being compiled; error 1003 when the compiler has not installed its hooks.
ECoding* CompilingCode();
// Removes the instruction's own cell, the last three words, and counts one cell less.
void RemoveOwnCell();
// Appends the cell code and a copy of the block after it, and counts one cell more.
void AppendCell(int64_t cell, const int64_t* block);
// Appends a copy of a block, or of plain words, without counting a cell.
void AppendBlock(const int64_t* block);
void AppendWords(const int64_t* words, long n);
// Compiles one field of the rest of the line with the interpreter's parser (made when there
// is none yet) and returns its block at RPNCode. A malformed number is syntax error 114;
// every other parse error is raised by the parser.
int64_t* CompileInstructionField(ETYPECODE type, int16_t mode, TextSource* source);
// In execute mode: the block at ExecuteCode, which moves past it (by its length word).
int64_t* TakeBlock();
// In execute mode: the next word at ExecuteCode, which moves past it.
int64_t TakeWord();

}  // namespace zota
