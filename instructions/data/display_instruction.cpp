// The DISPLAY instruction: its options, the fields read from the rest of the line, and
// their compiled form. Inside a block being compiled each field becomes a record after the
// instruction's cell, and running the block replays the records:
//   position  [1][sticky][relative][justification][integer expression block]
//   picture   [2][width][decimals]
//   & picture [3][string expression block]
//   value     [4][expression block]
//   end       [0]
#include <cstring>

#include "base/cformat.h"
#include "base/fmt.h"
#include "base/messages.h"
#include "base/textsource.h"
#include "base/unit_manager.h"
#include "instructions/data/display.h"
#include "language/eval/evaluator.h"
#include "language/parser/expression_parser.h"
#include "language/frontend/instruction_code.h"
#include "language/frontend/handler_args.h"
#include "language/frontend/source_stack.h"
#include "language/tables/option_slots.h"
#include "language/workspace/string_object.h"
#include "language/types/type_table.h"

namespace zota {

namespace {

enum Option : int {
  kOptSto = kDisplayOptStore,
  kOptUni = kDisplayOptUnit,
  kOptHol = kDisplayOptHold,
  kOptDel = kDisplayOptDelimited,
  kOptWid = kDisplayOptWidth
};
enum Record : int64_t { kRecEnd = 0, kRecPosition = 1, kRecPicture = 2, kRecTextPicture = 3,
                        kRecValue = 4 };

constexpr ETYPECODE kFreeText = 141;  // free format, for the unit lookup
constexpr size_t kPictureBytes = 64;

bool IsFieldBlank(int16_t c) {
  return CharIsWordBlank(c);
}

bool EndsLine(int16_t c) { return c == kCharNewline || c == kCharEnd || c == kCharNotYet; }

// A picture runs to the next blank, tab, line end or ";"; a longer one than fits is kept
// cut, and is then refused as it stands.
void ReadPicture(TextSource* source, int16_t first, char (&picture)[kPictureBytes]) {
  size_t n = 0;
  picture[n++] = char(first);
  for (;;) {
    const int16_t c = source->CharGetNext();
    if (EndsLine(c) || IsFieldBlank(c) || c == '\r' || c == ';' || c < 0) {
      source->CharPushBack(c);
      break;
    }
    if (n < kPictureBytes - 1) picture[n++] = char(c);
  }
  picture[n] = '\0';
}

// Compiles one expression of the type from the rest of the line; blanks end it.
int64_t* CompileField(TextSource* source, ETYPECODE type) {
  return CompileInstructionField(type, kParseParameter, source);
}

int64_t EvaluatePosition(int64_t* block) {
  const ETYPECODE type = evaluateRPN(block);
  const EVALSTACKTYPE* result = evalState.eStack;
  if (type == kTypeInteger) return result->integer;
  if (type == kTypeReal && !IsMissing(result->real) && result->real > -1e9 && result->real < 1e9)
    return int64_t(result->real);
  return 0;
}

const char* EvaluateText(int64_t* block) {
  const ETYPECODE type = evaluateRPN(block);
  if (type != kTypeString || evalState.eStack->address == nullptr) return "";
  return static_cast<const char*>(evalState.eStack->address);
}

// Checks a picture without changing the line (used while compiling).
void PictureValues(const char* picture, int64_t* width, int64_t* decimals) {
  DISPLAY probe;
  probe.SetPicture(picture);
  *width = probe.pictureWidth;
  *decimals = probe.pictureDecimals;
}

}  // namespace

void DISPLAY::ReadOptions() {
  char unitName[20] = "OUTPUT";
  if (const char* given = OptionText(kOptUni)) {
    size_t n = strnlen(given, 16);
    while (n > 0 && given[n - 1] == ' ') --n;
    if (n > 0) {
      std::memcpy(unitName, given, n);
      unitName[n] = '\0';
    }
  }
  unit = TheUnits().Manager != nullptr ? TheUnits().Manager->UnitIsOpen(unitName, 3, FILEFTYPE(int(kFreeText)))
                            : nullptr;
  storing = OptionObject<STRING>(kOptSto) != nullptr;
  stored.clear();
  // Text for a unit that cannot take it is reported, never dropped unseen.
  if (unit == nullptr && !storing && OptionText(kOptUni) != nullptr) warn(msg::kNoUnitNamed, unitName);
  const int64_t w = OptionInteger(kOptWid);
  width = int16_t(w >= 1 && w <= 255 ? w : 255);
  static const char kDelimiters[] = {' ', '\t', ',', ';'};
  const int64_t choice = OptionInteger(kOptDel);
  delimiter = choice >= 1 && choice <= 4 ? kDelimiters[choice - 1] : ' ';
}

namespace {

// One field read from the line into its record: the words (the record code first) and
// the expression block that follows them, if any. c is the field's first character.
int ReadField(TextSource* source, int16_t c, int64_t (&words)[4], int64_t** block) {
  *block = nullptr;
  if (c == '#' || c == '*') {
    char picture[kPictureBytes];
    ReadPicture(source, c, picture);
    words[0] = kRecPicture;
    PictureValues(picture, &words[1], &words[2]);
    return 3;
  }
  if (c == '&') {
    *block = CompileField(source, kTypeString);
    words[0] = kRecTextPicture;
    return 1;
  }
  if (c != '@') {
    source->CharPushBack(c);
    *block = CompileField(source, kTypeAny);
    words[0] = kRecValue;
    return 1;
  }
  words[0] = kRecPosition;
  words[1] = words[2] = 0;  // sticky, relative
  words[3] = DISPLAY::kNone;
  c = source->CharGetNext();
  if (c == '@') {
    words[1] = words[2] = 1;
    c = source->CharGetNext();
  }
  static const char kJustifications[] = ".<>^";
  static const int64_t kCodes[] = {DISPLAY::kPoint, DISPLAY::kLeft, DISPLAY::kRight,
                                   DISPLAY::kCentre};
  const char* at = c > 0 ? std::strchr(kJustifications, c) : nullptr;
  if (at != nullptr && *at != '\0') {
    words[3] = kCodes[at - kJustifications];
    c = source->CharGetNext();
  }
  if (c == '+' || c == '-') words[2] = 1;
  source->CharPushBack(c);
  *block = CompileField(source, kTypeInteger);
  return 4;
}

// Words of each record after its code, and whether an expression block follows them.
int RecordWords(int64_t code) { return code == kRecPosition ? 3 : code == kRecPicture ? 2 : 0; }
bool RecordHasBlock(int64_t code) { return code != kRecPicture; }

}  // namespace

void DISPLAY::ApplyField(const int64_t* words, int64_t* block) {
  switch (words[0]) {
    case kRecPosition:
      sticky = int16_t(words[1]);
      relative = int16_t(words[2]);
      justify = int16_t(words[3]);
      position = EvaluatePosition(block);
      break;
    case kRecPicture:
      pictureWidth = int32_t(words[1]);
      pictureDecimals = int32_t(words[2]);
      break;
    case kRecTextPicture:
      SetPicture(EvaluateText(block));
      break;
    case kRecValue:
      PutField(evaluateRPN(block));
      break;
    default:
      OurBad(__FILE__, __LINE__);
  }
}

// Fields from the line: shown now, or written as records while a block is compiled.
void DISPLAY::ParseFields() {
  TextSource* source = EUnitSource::isource;
  const bool compiling = InstructionCompiling();
  for (;;) {
    int16_t c = source->CharGetNext();
    while (IsFieldBlank(c)) c = source->CharGetNext();
    if (EndsLine(c)) break;
    int64_t words[4];
    int64_t* block;
    const int n = ReadField(source, c, words, &block);
    if (!compiling) {
      ApplyField(words, block);
      continue;
    }
    AppendWords(words, n);
    if (block != nullptr) AppendBlock(block);
  }
  if (compiling) {
    const int64_t end = kRecEnd;
    AppendWords(&end, 1);
  }
}

void DISPLAY::ReplayFields() {
  for (int64_t code = TakeWord(); code != kRecEnd; code = TakeWord()) {
    if (code < kRecPosition || code > kRecValue) OurBad(__FILE__, __LINE__);
    int64_t words[4] = {code, 0, 0, 0};
    for (int i = 1; i <= RecordWords(code); ++i) words[i] = TakeWord();
    ApplyField(words, RecordHasBlock(code) ? TakeBlock() : nullptr);
  }
}

void DISPLAY::Finish() {
  line[length - 1] = '\0';
  if (OptionInteger(kOptHol) != 0) return;
  LineText text;
  if (STRING* store = OptionObject<STRING>(kOptSto)) {
    if (!(suppress && length <= 1)) stored += Text(text);
    if (!stored.empty() && stored.back() == '\n') stored.pop_back();
    store->Assign(stored.c_str());
    stored.clear();
  } else if (unit != nullptr && !(suppress && length <= 1)) {
    fmtOutputUnit(unit, "%s\n", Text(text));
  }
  Reset();
}

// A DISPLAY that fails leaves no half-built line behind for the next one to continue.
void DISPLAY::DoCommand() {
  if (InstructionCompiling()) return ParseFields();
  if (length > 1)
    line[length - 1] = ' ';
  else
    Reset();
  try {
    ReadOptions();
    if (InstructionExecuting())
      ReplayFields();
    else
      ParseFields();
    Finish();
  } catch (int) {
    Reset();
    throw;
  }
}

void DisplayInstruction() { wdisplay.DoCommand(); }

}  // namespace zota
