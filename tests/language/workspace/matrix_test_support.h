// Support for the MATRIX and univariate tests: a freshly reinitialised language, matrices of
// any array type without going through the symbol table, and the number and arguments of
// the message an action raises.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "base/messages.h"
#include "language/workspace/matrix.h"
#include "language/interpreter/reinitialize.h"
#include "language/workspace/symbol_table.h"
#include "language/types/type_table.h"

namespace zota::test {

// A message file whose texts are the number and the arguments, so that a test sees what a
// message was raised with: "605 4 1 2 2".
class ArgumentMessageFile {
 public:
  ArgumentMessageFile() {
    char path[] = "/tmp/zota_matrix_messages_XXXXXX";
    const int fd = mkstemp(path);
    path_ = path;
    const char lines[] =
        "501.501\n505.505 %s %d %d %s\n514.514 %s %s\n601.601 %s\n605.605 %d %d %d %d\n"
        "615.615\n1504.1504\n";
    if (fd >= 0) {
      (void)!write(fd, lines, sizeof lines - 1);
      close(fd);
    }
    errorOpenFile(path_.c_str());
  }
  ~ArgumentMessageFile() {
    errorOpenFile(nullptr);
    std::remove(path_.c_str());
  }
  ArgumentMessageFile(const ArgumentMessageFile&) = delete;
  ArgumentMessageFile& operator=(const ArgumentMessageFile&) = delete;

 private:
  std::string path_;
};

inline std::string& RaisedText() {
  static std::string text;
  return text;
}

// The text of the message an action raised ("" when it returned), messages shown to the
// capture instead of the output.
template <typename Action>
std::string Raised(Action action) {
  const int32_t savedHandling = errorHandling;
  const ErrorMessageFunction savedFunction = errorMessageFunction;
  errorHandling = 1;
  errorMessageFunction = [](const char* text) { RaisedText() = text; };
  RaisedText().clear();
  std::string raised;
  try {
    action();
  } catch (int) {
    raised = RaisedText();
    if (raised.empty()) raised = "?";
  }
  errorHandling = savedHandling;
  errorMessageFunction = savedFunction;
  return raised;
}

class MatrixTest : public ::testing::Test {
 protected:
  void SetUp() override { Reinitialize(TRUE); }

  static ETYPECODE ArrayType(ETYPECODE shape, ETYPECODE element) {
    return ttypes->Install(shape, element, 0);
  }
  // An empty matrix of the shape and element type, named, in a storage class.
  static MATRIX* Make(ETYPECODE shape, ETYPECODE element, MEMTYPE type, const char* name = "") {
    MATRIX* matrix = MATRIX::Create(type);
    matrix->Initialize(shape, element);
    std::snprintf(matrix->name, sizeof matrix->name, "%s", name);
    return matrix;
  }
  // A permanent matrix entered in the global table as a predefined variable, as the
  // seeding of the reserved variables enters it.
  static MATRIX* Reserved(const char* name, ETYPECODE shape, ETYPECODE element) {
    MATRIX* matrix = Make(shape, element, kPermanent, name);
    bool isNew = false;
    hashGlobal->Enter(name, kSymbolVariable, ArrayType(shape, element), matrix, TRUE, &isNew);
    return matrix;
  }

  ArgumentMessageFile messages_;
};

}  // namespace zota::test
