// Covariance reports: a 100-coefficient matrix in two stacked panels, correlations above
// the diagonal with five decimals, covariances with a picture that keeps small ones.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/io_test_support.h"
#include "base/memory.h"
#include "base/unit_manager.h"
#include "reports/covariance_report.h"
#include "reports/report_show.h"
#include "reports/report_text.h"
#include "tests/test_paths.h"

namespace zota {
namespace {

// V = D R D with R(i,j) = 0.5^|i-j| and standard deviations 10^-(i mod 4) (1 to 0.001).
std::vector<double> Packed(long n) {
  std::vector<double> v;
  for (long i = 0; i < n; ++i) {
    for (long j = 0; j <= i; ++j) {
      v.push_back(std::pow(0.5, double(i - j)) * std::pow(10.0, -double(i % 4)) *
                  std::pow(10.0, -double(j % 4)));
    }
  }
  return v;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

TEST(CovarianceReportTest, HundredCoefficientsInTwoPanels) {
  TempScope scope;
  constexpr long n = 100;
  std::vector<REGLABEL> labels(n);
  for (long i = 0; i < n; ++i) std::snprintf(labels[size_t(i)], sizeof(REGLABEL), "B%ld", i + 1);
  const std::vector<double> packed = Packed(n);
  SPREADREPORT* report = SPREADREPORT::Create(EMemoryManager::CurrentLevel(), TRUE);
  ReportInsertVCV(report, labels.data(), packed.data(), n, nullptr, kVCVCorrelations);

  std::string text;
  ReportToText(*report, text);
  std::vector<std::string> lines;
  std::stringstream split(text);
  for (std::string line; std::getline(split, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), size_t(2 * (n + 1)));  // two panels, each a label row and n rows
  // The second panel holds the hundredth column alone.
  EXPECT_EQ(lines[size_t(n) + 1].find_first_not_of(' '), lines[size_t(n) + 1].find("B100"));
  EXPECT_EQ(lines[size_t(n) + 1].find("B99"), std::string::npos);
  SPRDCELL cell;
  ASSERT_TRUE(report->GetCell(1, 2, cell));  // row B1, column B2: a correlation
  EXPECT_DOUBLE_EQ(cell.value, 0.5);
  EXPECT_STREQ(report->FormatText(cell.formatIndex), "%8.5lf");
  ASSERT_TRUE(report->GetCell(4, 4, cell));  // B4's variance 1e-6 must not read as zero
  EXPECT_NE(lines[4].find("1.000000e-06"), std::string::npos) << lines[4];

  const std::string golden = zota::TestDataDir() + "/reports/vcv100_style1.txt";
  const std::string expected = ReadFile(golden);
  if (text != expected) std::ofstream(zota::TestBinaryDir() + "/vcv100_style1.txt") << text;
  EXPECT_TRUE(text == expected) << "differs from " << golden;
}

}  // namespace
}  // namespace zota

namespace zota {
namespace {

// The coefficient covariance of a regression, shown at once on "Output" under its title,
// scaled by SEESQ; covariances keep a picture that shows the small ones.
TEST(CovarianceReportTest, CoefficientCovarianceIsShownScaled) {
  TempScope scope;
  SetupUnits();
  UNIT* output = TheUnits().Manager->Lookup("OUTPUT", 1)->Resolved();
  testing::RecordingDevice device;
  UNITDEVICE* saved = output->device;
  output->device = &device;
  REGLABEL labels[2] = {"A", "B"};
  double packed[3] = {4, 0.05, 0.0025};
  double beta[2] = {1, 2};
  REGRESSIONINFO record;
  record.Labels = labels;
  record.CrossProducts = packed;
  record.Coefficients = beta;
  record.NReg = 2;
  record.SEESQ = 0.5;
  record.HaveCovariance = 1;
  RegressionOutputVCVCoeffs(&record);
  output->device = saved;
  ReleaseUnits();
  ReportQueueClear();
  std::string text;
  for (const std::string& piece : device.pieces) text += piece;
  EXPECT_EQ(text,
            "Covariance\\Correlation Matrix of Coefficients\n"
            "        A        B\n"
            "A 2.00000  0.50000\n"
            "B 0.02500  0.00125\n");
}

}  // namespace
}  // namespace zota
