// The series tables: numbering and registration, lookups by number, the fixed series
// (the Constant and the placeholders), blocks of numbered series, release of a series'
// slot and the notice that tells the windows the set of series changed.
#include <cstdio>
#include <new>

#include "base/memhandle.h"
#include "base/memory.h"
#include "base/messages.h"
#include "language/workspace/series.h"
#include "language/workspace/symbol_table.h"
#include "language/types/type_table.h"

namespace zota {


namespace {

// Series are found by number through two tables of pointers, one real and one complex. Register
// appends a series to the table of its element type, GenerateHandles does so for a whole block,
// and GetHandle and CSeriesGetHandle turn numbers back into pointers. Drop leaves the slot in
// place and puts a shared deleted placeholder there, so later numbers stay valid.
// SeriesBlockInitialize must make the real table before a real series can be registered.
constexpr long kTableStep = 500;

SERIES** Slots(const EMemoryHandle* table) { return table->As<SERIES*>(); }

// The slot of a registered series in its table, or null when the table does not hold it.
SERIES** SlotOf(const SERIES* series) {
  EMemoryHandle* table = series->elementType == kTypeComplex ? complexSeries : realSeries;
  // Complex numbers start at 1 and real ones at 0: number 3 is slot 2 of the complex table but
  // slot 3 of the real one.
  const int64_t slot = series->elementType == kTypeComplex ? series->number - 1 : series->number;
  if (table == nullptr || slot < 0 || slot >= table->count) return nullptr;
  return Slots(table) + slot;
}

SERIES* NewFixedSeries(const char* name, int64_t number, int16_t computed) {
  SERIES* series = SERIES::Create(kPermanent);
  series->Initialize(kTypeReal);
  std::snprintf(series->name, sizeof series->name, "%s", name);
  series->number = number;
  series->computed = computed;
  return series;
}

// The five fixed series; the Constant takes slot 0, which GenerateHandles reserved.
void SeriesSetupCONSTANT() {
  CONSTANTSeries = NewFixedSeries("Constant", 0, 1);
  // Set by hand because the Constant takes over an existing slot and so bypasses Register, which
  // would append a new one.
  CONSTANTSeries->registered = 1;
  Slots(realSeries)[0] = CONSTANTSeries;
  movingAverage = NewFixedSeries("Mvg Avge", kSeriesMovingAverage, 1);
  resSeries = NewFixedSeries("%RESIDS", kSeriesResiduals, 0);
  GARCHVariance = NewFixedSeries("GARCH-V", kSeriesGARCHVariance, 1);
  droppedSeries = NewFixedSeries("", 0, 0);
  // GetHandle tests this flag, so a slot holding the placeholder reads as null.
  droppedSeries->deleted = 1;
}

}  // namespace

void SeriesChangeNotice() { TheDocumentWindows().Notice(516); }

int64_t SERIES::Register() {
  SeriesChangeNotice();
  // Registering again keeps the number and only points the slot at this object.
  if (registered) {
    SERIES** slot = SlotOf(this);
    if (slot == nullptr)
      error(elementType == kTypeComplex ? msg::kNoComplexSeries : msg::kNoSeriesTable);
    *slot = this;
    return number;
  }
  SERIES* self = this;
  if (elementType == kTypeComplex) {
    if (complexSeries == nullptr) error(msg::kNoComplexSeries);
    complexSeries->AddOneStruct(&self);
    // Count is read after the append here but before it for real series: with 4 entries in the
    // table, the new complex series is number 5, the new real one number 4.
    number = complexSeries->count;
  } else if (elementType == kTypeReal) {
    if (realSeries == nullptr) error(msg::kNoSeriesTable);
    number = realSeries->count;
    realSeries->AddOneStruct(&self);
  } else {
    // Other element types have no table; the series stays unregistered.
    return kEntryEmpty;
  }
  registered = 1;
  return number;
}

void SERIES::Drop() {
  ReleaseArrayValues();
  ReleaseBlock();
  storageData = nullptr;
  deleted = 1;
  if (registered) {
    // SlotOf works from the element type and number, so both must still be intact here.
    if (SERIES** slot = SlotOf(this)) *slot = droppedSeries;
    registered = 0;
  }
  SeriesChangeNotice();
}

SERIES* SERIES::GetHandle(int64_t number) {
  switch (number) {
    case kEntryNotGiven:
      return SeriesNotGiven();
    case kSeriesMovingAverage:
      return movingAverage;
    case kSeriesResiduals:
      return resSeries;
    case kSeriesGARCHVariance:
      return GARCHVariance;
    default:
      break;
  }
  // The reserved numbers are negative too, so the switch has to take them first.
  if (number < 0) error(msg::kInvalidSeriesNumber, number);
  if (realSeries == nullptr) error(msg::kNoSeriesTable);
  if (number >= realSeries->count)
    error(msg::kSeriesNumberOutOfRange, number, realSeries->count - 1);
  SERIES* series = Slots(realSeries)[number];
  return series == nullptr || series->deleted ? nullptr : series;
}

bool SERIES::NumberValid(int64_t number) {
  if (number == kEntryNotGiven || number == kSeriesMovingAverage || number == kSeriesResiduals ||
      number == kSeriesGARCHVariance)
    return true;
  // A slot in range counts as valid even when its series was released and GetHandle would return
  // null.
  return number >= 0 && realSeries != nullptr && number < realSeries->count;
}

SERIES* CSeriesGetHandle(int64_t number) {
  if (complexSeries == nullptr) error(msg::kNoComplexSeries);
  if (number == kEntryNotGiven) return SeriesNotGiven();
  if (number < 1) error(msg::kInvalidSeriesNumber, number);
  if (number > complexSeries->count)
    error(msg::kSeriesNumberOutOfRange, number, complexSeries->count);
  return Slots(complexSeries)[number - 1];
}

int64_t SERIES::GenerateHandles(long count, ETYPECODE element, SERIES** first) {
  const bool isComplex = element == kTypeComplex;
  EMemoryHandle* table = isComplex ? complexSeries : realSeries;
  if (table == nullptr) error(isComplex ? msg::kNoComplexSeries : msg::kNoSeriesTable);
  const int64_t before = table->count;
  if (count <= 0) return before;
  // One block for all of them: they live until the reinitialisation and are never
  // destroyed one by one.
  void* memory = EMemoryManager::AllocPerm(uint64_t(count), sizeof(SERIES_PERM));
  if (memory == nullptr) error(msg::kNoMemory, double(count) * double(sizeof(SERIES_PERM)));
  SERIES_PERM* series = static_cast<SERIES_PERM*>(memory);
  for (long k = 0; k < count; ++k) {
    SERIES_PERM* s = ::new (&series[k]) SERIES_PERM();
    s->Initialize(element);
    char text[32];
    // Matches the number Register is about to give: with 10 slots in use, real series start at "No
    // Label(10)", complex ones at "No Label(11)". The name holds 16 characters, enough for six
    // digits and the closing parenthesis.
    std::snprintf(text, sizeof text, "No Label(%ld)", long(before + k + (isComplex ? 1 : 0)));
    std::snprintf(s->name, sizeof s->name, "%.16s", text);
    s->Register();
  }
  if (first != nullptr) *first = &series[0];
  return before;
}

void SeriesBlockInitialize() {
  delete realSeries;
  realSeries = EMemoryHandle::Create(sizeof(SERIES*), kPermanent, kTableStep);
  realSeries->growthStep = kTableStep;
  // Fills slot 0, which the next call overwrites with the Constant.
  SERIES::GenerateHandles(1, kTypeReal);
  SeriesSetupCONSTANT();
  resSeries->definedStart = resSeries->definedEnd = 0;
  resSeries->storageData = nullptr;
  resSeries->block = nullptr;
  resSeries->encoding = nullptr;
  SeriesChangeNotice();
}

void SeriesWorkspaceReset() {
  // The permanent storage these pointed into has just been released.
  realSeries = nullptr;
  // SeriesBlockInitialize rebuilds only the real table, so this one has to be made separately
  // before complex series can be registered.
  complexSeries = nullptr;
  FrequencyMemory = nullptr;
  FrequencySeriesBlock = nullptr;
  FrequencySeriesCount = 0;
  CStandardEnd = 0;
  CONSTANTSeries = movingAverage = resSeries = GARCHVariance = droppedSeries = nullptr;
  StandardEnd = kEntryNotGiven;
  GlobalSMPLDefaults();
  // Runs after the pointers are cleared: it deletes realSeries, harmless on null but not on
  // storage already released.
  SeriesBlockInitialize();
}

}  // namespace zota
