// What every graph instruction shares: the options they all read (titles, key, frame,
// pane, size), the window or multi-graph pane a graph is recorded into, the header and
// key records, the vertical axis request and the finish. Each instruction names its own
// option slots in a GraphCommonSlots; the reading and the recording are done here once.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "graphics/graph_document.h"
#include "graphics/graph_ranges.h"
#include "graphics/recorder.h"
#include "language/workspace/range.h"

namespace zota {

class MATRIX;

// The last graph drawn (GraphInfo) and its entry range (GraphRange) are with the
// interpreter's state (language/code/interpreter_state.h).

// The slots an instruction has for the shared options; -1 for one it does not have.
struct GraphCommonSlots {
  int window = -1, header = -1, subheader = -1, footer = -1, hLabel = -1, vLabel = -1;
  int patterns = -1;                  // PAT
  int key = -1, keyLabels = -1;       // KEY, KLA
  int keyHeight = -1, keyWidth = -1;  // KHE, KWI
  int keyBox = -1, keySample = -1;    // KBO, KSA
  int box = -1, frame = -1;           // BOX, FRA
  int row = -1, column = -1;          // ROW, COL
  int height = -1, width = -1;        // HEI, WID
};

// The shared options as read from the instruction line.
struct GraphCommonOptions {
  std::string window, header, subheader, footer, hLabel, vLabel;
  bool hasWindow = false, hasHeader = false, hasSubheader = false, hasFooter = false;
  bool hasHLabel = false, hasVLabel = false;
  GENERALMODE mode{1};                // Colors, or Patterns with PAT
  int key = scale::kKeyNone;          // KEYPOSITION code (KEY's choice)
  std::vector<std::string> keyLabels; // KLA, as given
  bool hasKeyLabels = false;
  double keyHeight = 0, keyWidth = 0;
  bool hasKeyHeight = false, hasKeyWidth = false;
  LOGICAL keyBox = TRUE;
  LOGICAL keySample = TRUE;           // KSA off: no sample beside key labels
  int frame = 1;                      // the frame to record: FRA with BOX on, else 2 (none)
  long row = 0, column = 0;           // the multi-graph pane; 0: the next one
  double widthInches = 0, heightInches = 0;  // 0: the graph parameters' size
};

// KEY choices beyond the legend positions.
namespace keyplace {
constexpr int kAttached = 10, kMargin = 11;
// Corners inside the plot: recorded after the data.
inline bool Inside(int key) { return key >= scale::kUpLeft && key <= scale::kLoRight; }
// Outside or none: recorded with the headers (NONE records an empty key).
inline bool Outside(int key) { return key == scale::kKeyNone || (key >= scale::kAbove && key <= scale::kKeyRight); }
}  // namespace keyplace

// Reads the shared options. rowParam and columnParam are the instruction's pane parameters
// (0 when not given); they take precedence over ROW and COL.
GraphCommonOptions ReadGraphCommonOptions(const GraphCommonSlots& slots, long rowParam = 0,
                                          long columnParam = 0);

// The series count the SER option's array stands for (vector: its length, rectangular:
// rows x columns, symmetric: n(n + 1)/2); error 601 without data.
long ArrayElementCount(const MATRIX* array);
// A REAL vector option as values; error 601 when the array has no data. Empty when absent.
std::vector<double> RealVectorOption(int slot);
// A STRING vector option as texts; error 601 when the array has no data. Empty when absent.
std::vector<std::string> StringVectorOption(int slot);
// A REAL option's value when given and a valid number (not missing, not infinite).
bool ValidRealOption(int slot, double* value);

// The graph being drawn: the open multi-graph page's recorder, returned to the page's
// viewport, or a new graph document with the size and title asked for. Then the pane
// (ChooseViewport) and the margins left for outer labels (VPShrink).
GraphRecorder& BeginGraph(const GraphCommonOptions& options);
// True while a multi-graph page is open (its graph is not finished by each instruction).
bool GraphPageOpen();
// Ends a graph outside a page: the document is finished, saved when automatic saving is on,
// and kept as the run's last graph. Inside a page nothing happens.
void EndGraph();

// The last finished graph and the graph windows: graphics/graph_document.h.

// Header, subheader and footer (each when given), then OuterLabelsDone.
void RecordHeaders(GraphRecorder& recorder, const GraphCommonOptions& options);
// The horizontal label when given; the vertical labels when either is given, at position.
void RecordAxisTitles(GraphRecorder& recorder, const GraphCommonOptions& options,
                      const char* rightLabel, int position);

// The key of a group: labels (null entries are not keyed), style numbers, count keyed and
// how many of them (the last) show as the second representation.
struct GraphKey {
  std::vector<const char*> labels;
  std::vector<short> styles;
  short secondCount = 0;
  int firstRep = scale::kRepPaint, secondRep = scale::kRepPaint;
};
// Records the legend at position where (a KEYPOSITION code) with the options' KHE, KWI
// and KBO; with KSA off both representations are label only.
void RecordGraphKey(GraphRecorder& recorder, const GraphCommonOptions& options,
                    const GraphKey& key, int where);

// A vertical axis request as graph instructions make it: the label values from a VTI
// option (an INTEGER is the most intervals, at least 3; a vector the values themselves,
// error 601 without data), the picture, the zero line and the log base of the layout.
struct AxisRequest {
  TICKINFO tick;
  BUCKETINFO buckets;
  std::vector<double> values;
};
// intervalsSlot: VTI/HTI; pictureSlot: PIC/VPI/HPI (-1: none); logBase below 1 is 1.
void MakeAxisRequest(AxisRequest& request, int intervalsSlot, int pictureSlot, int position,
                     int tickStyle, LOGICAL zeroLine, double logBase);
// Adjusts the request's range (low, high in, axis range out) and builds the map from
// lowEnd to highEnd, logarithmic when logBase is above 1.
GRAPHMAP AxisMap(GraphRecorder& recorder, AxisRequest& request, double* low, double* high,
                 double lowEnd, double highEnd, double logBase);
// The same-scale setting of the innermost open page (off outside a page).
LOGICAL PageStandardize(const GraphRecorder& recorder);

// One hair line across the plot at each value, through the vertical map (clamped to it).
void RecordGridLines(GraphRecorder& recorder, const std::vector<double>& values,
                     const GRAPHMAP& map);

}  // namespace zota
