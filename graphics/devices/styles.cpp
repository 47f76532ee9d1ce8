// The style tables, their defaults, the style definitions that change them, and how a
// device resolves a style number.
#include "graphics/devices/styles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <mutex>
#include <string>

#include "base/messages.h"

namespace zota {

namespace {

// RRGGBB as written in definitions to the packed form (red in the low byte).
constexpr int Pack(int rgb) { return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16); }

// Line styles -1 to 30: colour pattern, thickness, colour; black-and-white pattern,
// thickness, gray.
constexpr std::array<LineStyleRow, 32> kDefaultLines = {{
    {7, 0, Pack(0x000000), 7, 0, 0},  // -1
    {0, 0, Pack(0x000000), 0, 0, 0},  // 0
    {0, 1, Pack(0x000000), 0, 1, 0},  // 1
    {0, 1, Pack(0x0000FF), 1, 1, 0},  // 2
    {0, 1, Pack(0x00FF00), 2, 1, 0},  // 3
    {0, 1, Pack(0xFF0000), 4, 1, 0},  // 4
    {0, 1, Pack(0x00FFFF), 3, 1, 0},  // 5
    {0, 1, Pack(0xFF00FF), 5, 1, 0},  // 6
    {0, 1, Pack(0xFFFF00), 6, 1, 0},  // 7
    {0, 1, Pack(0x7F7F7F), 0, 2.5, 0.5},  // 8
    {0, 1, Pack(0xFF7F00), 0, 2.5, 0.7},  // 9
    {0, 1, Pack(0x7F3F00), 0, 2.5, 0.9},  // 10
    {1, 1, Pack(0x000000), 0, 2.5, 0},  // 11
    {1, 1, Pack(0x0000FF), 1, 2.5, 0},  // 12
    {1, 1, Pack(0x00FF00), 2, 2.5, 0},  // 13
    {1, 1, Pack(0xFF0000), 4, 2.5, 0},  // 14
    {1, 1, Pack(0x00FFFF), 3, 2.5, 0},  // 15
    {1, 1, Pack(0xFF00FF), 5, 2.5, 0},  // 16
    {1, 1, Pack(0xFFFF00), 6, 2.5, 0},  // 17
    {1, 1, Pack(0x7F7F7F), 1, 2.5, 0.5},  // 18
    {1, 1, Pack(0xFF7F00), 2, 2.5, 0.5},  // 19
    {1, 1, Pack(0x7F3F00), 4, 2.5, 0.5},  // 20
    {3, 1, Pack(0x000000), 3, 2.5, 0.5},  // 21
    {3, 1, Pack(0x0000FF), 5, 2.5, 0.5},  // 22
    {3, 1, Pack(0x00FF00), 6, 2.5, 0.5},  // 23
    {3, 1, Pack(0xFF0000), 1, 2.5, 0.7},  // 24
    {3, 1, Pack(0x00FFFF), 2, 2.5, 0.7},  // 25
    {3, 1, Pack(0xFF00FF), 4, 2.5, 0.7},  // 26
    {3, 1, Pack(0xFFFF00), 3, 2.5, 0.7},  // 27
    {3, 1, Pack(0x7F7F7F), 5, 2.5, 0.7},  // 28
    {3, 1, Pack(0xFF7F00), 6, 2.5, 0.7},  // 29
    {3, 1, Pack(0x7F3F00), 1, 2.5, 0.9},  // 30
}};
// Fill styles 0 to 30: colour pattern, colour; black-and-white pattern, gray.
constexpr std::array<FillStyleRow, 31> kDefaultFills = {{
    {0, Pack(0xF2F2F2), 0, 0.9},  // 0
    {0, Pack(0x000000), 0, 0},  // 1
    {0, Pack(0x0000FF), 0, 0.85},  // 2
    {0, Pack(0x00FF00), 0, 0.5},  // 3
    {0, Pack(0xFF0000), 0, 0.75},  // 4
    {0, Pack(0x00FFFF), 1, 0},  // 5
    {0, Pack(0xFF00FF), 2, 0},  // 6
    {0, Pack(0xFFFF00), 3, 0},  // 7
    {0, Pack(0x7F7F7F), 4, 0},  // 8
    {0, Pack(0xFF7F00), 5, 0},  // 9
    {0, Pack(0x7F3F00), 6, 0},  // 10
    {1, Pack(0x000000), 1, 0.7},  // 11
    {1, Pack(0x0000FF), 2, 0.7},  // 12
    {1, Pack(0x00FF00), 3, 0.7},  // 13
    {1, Pack(0xFF0000), 4, 0.7},  // 14
    {1, Pack(0x00FFFF), 5, 0.7},  // 15
    {1, Pack(0xFF00FF), 6, 0.7},  // 16
    {1, Pack(0xFFFF00), 1, 0.85},  // 17
    {1, Pack(0x7F7F7F), 2, 0.85},  // 18
    {1, Pack(0xFF7F00), 3, 0.85},  // 19
    {1, Pack(0x7F3F00), 4, 0.85},  // 20
    {2, Pack(0x000000), 5, 0.85},  // 21
    {2, Pack(0x0000FF), 6, 0.85},  // 22
    {2, Pack(0x00FF00), 1, 0.5},  // 23
    {2, Pack(0xFF0000), 2, 0.5},  // 24
    {2, Pack(0x00FFFF), 3, 0.5},  // 25
    {2, Pack(0xFF00FF), 4, 0.5},  // 26
    {2, Pack(0xFFFF00), 5, 0.5},  // 27
    {2, Pack(0x7F7F7F), 6, 0.5},  // 28
    {2, Pack(0xFF7F00), 0, 1},  // 29
    {2, Pack(0x7F3F00), 1, 0.9},  // 30
}};
// Symbols 1 to 29: colour shape, colour, filled; black-and-white shape, gray, filled.
constexpr std::array<SymbolStyleRow, 29> kDefaultSymbols = {{
    {1, Pack(0x000000), FALSE, 1, 0, FALSE},  // 1
    {1, Pack(0x0000FF), FALSE, 2, 0, FALSE},  // 2
    {1, Pack(0x00FF00), FALSE, 3, 0, FALSE},  // 3
    {1, Pack(0xFF0000), FALSE, 4, 0, FALSE},  // 4
    {1, Pack(0x00FFFF), FALSE, 5, 0, FALSE},  // 5
    {1, Pack(0xFF00FF), FALSE, 6, 0, FALSE},  // 6
    {1, Pack(0xFFFF00), FALSE, 7, 0, FALSE},  // 7
    {1, Pack(0xFF7F00), FALSE, 8, 0, FALSE},  // 8
    {1, Pack(0x7F3F00), FALSE, 9, 0, FALSE},  // 9
    {1, Pack(0x000000), TRUE, 10, 0, FALSE},  // 10
    {1, Pack(0x0000FF), TRUE, 11, 0, FALSE},  // 11
    {1, Pack(0x00FF00), TRUE, 12, 0, FALSE},  // 12
    {1, Pack(0xFF0000), TRUE, 1, 0, TRUE},  // 13
    {1, Pack(0x00FFFF), TRUE, 2, 0, TRUE},  // 14
    {1, Pack(0xFF00FF), TRUE, 3, 0, TRUE},  // 15
    {1, Pack(0xFFFF00), TRUE, 4, 0, TRUE},  // 16
    {1, Pack(0xFF7F00), TRUE, 5, 0, TRUE},  // 17
    {1, Pack(0x7F3F00), TRUE, 6, 0, TRUE},  // 18
    {2, Pack(0x000000), FALSE, 1, 0.5, TRUE},  // 19
    {2, Pack(0x0000FF), FALSE, 2, 0.5, TRUE},  // 20
    {2, Pack(0x00FF00), FALSE, 3, 0.5, TRUE},  // 21
    {2, Pack(0xFF0000), FALSE, 4, 0.5, TRUE},  // 22
    {2, Pack(0x00FFFF), FALSE, 5, 0.5, TRUE},  // 23
    {2, Pack(0xFF00FF), FALSE, 6, 0.5, TRUE},  // 24
    {2, Pack(0xFFFF00), FALSE, 7, 0.5, FALSE},  // 25
    {2, Pack(0xFF7F00), FALSE, 9, 0.5, FALSE},  // 26
    {2, Pack(0x7F3F00), FALSE, 10, 0.5, FALSE},  // 27
    {2, Pack(0x000000), TRUE, 11, 0, TRUE},  // 28
    {2, Pack(0x0000FF), TRUE, 12, 0, TRUE},  // 29
}};

// Entries run drawn, blank, drawn, blank, so an array needs an even length: with an odd one, drawn
// and blank would change places at each repeat. kDashDotDash repeats after 5+2+1+2+5+2 = 17 dash
// units.
constexpr double kDots[] = {1, 1}, kDashDash[] = {4, 4}, kDashDotDash[] = {5, 2, 1, 2, 5, 2},
                 kDashDot[] = {6, 2, 1, 2}, kDashDotDot[] = {6, 2, 1, 2, 1, 2},
                 kDotSpaceDots[] = {1, 3}, kSparse[] = {1, 9};
// The index is the pattern number stored in the style rows. Row 0 has no entries, which a device
// reads as a solid line; row 7 is the one kSparseDots names, so the two must stay in step.
constexpr DashPattern kPatterns[8] = {{nullptr, 0}, {kDots, 2},        {kDashDash, 2},
                                      {kDashDotDash, 6}, {kDashDot, 4}, {kDashDotDot, 6},
                                      {kDotSpaceDots, 2}, {kSparse, 2}};

// Guards the pointer below, not the tables: a published set is const and is replaced, never
// edited, so readers need no lock once they hold their shared_ptr.
std::mutex styleLock;
// Null until CurrentGraphStyles is first called or a reset or definition stores a set.
std::shared_ptr<const GraphStyles> current;

// Builds a new, unpublished set. It takes no lock and touches no shared state, so it can run with
// styleLock held (CurrentGraphStyles) or without it (ResetGraphStyles).
std::shared_ptr<const GraphStyles> Defaults() {
  auto s = std::make_shared<GraphStyles>();
  s->lines = kDefaultLines;
  s->fills = kDefaultFills;
  s->symbols = kDefaultSymbols;
  return s;
}

// Callers rely on this not returning: they have no return statement after it and go on as if the
// test had passed.
[[noreturn]] void StyleError(const char* explanation, const std::string& part) {
  error(msg::kGraphStyle, explanation, part.c_str());
}

// Case is ignored, so "line_color_3=..." reads like "LINE_COLOR_3=...".
bool SameWord(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

// Splits off the text up to the separator (all of it when there is none); false when the
// text was empty.
bool Part(std::string& rest, char separator, std::string& out) {
  // With "LINE_COLOR_3=1,FF0000,2" and '_', out becomes "LINE" and rest "COLOR_3=1,FF0000,2".
  // Without a separator, find gives npos, substr takes the whole text and rest is left empty, so
  // the next call returns false.
  const size_t at = rest.find(separator);
  out = rest.substr(0, at);
  rest = at == std::string::npos ? std::string() : rest.substr(at + 1);
  return !out.empty();
}

}  // namespace

// Creates the defaults at the first call, under the lock so that two threads can't both do it. The
// returned pointer keeps its set alive even after a later definition has replaced it.
std::shared_ptr<const GraphStyles> CurrentGraphStyles() {
  std::lock_guard<std::mutex> hold(styleLock);
  if (current == nullptr) current = Defaults();
  return current;
}

// The new set is built before the lock is taken, so the lock covers little more than the pointer
// change. Devices already playing keep their old set.
void ResetGraphStyles() {
  auto fresh = Defaults();
  std::lock_guard<std::mutex> hold(styleLock);
  current = std::move(fresh);
}

int ColorCode(const char* text) {
  unsigned long v = 0;
  char extra = 0;
  // The extra %c catches trailing text: "FF0000" converts one item and passes, "FF0000x" converts
  // two, and an empty text gives EOF.
  if (std::sscanf(text, "%lx%c", &v, &extra) != 1) {
    StyleError("COLOR styles need RGB (hexadecimal) color", text);
  }
  // Swaps the red and blue bytes and leaves green in place: FF7F00 becomes 0x007FFF, with red FF
  // in the low byte. Bits above the 24 of the colour are dropped.
  return int((v & 0xFF00) | ((v >> 16) & 0xFF) | ((v & 0xFF) << 16));
}

double GrayValue(const char* text) {
  double g = 0;
  // The range test is written as a negation so that NaN, which fails both comparisons, is refused
  // too.
  if (std::sscanf(text, "%lf", &g) != 1 || !(g >= 0 && g <= 1)) {
    StyleError("BW styles need gray level >=0 and <=1", text);
  }
  return g;
}

// Works in three stages: split the text, check the parts from left to right, then change one row
// in a private copy and publish it. Since StyleError leaves the function, a refused definition
// never reaches the last stage.
LOGICAL ParseGraphStyle(const char* definition, LOGICAL) {
  std::string whole(definition != nullptr ? definition : "");
  // A null definition reads as an empty text and fails the form test below. Longer ones are cut to
  // 255 characters before they are split.
  if (whole.size() > 255) whole.resize(255);
  std::string rest = whole, kind, mode, number, pattern, value, third;
  // The && stops at the first empty part, so later names may stay empty; nothing uses them before
  // the shaped test. A missing "=" passes here, since number takes all that is left, and is caught
  // later by the empty pattern.
  const bool shaped = Part(rest, '_', kind) && Part(rest, '_', mode) && Part(rest, '=', number);
  // Kept whole for the error message, because the next calls use up rest.
  const std::string description = rest;
  Part(rest, ',', pattern);
  Part(rest, ',', value);
  third = rest;
  if (!shaped) {
    StyleError("should have form \"LINE|FILL|SYMBOL_COLOR|BW_NN=style description\"", whole);
  }
  const bool line = SameWord(kind, "LINE"), fill = SameWord(kind, "FILL"),
             symbol = SameWord(kind, "SYMBOL");
  if (!line && !fill && !symbol) StyleError("Needs LINE|FILE|SYMBOL as first part of style", kind);
  const bool colour = SameWord(mode, "COLOR");
  if (!colour && !SameWord(mode, "BW")) StyleError("Needs COLOR|BW as second part of style", mode);
  unsigned n = 0;
  char extra = 0;
  // Styles -1 and 0 can't be redefined, so their rows keep the defaults. As in ColorCode, %c
  // refuses trailing text such as "3a".
  if (std::sscanf(number.c_str(), "%u%c", &n, &extra) != 1 || n < 1 || n > 30) {
    StyleError("Needs Number>0 and <=30 as third part of style", number);
  }
  // The symbol table has 29 rows: a 30th would be written past its end.
  if (symbol && n > 29) StyleError("Needs Number>0 and <=29 as third part of style", number);
  // Fills have no third part; one given for a fill is ignored.
  const bool needsThird = !fill;
  if (pattern.empty() || value.empty() || (needsThird && third.empty())) {
    const char* need = line ? (colour ? "LINE_COLOR_nn= needs pattern,color,thickness"
                                      : "LINE_BW_nn= needs pattern,gray,thickness")
                     : fill ? (colour ? "FILL_COLOR_nn= needs pattern,color"
                                      : "Needs FILL_BW_nn= needs pattern,gray")
                            : (colour ? "SYMBOL_COLOR_nn= needs pattern,color,filled"
                                      : "SYMBOL_BW_nn= needs pattern,gray,filled");
    StyleError(need, description);
  }
  // The low 16 bits are taken as a signed number, so 40000 becomes -25536 and fails the range
  // tests. A text without leading digits reads as 0.
  const int p = int(short(std::atol(pattern.c_str()) & 0xFFFF));
  // The limits match what devices can look up: eight dash patterns (0 to 7) for lines and seven
  // fill patterns (0 to 6) for fills.
  if (line && (p < 0 || p > 7)) StyleError("Needs Line pattern>=0 and <=7", pattern);
  if (fill && (p < 0 || p > 6)) StyleError("Fill pattern>=0 and <=6", pattern);
  if (symbol && (p < 0 || p > 12)) StyleError("Symbol pattern>=0 and <=12", pattern);
  // Every part has passed: read the values (which may still refuse) before any row changes.
  const int packed = colour ? ColorCode(value.c_str()) : 0;
  // The value is read as a colour or as a gray, by mode; the other variable stays 0 and is not
  // stored.
  const double gray = colour ? 0 : GrayValue(value.c_str());

  // Copies the whole set, so rows other than this one carry over. CurrentGraphStyles takes
  // styleLock itself, and the mutex is not recursive, so this must come before the lock below.
  auto next = std::make_shared<GraphStyles>(*CurrentGraphStyles());
  if (line) {
    // The line table begins at style -1, so style n sits at n + 1: style 3 is lines[4].
    LineStyleRow& row = next->lines[n + 1];
    // A negative thickness becomes 0, which stands for the thinnest line.
    const double thickness = std::max(0.0, std::atof(third.c_str()));
    if (colour) {
      // A row holds both renderings, and a definition changes one of them: LINE_COLOR_3 leaves
      // what LINE_BW_3 set as it was.
      row.colourPattern = p & 7, row.colourThickness = thickness, row.colour = packed;
    } else {
      row.bwPattern = p & 7, row.bwThickness = thickness, row.gray = gray;
    }
  } else if (fill) {
    // The fill table begins at style 0, so the number is the index.
    FillStyleRow& row = next->fills[n];
    if (colour) {
      row.colourPattern = p & 7, row.colour = packed;
    } else {
      row.bwPattern = p & 7, row.gray = gray;
    }
  } else {
    // Symbols begin at 1, hence n - 1: number 29 is symbols[28], the last row.
    SymbolStyleRow& row = next->symbols[n - 1];
    // Any nonzero number means filled.
    const LOGICAL filled = std::atol(third.c_str()) != 0;
    if (colour) {
      row.colourShape = p & 15, row.colour = packed, row.colourFilled = filled;
    } else {
      row.bwShape = p & 15, row.gray = gray, row.bwFilled = filled;
    }
  }
  // Locked just for the swap; from here on the set must not be changed, since devices may be
  // reading it.
  std::lock_guard<std::mutex> hold(styleLock);
  current = std::move(next);
  return TRUE;
}

// A pattern outside 0 to 7 falls back to solid instead of reading past the table.
DashPattern LinePattern(long pattern) { return kPatterns[pattern >= 0 && pattern < 8 ? pattern : 0]; }

// The fraction is cut, not rounded: 0.5 gives 127.5, so 127 in all three channels, 0x7F7F7F.
int GrayColour(double gray) {
  const int g = int(std::trunc(gray * 255)) & 255;
  return g | (g << 8) | (g << 16);
}

// Moves each channel c to c(1 - t) + t, with the fraction cut as in GrayColour. Pure red 0x0000FF
// at t = 0.5 keeps red at 255 and lifts green and blue to 127: 0x7F7FFF.
int LightenColour(int colour, double t) {
  int out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const double c = ((colour >> shift) & 0xFF) / 255.0;
    out |= (int(std::trunc((c * (1 - t) + t) * 255)) & 255) << shift;
  }
  return out;
}

ResolvedLine ResolveLine(const GraphStyles& s, short style, bool colour, LINETYPEMODIFIER modifier) {
  // Styles above 30 repeat 1 to 30; below -1 (not made by layouts) draw as style 0.
  const int index = style > 30 ? (style - 1) % 30 + 1 : (style < -1 ? 0 : style);
  // The index is one above the style: style 31 wraps to 1 and reads lines[2], style 60 wraps to 30
  // and reads lines[31], style -1 reads lines[0].
  const LineStyleRow& row = s.lines[index + 1];
  ResolvedLine r = colour ? ResolvedLine{row.colourPattern, row.colourThickness, row.colour}
                          : ResolvedLine{row.bwPattern, row.bwThickness, GrayColour(row.gray)};
  // Modifier 1 sets a least thickness and never thins a line; modifier 2 replaces the pattern and
  // keeps thickness and colour.
  if (modifier == 1) r.thickness = std::max(r.thickness, 1.5);
  if (modifier == 2) r.pattern = kSparseDots;
  return r;
}

ResolvedFill ResolveFill(const GraphStyles& s, short style, bool colour) {
  // Unlike lines, fills have no row -1, so all negative styles draw as 0. Style 45 wraps to (44 %
  // 30) + 1 = 15.
  const int index = style > 30 ? (style - 1) % 30 + 1 : (style < 0 ? 0 : style);
  const FillStyleRow& row = s.fills[index];
  return colour ? ResolvedFill{row.colourPattern, int(row.colour)}
                : ResolvedFill{row.bwPattern, GrayColour(row.gray)};
}

ResolvedSymbol ResolveSymbol(const GraphStyles& s, short number, bool colour, bool withFill) {
  // With withFill the number is a fill style, not a symbol: its colour is taken, with shape 0 and
  // filled, and the symbol table isn't read.
  if (withFill) return {0, ResolveFill(s, number, colour).colour, TRUE};
  // Numbers above 29 repeat 1 to 29; below 1 (not made by layouts) draw as symbol 1.
  const int index = number > 29 ? (number - 1) % 29 + 1 : (number < 1 ? 1 : number);
  // The wrap is at 29, not 30: number 30 reads row 0 and number 58 reads row 28.
  const SymbolStyleRow& row = s.symbols[index - 1];
  return colour ? ResolvedSymbol{row.colourShape, row.colour, row.colourFilled}
                : ResolvedSymbol{row.bwShape, GrayColour(row.gray), row.bwFilled};
}

}  // namespace zota
