// The graph parameters: the settings GRPARM changes and every later graph reads when it
// starts (fonts of the text roles, the default size and orientation, colours or patterns,
// background, grid and shading), the recording format of new graphs and the user's month
// labels for date axes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/filetype.h"
#include "graphics/date_axis.h"  // GraphMonthLabels: the user's month labels
#include "graphics/recorder.h"

namespace zota {

// The slots of the graph parameters. Slots 0 to 8 are the font codes of the text roles, numbered as the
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

namespace gp {
constexpr int kBold = 0x100, kItalic = 0x200;
// The slots at start-up.
constexpr std::array<int64_t, kSlots> kInitial = {
    24 | kBold,    // header
    18 | kItalic,  // subheader
    20 | kBold,    // horizontal axis title
    20 | kBold,    // vertical axis titles
    18,            // axis labels
    14,            // month labels
    14,            // key labels
    18 | kBold,    // matrix labels
    18,            // footer
    0, 0, 0, 1, 0, 0, 0};
}  // namespace gp

// Display and automatic saving of finished graphs (ENVIRONMENT and GSAVE set them).
struct GraphAutoSettings {
  int16_t autoShow = 1;
  int16_t autoPrint = 0;
  std::string saveTitle = "*.ZGF";  // every "*" stands for the save number
  int16_t saveFormat = 0;           // the file type of automatic saves; 0 none
  int16_t saveHeaders = 0;          // 1 headers off, 2 footers off (EPS)
  int16_t savePatterns = 2;         // EPS colour mode: 0 patterns, 1 colours, 2 the graph's
};

// What the graph instructions keep between graphs. The interpreter holds the one record
// with the rest of its state and installs it at start-up; until then, and in this floor's
// own tests, the floor's own record serves.
struct GraphSettingsState {
  std::array<int64_t, gp::kSlots> parameters = gp::kInitial;  // GRPARM's slots
  int format = kFileTypeGraph;  // the recording form of new graphs (or kFileTypeGraphLegacy)
  GraphAutoSettings autoSettings;
  int exportNumber = 1;  // the number the next automatic save puts in place of "*"
};
GraphSettingsState& TheGraphSettings();
void InstallGraphSettings(GraphSettingsState& (*current)());

// Puts every slot and the recording form back to their values at start-up (and forgets
// the user's month labels).
void ResetGraphParameters();

// Forgets the user's month labels (a reset of the interpreter).
void ClearGraphMonthLabels();

// The width and height in inches that the graph parameters give a new graph (0 when it gives none).
double GraphDefaultWidth();
double GraphDefaultHeight();

// Copies the graph parameters a recording carries into a fresh recorder: the fonts of the
// text roles, the colour mode and the grid, shading and background styles.
void ApplyGraphParameters(GraphRecorder& recorder);

}  // namespace zota
