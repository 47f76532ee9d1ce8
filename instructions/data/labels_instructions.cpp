// The naming of series: LABELS/CLABELS take their labels from a card and store them as
// given; EQV/CEQV read identifiers from the lines after the instruction, upper-case them,
// bind each as a global variable to its series and label the series.
#include "instructions/data/labels_instructions.h"

#include <array>
#include <cstring>
#include <vector>

#include "base/messages.h"
#include "language/frontend/field_scan.h"
#include "language/frontend/handler_args.h"
#include "language/tables/option_table.h"
#include "language/workspace/series.h"
#include "language/frontend/source_stack.h"
#include "language/frontend/supp_cards.h"
#include "language/workspace/symbol_table.h"
#include "language/frontend/tolist.h"
#include "language/types/type_table.h"

namespace zota {

namespace {

constexpr ETYPECODE kLabelElements = 56;  // LABEL taken element by element

using Name = std::array<char, kSymbolNameLength + 1>;

// Passes the rest of the current line and any comment lines. FALSE at the end of input.
bool NextSignificantLine(TextSource& source) {
  const int16_t c = source.CharSpanComments();
  return c != kCharEnd && c != kCharNotYet;
}

// Reads n identifiers over as many lines as they take. FALSE when the input ends first.
bool ReadNewNames(TextSource& source, long n, std::vector<Name>& names) {
  if (!NextSignificantLine(source)) return false;
  while (long(names.size()) < n) {
    const int16_t c = SkipBlanksPeek(source);
    if (IsStatementEnd(source, c)) {
      if (c == kCharEnd || !NextSignificantLine(source)) return false;
      continue;
    }
    Name name{};
    if (!source.CharCodeIdentifier(name.data())) syntaxError(msg::kNameRequired);
    names.push_back(name);
  }
  SkipStatementRest(source);
  return true;
}

std::vector<Name> CardLabels(long n) {
  const auto* labels = static_cast<const char*>(CardValues(kLabelElements, n, nullptr));
  std::vector<Name> names(static_cast<size_t>(n));
  for (long i = 0; i < n; ++i) {
    std::memcpy(names[size_t(i)].data(), labels + 16 * i, 16);
    names[size_t(i)][16] = '\0';
  }
  return names;
}

bool IsVariableKind(ETYPECODE kind) {
  return kind == kSymbolVariable || (kind >= kSymbolParamAddress && kind <= kSymbolOption);
}

void BindName(const char* name, SERIES* series, ETYPECODE type) {
  HASHENTRY entry;
  if (HashTableOut(name, &entry, 0)) {
    if (IsVariableKind(entry.kind) && entry.type == type && entry.value == series) return;
    char what[128];
    HashTypeDescriptor(HASHTYPE{entry.kind, entry.type}, what);
    error(msg::kNameInUse, name, what);
  }
  HashTableIn(name, kSymbolVariable, type, series, 1);
}

// A LABEL value is blank-padded to 16 characters; the padding is not part of the name.
void SetLabel(SERIES* series, const char* name) {
  size_t length = strnlen(name, sizeof series->name - 1);
  while (length > 0 && name[length - 1] == ' ') --length;
  std::memset(series->name, 0, sizeof series->name);
  std::memcpy(series->name, name, length);
}

}  // namespace

void LabelsInstructions(LEQVCHOICES choice, ETYPECODE type) {
  if (choice == kEquivalence && ExecMode == kModeCompile)
    error(msg::kNotInCompiledCode, "EQV/CEQV");
  SERIES** series = nullptr;
  const long n = ParamSeriesList(type, &series);
  std::vector<Name> names;
  if (choice == kLabelsOnly) {
    names = CardLabels(n);
  } else if (EUnitSource::isource == nullptr || !ReadNewNames(*EUnitSource::isource, n, names)) {
    return;
  }
  for (long i = 0; i < n; ++i) {
    if (series[i] == nullptr) continue;
    if (choice == kEquivalence) BindName(names[size_t(i)].data(), series[i], type);
    SetLabel(series[i], names[size_t(i)].data());
  }
}

}  // namespace zota
