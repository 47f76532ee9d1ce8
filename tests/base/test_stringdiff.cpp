// Similarity of strings. The reference edit count is the textbook longest-common-
// subsequence table (insertions plus deletions = la + lb - 2 LCS), an algorithm
// independent of the one under test.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "base/strings.h"

namespace zota {
namespace {

long ReferenceEdits(const std::string& a, const std::string& b) {
  std::vector<long> row(b.size() + 1, 0), previous(b.size() + 1, 0);
  for (size_t i = 1; i <= a.size(); ++i) {
    for (size_t j = 1; j <= b.size(); ++j)
      row[j] = a[i - 1] == b[j - 1] ? previous[j - 1] + 1 : std::max(previous[j], row[j - 1]);
    std::swap(row, previous);
  }
  return long(a.size() + b.size()) - 2 * previous[b.size()];
}

double Rating(const std::string& a, const std::string& b, long edits) {
  const double m = (a.size() + b.size()) / 2.0, e = edits / 2.0;
  return edits == 0 ? 1.0 : std::pow((m - e) / m, 0.15 * m);
}

std::string RandomText(std::mt19937& g, size_t n, int letters) {
  std::string s(n, 'a');
  for (char& c : s) c = char('a' + g() % unsigned(letters));
  return s;
}

TEST(Fstrcmp, WorkedCases) {
  EXPECT_EQ(fstrcmp("abc", "abc"), 1.0);
  EXPECT_EQ(fstrcmp("", ""), 1.0);
  EXPECT_EQ(fstrcmp("abc", ""), 0.0);
  EXPECT_EQ(fstrcmp(nullptr, "abc"), 0.0);
  EXPECT_NEAR(fstrcmp("abcd", "abce"), std::pow(0.75, 0.6), 1e-15);
  EXPECT_EQ(fstrcmp("abc", "xyz"), 0.0);            // nothing in common
  EXPECT_LT(fstrcmp("GDP", "gdp"), 1.0);            // case matters
  EXPECT_GT(fstrcmp("INFLATION", "INFLATON"), 0.8);  // a close-match suggestion
}

TEST(Fstrcmp, ExactForSimilarStrings) {
  std::mt19937 g(12345);
  for (int trial = 0; trial < 300; ++trial) {
    const std::string a = RandomText(g, g() % 120, 1 + int(g() % 4));
    std::string b = a;
    for (int k = int(g() % 12); k > 0 && !b.empty(); --k) {  // a few edits
      const size_t at = g() % b.size();
      if (g() % 2) b.erase(at, 1); else b.insert(at, 1, char('a' + g() % 6));
    }
    const std::string c = RandomText(g, g() % 80, 3);  // and unrelated short pairs
    SCOPED_TRACE(a + " / " + b);
    EXPECT_NEAR(fstrcmp(a.c_str(), b.c_str()), Rating(a, b, ReferenceEdits(a, b)), 1e-12);
    EXPECT_NEAR(fstrcmp(a.c_str(), c.c_str()), Rating(a, c, ReferenceEdits(a, c)), 1e-12);
  }
}

TEST(Fstrcmp, CutOffNeverRatesAboveTheTruth) {
  // Many edits in long strings make the split search run past its limit; the count may
  // then exceed the minimum (a lower rating) but never fall below it.
  std::mt19937 g(99);
  int below = 0;
  for (int trial = 0; trial < 6; ++trial) {
    const std::string a = RandomText(g, 3000, 4);
    std::string b = a;
    for (int k = 0; k < 1500; ++k) {
      const size_t at = g() % b.size();
      if (g() % 2) b.erase(at, 1); else b.insert(at, 1, char('a' + g() % 4));
    }
    const double r = fstrcmp(a.c_str(), b.c_str()), truth = Rating(a, b, ReferenceEdits(a, b));
    ASSERT_GT(truth, 0.0);
    EXPECT_LE(r, truth * (1 + 1e-12));
    EXPECT_GT(r, 0.0);
    if (r < truth * (1 - 1e-12)) ++below;
  }
  EXPECT_GT(below, 0) << "the cut-off was never reached";
}

}  // namespace
}  // namespace zota
