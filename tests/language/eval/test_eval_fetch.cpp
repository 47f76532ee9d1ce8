// Fetches and stores: array elements in every storage layout with out-of-range subscripts,
// series entries at lags of the current entry, hash and list elements, scalar and compound
// assignments, and arrays handed out as several values.
#include <cstring>
#include <string>

#include "eval_test_support.h"
#include "language/workspace/hash_object.h"
#include "language/workspace/list_object.h"
#include "language/workspace/matrix.h"
#include "language/workspace/variable_factory.h"

namespace zota::test {
namespace {

using EvalFetchTest = EvalTest;

// A temporary REAL array of the type whose stored elements are 1, 2, 3, ...
MATRIX* Numbered(ETYPECODE type, long rows, long cols) {
  MATRIX* m = MATRIX::TempOf(type);
  auto* data = static_cast<double*>(m->Write(rows, cols));
  for (int64_t i = 0; i < m->count; ++i) data[i] = double(i + 1);
  return m;
}

double Element(MATRIX* m, ETYPECODE type, int op, int64_t i, int64_t j) {
  RpnBuilder block;
  block.Global(m, type).Integer(i);
  if (op != kFetchVector) block.Integer(j);
  block.Op(op).Op(kFetchReal);
  return EvalTest::RunReal(block);
}

TEST_F(EvalFetchTest, ArrayElementsInEveryLayout) {
  MATRIX* v = Numbered(kTypeVectorReal, 3, 1);
  MATRIX* r = Numbered(kTypeRectangularReal, 2, 3);  // by columns: (2,3) is 6
  MATRIX* s = Numbered(kTypeSymmetricReal, 3, 3);    // lower triangle by rows
  const double NA = missing;
  struct Case {
    MATRIX* m;
    ETYPECODE type;
    int op;
    int64_t i, j;
    double want;
  };
  const Case cases[] = {
      {v, kTypeVectorReal, kFetchVector, 3, 0, 3},
      {v, kTypeVectorReal, kFetchVector, 4, 0, NA},
      {v, kTypeVectorReal, kFetchVector, 0, 0, NA},
      {r, kTypeRectangularReal, kFetchRectangular, 2, 3, 6},
      {r, kTypeRectangularReal, kFetchRectangular, 1, 2, 3},
      {r, kTypeRectangularReal, kFetchRectangular, 3, 1, NA},
      {r, kTypeRectangularReal, kFetchRectangular, 1, 4, NA},
      {s, kTypeSymmetricReal, kFetchSymmetric, 3, 2, 5},
      {s, kTypeSymmetricReal, kFetchSymmetric, 2, 3, 5},
      {s, kTypeSymmetricReal, kFetchSymmetric, 1, 1, 1},
      {s, kTypeSymmetricReal, kFetchSymmetric, 4, 1, NA},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(SameReal(Element(c.m, c.type, c.op, c.i, c.j), c.want))
        << c.op << " (" << c.i << "," << c.j << ")";
  }
  // Transposed, the 2 x 3 array reads as 3 x 2.
  r->transposed = 1;
  EXPECT_EQ(Element(r, kTypeRectangularReal, kFetchRectangular, 3, 2), 6.0);
  EXPECT_TRUE(IsMissing(Element(r, kTypeRectangularReal, kFetchRectangular, 2, 3)));
  // The element record names the array and the subscripts.
  EXPECT_EQ(evalState.eStack->element.object, r);
  EXPECT_EQ(evalState.eStack->element.sub1, 2);
  EXPECT_EQ(evalState.eStack->element.sub2, 3);

  RpnBuilder none;
  none.Global(nullptr, kTypeVectorReal).Integer(1).Op(kFetchVector).Op(kFetchReal);
  EXPECT_EQ(MessageOf([&] { Run(none); }).number, 615);
}

TEST_F(EvalFetchTest, SeriesLagsReadAtTheCurrentEntry) {
  SERIES* x = SeriesWith("X", 1, {10, 20, 30, 40});
  const double NA = missing;
  const struct {
    int64_t t, lag;
    double want;
  } cases[] = {{3, 0, 30}, {3, 1, 20}, {3, -1, 40}, {1, 1, NA}, {4, -1, NA}};
  for (const auto& c : cases) {
    evaltime = c.t;
    RpnBuilder block;
    block.SeriesAt(x, c.lag);
    EXPECT_TRUE(SameReal(RunReal(block), c.want)) << c.t << " " << c.lag;
  }
  // On a panel of 2 periods per individual, while SeriesTFunction is set, the lag of the
  // first period of individual 2 (entry 3) reaches back into individual 1: missing.
  BaseDate().panelForm = kPanelIndividuals;
  BaseDate().block = 2;
  evaltime = 3;
  SeriesTFunction = 1;
  RpnBuilder panelLag;
  panelLag.SeriesAt(x, 1);
  EXPECT_TRUE(IsMissing(RunReal(panelLag)));
  evaltime = 4;
  EXPECT_EQ(RunReal(panelLag), 30.0);
  SeriesTFunction = 0;
  evaltime = 3;
  EXPECT_EQ(RunReal(panelLag), 20.0);
  BaseDate() = DATEINFO();
  // A series with its own reference function answers through it.
  static double fixed = 99;
  x->referenceHook = [](SERIES*, long) -> void* { return &fixed; };
  RpnBuilder block;
  block.SeriesAt(x, 0);
  EXPECT_EQ(RunReal(block), 99.0);
  x->referenceHook = nullptr;
}

TEST_F(EvalFetchTest, HashAndListElements) {
  const ETYPECODE hashType = ttypes->Install(kKindHash, kTypeReal, 0);
  auto* hash = static_cast<HASH*>(Datum(hashType, kTemporary));
  *static_cast<double*>(hash->Reference("Key")) = 2.5;
  RpnBuilder byKey;
  byKey.Global(hash, hashType).String("Key").Op(kFetchHash).Op(kFetchReal);
  EXPECT_EQ(RunReal(byKey), 2.5);
  RpnBuilder newKey;  // a key that is not there is made, empty
  newKey.Global(hash, hashType).String("other").Op(kFetchHash).Op(kFetchReal);
  Run(newKey);
  EXPECT_EQ(hash->Count(), 2);

  auto* list = LIST::TempOf(kTypeInteger);
  for (int64_t v : {5, 6, 7}) list->elements->AddOneStruct(&v);
  RpnBuilder second;
  second.Global(list, kTypeListAny).Integer(2).Op(kFetchList).Op(kFetchInteger);
  EXPECT_EQ(RunInteger(second), 6);
  RpnBuilder outside;
  outside.Global(list, kTypeListAny).Integer(4).Op(kFetchList).Op(kFetchInteger);
  EXPECT_EQ(MessageOf([&] { Run(outside); }).number, 615);

  RpnBuilder roundTrip;  // list to vector to list keeps the values in order
  roundTrip.Global(list, kTypeListAny).Op(kCvListToArray).Op(kCvArrayToList);
  const EVALSTACKTYPE r = Run(roundTrip);
  auto* copy = static_cast<LIST*>(r.address);
  ASSERT_NE(copy, list);
  ASSERT_EQ(copy->Length(), 3);
  EXPECT_EQ(static_cast<int64_t*>(copy->elements->data)[2], 7);
}

TEST_F(EvalFetchTest, ScalarStoresAndCompoundAssignments) {
  double x = 1;
  int64_t n = 7;
  char text[256] = "old";
  RpnBuilder store;  // x = 2.5 + 1, kept as the variable by [18][518][17]
  store.Global(&x, 2).Real(2.5).Real(1).Op(468).Op(kOpAssignReference).Op(518).Op(kOpDiscard);
  const EVALSTACKTYPE r = Run(store);
  EXPECT_EQ(x, 3.5);
  EXPECT_EQ(r.address, &x);

  RpnBuilder plus;  // x += NA
  plus.Global(&x, 2).Real(missing).Op(531);
  EXPECT_TRUE(IsMissing(RunReal(plus)));
  EXPECT_TRUE(IsMissing(x));

  RpnBuilder divide;  // n /= 0 warns and stores 0
  divide.Global(&n, 1).Integer(0).Op(539);
  EXPECT_EQ(MessageOf([&] { Run(divide); }).number, 1511);
  EXPECT_EQ(n, 0);

  const std::string longText(300, 'z');
  RpnBuilder str;
  str.Global(text, 5).String(longText.c_str()).Op(521);
  // The literal itself is cut at 255 when pushed, and the store keeps the 256-byte bound.
  Run(str);
  EXPECT_EQ(std::strlen(text), 255u);

  RpnBuilder null;
  null.Global(nullptr, 1).Integer(1).Op(517);
  EXPECT_EQ(MessageOf([&] { Run(null); }).number, 613);
}

TEST_F(EvalFetchTest, DestinationPatchedBeforeEachRun) {
  double a = 0, b = 0;
  RpnBuilder block;  // as mode 9 compiles "x + 1" into a REAL target
  block.Op(kOpFormula).Global(nullptr, kTypeReal).Real(2).Real(1).Op(468).Op(518);
  int64_t* code = block.Finish();
  code[kRpnFirstCell] = kOpNoOp;
  int64_t* target = EvalDestinationCell(code);
  ASSERT_EQ(target, &code[kRpnFirstCell + 2]);
  for (double* where : {&a, &b}) {
    *target = int64_t(reinterpret_cast<intptr_t>(where));
    Run(block);
  }
  EXPECT_EQ(a, 3.0);
  EXPECT_EQ(b, 3.0);
  RpnBuilder plain;
  plain.Real(1);
  EXPECT_EQ(EvalDestinationCell(plain.Finish()), nullptr);
}

TEST_F(EvalFetchTest, ArrayHandedOutAsSeveralValues) {
  MATRIX* v = MATRIX::TempOf(kTypeVectorInteger);
  auto* data = static_cast<int64_t*>(v->Write(3, 1));
  data[0] = 4;
  data[1] = 5;
  data[2] = 6;
  RpnBuilder block;
  block.Global(v, kTypeVectorInteger).Op(kOpElementwise, kTypeReal);
  const EVALSTACKTYPE r = Run(block);
  ASSERT_EQ(r.type, kSeveralValues);
  EXPECT_EQ(r.address, v);
  EVALSTACKTYPE e{};
  double sum = 0;
  int count = 0;
  while (evalState.iterate.Next(&e)) {
    EXPECT_EQ(e.type, kTypeReal);
    sum += e.real;
    ++count;
  }
  EXPECT_EQ(count, 3);
  EXPECT_EQ(sum, 15.0);

  RpnBuilder scalar;  // a value that converts as a whole is one value
  scalar.Integer(3).Op(kOpElementwise, kTypeReal);
  EXPECT_EQ(RunReal(scalar), 3.0);
}

TEST_F(EvalFetchTest, InlineMatrixAndDimensionReference) {
  auto* m = static_cast<MATRIX*>(Datum(kTypeRectangularReal, kPermanent));
  m->Write(2, 2);
  RpnBuilder inlineBlock;  // ||1,2|3,x||(2,1) with x = 5
  double x = 5;
  inlineBlock.Op(kOpInlineMatrix, int64_t(reinterpret_cast<intptr_t>(m)))
      .Real(1).Op(kOpInlineStore).Op(0).Op(0)
      .Real(2).Op(kOpInlineStore).Op(0).Op(1)
      .Real(3).Op(kOpInlineStore).Op(1).Op(0)
      .RealVariable(&x).Op(kOpInlineStore).Op(1).Op(1)
      .Integer(2).Integer(1).Op(kFetchRectangular).Op(kFetchReal);
  EXPECT_EQ(RunReal(inlineBlock), 3.0);
  EXPECT_EQ(static_cast<double*>(m->data)[3], 5.0);

  RpnBuilder dimension;  // A(4,3) as DIMENSION compiles it
  dimension.Global(m, kTypeRectangularReal).Integer(4).Integer(3).Op(kOpDimensionEnd,
                                                                     kTypeRectangularReal);
  const EVALSTACKTYPE r = Run(dimension);
  EXPECT_EQ(r.type, kTypeRectangularReal);
  EXPECT_EQ(evalState.eStack->element.object, m);
  EXPECT_EQ(evalState.eStack->element.sub1, 4);
  EXPECT_EQ(evalState.eStack->element.sub2, 3);
}

TEST_F(EvalFetchTest, LabelsAndTextsConvert) {
  RpnBuilder toLabel;
  toLabel.String("abcdefghijklmnopqrstuvwxyz").Op(kCvStringToLabel).Op(kCvLabelToString);
  EXPECT_STREQ(static_cast<const char*>(Run(toLabel).address), "abcdefghijklmnop");
  RpnBuilder shortLabel;
  shortLabel.String("ab").Op(kCvStringToLabel);
  EXPECT_EQ(std::string(Run(shortLabel).label, 16), "ab              ");
  RpnBuilder asText;
  asText.String("ab").Op(kCvStringToLabel).Op(kOpLabelText);
  EXPECT_STREQ(static_cast<const char*>(Run(asText).address), "ab");
}

}  // namespace
}  // namespace zota::test
