// Data sets for the program tests: a CSV whose first line names the columns in quotes, read
// into columns and copied into series of those names over entries 1..rows, and a fixture
// that makes such series in a fresh workspace.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "language/workspace/series.h"
#include "language/workspace/symbol_table.h"
#include "program_test_support.h"

namespace zota::test {

// Reference values written by the scripts beside the tests: "name value" a line; blank lines
// and lines starting with '#' are skipped.
inline std::map<std::string, double> ReadReferenceValues(const std::string& path) {
  std::map<std::string, double> refs;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const size_t blank = line.find(' ');
    if (blank != std::string::npos) refs[line.substr(0, blank)] = std::stod(line.substr(blank + 1));
  }
  return refs;
}

struct CsvColumns {
  std::vector<std::string> names;
  std::vector<std::vector<double>> cols;
  size_t Rows() const { return cols.empty() ? 0 : cols[0].size(); }
};

// "NA" reads as missing; upperNames folds the header for data sets named in lower case.
inline CsvColumns ReadCsvColumns(const std::string& path, bool upperNames = false) {
  CsvColumns csv;
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  std::stringstream head(line);
  for (std::string w; std::getline(head, w, ',');) {
    w = w.substr(1, w.size() - 2);
    if (upperNames)
      for (char& c : w) c = char(std::toupper(static_cast<unsigned char>(c)));
    csv.names.push_back(w);
  }
  csv.cols.resize(csv.names.size());
  while (std::getline(in, line)) {
    std::stringstream row(line);
    size_t c = 0;
    for (std::string w; std::getline(row, w, ',') && c < csv.cols.size(); ++c)
      csv.cols[c].push_back(w == "NA" ? missing : std::stod(w));
  }
  return csv;
}

// The program that makes every column a series of zeros over 1..rows; run it (with whatever
// must follow the series) before CopyColumns.
inline std::string AllocateColumns(const CsvColumns& csv) {
  std::string program = "ALLOCATE 0 " + std::to_string(csv.Rows()) + "\n";
  for (const std::string& n : csv.names) program += "SET " + n + " = 0\n";
  return program;
}

inline void CopyColumns(const CsvColumns& csv) {
  for (size_t c = 0; c < csv.names.size(); ++c) {
    HASHENTRY* entry = hashGlobal->Find(csv.names[c].c_str());
    auto* s = entry != nullptr ? static_cast<SERIES*>(entry->value) : nullptr;
    ASSERT_TRUE(s != nullptr && s->Data() != nullptr) << csv.names[c];
    auto* d = reinterpret_cast<double*>(s->Data());
    for (size_t t = 0; t < csv.cols[c].size(); ++t) d[t + 1] = csv.cols[c][t];
  }
}

// Tests that build their data as series in a fresh workspace.
class SeriesProgramTest : public ProgramTest {
 protected:
  // Series with the given names over 1..n (n the length of the first column), filled.
  void MakeSeries(const CsvColumns& csv) {
    Reinitialize(TRUE);  // a fresh workspace: the default length is the new one
    Run(AllocateColumns(csv).c_str());
    CopyColumns(csv);
  }
  void MakeSeries(const std::vector<std::string>& names,
                  const std::vector<std::vector<double>>& cols) {
    MakeSeries(CsvColumns{names, cols});
  }
};

}  // namespace zota::test
