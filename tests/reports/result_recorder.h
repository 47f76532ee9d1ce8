// Records what the regression output sets in the reserved result variables, in order, in
// place of the symbol table; series are named by a table of fake addresses.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "reports/result_variables.h"

namespace zota::test {

struct RecordedMatrix {
  long rows = 0, cols = 0;
  std::vector<double> data;  // the storage values given (a view or a copy)
  bool view = false;
};

class ResultRecorder {
 public:
  ResultRecorder() {
    saved_ = resultVariables;
    current_ = this;
    resultVariables.setNumber = [](const char* name, double value) {
      current_->order.push_back(name);
      current_->numbers[name] = value;
    };
    resultVariables.setMatrixView = [](const char* name, long rows, long cols, double* data,
                                       long count) {
      current_->Matrix(name, rows, cols, data, count, true);
    };
    resultVariables.setMatrixCopy = [](const char* name, long rows, long cols, const double* data,
                                       long count) {
      current_->Matrix(name, rows, cols, data, count, false);
    };
    resultVariables.seriesName = [](const SERIES* series) {
      auto at = current_->names.find(series);
      return at == current_->names.end() ? "?" : at->second.c_str();
    };
  }
  ~ResultRecorder() { resultVariables = saved_; }

  // A fake series handle with a name; the report never reads through it.
  SERIES* Series(const char* name) {
    SERIES* handle = reinterpret_cast<SERIES*>(&fakes_[names.size()]);
    names[handle] = name;
    return handle;
  }

  std::vector<std::string> order;
  std::map<std::string, double> numbers;
  std::map<std::string, RecordedMatrix> matrices;
  std::map<const SERIES*, std::string> names;

 private:
  void Matrix(const char* name, long rows, long cols, const double* data, long count, bool view) {
    order.push_back(name);
    RecordedMatrix& m = matrices[name];
    m.rows = rows;
    m.cols = cols;
    m.view = view;
    if (data != nullptr)
      m.data.assign(data, data + count);
    else
      m.data.clear();
  }
  static inline ResultRecorder* current_ = nullptr;
  ResultVariableHooks saved_;
  char fakes_[64] = {};
};

}  // namespace zota::test
