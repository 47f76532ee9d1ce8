// A small builder of compiled expression blocks for tests: cells are appended in reverse
// Polish order and Finish writes the header and the end cell, as the parser would.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "language/code/rpn_code.h"

namespace zota::test {

class RpnBuilder {
 public:
  RpnBuilder() : cells_(kRpnFirstCell, 0) {}

  RpnBuilder& Op(int64_t opcode) {
    cells_.push_back(opcode);
    return *this;
  }
  RpnBuilder& Op(int64_t opcode, int64_t operand) {
    cells_.push_back(opcode);
    cells_.push_back(operand);
    return *this;
  }
  RpnBuilder& Real(double x) {
    int64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return Op(kOpPushReal, bits);
  }
  RpnBuilder& Integer(int64_t n) { return Op(kOpPushInteger, n); }
  RpnBuilder& String(const char* text) {
    const int64_t bytes = int64_t(std::strlen(text)) + 1;
    cells_.push_back(kOpPushString);
    cells_.push_back(bytes);
    std::vector<int64_t> packed(size_t(RpnStringCells(bytes)), 0);
    std::memcpy(packed.data(), text, size_t(bytes));
    cells_.insert(cells_.end(), packed.begin(), packed.end());
    return *this;
  }
  // [6][address][type]: a global variable's address.
  RpnBuilder& Global(const void* address, int64_t type) {
    cells_.push_back(kOpPushGlobal);
    cells_.push_back(int64_t(reinterpret_cast<intptr_t>(address)));
    cells_.push_back(type);
    return *this;
  }
  // [7][slot][type]: a value slot of the running procedure.
  RpnBuilder& Slot(int64_t slot, int64_t type) {
    cells_.insert(cells_.end(), {kOpPushSlot, slot, type});
    return *this;
  }
  RpnBuilder& RealVariable(const double* x) { return Global(x, 2).Op(kFetchReal); }
  // series{lag} at the current entry, read as REAL.
  RpnBuilder& SeriesAt(const void* series, int64_t lag = 0) {
    Global(series, 24).Integer(lag).Op(545);
    return Op(kFetchSeries).Op(kFetchReal);
  }
  // [21][n] body [22]: a lazily evaluated argument.
  RpnBuilder& Lazy(const std::function<void(RpnBuilder&)>& body) {
    cells_.push_back(kOpLazyStart);
    const size_t operand = cells_.size();
    cells_.push_back(0);
    body(*this);
    cells_.push_back(kOpLazyEnd);
    cells_[operand] = int64_t(cells_.size() - operand);
    return *this;
  }
  RpnBuilder& Mode(int64_t mode) {
    mode_ = mode;
    return *this;
  }

  // The finished block (valid while the builder lives).
  int64_t* Finish() {
    if (!finished_) {
      const int64_t end = int64_t(cells_.size());
      cells_.push_back(kOpEnd);
      cells_[kRpnLength] = int64_t(cells_.size());
      cells_[kRpnEndCell] = end;
      finished_ = true;
    }
    cells_[kRpnMode] = mode_;
    return cells_.data();
  }

 private:
  std::vector<int64_t> cells_;
  int64_t mode_ = 0;
  bool finished_ = false;
};

}  // namespace zota::test
