// Support for the matrix-layer tests: matrices of each kind from literal values, a value
// stack filled by hand, handlers called as the evaluator calls them, and a message file
// whose texts are the message number and its arguments ("602 2 3 3 2 +").
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "base/memory.h"
#include "base/messages.h"
#include "language/eval/evaluator.h"
#include "language/workspace/matrix.h"
#include "functions/matrix/matrix_ops.h"
#include "language/interpreter/reinitialize.h"
#include "language/types/type_table.h"
#include "language/workspace/matrix_test_support.h"

namespace zota::test {

// Installs the tests' message texts for as long as the object lives. The destructor passes null to
// errorOpenFile before it deletes the file, and copying is disabled because a second owner would
// delete the file under the first.
class MatMessageFile {
 public:
  MatMessageFile() {
    char path[] = "/tmp/zota_mat_messages_XXXXXX";
    const int fd = mkstemp(path);
    path_ = path;
    const char lines[] =
        "122.122 %s %s\n133.133\n601.601 %s\n602.602 %d %d %d %d %s\n603.603 %d %d %s %s\n"
        "604.604 %s\n607.607 %s %s\n608.608 %s\n614.614\n615.615\n617.617 %s %d %d %s\n";
    if (fd >= 0) {
      (void)!write(fd, lines, sizeof lines - 1);
      close(fd);
    }
    errorOpenFile(path_.c_str());
  }
  ~MatMessageFile() {
    errorOpenFile(nullptr);
    std::remove(path_.c_str());
  }
  MatMessageFile(const MatMessageFile&) = delete;
  MatMessageFile& operator=(const MatMessageFile&) = delete;

 private:
  std::string path_;
};

// messages_ is a member, so the message file is open before SetUp runs and is removed only after
// TearDown.
class MatTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Reinitialize(TRUE);
    evalState.thisStack = &fixedStack;
    evalState.code = nullptr;
    // Depth is the index of the top entry, so -1 is the empty stack and the first push lands in
    // entry 0.
    EvalSetDepth(-1);
  }
  void TearDown() override {
    evalState.code = nullptr;
    EvalSetDepth(-1);
  }

  // Values are taken in storage order: down the columns for a rectangular matrix, along the rows
  // of the lower triangle for a symmetric one. m->count is the number of stored elements, so a
  // symmetric 3 by 3 takes 6 values, not 9.
  static MATRIX* Make(ETYPECODE shape, long rows, long cols, std::initializer_list<double> values,
                      MEMTYPE type = kTemporary) {
    MATRIX* m = MATRIX::Create(type);
    m->Initialize(shape, kTypeReal);
    double* d = static_cast<double*>(m->Write(rows, cols));
    int64_t k = 0;
    for (double x : values) {
      // Extra values are counted but not written, so a literal that is too long fails the check
      // below instead of writing past the storage.
      if (k < m->count) d[k] = x;
      k++;
    }
    EXPECT_EQ(k, m->count) << "literal does not fill the matrix";
    return m;
  }
  static MATRIX* Rect(long rows, long cols, std::initializer_list<double> byColumns, MEMTYPE type = kTemporary) {
    return Make(kShapeRectangular, rows, cols, byColumns, type);
  }
  static MATRIX* Vec(std::initializer_list<double> values, MEMTYPE type = kTemporary) {
    return Make(kShapeVector, long(values.size()), 1, values, type);
  }
  static MATRIX* Sym(long n, std::initializer_list<double> lowerByRows, MEMTYPE type = kTemporary) {
    return Make(kShapeSymmetric, n, n, lowerByRows, type);
  }
  static MATRIX* Empty(ETYPECODE shape, MEMTYPE type = kTemporary) {
    MATRIX* m = MATRIX::Create(type);
    m->Initialize(shape, kTypeReal);
    return m;
  }
  static std::vector<double> Values(const MATRIX* m) {
    const double* d = static_cast<const double*>(m->data);
    return std::vector<double>(d, d + m->count);
  }

  static EVALSTACKTYPE* Push() { return EvalPush(); }
  static void PushMatrix(MATRIX* m) { SetMatrixEntry(EvalPush(), m); }
  static void PushReal(double x) {
    EVALSTACKTYPE* e = EvalPush();
    e->type = kTypeReal;
    e->real = x;
  }
  static void PushInteger(int64_t x) {
    EVALSTACKTYPE* e = EvalPush();
    e->type = kTypeInteger;
    e->integer = x;
  }
  // Calls a handler on the top n entries as the evaluator does; returns the entry that
  // holds the result afterwards (the top).
  static EVALSTACKTYPE* Call(BuiltinHandler handler, int opcode, int n) {
    EvalStack& s = fixedStack;
    // With two operands in entries 0 and 1 the depth is 1, so args is entry 1 - 2 + 1 = 0, the
    // first operand. Lowering the depth to args makes that slot the place for the result. With no
    // operands a fresh entry is pushed to take it.
    EVALSTACKTYPE* args = &s.entries[s.depth - n + 1];
    if (n == 0) args = EvalPush();
    EvalSetDepth(int32_t(args - s.entries));
    handler(opcode, args, n);
    // The top is read again after the call because a handler that also carries out a following
    // store leaves the target's entry on top.
    return wStack();
  }
  static MATRIX* ResultMatrix(const EVALSTACKTYPE* e) { return static_cast<MATRIX*>(e->address); }
  // The code cells after the handler's own (the matrix store 522 and the like).
  static int64_t* Cells() {
    static int64_t code[8];
    return code;
  }
  // The closing 0 takes a cell too, so at most 7 cells fit in the buffer.
  static void NextCells(std::initializer_list<int64_t> cells) {
    int k = 0;
    for (int64_t c : cells) Cells()[k++] = c;
    Cells()[k] = 0;
    evalState.code = Cells();
  }
  static int64_t CellsConsumed() { return int64_t(evalState.code - Cells()); }

  MatMessageFile messages_;
};

}  // namespace zota::test
