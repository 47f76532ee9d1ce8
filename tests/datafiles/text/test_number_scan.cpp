// The text-table scanner reads every number to the double from_chars gives, bit for bit,
// over the forms other programs write (fixed, %g, exponents, long digit runs, runs of eight
// and more digits, signs) and the near-numbers that are no numbers.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "datafiles/text/delimited_reader.h"

namespace zota {
namespace {

TEST(NumberScan, EveryFormReadsAsFromChars) {
  std::mt19937_64 random(20261230);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::uniform_int_distribution<int> decade(-30, 30);
  const char* formats[] = {"%.10g", "%.17g", "%.6f", "%.15e", "%.3e", "%g", "%.0f", "%.19f", "%.16g"};
  std::vector<std::string> texts;
  for (int k = 0; k < 4000; ++k) {
    double x = unit(random) * std::pow(10.0, decade(random));
    if (k % 3 == 0) x = -x;
    char text[64];
    std::snprintf(text, sizeof text, formats[k % std::size(formats)], x);
    texts.push_back(text);
  }
  // Digit runs about the exact limits, leading zeros, and forms from_chars alone settles.
  for (const char* text : {"9007199254740992", "9007199254740993", "9007199254740993e-3", "1e22", "1e23",
                           "1e-22", "1e-23", "123456789012345678e-5", "1234567890123456789", "0.0000000001234567890",
                           "12345678.12345678", "00000000000000000001", "1.e5", ".5e1", "-0", "-0.0e0", "5E+2",
                           "7e0005", "1e", "1e+", "1e-x", "1.5x", "--1", "1e99999", "4e-400", "0e400"})
    texts.push_back(text);
  std::string file = "x\n";
  for (const std::string& text : texts) file += text + "\n";
  DataPRN reader(DataPRN::kComma);
  reader.threads = 1;
  reader.ImportBytes(file.data(), file.size());
  ASSERT_EQ(reader.table.rows, long(texts.size()) + 1);
  for (size_t r = 0; r < texts.size(); ++r) {
    const std::string& text = texts[r];
    double want;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), want);
    const double got = reader.table.Cell(long(r) + 1, 0);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) {
      EXPECT_TRUE(DataTable::IsText(got)) << text;
      continue;
    }
    ASSERT_FALSE(DataTable::IsText(got)) << text;
    EXPECT_EQ(std::bit_cast<uint64_t>(got), std::bit_cast<uint64_t>(want)) << text;
  }
}

}  // namespace
}  // namespace zota
