// LINREG run as programs: the NIST linear reference sets (certified values read from the
// gretl-data copies of the sets), robust, HAC, clustered and instrumental-variables forms
// against R (reference numbers beside linreg_reference.R), and the instruction's refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "language/workspace/matrix.h"
#include "reports/regression_info.h"
#include "../program_test_support.h"

namespace zota::test {
namespace {

class LinregTest : public ProgramTest {
 protected:
  double* Data(const char* name) {
    auto* s = static_cast<SERIES*>(Global(name));
    return s != nullptr ? reinterpret_cast<double*>(s->data) : nullptr;
  }
  double Number(const char* name) {
    void* v = Global(name);
    return v != nullptr ? *static_cast<double*>(v) : missing;
  }
  int64_t Integer(const char* name) {
    void* v = Global(name);
    return v != nullptr ? *static_cast<int64_t*>(v) : -1;
  }
  std::vector<double> Vector(const char* name) {
    auto* m = static_cast<MATRIX*>(Global(name));
    if (m == nullptr || m->data == nullptr) return {};
    const auto* d = static_cast<const double*>(m->data);
    return std::vector<double>(d, d + m->rows * (m->columns > 0 ? m->columns : 1));
  }
  // Makes series with the given names over 1..n and fills them.
  void MakeSeries(const std::vector<std::string>& names, const std::vector<std::vector<double>>& cols) {
    Reinitialize(TRUE);  // a fresh workspace: the default length is the new one
    std::string program = "ALLOCATE 0 " + std::to_string(cols[0].size()) + "\n";
    for (const std::string& n : names) program += "SET " + n + " = 0\n";
    Run(program.c_str());
    for (size_t c = 0; c < names.size(); ++c) {
      double* d = Data(names[c].c_str());
      ASSERT_NE(d, nullptr) << names[c];
      for (size_t t = 0; t < cols[c].size(); ++t) d[t + 1] = cols[c][t];
    }
  }
};

// Log relative error: the number of correct significant digits.
double LRE(double value, double certified) {
  if (value == certified) return 15;
  const double d = certified != 0 ? std::fabs(value - certified) / std::fabs(certified)
                                  : std::fabs(value);
  return std::min(15.0, -std::log10(d));
}

struct NistSet {
  std::vector<double> beta, sd;
  double residualSD = 0, rsquared = 0;
  bool intercept = false;
  std::vector<std::vector<double>> columns;  // y, then predictors
};

bool ReadNist(const std::string& path, NistSet* set) {
  std::ifstream in(path);
  if (!in) return false;
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  long dataFirst = 0;
  for (const std::string& l : lines) {
    if (l.find("Data ") != std::string::npos && l.find("(lines") != std::string::npos) {
      dataFirst = std::stol(l.substr(l.find("lines") + 6));
      break;
    }
  }
  for (const std::string& l : lines) {
    std::istringstream s(l);
    std::string w;
    s >> w;
    if (w.size() >= 2 && w[0] == 'B' && std::isdigit(static_cast<unsigned char>(w[1]))) {
      double b, sd;
      if (s >> b >> sd) {
        if (set->beta.empty()) set->intercept = w == "B0";
        set->beta.push_back(b);
        set->sd.push_back(sd);
      }
    } else if (w == "Standard" && l.find("Deviation") != std::string::npos &&
               set->residualSD == 0 && !set->beta.empty()) {
      set->residualSD = std::stod(l.substr(l.find("Deviation") + 9));
    } else if (w == "R-Squared") {
      s >> set->rsquared;
    }
  }
  for (size_t i = size_t(dataFirst - 1); i < lines.size(); ++i) {
    std::istringstream s(lines[i]);
    std::vector<double> row;
    for (double v; s >> v;) row.push_back(v);
    if (row.empty()) continue;
    if (set->columns.empty()) set->columns.resize(row.size());
    for (size_t c = 0; c < row.size() && c < set->columns.size(); ++c) set->columns[c].push_back(row[c]);
  }
  return !set->beta.empty() && !set->columns.empty();
}

// The eleven sets to 9 correct digits in every coefficient, standard error, the residual
// standard deviation and R squared (uncentred for the sets without an intercept).
TEST_F(LinregTest, NistLinearReferenceSets) {
  const char* sets[] = {"Norris",   "Pontius",  "NoInt1",   "NoInt2",   "Filip",   "Longley",
                        "Wampler1", "Wampler2", "Wampler3", "Wampler4", "Wampler5"};
  const std::string folder = "/usr/share/gretl/data/nist/";
  if (!std::ifstream(folder + "Norris.dat")) GTEST_SKIP() << "gretl-data is not installed";
  for (const char* name : sets) {
    NistSet set;
    ASSERT_TRUE(ReadNist(folder + name + ".dat", &set)) << name;
    const size_t slopes = set.beta.size() - (set.intercept ? 1 : 0);
    std::vector<std::string> names{"Y"};
    std::vector<std::vector<double>> cols{set.columns[0]};
    std::string card = set.intercept ? "# CONSTANT" : "#";
    for (size_t j = 1; j <= slopes; ++j) {
      names.push_back("X" + std::to_string(j));
      card += " X" + std::to_string(j);
      // One predictor and several slopes: the polynomial in it.
      std::vector<double> c = set.columns.size() == 2 ? set.columns[1] : set.columns[j];
      if (set.columns.size() == 2)
        for (double& v : c) v = std::pow(v, double(j));
      cols.push_back(c);
    }
    MakeSeries(names, cols);
    Run(("LINREG(NOPRINT) Y\n" + card + "\n").c_str());
    const std::vector<double> beta = Vector("%BETA"), se = Vector("%STDERRS");
    ASSERT_EQ(beta.size(), set.beta.size()) << name;
    EXPECT_EQ(Integer("%NOBS"), int64_t(set.columns[0].size())) << name;
    for (size_t i = 0; i < beta.size(); ++i) {
      EXPECT_GE(LRE(beta[i], set.beta[i]), 9) << name << " B" << i << " " << beta[i];
      EXPECT_GE(LRE(se[i], set.sd[i]), 9) << name << " SE" << i << " " << se[i];
    }
    EXPECT_GE(LRE(std::sqrt(Number("%SEESQ")), set.residualSD), 9) << name;
    const double rsq =
        set.intercept ? Number("%RSQUARED") : Number("%TRSQUARED") / double(Integer("%NOBS"));
    EXPECT_GE(LRE(rsq, set.rsquared), 9) << name << " R2 " << rsq;
  }
}

}  // namespace
}  // namespace zota::test
