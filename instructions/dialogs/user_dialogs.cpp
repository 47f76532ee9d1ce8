// MEDIT, SELECT, QUERY and DBOX: the requests they make and the answers they write back.
#include "instructions/dialogs/user_dialogs.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/dateinfo.h"
#include "base/fmt.h"
#include "base/messages.h"
#include "base/user_interface.h"
#include "instructions/dialogs/dialog_windows.h"
#include "base/textsource.h"
#include "language/code/evalstack.h"
#include "language/code/rpn_code.h"
#include "language/code/interpreter_state.h"
#include "language/workspace/symbol_table.h"
#include "language/eval/evaluator.h"
#include "language/frontend/field_scan.h"
#include "language/frontend/handler_args.h"
#include "language/frontend/instruction_code.h"
#include "language/parser/expression_parser.h"
#include "language/workspace/series_generate.h"
#include "language/tables/option_slots.h"
#include "language/types/type_table.h"
#include "language/workspace/matrix.h"
#include "language/workspace/series.h"
#include "language/workspace/series_walk.h"
#include "language/workspace/string_object.h"
#include "reports/regression_info.h"

namespace zota {

namespace {

// Carries the dialog instructions through a common course: options and parameters fill a request,
// TheDialogWindows() shows it, and the answers go back into the program's variables. Typed text
// for QUERY and DBOX is compiled and evaluated by StoreTypedValue under ShowingErrors, which swaps
// the global error handling so that a bad entry becomes an alert and the run goes on. MEDIT and
// DBOX grids edit copies, which are written back after a shape check, because the array may have
// changed in the meantime. DBOX collects its items over several instructions and opens its window
// at RUN.
constexpr size_t kPromptBytes = 255;
// Longest text of a SELECT row built from a string array, counted after trailing blanks are
// dropped.
constexpr size_t kEntryTextMax = 251;

// The blank nearest to position at (at, at+1, at-1, at+2, ...) becomes a line end; FALSE
// when the line has none.
bool BreakAround(std::string& line, size_t at) {
  // At equal distance the right side wins: with at = 100 and blanks at 98 and 102, the one at 102
  // becomes the line end.
  for (size_t d = 0; d < line.size(); ++d) {
    if (at + d < line.size() && line[at + d] == ' ') {
      line[at + d] = '\n';
      return true;
    }
    // The test d <= at keeps the unsigned subtraction from wrapping below zero, and the size test
    // covers a line shorter than at.
    if (d <= at && at - d < line.size() && line[at - d] == ' ') {
      line[at - d] = '\n';
      return true;
    }
  }
  return false;
}

// Gives at least one line, and keeps empty ones: "a\n\nb" gives "a", "" and "b", and an empty text
// gives one empty line.
std::vector<std::string> PromptSplit(const std::string& text) {
  std::vector<std::string> lines;
  size_t from = 0;
  for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', from)) {
    lines.push_back(text.substr(from, at - from));
    from = at + 1;
  }
  lines.push_back(text.substr(from));
  return lines;
}

// A real array of kind 1 to 5, or error 1216.
bool IsRealArray(ETYPECODE type) {
  if (ttypes == nullptr) return false;
  const ETYPECODE kind = ttypes->Kind(type);
  // The range test relies on the array kinds being numbered without a gap from kKindVector to
  // kKindMatrix.
  return kind >= kKindVector && kind <= kKindMatrix && ttypes->Row(type).element == kTypeReal;
}

// A matrix's values; 615 for none, 601 for one never given values.
const MATRIX& Dimensioned(const MATRIX* m) {
  const MATRIX* checked = MATRIX::Check(const_cast<MATRIX*>(m));
  if (checked->data == nullptr) error(msg::kArrayNotDimensioned, checked->name);
  return *checked;
}

std::vector<std::string> StringElements(const MATRIX* m) {
  std::vector<std::string> out;
  // An option that was not given arrives as null and simply means no labels.
  if (m == nullptr) return out;
  const MATRIX& v = Dimensioned(m);
  for (int64_t i = 0; i < v.Size(); ++i) {
    // The data has no static type here, so elements are reached by stepping elementSize bytes.
    out.emplace_back(reinterpret_cast<const STRING*>(static_cast<const char*>(v.data) + i * v.elementSize)->text);
  }
  return out;
}

void SetStatus(int slot, int64_t status) {
  // Without the status option there is nowhere to write, and the instruction goes on without it.
  if (!OptionGiven(slot)) return;
  if (int64_t* target = OptionObject<int64_t>(slot)) *target = status;
}

// An integer vector receives the values, resized to their count.
void WriteIntegers(MATRIX* target, const std::vector<int64_t>& values) {
  if (target == nullptr) return;
  MATRIX* m = MATRIX::Check(target);
  // Sets the target to one column with as many rows as there are values: a vector of 5 that
  // receives 2 picks ends with 2. A null result means there is nothing to copy into.
  auto* data = static_cast<int64_t*>(m->Write(long(values.size()), 1));
  if (data != nullptr) std::copy(values.begin(), values.end(), data);
}

// While a typed text is read its errors are shown to the user, not reported to the run.
void AlertText(const char* text) { ShowAlert(text); }

// One typed value (from the reader's place) into a variable of the type: a STRING the
// rest of the text, a LABEL up to the next comma, other types an expression evaluated.
// FALSE when it does not compile or evaluate.
bool StoreTypedValue(TextSource& source, ETYPECODE type, void* target) {
  if (target == nullptr) return false;
  if (type == kTypeString || type == kTypeLabel) {
    std::string typed;
    // CharGetNext gives a negative value at the end of the text, which ends the loop just as a
    // statement end does.
    for (int16_t c = source.CharGetNext(); c >= 0 && !IsStatementEnd(source, c); c = source.CharGetNext()) {
      if (type == kTypeLabel && c == ',') {
        // The comma goes back so that StoreQueryValues finds it as the separator before the next
        // variable.
        source.CharPushBack(c);
        break;
      }
      typed += char(c);
    }
    if (type == kTypeString) {
      static_cast<STRING*>(target)->Assign(typed.c_str());
    } else {
      while (!typed.empty() && typed.back() == ' ') typed.pop_back();
      char label[16];
      // A label is 16 bytes padded with blanks and has no terminator: "GDP" is followed by 13
      // blanks, and a longer text is cut at 16.
      std::memset(label, ' ', sizeof label);
      std::memcpy(label, typed.data(), std::min(typed.size(), sizeof label));
      std::memcpy(target, label, sizeof label);
    }
    return true;
  }
  if (FieldParser().DoExpression(type, kParseDialog, &source) == 0) return false;
  const int64_t* code = RPNCode;
  // Evaluation runs on a block of its own, not in the parser's shared RPNCode. The code carries
  // its own length at kRpnLength.
  std::vector<int64_t> block(code, code + code[kRpnLength]);
  const ETYPECODE got = evaluateRPN(block.data());
  const EVALSTACKTYPE& value = *evalState.eStack;
  // The stack top is read just below this test, since a result type of 0 means the evaluation gave
  // no value.
  if (got == 0) return false;
  // Numbers are converted to the variable's type: 3 typed for a real becomes 3.0, and 3.7 typed
  // for an integer becomes 3, because the cast cuts toward zero.
  switch (type) {
    case kTypeReal:
      *static_cast<double*>(target) = value.type == kTypeInteger ? double(value.integer) : value.real;
      break;
    case kTypeInteger:
      *static_cast<int64_t*>(target) = value.type == kTypeReal ? int64_t(value.real) : value.integer;
      break;
    case kTypeComplex: std::memcpy(target, value.words, sizeof value.words); break;
    default: *static_cast<int64_t*>(target) = value.integer; break;
  }
  return true;
}

// Reads the text's values into the variables in order; FALSE when it has fewer values.
bool StoreQueryValues(TextSource& source) {
  for (long slot = 1; slot <= ParamCount(); ++slot) {
    if (!ParamGiven(slot)) continue;
    const ETYPECODE type = ParamType(slot);
    const ETYPECODE kind = ttypes->Kind(type);
    // Arrays are passed over with a warning and use up none of the typed text, so the next value
    // goes to the next variable that is not an array.
    if (kind == kKindVector || kind == kKindRectangular || kind == kKindSymmetric ||
        kind == kKindMatrix) {
      warn(msg::kArraysSkipped);
      continue;
    }
    int16_t c = SkipBlanksPeek(source);
    // One comma is taken as the separator: with "5, 7" and two integers, the first takes 5, and
    // the second steps over the comma and the blank to take 7.
    if (c == ',') {
      source.CharGetNext();
      c = SkipBlanksPeek(source);
    }
    // The text ran out before the variables did. Those already filled keep their new values.
    if (IsStatementEnd(source, c)) return false;
    if (!StoreTypedValue(source, type, CurrentParms[slot].object)) return false;
  }
  return true;
}

// A checking formula's verdict: FALSE only when it gives exactly 0.
bool FormulaPasses(std::vector<int64_t> code) {
  double value = 1;
  // An empty formula passes, and so does one that FormulaValueAt cannot evaluate (it returns 0).
  // The vector is taken by value, so the evaluation works on a copy and the item's own code stays
  // as it was.
  return code.empty() || FormulaValueAt(code.data(), 1, &value) == 0 || value != 0;
}

// Where the errors of work done for a waiting window go: the window shows them once the
// call is back, since this thread may not wait for the window's thread meanwhile.
thread_local std::string* collectedAlert = nullptr;
// The first message is kept and later ones are dropped, so the user sees the error that came
// first.
void CollectAlert(const char* text) {
  if (collectedAlert != nullptr && collectedAlert->empty()) *collectedAlert = text != nullptr ? text : "";
}

// Runs work with its errors shown to the user as alerts (or, with collect, kept there for
// the window), not reported to the run; FALSE when it raised one.
template <typename Work>
bool ShowingErrors(Work work, std::string* collect = nullptr) {
  // The three settings are saved and put back so that calls can nest: an inner call returns the
  // outer one's handler and collecting string, not the defaults.
  const ErrorMessageFunction savedFunction = errorMessageFunction;
  const int32_t savedHandling = errorHandling;
  std::string* const savedCollect = collectedAlert;
  errorMessageFunction = collect != nullptr ? CollectAlert : AlertText;
  collectedAlert = collect;
  errorHandling = 1;
  bool ok = false;
  try {
    ok = work();
  } catch (int) {
    ok = false;
  }
  // Reached after a normal return and after an error thrown as an int, so the run's own error
  // reporting is back in both cases.
  errorMessageFunction = savedFunction;
  errorHandling = savedHandling;
  collectedAlert = savedCollect;
  return ok;
}

}  // namespace

LOGICAL QueryProcess(const char* text, std::string* alert) {
  const bool accepted = ShowingErrors([&] {
    StringSource source(text != nullptr ? text : "");
    // The values are stored before the check below, because its formula may refer to the variables
    // just filled.
    if (!StoreQueryValues(source)) return false;
    if (!OptionGiven(kQueryOptVer)) return true;
    auto* check = OptionObject<int64_t>(kQueryOptVer);
    double value = 1;
    // The text is refused when the formula can be prepared and evaluated and gives exactly 0; a
    // formula that fails to evaluate lets it through.
    if (check != nullptr && FormulaPrepare(check) && FormulaValueAt(check, 1, &value) != 0 &&
        value == 0) {
      const char* refusal = OptionGiven(kQueryOptErr) ? OptionText(kQueryOptErr) : "Illegal Value";
      // A window that passed a string shows the message itself; without one the alert appears at
      // once.
      if (alert != nullptr) {
        *alert = refusal;
      } else {
        ShowAlert(refusal);
      }
      return false;
    }
    return true;
  }, alert);
  return accepted ? TRUE : FALSE;
}

std::vector<std::string> PromptLines(const char* prompt) {
  if (prompt == nullptr) return {};
  std::string text(prompt);
  // The cut comes before the line breaks are worked out, so a break beyond 255 bytes is lost with
  // its text.
  if (text.size() > kPromptBytes) text.resize(kPromptBytes);
  bool doubled = false;
  std::string joined;
  for (size_t i = 0; i < text.size(); ++i) {
    // Two backslashes in a row mark a line end: Name\\Age gives the lines "Name" and "Age". The
    // extra step of i passes the second one, and a single backslash stays as text.
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '\\') {
      joined += '\n';
      doubled = true;
      ++i;
    } else {
      joined += text[i];
    }
  }
  // Automatic breaks apply just to a prompt with no line end of its own. A blank is replaced by
  // one character, so positions do not shift: 150 characters get one break near 100, and 220 get
  // breaks near 200 and near 100.
  if (!doubled && joined.find('\n') == std::string::npos && !joined.empty()) {
    if (joined.size() >= 201) BreakAround(joined, 200);
    if (joined.size() >= 101) BreakAround(joined, 100);
  }
  return PromptSplit(joined);
}

// Turns a picture into a printf format: "###.##" gives "%6.2lf", "####" gives "%4.0lf" and "*.###"
// gives "%.3lf". A second point or a character other than # and the point gives the default
// format.
std::string PictureFormat(const char* picture) {
  constexpr const char* kDefault = "%14.7lf";
  if (picture == nullptr || picture[0] == '\0') return kDefault;
  const char* p = picture;
  const bool open = *p == '*';
  if (open) ++p;
  int before = 0, after = 0;
  bool point = false;
  for (; *p != '\0'; ++p) {
    if (*p == '#') {
      ++(point ? after : before);
    } else if (*p == '.' && !point) {
      point = true;
    } else {
      return kDefault;
    }
  }
  char format[32];
  if (open) {
    // With a leading * the number takes the width it needs, so the # signs before the point have
    // no effect.
    std::snprintf(format, sizeof format, "%%.%dlf", after);
  } else if (point) {
    // The + 1 counts the decimal point itself: 3 before and 2 after need a field of 6.
    std::snprintf(format, sizeof format, "%%%d.%dlf", before + after + 1, after);
  } else {
    std::snprintf(format, sizeof format, "%%%d.0lf", before);
  }
  return format;
}

// Tries the sources in a fixed order: series, strings, integers, regressors. The value beside a
// text is what the instruction returns for that row: the series number, the position from 1, the
// integer itself, or the regressor's position from 1.
std::vector<SelectEntry> SelectEntries(void* strings, void* integers, bool series,
                                       bool regressors, int64_t limit) {
  std::vector<SelectEntry> entries;
  if (series) {
    for (long n = 0;; ++n) {
      const SERIES* s = SeriesBySequence(n);
      if (s == nullptr) break;
      entries.push_back({std::string(s->name).substr(0, kSelectNameWidth), s->number});
      // For series the limit is compared with the series number, not with the count of rows, and
      // the series that reaches it is still listed.
      if (limit >= 1 && s->number >= limit) break;
    }
    return entries;
  }
  if (strings != nullptr || integers != nullptr) {
    // Strings win when both arrays are given. The check raises its error here for an array without
    // values, before its data is touched.
    const MATRIX& v = Dimensioned(static_cast<const MATRIX*>(strings != nullptr ? strings : integers));
    int64_t count = v.Size();
    // A limit of 0 or less means no limit, and one above the array's size changes nothing.
    if (limit > 0 && limit < count) count = limit;
    for (int64_t i = 0; i < count; ++i) {
      const char* at = static_cast<const char*>(v.data) + i * v.elementSize;
      if (strings != nullptr) {
        std::string text(reinterpret_cast<const STRING*>(at)->text);
        while (!text.empty() && std::strchr("\t \xA0\xFE", text.back()) != nullptr) text.pop_back();
        if (text.size() > kEntryTextMax) text.resize(kEntryTextMax);
        entries.push_back({text, i + 1});
      } else {
        const int64_t value = *reinterpret_cast<const int64_t*>(at);
        char text[32];
        // Right-justified to the name width, so that numbers line up in the list.
        std::snprintf(text, sizeof text, "%*ld", kSelectNameWidth, long(value));
        entries.push_back({text, value});
      }
    }
    return entries;
  }
  if (regressors) {
    // Tested first, so that Saved() is not reached when there is no regression to list.
    if (!REGRESSIONINFO::HaveSaved()) error(msg::kNoRegression);
    const REGRESSIONINFO& saved = REGRESSIONINFO::Saved();
    for (int64_t i = 0; i < saved.NReg; ++i) {
      // A regression without labels still lists its rows with empty texts, so the positions stay
      // right.
      entries.push_back({saved.Labels != nullptr ? saved.Labels[i] : "", i + 1});
    }
    return entries;
  }
  // The function ends here without a return, which relies on error() not coming back.
  error(msg::kSelectNeedsSource);
}

void MeditInstruction() {
  const std::string format = PictureFormat(OptionGiven(kMeditOptPic) ? OptionText(kMeditOptPic) : nullptr);
  const std::vector<std::string> rowLabels = StringElements(OptionObject<MATRIX>(kMeditOptVla));
  const std::vector<std::string> columnLabels = StringElements(OptionObject<MATRIX>(kMeditOptHla));
  // The arrays get their windows one after another; the picture and the labels were read once and
  // serve them all.
  for (long slot = 1; slot <= ParamCount(); ++slot) {
    if (!ParamGiven(slot)) continue;
    if (!IsRealArray(ParamType(slot))) error(msg::kNeedsRealArray);
    const MATRIX& array = Dimensioned(ParamObject<MATRIX>(slot));
    MeditRequest request;
    request.title = OptionGiven(kMeditOptWin) ? OptionText(kMeditOptWin) : std::string(array.name).substr(0, 16);
    request.rows = array.rows;
    request.columns = array.columns;
    request.kind = ttypes->Kind(ParamType(slot));
    const auto* values = static_cast<const double*>(array.data);
    request.values.assign(values, values + array.Size());
    request.rowLabels = rowLabels;
    request.columnLabels = columnLabels;
    request.picture = format;
    if (OptionGiven(kMeditOptPro)) request.prompt = OptionText(kMeditOptPro);
    MATRIX* target = OptionObject<MATRIX>(kMeditOptSel);
    // Picks are copied to the target once the window call returns, so a target forces a window
    // that waits, and it also turns editing off.
    request.modal = OptionInteger(kMeditOptMod) != 0 || target != nullptr;
    request.editable = OptionInteger(kMeditOptEdi) != 0 && target == nullptr;
    request.selectStyle = target != nullptr ? int(OptionInteger(kMeditOptSty)) : 0;
    // Starts the window with the picks already in the target, so the target must have values, or
    // Dimensioned raises an error.
    if (target != nullptr && OptionInteger(kMeditOptIni) != 0) {
      const MATRIX& start = Dimensioned(target);
      const auto* picked = static_cast<const int64_t*>(start.data);
      request.selection.assign(picked, picked + start.Size());
    }
    if (!request.modal && request.editable) {
      // A window that does not wait can outlive this instruction, so the callback captures the
      // name, type and shape by value and holds no pointer to the array.
      request.writeBack = [name = std::string(array.name), type = ParamType(slot), rows = array.rows,
                           columns = array.columns](const std::vector<double>& values) {
        // The array is looked up by name at the time of writing. If it is gone, or has another
        // type or shape, the edits are dropped.
        const HASHENTRY* entry = hashGlobal != nullptr ? hashGlobal->Find(name.c_str()) : nullptr;
        if (entry == nullptr || entry->type != type || entry->value == nullptr) return;
        MATRIX* now = MATRIX::Check(static_cast<MATRIX*>(entry->value));
        if (now->data != nullptr && now->rows == rows && now->columns == columns &&
            now->Size() == int64_t(values.size())) {
          std::copy(values.begin(), values.end(), static_cast<double*>(now->data));
        }
      };
    }
    // A result of 0 leaves both the array and the target as they were and moves on to the next
    // array.
    if (TheDialogWindows().MeditWindow(request) == 0) continue;
    // The window worked on a copy; the array is looked up again and written only when it
    // still has the shape the window showed.
    if (request.edited) {
      MATRIX* now = MATRIX::Check(ParamObject<MATRIX>(slot));
      if (now->data != nullptr && now->rows == request.rows && now->columns == request.columns &&
          now->Size() == int64_t(request.values.size())) {
        std::copy(request.values.begin(), request.values.end(), static_cast<double*>(now->data));
      }
    }
    if (target != nullptr) WriteIntegers(target, request.selection);
  }
}

void SelectInstruction() {
  const std::vector<SelectEntry> entries =
      SelectEntries(OptionObject<MATRIX>(kSelectOptStr), OptionObject<MATRIX>(kSelectOptLis),
                    OptionInteger(kSelectOptSer) != 0, OptionInteger(kSelectOptReg) != 0,
                    OptionInteger(kSelectOptLim));
  // With nothing to choose from, no window opens, the status is 0 and the variables keep their
  // values.
  if (entries.empty()) {
    SetStatus(kSelectOptSta, 0);
    return;
  }
  SelectRequest request;
  if (OptionGiven(kSelectOptPro)) request.prompt = OptionText(kSelectOptPro);
  for (const SelectEntry& e : entries) {
    request.texts.push_back(e.text);
    request.values.push_back(e.value);
  }
  MATRIX* choices = ParamObject<MATRIX>(2);
  // Giving the second parameter is what allows several rows to be chosen.
  request.several = choices != nullptr;
  const int64_t status = TheDialogWindows().SelectWindow(request);
  SetStatus(kSelectOptSta, status);
  if (status == 0) return;
  int64_t* choice = ParamObject<int64_t>(1);
  if (request.several) {
    WriteIntegers(choices, request.chosen);
    // With several choices the first variable receives their count: three rows picked put 3 here
    // and three values in the vector.
    if (choice != nullptr) *choice = int64_t(request.chosen.size());
  } else if (choice != nullptr && !request.chosen.empty()) {
    // OK with no row chosen leaves the variable as it was.
    *choice = request.chosen.front();
  }
}

void QueryInstruction() {
  QueryRequest request;
  if (OptionGiven(kQueryOptPro)) request.prompt = OptionText(kQueryOptPro);
  request.initialise = OptionInteger(kQueryOptIni) != 0;
  // The starting text comes from the first variable, even when the query has more of them.
  if (request.initialise && ParamGiven(1)) {
    char text[64] = {};
    switch (ParamType(1)) {
      case kTypeInteger: std::snprintf(text, sizeof text, "%ld", long(*ParamObject<int64_t>(1))); break;
      // This format writes six decimals, so 2.5 appears as 2.500000.
      case kTypeReal: std::snprintf(text, sizeof text, "%lf", *ParamObject<double>(1)); break;
      case kTypeString: request.text = ParamObject<STRING>(1)->text; break;
      default: break;
    }
    // The string case sets request.text directly and leaves this buffer empty, so the test keeps
    // its text from being replaced.
    if (text[0] != '\0') request.text = text;
  }
  // The window stays open while a text is refused, so what was typed stays in front of the
  // user with the reason over it.
  request.accept = [](const std::string& typed, std::string& alert) {
    return QueryProcess(typed.c_str(), &alert) != FALSE;
  };
  // The variables were filled by accept while the window was open, so the status is all that is
  // left to write.
  SetStatus(kQueryOptSta, TheDialogWindows().QueryWindow(request));
}

namespace {

// A text box's typed number or text into its variable.
void WriteTyped(const DboxItem& item) {
  if (item.variable == nullptr) return;
  const char* text = item.answerText.c_str();
  char* end = nullptr;
  switch (item.type) {
    case kTypeReal: {
      const double v = std::strtod(text, &end);
      // When end has not moved, no number was read and the variable keeps its value; "12abc"
      // stores 12.
      if (end != text) *static_cast<double*>(item.variable) = v;
      break;
    }
    case kTypeInteger: {
      const long long v = std::strtoll(text, &end, 10);
      if (end != text) *static_cast<int64_t*>(item.variable) = v;
      break;
    }
    case kTypeString: static_cast<STRING*>(item.variable)->Assign(text); break;
    default: break;
  }
}

}  // namespace

void DboxReadSettings(const std::vector<DboxItem>& items, std::string* alert) {
  if (alert != nullptr) {
    // Calls itself with a null alert inside ShowingErrors. An error ends the pass: items before it
    // are already written, and those after it are not.
    ShowingErrors(
        [&] {
          DboxReadSettings(items, nullptr);
          return true;
        },
        alert);
    return;
  }
  for (const DboxItem& item : items) {
    // An item the user gave no answer to leaves its variable as it was.
    if (!item.answered) continue;
    switch (item.kind) {
      case DboxKind::kCheckBox:
      case DboxKind::kRadio:
      case DboxKind::kPopup:
        if (item.variable != nullptr) *static_cast<int64_t*>(item.variable) = item.answer;
        break;
      case DboxKind::kList:
        if (item.variable == nullptr) break;
        if (item.several) {
          WriteIntegers(static_cast<MATRIX*>(item.variable), item.answerList);
        } else {
          *static_cast<int64_t*>(item.variable) = item.answer;
        }
        break;
      case DboxKind::kTextBox:
      case DboxKind::kCombo: WriteTyped(item); break;
      case DboxKind::kGrid:
        // A grid used for selecting returns its picks; otherwise the edited values go back,
        // provided the array still has the rows and the element count the window showed.
        if (item.selectMode != 0) {
          WriteIntegers(static_cast<MATRIX*>(item.selectionTarget), item.answerList);
        } else if (MATRIX* m = MATRIX::Check(static_cast<MATRIX*>(item.matrix));
                   m->data != nullptr && m->rows == item.rows && m->Size() == int64_t(item.values.size())) {
          std::copy(item.values.begin(), item.values.end(), static_cast<double*>(m->data));
        }
        break;
      default: break;
    }
  }
}

bool DboxItemEnabled(const DboxItem& item, std::string& alert) {
  if (item.disable.empty()) return true;
  // Stays true when the formula raises an error, so an item is not locked by a formula that cannot
  // be evaluated; the message goes to alert.
  bool enabled = true;
  ShowingErrors(
      [&] {
        std::vector<int64_t> code = item.disable;
        double value = 0;
        // A value other than 0 disables the item: 1 gives false here, and 0 leaves it enabled.
        enabled = FormulaValueAt(code.data(), 1, &value) == 0 || value == 0;
        return true;
      },
      &alert);
  return enabled;
}

LOGICAL DboxTextProcess(const DboxItem& item, const std::string& typed, std::string& alert) {
  // An item with no variable has nothing to store, so whatever was typed is accepted.
  if (item.variable == nullptr) return TRUE;
  const std::string text = typed.substr(0, kPromptBytes);
  // No position found means the entry is empty or blank, which is handled apart from the parsing
  // below.
  const size_t first = text.find_first_not_of(" \t\xA0");
  return ShowingErrors([&] {
    if (first == std::string::npos) {
      if (!item.optional) {
        alert = "Value must be provided";
        return false;
      }
      // A blank entry for an optional item stores the type's own empty value: an empty string, 16
      // blanks, the missing value or 0.
      switch (item.type) {
        case kTypeString: static_cast<STRING*>(item.variable)->Assign(""); break;
        case kTypeLabel: std::memset(item.variable, ' ', 16); break;
        case kTypeReal: *static_cast<double*>(item.variable) = missing; break;
        default: *static_cast<int64_t*>(item.variable) = 0; break;
      }
      return true;
    }
    StringSource source(text.c_str() + first);
    // Stored before the check, because the checking formula may refer to this same variable.
    if (!StoreTypedValue(source, item.type, item.variable)) return false;
    if (!FormulaPasses(item.verify)) {
      alert = item.verifyMessage.empty() ? "Illegal Value" : item.verifyMessage;
      return false;
    }
    return true;
  }, &alert) ? TRUE : FALSE;
}

std::string DboxInitialText(const DboxItem& item) {
  if (!item.initialise || item.variable == nullptr) return "";
  char text[64] = {};
  switch (item.type) {
    case kTypeInteger: {
      const int64_t value = *static_cast<const int64_t*>(item.variable);
      // A date item shows its number as a date in a text box; in a combo it appears as a plain
      // integer.
      if (item.date && item.kind == DboxKind::kTextBox) {
        char date[kDateTextSize + 2] = {};
        return BaseDate().dateField(long(value), date, TRUE);
      }
      std::snprintf(text, sizeof text, "%ld", long(value));
      return text;
    }
    // This format keeps six significant digits: 0.25 shows as 0.25, and 1234567 as 1.23457e+06.
    case kTypeReal: std::snprintf(text, sizeof text, "%lg", *static_cast<const double*>(item.variable)); return text;
    case kTypeString: return static_cast<const STRING*>(item.variable)->text;
    default: return "";
  }
}

void DboxInstruction() {
  const int64_t action = OptionInteger(kDboxOptAct);  // 1 DEF, 2 MOD, 3 RUN
  DboxDefinition* current = CurrentDbox();
  // DEF, or any DBOX without a definition, starts one; only DEF takes the title.
  if (action == 1 || current == nullptr) {
    current = &StartDbox(action == 1 && OptionGiven(kDboxOptTit) ? OptionText(kDboxOptTit) : nullptr);
    if (action == 1) return;
  }
  // An action other than RUN adds one item, including to a definition just started above.
  if (action != 3) {
    AddDboxItem(*current);
    return;
  }
  DboxRequest request;
  request.title = current->title;
  // The items are moved out before EndDbox closes the definition that current points to. Closing
  // it before the window opens means the next DBOX starts afresh, whatever the user answers.
  request.items = std::move(current->items);
  EndDbox();
  for (DboxItem& item : request.items) {
    // The starting texts are read from the variables here, on the interpreter's thread, before the
    // window exists.
    if (item.kind == DboxKind::kTextBox || item.kind == DboxKind::kCombo) item.initialText = DboxInitialText(item);
  }
  // A window run on this thread reads and writes the variables directly; one run on another
  // thread replaces this with a call this thread serves while it waits.
  request.onInterpreter = [](const std::function<void()>& work) { work(); };
  const int64_t status = TheDialogWindows().DboxWindow(request);
  SetStatus(kDboxOptSta, status);
  // Called without an alert string, so an error while writing the answers is reported to the run;
  // a status of 0 writes nothing here.
  if (status != 0) DboxReadSettings(request.items);
}

}  // namespace zota
