// Support for the expression parser tests: compile a text with the interpreter's parser
// and read the block back as cells, with the number of the message a parse raises.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/io_test_support.h"
#include "base/textsource.h"
#include "language/parser/expression_parser.h"
#include "language/code/rpn_code.h"
#include "language/workspace/symbols_test_support.h"

namespace zota::test {

class ParserTest : public LanguageTest {
 protected:
  // The block compiled from text, as cells (empty when the parse failed).
  std::vector<int64_t> Compile(const std::string& text, ETYPECODE type, short mode = 1) {
    source_ = new StringSource(text.c_str());
    if (parser->DoExpression(type, mode, source_) == 0) return {};
    const int64_t* code = RPNCode;
    return std::vector<int64_t>(code, code + code[kRpnLength]);
  }
  // The code cells between the header and the end cell.
  std::vector<int64_t> Cells(const std::string& text, ETYPECODE type, short mode = 1) {
    const std::vector<int64_t> block = Compile(text, type, mode);
    if (block.empty()) return {};
    return std::vector<int64_t>(block.begin() + kRpnFirstCell, block.begin() + block[kRpnEndCell]);
  }
  // The message a parse raises, 0 when it compiles.
  int Fails(const std::string& text, ETYPECODE type, short mode = 1) {
    return RaisedMessage([&] { Compile(text, type, mode); });
  }
  static int64_t Bits(double value) {
    int64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
  }
  // The next character the source gives after the parse.
  int16_t NextChar() { return source_->CharGetNext(); }
  void* Global(const char* name) {
    HASHENTRY entry{};
    return HashTableOut(name, &entry, 1) ? entry.value : nullptr;
  }
  ETYPECODE GlobalType(const char* name) {
    HASHENTRY entry{};
    return HashTableOut(name, &entry, 1) ? entry.type : -1;
  }
  void* Define(const char* name, ETYPECODE type) { return HashTableAddGlobal(name, type); }

  StringSource* source_ = nullptr;
};

}  // namespace zota::test
