// Supplementary-card readers. The card of the running instruction is the next line of the
// running text, or the card block that follows in compiled code; an instruction inside a
// procedure that has no card of its own takes the card that follows in an enclosing source.
#include "language/workspace/series.h"
#include "language/frontend/supp_cards.h"

#include <cstring>

#include "base/memhandle.h"
#include "base/memory.h"
#include "base/messages.h"
#include "language/code/coding.h"
#include "language/eval/evaluator.h"
#include "language/parser/expression_parser.h"
#include "language/frontend/field_scan.h"
#include "language/workspace/matrix.h"
#include "language/code/program_code.h"
#include "language/code/rpn_code.h"
#include "language/frontend/source_stack.h"
#include "language/frontend/tolist.h"
#include "language/types/type_table.h"

namespace zota {


namespace {

// A card block is laid out as word 0 the cell code, word 1 the length of the whole block in words,
// word 2 the number of fields, and the fields from word 3 on.
constexpr int64_t kCardLength = 1;
constexpr int64_t kCardFieldCount = 2;
constexpr int64_t kCardFirstField = 3;
constexpr int64_t kStyleListElement = 8;
// A template entry of this style reads two fields, a start and an end, and so fills two places in
// the values and types arrays.
constexpr int64_t kStylePair = 16;
constexpr ETYPECODE kCompiledFieldType = 61;  // ANY taken element by element
constexpr ETYPECODE kEntryNumberType = 40;

// Where the card was found.
struct CardPlace {
  TextSource* live = nullptr;      // the text of a live card
  const int64_t* block = nullptr;  // a compiled card block
  // Stays null when no source on the stack passed the test; ReleaseCard then has nothing to undo.
  ESource* found = nullptr;
  ESource* running = nullptr;
};

// Walks the stack from the top down to the first source that passes the test. A unit source keeps
// the default TestNextCode, which accepts, so the walk goes no deeper than the nearest text. Each
// result other than a live one must be handed to ReleaseCard.
CardPlace FindCard(LOGICAL (*test)(long)) {
  CardPlace place;
  place.live = EUnitSource::isource;
  if (execmode == nullptr || execmode->top == nullptr) return place;
  ESource* top = execmode->top;
  // The loop reads position from the source objects, so the top source's state is saved into its
  // object before the test looks at it.
  top->SaveState();
  for (ESource* s = top; s != nullptr; s = s->below) {
    if (!s->TestNextCode(test)) continue;
    place.running = top;
    place.found = s;
    // Code() is null for a source of text and the program position for a compiled one, which is
    // what allows the static_cast below.
    if (s->Code() == nullptr) {
      place.live = s == top ? EUnitSource::isource : dynamic_cast<TextSource*>(s);
      return place;
    }
    auto* compiled = static_cast<ECompiledSource*>(s);
    place.live = nullptr;
    place.block = compiled->position;
    // Steps over the whole block at once, so fields left unread are skipped too and the next
    // search starts behind this card.
    compiled->position += place.block[kCardLength];
    // The card's expressions were compiled in that source's context: its data current.
    compiled->Restore();
    return place;
  }
  return place;
}

// Ends what FindCard began for a compiled card: the advanced state of the source that held it is
// saved, then the running source is made current again if the card came from another one. Live
// cards changed no context.
void ReleaseCard(const CardPlace& place) {
  if (place.found == nullptr || place.block == nullptr) return;
  place.found->SaveState();
  if (place.found != place.running) place.running->Restore();
}

EMemoryHandle* NewValueList(int bytes) {
  EMemoryHandle* list = EMemoryHandle::Create(bytes, kTemporary, 100);
  list->growthStep = 100;
  return list;
}

void AppendZero(EMemoryHandle* list) {
  // Two words, so that an element of either size, 8 or 16 bytes, is read from valid storage.
  const int64_t zero[2] = {0, 0};
  list->AddOneStruct(zero);
}

bool IsArrayKind(ETYPECODE kind) { return kind >= kKindVector && kind <= kKindMatrix; }

// Whether array elements of type g can be spread into a list of e.
bool ElementFits(ETYPECODE g, ETYPECODE e) {
  // Beyond equal types this admits REAL into COMPLEX, INTEGER into the numeric, equation and
  // series types, which it can name by number, STRING into LABEL, and a series into INTEGER.
  if (g == e) return true;
  if (g == kTypeReal && e == kTypeComplex) return true;
  if (g == kTypeInteger) {
    return e == kTypeReal || e == kTypeComplex || e == kTypeEquation || e == kTypeSeriesReal ||
           e == kTypeSeriesComplex || e == kEntryNumberType;
  }
  if (e == kTypeLabel && g == kTypeString) return true;
  return e == kTypeInteger && (g == kTypeSeriesReal || g == kTypeSeriesComplex);
}

// Converts an evaluated value with the evaluator's coercion; a value that does not convert
// is message 122.
ETYPECODE ConvertValue(EVALSTACKTYPE& value, ETYPECODE from, ETYPECODE to) {
  value.type = from;
  // CoerceResult changes the value in place and returns 0 when there is no conversion. The
  // specific type message is tried first; the general one ends the call, so no return follows it.
  const ETYPECODE converted = value.CoerceResult(to);
  if (converted != 0) return converted;
  if (ttypes != nullptr) ttypes->TypecastError(from, to, FALSE);
  error(msg::kTypeMismatch, "", "");
}

// Appends every element the iterator hands out, converted to its target.
void SpreadIterator(EMemoryHandle* list) {
  // Drains evalState.iterate, which is shared state: it must already be set up by the evaluation
  // or the caller. No limit is applied here, so one field can carry a list past the count that was
  // asked for.
  EVALSTACKTYPE element{};
  while (evalState.iterate.Next(&element)) list->AddOneStruct(element.words);
}

ETYPECODE EvaluateBlock(const int64_t* block) {
  return TypeTarget(evaluateRPN(const_cast<int64_t*>(block)));
}

// One compiled field of a list card (step 2 of the standard card).
void CompiledListField(EMemoryHandle* list, const int64_t* field, ETYPECODE e, bool listMode,
                       int bytes) {
  // A word 0 is a "*" field. Only an INTEGER list takes it, as the value 0.
  if (field[0] == 0) {
    if (e != kTypeInteger) error(msg::kSupplementaryValueUnreadable);
    AppendZero(list);
    return;
  }
  const ETYPECODE t = EvaluateBlock(field);
  // A copy, because ConvertValue overwrites the type and value it is given.
  EVALSTACKTYPE value = *evalState.eStack;
  // In list mode an array is spread into its elements. It must be tested before the single-value
  // branches, which would try to convert the array itself.
  if (listMode && ttypes != nullptr && IsArrayKind(ttypes->Kind(t)) &&
      ElementFits(ttypes->Element(t), e)) {
    evalState.iterate.Setup(static_cast<MATRIX*>(value.address), e);
    SpreadIterator(list);
  } else if (t == kSeveralValues) {
    evalState.iterate.target = e;
    SpreadIterator(list);
  } else if (t == 0) {
    if (bytes == 16) error(msg::kSupplementaryValueMissing);
    AppendZero(list);
  } else if (e == kTypeInteger && t == kTypeSeriesReal) {
    // A series on a list card stands for its number, as when the card is read as text.
    const auto* series = static_cast<const SERIES*>(value.address);
    value.integer = series != nullptr ? series->number : 0;
    list->AddOneStruct(value.words);
  } else {
    ConvertValue(value, t, e);
    list->AddOneStruct(value.words);
  }
}

void CompiledListCard(EMemoryHandle* list, const int64_t* block, ETYPECODE e, bool listMode,
                      long n, int bytes) {
  const int64_t* field = block + kCardFirstField;
  for (int64_t i = 0; i < block[kCardFieldCount] && (n == 0 || list->count < n); ++i) {
    CompiledListField(list, field, e, listMode, bytes);
    // A "*" takes one word; an expression block carries its own length.
    field += field[0] == 0 ? 1 : field[kRpnLength];
  }
}

// The first significant character after the instruction's line: blank and comment lines
// are passed over. Left on the source.
int16_t NextCardCharacter(TextSource& source) { return source.CharSpanComments(); }

// c, the first significant character, must be the card's "#"; consumes it.
void OpenLiveCard(TextSource& source, int16_t c) {
  if (c != '#') syntaxError(msg::kExpectedSupplementaryCard);
  source.CharGetNext();
  source.hold = FALSE;
}

void LiveListCard(EMemoryHandle* list, TextSource& source, ETYPECODE type, long n, int bytes) {
  OpenLiveCard(source, NextCardCharacter(source));
  // With n given, reading stops at n values even if the line goes on; SkipStatementRest then drops
  // the remainder so that the next statement starts cleanly.
  while (n == 0 || list->count < n) {
    if (IsStatementEnd(source, SkipBlanksPeek(source))) break;
    const ETYPECODE t = SuppCardSingleField(type, source);
    if (t == kSeveralValues) {
      SpreadIterator(list);
    } else if (t == 0) {
      if (bytes == 16) syntaxError(msg::kSupplementaryValueMissing);
      AppendZero(list);
    } else {
      // No conversion here, unlike the compiled card: the wanted type was already given to the
      // parser.
      list->AddOneStruct(evalState.eStack->words);
    }
  }
  SkipStatementRest(source);
}

// The value word of a template entry: REAL, COMPLEX and LABEL values go into a datum.
int64_t TemplateValue(ETYPECODE wanted, ETYPECODE type, const EVALSTACKTYPE& value) {
  // wanted decides whether the entry is an address or the value itself, while the value's own type
  // decides how many bytes are copied. The datum has 16 bytes, enough for the largest: a REAL
  // fills 8 of them, a COMPLEX all 16.
  if (wanted == kTypeReal || wanted == kTypeComplex || wanted == kTypeLabel) {
    const size_t bytes = size_t(ValueBytes(type == 0 ? wanted : type));
    void* datum = EMemoryManager::AllocTemp(1, 16);
    std::memcpy(datum, value.words, bytes);
    return int64_t(reinterpret_cast<intptr_t>(datum));
  }
  return value.integer;
}

// One field of a compiled template card (or of CARDS code) into entry j.
void CompiledTemplateField(const int64_t*& field, const int64_t* end, ETYPECODE target,
                           ETYPECODE wanted, int64_t* values, ETYPECODE* types, long j) {
  values[j] = 0;
  types[j] = 0;
  // A card shorter than its template leaves the remaining entries at value 0 and type 0.
  if (field >= end) return;
  if (field[0] == 0) {
    ++field;
    return;
  }
  const ETYPECODE t = EvaluateBlock(field);
  field += field[kRpnLength];
  EVALSTACKTYPE value = *evalState.eStack;
  ETYPECODE n = target;
  // An array is kept whole when the template asks for a list of its element type: the entry then
  // has the array's own type and ConvertValue leaves it unspread. Any other value is converted to
  // target.
  if (ttypes != nullptr && IsArrayKind(ttypes->Kind(t)) &&
      ttypes->Install(kKindAnnotated, kStyleListElement, ttypes->Element(t)) == wanted) {
    n = t;
  }
  ConvertValue(value, t, n);
  types[j] = n;
  values[j] = TemplateValue(n, n, value);
}

void CompiledTemplate(const int64_t* block, const ETYPECODE* templ, int64_t* values,
                      ETYPECODE* types) {
  const int64_t* field = block + kCardFirstField;
  // The end of the fields: count them, since a "*" field is one word.
  const int64_t* end = field;
  // For an expression of 5 words, a "*" and an expression of 4 words, end lies 5 + 1 + 4 = 10
  // words after the first field.
  for (int64_t i = 0; i < block[kCardFieldCount]; ++i) end += end[0] == 0 ? 1 : end[kRpnLength];
  long j = 0;
  // j runs over entries, not template types: a REAL, a pair and a LABEL fill entries 0, 1 and 2,
  // and 3, so the caller's arrays need four places.
  for (const ETYPECODE* g = templ; *g != 0; ++g) {
    if (TypeStyle(*g) == kStylePair) {
      CompiledTemplateField(field, end, kTypeInteger, *g, values, types, j++);
      CompiledTemplateField(field, end, kTypeInteger, *g, values, types, j++);
    } else {
      CompiledTemplateField(field, end, TypeTarget(*g), *g, values, types, j++);
    }
  }
}

void LiveTemplateField(TextSource& source, ETYPECODE g, int64_t* values, ETYPECODE* types,
                       long j) {
  values[j] = 0;
  types[j] = 0;
  // The entry was cleared first, so a line that ends early leaves it absent without an error.
  if (IsStatementEnd(source, SkipBlanksPeek(source))) return;
  const ETYPECODE t = SuppCardSingleField(g, source);
  // The type recorded is that of the value read, and 0 for "*", whose entry keeps the value 0.
  types[j] = t;
  if (t != 0) values[j] = TemplateValue(TypeTarget(g), t, *evalState.eStack);
}

void LiveTemplatePair(TextSource& source, int64_t* values, ETYPECODE* types, long j) {
  values[j] = values[j + 1] = 0;
  types[j] = types[j + 1] = 0;
  const int16_t c = SkipBlanksPeek(source);
  if (IsStatementEnd(source, c)) return;
  // A single "/" stands for both fields and leaves both entries absent. The blank pushed back
  // separates it from the next field.
  if (c == '/') {
    source.CharGetNext();
    source.CharPushBack(' ');
    return;
  }
  LiveTemplateField(source, kEntryNumberType, values, types, j);
  // A start alone is an error, but a "*" satisfies the test as an end.
  if (IsStatementEnd(source, SkipBlanksPeek(source))) syntaxError(msg::kStartNeedsEnd);
  LiveTemplateField(source, kEntryNumberType, values, types, j + 1);
}

void LiveTemplate(TextSource& source, const ETYPECODE* templ, int64_t* values,
                  ETYPECODE* types) {
  long j = 0;
  for (const ETYPECODE* g = templ; *g != 0; ++g) {
    if (TypeStyle(*g) == kStylePair) {
      LiveTemplatePair(source, values, types, j);
      j += 2;
    } else {
      LiveTemplateField(source, *g, values, types, j++);
    }
  }
  SkipStatementRest(source);
}

// A live CARDS line, compiled into CardsCode and made the card in use.
void CompileCardsLine(TextSource& source, const ETYPECODE* templ) {
  SkipWordRest(source);
  if (CardsCode == nullptr) {
    // Permanent storage, because the code is evaluated again for each later card; the same object
    // is emptied and refilled by the next CARDS line.
    CardsCode = ECoding::Create(100, kPermanent);
  } else {
    CardsCode->Adjust(0);
  }
  // The header's length and field count are still unknown and go in as zeros.
  CardsCode->Insert(3, kCellCards, 0, 0);
  int64_t fields = 0;
  for (const ETYPECODE* g = templ; *g != 0; ++g) {
    const int16_t c = SkipBlanksPeek(source);
    if (IsStatementEnd(source, c)) {
      // Not counted in fields: with two fields given for a template of four, the count is 2, and
      // CompiledTemplate finds the last two entries beyond its end and leaves them absent.
      CardsCode->Insert(1, 0);
      continue;
    }
    if (TypeStyle(*g) != kStylePair) {
      SuppCodeSingleField(CardsCode, *g, source);
      ++fields;
    } else if (c == '/') {
      source.CharGetNext();
      source.CharPushBack(' ');
      // Two zero words read back as two "*" fields, the compiled form of "/".
      CardsCode->Insert(2, 0, 0);
      fields += 2;
    } else {
      SuppCodeSingleField(CardsCode, kEntryNumberType, source);
      if (IsStatementEnd(source, SkipBlanksPeek(source))) syntaxError(msg::kStartNeedsEnd);
      SuppCodeSingleField(CardsCode, kEntryNumberType, source);
      fields += 2;
    }
  }
  SkipStatementRest(source);
  int64_t* words = CardsCode->Words();
  // The header is completed now that all fields are in.
  words[kCardLength] = CardsCode->count;
  words[kCardFieldCount] = fields;
  cardsInUse = words;
  cardsActive = true;
}

void CardsSubstitution(long cardNumber, const ETYPECODE* templ, int64_t* values,
                       ETYPECODE* types) {
  if (ListIndex == nullptr) error(msg::kCardsOutsideList);
  // cardNumber counts from 0: with a list of 3, card 3 is refused and reported as card 4 of 3.
  if (cardNumber >= ListLength) error(msg::kCardBeyondList, cardNumber + 1, long(ListLength));
  *ListIndex = ListValues[cardNumber];
  // The index variable must be set before this, since the fields are evaluated afresh for each
  // card. With list values 2 and 5, card 1 is computed with the index at 5.
  CompiledTemplate(cardsInUse, templ, values, types);
}

bool StartsCardsLine(TextSource& source, int16_t c) {
  if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  // The word is only peeked at, so when it is not CARDS the caller can still test the same
  // character for "#". Three letters decide.
  char word[4];
  PeekWordCode(source, word);
  return std::memcmp(word, "CAR", 3) == 0;
}

}  // namespace

LOGICAL IsSuppCardOnly(long code) { return code == kCellSupplementary; }
LOGICAL IsSuppOrCARDSCard(long code) { return code == kCellSupplementary || code == kCellCards; }

void CardsStateReset() {
  cardsActive = false;
  cardsInUse = nullptr;
  CardsCode = nullptr;  // gone with the permanent storage
}

void ListStateReset() {
  // Both arrays went with the permanent storage.
  ListIndex = nullptr;
  ListValues = nullptr;
  ListLength = 0;
  CardsStateReset();
}

ETYPECODE SuppCardSingleField(ETYPECODE type, TextSource& source) {
  if (SkipBlanksPeek(source) == '*') {
    source.CharGetNext();
    source.CharPushBack(' ');
    // Nothing is evaluated for "*", so after a result of 0 the top of the evaluation stack must
    // not be taken as this field's value.
    return 0;
  }
  if (FieldParser().DoExpression(type, kParseParameter, &source) == 0) {
    syntaxError(msg::kInvalidNumber);
  }
  return TypeTarget(evaluateRPN(RPNCode));
}

void SuppCodeSingleField(ECoding* code, ETYPECODE type, TextSource& source) {
  if (SkipBlanksPeek(source) == '*') {
    source.CharGetNext();
    source.CharPushBack(' ');
    code->Insert(1, 0);
    return;
  }
  if (FieldParser().DoExpression(type, kParseParameter, &source) == 0) {
    syntaxError(msg::kInvalidNumber);
  }
  // The expression's length is part of what is inserted, and readers of the block use it to step
  // to the next field.
  code->InsertWords(long(RPNCode[kRpnLength]), RPNCode);
}

void* SuppCardStandard(ETYPECODE type, long n, long* count, LOGICAL noCheck) {
  const ETYPECODE e = TypeTarget(type);
  const bool listMode = TypeStyle(type) == kStyleListElement;
  const int bytes = ValueBytes(e);
  const CardPlace place = FindCard(IsSuppCardOnly);
  EMemoryHandle* list = NewValueList(bytes);
  if (place.block != nullptr) {
    CompiledListCard(list, place.block, e, listMode, n, bytes);
  } else if (place.live != nullptr) {
    LiveListCard(list, *place.live, type, n, bytes);
  }
  // Done before the count checks, so that the running source is current again when an error is
  // raised.
  ReleaseCard(place);
  const long read = long(list->count);
  if (count != nullptr) *count = read;
  if (!noCheck && read < n) error(msg::kWrongValueCount, n, read);
  // More than n can be read because a field is spread whole: with n = 4 and three values read, a
  // vector of 3 brings the count to 6.
  if (!noCheck && read > n) warn(msg::kWrongValueCount, n, read);
  return list->data;
}

int64_t* SuppCardList(ETYPECODE type, long n, long* count, LOGICAL flag) {
  const ETYPECODE listType =
      ttypes != nullptr ? ttypes->Install(kKindAnnotated, kStyleListElement, type) : type;
  long read = 0;
  // Counts are not checked here, since n and the items differ once ranges are expanded: "2 TO 5"
  // is three items on the card and the four values 2, 3, 4, 5 afterwards.
  auto* values = static_cast<int64_t*>(SuppCardStandard(listType, n, &read, TRUE));
  return TOListExpand(type, values, read, count, flag);
}

void SuppCardTemplate(long cardNumber, const ETYPECODE* templ, int64_t* values,
                      ETYPECODE* types) {
  // Once card 0 turned out to be a CARDS line, later cards read nothing more from the source and
  // only evaluate its code again.
  if (cardNumber > 0 && cardsActive) {
    CardsSubstitution(cardNumber, templ, values, types);
    return;
  }
  // Forgets a CARDS line of an earlier instruction, which would otherwise answer for this one's
  // later cards. A new one is accepted only as card 0.
  cardsActive = false;
  const CardPlace place = FindCard(cardNumber == 0 ? IsSuppOrCARDSCard : IsSuppCardOnly);
  if (place.block != nullptr) {
    if (cardNumber == 0 && place.block[0] == kCellCards) {
      cardsInUse = place.block;
      cardsActive = true;
      ReleaseCard(place);
      CardsSubstitution(0, templ, values, types);
      return;
    }
    CompiledTemplate(place.block, templ, values, types);
    // Released only after the fields are evaluated, because they need the data of the source that
    // held the card.
    ReleaseCard(place);
    return;
  }
  // Without a card or a text to read, values and types are left as the caller passed them.
  if (place.live == nullptr) return;
  TextSource& source = *place.live;
  const int16_t c = NextCardCharacter(source);
  if (cardNumber == 0 && StartsCardsLine(source, c)) {
    CompileCardsLine(source, templ);
    CardsSubstitution(0, templ, values, types);
    return;
  }
  OpenLiveCard(source, c);
  LiveTemplate(source, templ, values, types);
}

}  // namespace zota
