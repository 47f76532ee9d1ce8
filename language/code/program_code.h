// The layout of compiled program code inside an ECoding buffer: header words, cell codes,
// the data area, the line table and the source description. Every position stored in the
// code is a word index from word 0, so the buffer may move without changing its contents.
#pragma once

#include <cstdint>

#include "language/code/coding.h"

namespace zota {

// Header words.
enum CodeHeader : int {
  kCodeOwnedByProcedure = 0,  // 1 for PROCEDURE/FUNCTION code kept by its symbol; 0 run once
  kCodeStart = 1,             // index of the first cell to run
  kCodeDataArea = 2,          // index of the data area
  kCodeParamCount = 3,        // parameter words after the header
  kCodeLineTable = 4,         // index of the line table
  kCodeFirstOption = 5,       // index of the first OPTION record; 0 when none
  kCodeFunctionType = 6,      // type code of a FUNCTION; otherwise 0
  kCodeSourceDesc = 7,        // index of the source description
  kCodeHeaderWords = 8,       // parameter words start here
};

// Internal cell codes (the low 16 bits of a code word, signed). Codes 23..234 are
// instruction cells; 16..22 are never stored.
enum CellCode : int16_t {
  kCellExpression = 1,
  kCellJump = 2,
  kCellJumpIfFalse = 3,
  kCellJumpIfTrue = 4,
  kCellReturn = 5,
  kCellDoSetup = 6,
  kCellDoStep = 7,
  kCellDoForSetup = 8,
  kCellDoForStep = 9,
  kCellDoForExit = 10,
  kCellMenu = 11,
  kCellStop = 13,
  kCellJumpOwn = 14,
  kCellDimension = 15,
  kCellNumbers = -12,
  kCellSupplementary = -13,
  kCellCards = -14,
};
constexpr int16_t kFirstInstructionCell = 23;
constexpr int16_t kLastInstructionCell = 234;

// Data-area words.
enum CodeDataWord : int {
  kDataLocalChain = 0,  // head of the chain of local object records {next, type, index}
  kDataName = 1,        // words 1-2: the block's name, 16 bytes padded with zeros
  kDataFirstSlot = 3,
};
constexpr int kBlockNameLength = 16;
constexpr const char kAnonymousBlockName[] = "loop/block";
constexpr int kValueSlotWords = 4;  // {type code, bound value, given type, own object}

// Type codes the compiler writes in value slots.
constexpr int64_t kSlotTypeProcedureParam = 60;
constexpr int64_t kSlotTypeFunctionParam = 59;
constexpr int64_t kSlotTypeFunctionResult = 43;
constexpr int64_t kSlotTypeOption = 0;

constexpr int64_t kLineTableEnd = -1;

// The source description record: a 16-bit file flag, then either the unit's file name and
// the starting line count (file) or the window document and text position (window).
constexpr int kSourceDescWords = 68;
struct SOURCEDESC {
  int16_t isFile;                  // 1 for text from a file, 0 for a window
  char fileName[kSourceDescWords * 8 - 40];
  void* document;                  // window case
  int64_t startLine;               // lines delivered when compilation started (file case)
  int64_t textPosition;            // window case
};
static_assert(sizeof(SOURCEDESC) <= kSourceDescWords * 8, "the description fits its words");

// The cell code of a code word.
constexpr int16_t CellCodeOf(int64_t word) { return int16_t(uint16_t(uint64_t(word) & 0xFFFF)); }
constexpr bool IsInternalCell(int16_t code) { return code < 16; }
constexpr bool IsInstructionCell(int16_t code) {
  return code >= kFirstInstructionCell && code <= kLastInstructionCell;
}

// Words of a DOFOR step cell, for its storage size.
constexpr long DoForStepWords(long storageSize) { return (storageSize + 127) / 8; }
// Value size of a DOFOR element: COMPLEX and LABEL values (type codes 3 and 4) take 16.
constexpr long DoForValueSize(long elementType) {
  return elementType == 3 || elementType == 4 ? 16 : 8;
}

// Read-only view of a finished code buffer.
class ProgramCode {
 public:
  explicit ProgramCode(const int64_t* base) : base_(base) {}

  const int64_t* Base() const { return base_; }
  int64_t Header(CodeHeader word) const { return base_[word]; }
  bool OwnedByProcedure() const { return base_[kCodeOwnedByProcedure] != 0; }
  const int64_t* Start() const { return base_ + base_[kCodeStart]; }
  const int64_t* Data() const { return base_ + base_[kCodeDataArea]; }
  // The data-area index of parameter i (for a FUNCTION, i = 0 is the result slot).
  int64_t ParamSlot(int i) const { return base_[kCodeHeaderWords + i]; }
  // The block's name (at most 16 characters, cut at the first zero byte) into out[17].
  void Name(char* out) const;
  // The line of the last line-table pair whose cell index is below position; 0 when none.
  long LineAt(long position) const;
  const SOURCEDESC* Description() const {
    return reinterpret_cast<const SOURCEDESC*>(base_ + base_[kCodeSourceDesc]);
  }

 private:
  const int64_t* base_;
};

// Appends the finished-block tail to code: a data area, the line table (pairs then the end
// pair) and the source description, setting header words 2, 4 and 7. Used by the compiler
// when the outermost level closes.
void CodeAppendTail(ECoding* code, const int64_t* data, long dataWords, const int64_t* lines,
                    long linePairs, const SOURCEDESC& description);
// Writes a 16-byte zero-padded block name into two data words.
void CodeStoreName(int64_t* words, const char* name);

}  // namespace zota
