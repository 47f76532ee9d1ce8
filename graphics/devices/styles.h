// Graph styles: what a line style, a fill style or a symbol number looks like, in colour and
// in black and white. Layout code only names style numbers; every device resolves them here
// when a graph is played. The tables start with the defaults and change row by row through
// style definitions such as LINE_COLOR_3=1,FF0000,2 (GRPARM).
//
// A change never touches tables a playback is reading: the tables are replaced as a whole
// (copy on write), and each device keeps the set it took when it was made.
#pragma once

#include <array>
#include <memory>

#include "base/types.h"
#include "graphics/player.h"

namespace zota {

// Colours are packed with red in bits 0-7, green 8-15 and blue 16-23.
struct LineStyleRow {
  long colourPattern;
  double colourThickness;  // points; 0 the thinnest line the device draws
  int colour;
  long bwPattern;
  double bwThickness;
  double gray;  // 0 black, 1 white
};
struct FillStyleRow {
  long colourPattern;
  long colour;
  long bwPattern;
  double gray;
};
struct SymbolStyleRow {
  long colourShape;
  int colour;
  LOGICAL colourFilled;
  long bwShape;
  double gray;
  LOGICAL bwFilled;
};

struct GraphStyles {
  std::array<LineStyleRow, 32> lines;     // styles -1 to 30
  std::array<FillStyleRow, 31> fills;     // styles 0 to 30
  std::array<SymbolStyleRow, 29> symbols; // numbers 1 to 29
};

// The tables in force; a device takes them once and keeps them for its playback.
std::shared_ptr<const GraphStyles> CurrentGraphStyles();
// Back to the defaults.
void ResetGraphStyles();

// Reads one style definition KIND_MODE_NN=PATTERN,VALUE[,THIRD] and stores it; a definition
// that does not read is error 1225 and changes nothing. The second argument is unused.
LOGICAL ParseGraphStyle(const char* definition, LOGICAL unused);
// The packed colour of an RRGGBB hexadecimal text (error 1225 when it is not one).
int ColorCode(const char* text);
// A gray level from a decimal text in [0, 1] (error 1225 otherwise).
double GrayValue(const char* text);

// Line and fill patterns: dash arrays in dash units (entries alternate drawn and blank), and
// the seven fill patterns (0 solid, 1 cross hatch, 2 backward diagonal, 3 forward diagonal,
// 4 checker, 5 vertical lines, 6 horizontal lines).
struct DashPattern {
  const double* entries;
  int count;
};
DashPattern LinePattern(long pattern);
constexpr long kSparseDots = 7;

// A style as a device draws it.
struct ResolvedLine {
  long pattern;
  double thickness;
  int colour;
};
struct ResolvedFill {
  long pattern;
  int colour;
};
struct ResolvedSymbol {
  long shape;
  int colour;
  LOGICAL filled;
};
// colour: take the colour rendering (else the black-and-white one, its gray as a colour).
ResolvedLine ResolveLine(const GraphStyles& s, short style, bool colour, LINETYPEMODIFIER modifier);
ResolvedFill ResolveFill(const GraphStyles& s, short style, bool colour);
ResolvedSymbol ResolveSymbol(const GraphStyles& s, short number, bool colour, bool withFill);
// The colour of a gray level: every channel trunc(g x 255) & 255.
int GrayColour(double gray);
// A colour lightened toward white by t in [0, 1].
int LightenColour(int colour, double t);
inline double Red(int c) { return (c & 0xFF) / 255.0; }
inline double Green(int c) { return ((c >> 8) & 0xFF) / 255.0; }
inline double Blue(int c) { return ((c >> 16) & 0xFF) / 255.0; }

}  // namespace zota
