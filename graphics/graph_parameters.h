// The graph parameters: the settings GRPARM changes and every later graph reads when it
// starts (fonts of the text roles, the default size and orientation, colours or patterns,
// background, grid and shading), the recording format of new graphs and the user's month
// labels for date axes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/date_axis.h"  // GraphMonthLabels: the user's month labels
#include "graphics/recorder.h"

namespace zota {

// The slots of GP. Slots 0 to 8 are the font codes of the text roles, numbered as the
// recorder's font slots (gfont).
namespace gp {
constexpr int kWidth = 9;       // default graph width in 1/720 inch; 0: none given
constexpr int kHeight = 10;     // default graph height in 1/720 inch
constexpr int kPortrait = 11;   // the view mode new graphs start with
constexpr int kColour = 12;     // 1 colours, 0 patterns
constexpr int kBackground = 13; // fill painted behind the frame (0: none)
constexpr int kGrid = 14;       // line style of grids and hair lines (0: the plain one)
constexpr int kShade = 15;      // fill style of shading (0: the plain one)
constexpr int kSlots = 16;
// The font sizes a font code may hold.
constexpr int kSmallestFont = 4, kLargestFont = 127;
}  // namespace gp

extern std::array<int64_t, gp::kSlots> GP;

// Puts every slot back to its value at start-up (and forgets the user's month labels).
void ResetGraphParameters();

class GraphManager {
 public:
  // The recording form of new graphs: kFileTypeGraph (JSON) or kFileTypeGraphLegacy.
  static int GraphFormat;
};


// Forgets the user's month labels (a reset of the interpreter).
void ClearGraphMonthLabels();

// The width and height in inches that GP gives a new graph (0 when it gives none).
double GraphDefaultWidth();
double GraphDefaultHeight();

// Copies the graph parameters a recording carries into a fresh recorder: the fonts of the
// text roles, the colour mode and the grid, shading and background styles.
void ApplyGraphParameters(GraphRecorder& recorder);

}  // namespace zota
