// The control, pointer and symbol built-ins: %IF runs only the branch it takes, %DO runs
// its body per index value, % yields its first argument, and the symbol functions.
#include <cstring>
#include <string>

#include "eval_test_support.h"
#include "language/workspace/hash_object.h"
#include "language/workspace/matrix.h"
#include "language/workspace/symbol_table.h"
#include "language/workspace/variable_factory.h"

namespace zota::test {
namespace {

using EvalControlTest = EvalTest;

// Each branch stores into its own variable, so a and b show which branch ran, apart from the value
// returned. The third row fixes the missing condition: it counts as true, so the result is 10, a
// becomes 10 and b stays 0.
TEST_F(EvalControlTest, IfRunsOnlyTheChosenBranch) {
  const struct {
    double condition;
    double want;
    double storedA, storedB;
  } cases[] = {{1, 10, 10, 0}, {0, 20, 0, 20}, {missing, 10, 10, 0}};
  for (const auto& c : cases) {
    double a = 0, b = 0;
    // Built afresh in each pass because the branches hold the addresses of this pass's a and b.
    // The closing + 0 makes the block go on after the branch and use its value as a REAL operand.
    RpnBuilder block;  // %IF(c, a = 10, b = 20) + 0
    block.Real(c.condition)
        .Lazy([&](RpnBuilder& r) { r.Global(&a, 2).Real(10).Op(518); })
        .Lazy([&](RpnBuilder& r) { r.Global(&b, 2).Real(20).Op(518); })
        .Op(27)
        .Real(0)
        .Op(468);
    EXPECT_EQ(RunReal(block), c.want) << c.condition;
    EXPECT_EQ(a, c.storedA);
    EXPECT_EQ(b, c.storedB);
  }
}

TEST_F(EvalControlTest, DoRunsTheBodyPerIndexValue) {
  // Starts outside both ranges, so a value left by the loop can't be mistaken for the initial one.
  int64_t i = -1;
  double sum = 0;
  auto run = [&](int64_t first, int64_t last) {
    RpnBuilder block;  // %DO(i, first, last, sum += i)
    block.Global(&i, 1).Integer(first).Integer(last)
        .Lazy([&](RpnBuilder& r) {
          // The body pushes the address of sum, then the current i as a REAL, and 531 adds it in
          // place: 1 + 2 + 3 + 4 gives 10.
          r.Global(&sum, 2).Global(&i, 1).Op(kFetchInteger).Op(kCvIntegerToReal).Op(531);
        })
        .Op(28);
    return Run(block);
  };
  EVALSTACKTYPE r = run(1, 4);
  EXPECT_EQ(sum, 10.0);
  // The index keeps the last value used, 4, and is not stepped on to 5.
  EXPECT_EQ(i, 4);
  EXPECT_EQ(r.type, kTypeReal);
  EXPECT_EQ(r.real, 10.0);  // the last pass's value
  sum = 0;
  // With first above last the body is skipped, yet i is still set to the first value: it was 4 and
  // becomes 3. The result is then an INTEGER, not the REAL of a body that ran.
  r = run(3, 2);
  EXPECT_EQ(sum, 0.0);
  EXPECT_EQ(i, 3);
  EXPECT_EQ(r.type, kTypeInteger);
  EXPECT_EQ(EvalCurrentStack().depth, -1);
}

TEST_F(EvalControlTest, PercentYieldsTheFirstArgument) {
  double x = 0;
  RpnBuilder block;  // %(5, x = 3, 7) evaluates all three
  // Three values are on the stack and the operand is 2, the number of values above the one that is
  // kept. The store leaves a value of its own, which counts as the second.
  block.Integer(5).Global(&x, 2).Real(3).Op(518).Integer(7).Op(kOpPercentFunction, 2);
  EXPECT_EQ(RunInteger(block), 5);
  EXPECT_EQ(x, 3.0);
}

TEST_F(EvalControlTest, SeriesByLabelNumberAndEntry) {
  SERIES* x = SeriesWith("GDP", 1, {1.5, 2.5});
  RpnBuilder byNumber;
  byNumber.Integer(x->number).Op(398);
  // A label is 16 characters padded with blanks, so the length is passed explicitly instead of
  // relying on a terminator.
  EXPECT_EQ(std::string(Run(byNumber).label, 16), "GDP             ");

  RpnBuilder entry;  // %SERIESENTRY ignores the panel rule
  SeriesTFunction = 1;
  entry.Global(x, kTypeSeriesReal).Integer(2).Op(399);
  EXPECT_EQ(RunReal(entry), 2.5);
  // The entry read must leave this global flag as the caller had it.
  EXPECT_EQ(SeriesTFunction, 1);
  SeriesTFunction = 0;

  RpnBuilder label;
  label.Global(x, kTypeSeriesReal).Op(30);
  EXPECT_EQ(std::string(Run(label).label, 16), "GDP             ");

  RpnBuilder made;  // %S makes a series for a free name
  made.String("NEWSER").Op(kCvStringToLabel).Op(397);
  const EVALSTACKTYPE r = Run(made);
  ASSERT_EQ(r.type, kTypeSeriesReal);
  HASHENTRY entryOut;
  ASSERT_TRUE(HashTableOut("NEWSER", &entryOut, 1));
  EXPECT_EQ(entryOut.value, r.address);
  // The second run must find the series made by the first: the same address proves that no
  // duplicate was created.
  RpnBuilder again;
  again.String("NEWSER").Op(kCvStringToLabel).Op(397);
  EXPECT_EQ(Run(again).address, r.address);

  RpnBuilder known;
  known.String("NEWSER").Op(32);
  EXPECT_EQ(RunInteger(known), 1);
  RpnBuilder unknown;
  unknown.String("NOSUCHNAME").Op(32);
  EXPECT_EQ(RunInteger(unknown), 0);
}

TEST_F(EvalControlTest, KeysAndDefined) {
  const ETYPECODE hashType = ttypes->Install(kKindHash, kTypeReal, 0);
  auto* hash = static_cast<HASH*>(Datum(hashType, kTemporary));
  // The keys go in as b, then a, so the vector checked below shows insertion order and not sorted
  // order.
  hash->Reference("b");
  hash->Reference("a");
  RpnBuilder keys;
  keys.Global(hash, hashType).Op(466);
  const EVALSTACKTYPE r = Run(keys);
  ASSERT_EQ(r.type, kTypeVectorString);
  auto* m = static_cast<MATRIX*>(r.address);
  ASSERT_EQ(m->count, 2);
  EXPECT_STREQ(static_cast<const char*>(m->data), "b");
  // Strings lie in cells of elementSize bytes, so the second key starts one cell on, not right
  // after the first key's terminator.
  EXPECT_STREQ(static_cast<const char*>(m->data) + m->elementSize, "a");

  RpnBuilder defined;
  defined.Global(hash, hashType).Op(31);
  EXPECT_EQ(RunInteger(defined), 1);
  RpnBuilder undefined;
  undefined.Global(nullptr, 0).Op(31);
  EXPECT_EQ(RunInteger(undefined), 0);

  double x = 4;
  RpnBuilder pointer;  // %DEREF(%PTR(x)) reads x again
  // 33 followed by 34 ends in an address again, not a value, hence the fetch that closes the
  // block.
  pointer.Global(&x, 2).Op(33).Op(34).Op(kFetchReal);
  EXPECT_EQ(RunReal(pointer), 4.0);
}

}  // namespace
}  // namespace zota::test
