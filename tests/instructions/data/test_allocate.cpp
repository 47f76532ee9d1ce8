// ALLOCATE and SCRATCH run as the instruction reader runs them (parameter and option
// slots filled, then the handler), and the views of series: a series as a vector, a block
// of series as a matrix, and what becomes of the views when a series grows.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "base/memory.h"
#include "instructions/data/allocate_instructions.h"
#include "language/code/instruction_slots.h"
#include "language/frontend/tolist.h"
#include "language/tables/option_slots.h"
#include "language/workspace/matrix.h"
#include "language/workspace/series_generate.h"
#include "language/workspace/series_test_support.h"

namespace zota::test {
namespace {

class AllocateTest : public SeriesTest {
 protected:
  void SetUp() override {
    SeriesTest::SetUp();
    x_ = ReservedMatrix("%X");
    coeff_ = ReservedMatrix("%COEFF");
  }
  void TearDown() override {
    CurrentParms = nullptr;
    CurrentOptions = nullptr;
    numberParms = 0;
    SeriesTest::TearDown();
  }

  // A reserved matrix as the reinitialisation seeded it.
  static MATRIX* ReservedMatrix(const char* name) {
    HASHENTRY* entry = hashGlobal->Find(name);
    EXPECT_NE(entry, nullptr) << name;
    return entry != nullptr ? static_cast<MATRIX*>(entry->value) : nullptr;
  }
  // A RECTANGULAR[REAL] variable entered by name.
  static MATRIX* Reserved(const char* name) {
    MATRIX* matrix = MATRIX::Create(kPermanent);
    matrix->Initialize(kShapeRectangular, kTypeReal);
    std::snprintf(matrix->name, sizeof matrix->name, "%s", name);
    bool isNew = false;
    hashGlobal->Enter(name, kSymbolVariable, kTypeRectangularReal, matrix, TRUE, &isNew);
    return matrix;
  }

  // SCRATCH's MATRIX option in its slot.
  static std::vector<OPTIONSLOT> Matrix(const OPTIONSLOT& option) {
    std::vector<OPTIONSLOT> slots(kScratchOptMat + 1, OPTIONSLOT{});
    slots[kScratchOptMat] = option;
    return slots;
  }

  // Runs a handler with INTEGER parameters (kEntryEmpty: the field left out), options, and
  // an INTEGER variable as the parameter after them when one is given.
  template <typename Handler>
  Raised Run(Handler handler, const std::vector<int64_t>& parms,
             std::vector<OPTIONSLOT> options = {}, int64_t* variable = nullptr) {
    parms_.assign(parms.size() + 2, PARMSLOT{});
    for (size_t i = 0; i < parms.size(); ++i) {
      if (parms[i] == kEntryEmpty) continue;
      parms_[i + 1].type = 1;
      parms_[i + 1].integer = parms[i];
    }
    numberParms = long(parms.size());
    if (variable != nullptr) {
      parms_[++numberParms].type = kTypeInteger;
      parms_[numberParms].object = variable;
    }
    // Room for every option of the handlers run here; the ones not set are not given.
    options.resize(std::max<size_t>(options.size(), 8), OPTIONSLOT{});
    options_ = options;
    CurrentParms = parms_.data();
    CurrentOptions = options_.data();
    return RaisedBy(handler);
  }

  static double Element(MATRIX* m, long row, long col) {
    return static_cast<double*>(m->data)[(col - 1) * m->rows + (row - 1)];
  }

  MATRIX* x_ = nullptr;
  MATRIX* coeff_ = nullptr;
  std::vector<PARMSLOT> parms_;
  std::vector<OPTIONSLOT> options_;
  TempScope scope_;
};

TEST_F(AllocateTest, SeriesAndTheirMatrix) {
  ASSERT_EQ(Run(AllocateInstruction, {2, 100}).number, 0);
  EXPECT_EQ(StandardEnd, 100);
  EXPECT_EQ(Held(GlobalSMPL).start, 1);
  EXPECT_EQ(Held(GlobalSMPL).end, 100);
  EXPECT_EQ(HaveGlobalSMPL, 0);
  SERIES* s1 = SERIES::GetHandle(1);
  SERIES* s2 = SERIES::GetHandle(2);
  ASSERT_NE(s2, nullptr);
  for (SERIES* s : {s1, s2}) {
    EXPECT_EQ(s->storageStart, 1);
    EXPECT_EQ(s->storageEnd, 100);
    EXPECT_EQ(s->definedStart, 0);
    EXPECT_EQ(s->definedEnd, 0);
    for (long t = 1; t <= 100; ++t) ASSERT_TRUE(IsMissing(At(s, t)));
  }
  // %X is a 100 x 2 view of the two series: writing it writes them.
  EXPECT_EQ(x_->rows, 100);
  EXPECT_EQ(x_->columns, 2);
  EXPECT_EQ(x_->count, 200);
  EXPECT_EQ(x_->storage, nullptr);
  static_cast<double*>(x_->data)[0] = 1.5;    // row 1, column 1
  static_cast<double*>(x_->data)[199] = 2.5;  // row 100, column 2
  EXPECT_EQ(At(s1, 1), 1.5);
  EXPECT_EQ(At(s2, 100), 2.5);
}

TEST_F(AllocateTest, LengthAloneMakesNoSeries) {
  ASSERT_EQ(Run(AllocateInstruction, {250}).number, 0);
  EXPECT_EQ(StandardEnd, 250);
  EXPECT_EQ(Held(GlobalSMPL).end, 250);
  EXPECT_EQ(realSeries->count, 1);
  EXPECT_EQ(x_->data, nullptr);
  EXPECT_EQ(x_->count, 0);
  // A later ALLOCATE moves the default length and releases the workspace sample's list.
  ASSERT_EQ(Run(AllocateInstruction, {kEntryEmpty, 40}).number, 0);
  EXPECT_EQ(StandardEnd, 40);
}

TEST_F(AllocateTest, AGrownSeriesKeepsItsValuesAndTheMatrixGoesStale) {
  ASSERT_EQ(Run(AllocateInstruction, {3, 10}).number, 0);
  SERIES* s2 = SERIES::GetHandle(2);
  double* values = reinterpret_cast<double*>(SERIES::WriteCheck(s2, RANGE(1, 10)));
  for (long t = 1; t <= 10; ++t) values[t] = double(t);
  EXPECT_EQ(Element(x_, 10, 2), 10.0);
  SERIES* s3 = SERIES::GetHandle(3);
  reinterpret_cast<double*>(SERIES::WriteCheck(s3, RANGE(1, 10)))[4] = 4.0;
  MATRIX* column = SeriesToVector(s3);  // a view of another slice
  EXPECT_EQ(s3->block, nullptr);       // writing inside the slice did not move it
  EXPECT_EQ(Element(x_, 4, 3), 4.0);

  SERIES::ExtendRange(s2, RANGE(1, 25), "Writing");
  for (long t = 1; t <= 10; ++t) EXPECT_EQ(At(s2, t), double(t)) << t;
  EXPECT_TRUE(IsMissing(At(s2, 25)));
  EXPECT_NE(s2->block, nullptr);  // storage of its own now
  // The neighbours are untouched; the views of the block are emptied, not left showing
  // values the grown series no longer uses.
  EXPECT_EQ(SERIES::GetHandle(1)->block, nullptr);
  EXPECT_EQ(RaisedBy([&] { x_->Use(nullptr, nullptr); }).number, 601);
  EXPECT_FALSE(column->ViewAlive());
  // A new view of the other slice is fine.
  MATRIX* again = SeriesToVector(s3);
  EXPECT_TRUE(again->ViewAlive());
  EXPECT_EQ(static_cast<double*>(again->data)[0], 4.0);
}

TEST_F(AllocateTest, RefusedValues) {
  struct Case {
    std::vector<int64_t> parms;
    int message;
    const char* text;
  };
  const Case cases[] = {
      {{-1, 10}, 1502, "number|-1|>=0"},
      {{2, 0}, 1502, "length|0|>0"},
      {{0}, 1502, "length|0|>0"},
      {{}, 1502, "length|0|>0"},
      {{1, 10, -2, 5}, 1502, "equations|-2|>=0"},
      {{1, 10, 3, 0}, 1502, "maxvar|0|>0"},
  };
  for (const Case& c : cases) {
    const Raised raised = Run(AllocateInstruction, c.parms);
    EXPECT_EQ(raised.number, c.message);
    EXPECT_EQ(raised.text, c.text);
    EXPECT_EQ(realSeries->count, 1);  // nothing was made
    EXPECT_EQ(StandardEnd, kEntryNotGiven);
  }
}

TEST_F(AllocateTest, LongAnnualLengthsWarn) {
  BaseDate().dateClass = kCalendarPerYear;
  BaseDate().periods = 1;
  Raised raised = Run(AllocateInstruction, {1, 1800});
  EXPECT_EQ(raised.number, 0);
  EXPECT_EQ(raised.text, "1800");
  EXPECT_EQ(ErrorCode, 1203);
  BaseDate().periods = 4;
  EXPECT_EQ(Run(AllocateInstruction, {1, 1800}).text, "");
}

TEST_F(AllocateTest, EquationStorageShowsInCOEFF) {
  ASSERT_EQ(Run(AllocateInstruction, {0, 50, 3, 4}).number, 0);
  EXPECT_EQ(coeff_->rows, 4);
  EXPECT_EQ(coeff_->columns, 3);
  for (long i = 0; i < 12; ++i) EXPECT_TRUE(IsMissing(static_cast<double*>(coeff_->data)[i]));
  ASSERT_EQ(Run(AllocateInstruction, {0, 50}).number, 0);
  EXPECT_EQ(coeff_->data, nullptr);
}

TEST_F(AllocateTest, ScratchNumbersAndOffset) {
  for (int i = 1; i <= 4; ++i) NewSeries("S");  // series 0 to 4
  int64_t offset = -99;
  ASSERT_EQ(Run(ScratchInstruction, {3, 5, 20}, {}, &offset).number, 0);
  EXPECT_EQ(offset, 4);
  EXPECT_EQ(realSeries->count, 8);
  for (int64_t k = 1; k <= 3; ++k) {
    SERIES* s = SERIES::GetHandle(offset + k);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->storageStart, 5);
    EXPECT_EQ(s->storageEnd, 20);
    EXPECT_EQ(s->Reference(4), nullptr);
    EXPECT_TRUE(IsMissing(At(s, 5)));
  }
  EXPECT_EQ(StandardEnd, 20);
  // A later SCRATCH leaves the default length alone.
  ASSERT_EQ(Run(ScratchInstruction, {1, 1, 60}).number, 0);
  EXPECT_EQ(StandardEnd, 20);
}

TEST_F(AllocateTest, ScratchRangeDefaultsAndMatrix) {
  MATRIX* mat = AllocateTest::Reserved("M");
  OPTIONSLOT option{};
  option.object = mat;
  option.given = 1;
  // No range and no default length: nothing to lay out.
  EXPECT_EQ(Run(ScratchInstruction, {2}, Matrix(option)).number, 513);
  EXPECT_EQ(realSeries->count, 1);
  EXPECT_EQ(Run(ScratchInstruction, {2, 9, 3}, Matrix(option)).text, "9|3");

  Held(GlobalSMPL).start = 3;
  Held(GlobalSMPL).end = 12;
  ASSERT_EQ(Run(ScratchInstruction, {2}, Matrix(option)).number, 0);
  EXPECT_EQ(SERIES::GetHandle(1)->storageStart, 3);
  EXPECT_EQ(SERIES::GetHandle(2)->storageEnd, 12);
  EXPECT_EQ(mat->rows, 10);
  EXPECT_EQ(mat->columns, 2);
  static_cast<double*>(mat->data)[10] = 8.0;  // row 1 of column 2: entry 3 of series 2
  EXPECT_EQ(At(SERIES::GetHandle(2), 3), 8.0);

  MATRIX* vector = MATRIX::Create(kPermanent);
  vector->Initialize(kShapeVector, kTypeReal);
  option.object = vector;
  ASSERT_EQ(Run(ScratchInstruction, {4, 7, 7}, Matrix(option)).number, 0);
  EXPECT_EQ(vector->rows, 4);
  EXPECT_EQ(vector->columns, 1);
  EXPECT_EQ(vector->count, 4);
  EXPECT_EQ(Run(ScratchInstruction, {-2, 7, 9}, Matrix(option)).number, 615);
}

TEST_F(AllocateTest, SeriesAsVector) {
  SERIES* s = SeriesWith("GDP", 3, {1, 2, 3, 4, 5});
  MATRIX* v = SeriesToVector(s);
  EXPECT_STREQ(v->name, "GDP");
  EXPECT_EQ(v->rows, 5);
  EXPECT_EQ(v->count, 5);
  EXPECT_EQ(static_cast<double*>(v->data)[0], 1.0);
  static_cast<double*>(v->data)[0] = 9.0;
  EXPECT_EQ(At(s, 3), 9.0);
  EXPECT_GE(v->memType, 0);  // still a temporary object
  // When the series grows, the vector is emptied rather than left on freed storage.
  SERIES::ExtendRange(s, RANGE(1, 500), "Writing");
  EXPECT_FALSE(v->ViewAlive());
  EXPECT_EQ(RaisedBy([&] { v->Use(nullptr, nullptr); }).number, 601);

  EXPECT_EQ(RaisedBy([&] { SeriesToVector(NewSeries("EMPTY")); }).number, 510);
  EXPECT_EQ(RaisedBy([&] { SeriesToVector(nullptr); }).number, 506);
}

TEST_F(AllocateTest, ElementAddressesInStorageOrder) {
  struct Case {
    ETYPECODE shape;
    long rows, columns;
    int64_t count;
  };
  const Case cases[] = {
      {kShapeRectangular, 3, 2, 6}, {kShapeVector, 1, 5, 5}, {kShapeVector, 0, 5, 0},
      {kShapeSymmetric, 3, 3, 6},
  };
  for (const Case& c : cases) {
    MATRIX* m = MATRIX::Create(kPermanent);
    m->Initialize(c.shape, kTypeReal);
    void** addresses = MatrixSeriesHandles(m, c.rows, c.columns);
    ASSERT_NE(addresses, nullptr);
    EXPECT_EQ(m->count, c.count);
    for (int64_t i = 0; i < c.count; ++i) {
      EXPECT_EQ(addresses[i], static_cast<char*>(m->data) + i * 8) << i;
    }
  }
  EXPECT_EQ(MatrixSeriesHandles(nullptr, 2, 2), nullptr);

  // An array of series: each address is a registered series named after its place.
  MATRIX* array = MATRIX::Create(kPermanent);
  array->Initialize(kShapeRectangular, kTypeSeriesReal);
  std::snprintf(array->name, sizeof array->name, "S");
  void** addresses = MatrixSeriesHandles(array, 2, 2);
  const char* names[] = {"S(1,1)", "S(2,1)", "S(1,2)", "S(2,2)"};
  for (int i = 0; i < 4; ++i) {
    SERIES* series = static_cast<SERIES*>(addresses[i]);
    EXPECT_EQ(addresses[i], static_cast<char*>(array->data) + i * kSeriesSlotBytes);
    EXPECT_STREQ(series->name, names[i]);
    EXPECT_EQ(SERIES::GetHandle(series->number), series);
  }
}

}  // namespace
}  // namespace zota::test
