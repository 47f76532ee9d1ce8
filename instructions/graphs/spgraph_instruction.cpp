// SPGRAPH: multi-graph pages. A page is a record on the recorder's page stack; the graph
// instructions take its next pane (GraphRecorder::ChooseViewport) and leave the graph
// unfinished while a page is open.
#include "instructions/graphs/spgraph_instruction.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/fmt.h"
#include "base/messages.h"
#include "instructions/graphs/graph_common.h"
#include "language/frontend/handler_args.h"
#include "language/tables/option_slots.h"

namespace zota {

namespace {

// KEY's choices NONE, ABOVE, BELOW, LEFT, RIGHT as legend positions.
constexpr int kPageKeyPositions[] = {scale::kKeyNone, scale::kAbove, scale::kBelow,
                                     scale::kKeyLeft, scale::kKeyRight};

// The key sample of a graph style: lines for the line-drawn styles, a symbol for symbols,
// paint for the filled ones.
int KeyRepOfStyle(int style) {
  switch (style) {
    case scale::kLine: case scale::kStep: case scale::kSpike: return scale::kRepLine;
    case scale::kSymbols: return scale::kRepSymbol;
    case 0: return scale::kRepLabel;
    default: return scale::kRepPaint;
  }
}

// Closes the innermost page; the outermost one finishes the graph.
void ClosePage() {
  if (GraphPageOpen()) {
    GraphRecorder& recorder = *EGraphDoc::Current()->recorder;
    --recorder.pageLevel;
    recorder.VPRestore();
    if (recorder.pageLevel >= 0) return;
  }
  EndGraph();
}

// The page key: one entry per KLA label, in the sample of STYLE.
void RecordPageKey(GraphRecorder& recorder, const GraphCommonOptions& options, int where) {
  if (!options.hasKeyLabels) error(msg::kArrayUnusable);
  const long n = long(options.keyLabels.size());
  std::vector<double> styles;
  if (OptionGiven(kSpgraphOptSym)) {
    styles = RealVectorOption(kSpgraphOptSym);
    if (long(styles.size()) < n) error(msg::kWrongDimensions, n, 1L, 1L, long(styles.size()));
  }
  GraphKey key;
  for (long i = 0; i < n; ++i) {
    key.labels.push_back(options.keyLabels[size_t(i)].c_str());
    key.styles.push_back(short(styles.empty() ? i + 1 : long(styles[size_t(i)])));
  }
  key.firstRep = key.secondRep = KeyRepOfStyle(int(OptionInteger(kSpgraphOptSty)));
  RecordGraphKey(recorder, options, key, where);
}

void OpenPage() {
  if (OptionInteger(kSpgraphOptTwo) != 0)
    fmtOutput("*****USE GRAPH(OVERLAY=... TO MAKE TWO SCALE *****\n");
  GraphCommonSlots slots;
  slots.window = kSpgraphOptWin;
  slots.header = kSpgraphOptHea;
  slots.subheader = kSpgraphOptSub;
  slots.footer = kSpgraphOptFoo;
  slots.hLabel = kSpgraphOptHla;
  slots.vLabel = kSpgraphOptVla;
  slots.patterns = kSpgraphOptPat;
  slots.keyLabels = kSpgraphOptKla;
  slots.keyHeight = kSpgraphOptKhe;
  slots.keyWidth = kSpgraphOptKwi;
  slots.keyBox = kSpgraphOptKbo;
  slots.row = kSpgraphOptRow;
  slots.column = kSpgraphOptCol;
  slots.height = kSpgraphOptHei;
  slots.width = kSpgraphOptWid;
  const GraphCommonOptions options =
      ReadGraphCommonOptions(slots, long(ParamInteger(2, 0)), long(ParamInteger(1, 0)));
  const bool nested = GraphPageOpen();
  // The recorder holds four levels of pages.
  if (nested && EGraphDoc::Current()->recorder->pageLevel + 1 >= GraphRecorder::kPageLevels)
    ArgumentOutOfRange("SPGRAPH page nesting", GraphRecorder::kPageLevels + 1.0, "<=4");
  if (OptionGiven(kSpgraphOptZgf)) {
    // Drawing a saved graph into a pane is not supported: the pane is passed over, empty,
    // and the viewport stack stays as the following panes expect it.
    const char* name = OptionText(kSpgraphOptZgf);
    warn(msg::kGraphFileNotDrawn, name != nullptr ? name : "");
    if (nested) {
      GraphRecorder& recorder = *EGraphDoc::Current()->recorder;
      recorder.VPRestore();
      recorder.ChooseViewport(options.row, options.column);
    }
    return;
  }
  GraphRecorder* recorder = nullptr;
  if (nested) {
    recorder = EGraphDoc::Current()->recorder.get();
    recorder->VPRestore();
    recorder->ChooseViewport(options.row, options.column);
  } else {
    // A new graph: its whole area, less the margins of the outer labels.
    recorder = &BeginGraph(options);
  }
  GraphRecorder::PageRecord& page = recorder->pages[++recorder->pageLevel];
  page = GraphRecorder::PageRecord{};
  page.rows = std::max<long>(long(OptionInteger(kSpgraphOptVfi)), 1);
  page.columns = std::max<long>(long(OptionInteger(kSpgraphOptHfi)), 1);
  page.sameScale = short(OptionInteger(kSpgraphOptSam) != 0);
  page.fill = int(OptionInteger(kSpgraphOptFil));
  RecordHeaders(*recorder, options);
  const int key = int(OptionInteger(kSpgraphOptKey));
  if (key > 1 && key <= int(std::size(kPageKeyPositions)))
    RecordPageKey(*recorder, options, kPageKeyPositions[key - 1]);
  const std::vector<std::string> columnLabels = StringVectorOption(kSpgraphOptXla);
  const std::vector<std::string> rowLabels = StringVectorOption(kSpgraphOptYla);
  RecordAxisTitles(*recorder, options, nullptr, scale::kLeftBottom);
  if (OptionGiven(kSpgraphOptXla) || OptionGiven(kSpgraphOptYla)) {
    int rowPosition = int(OptionInteger(kSpgraphOptYpo));
    if (OptionInteger(kSpgraphOptYro) != 0) rowPosition += scale::kRotated;
    recorder->GraphMatrixLabelSetup(rowLabels, page.rows, rowPosition, columnLabels,
                                    page.columns, int(OptionInteger(kSpgraphOptXpo)));
  }
  recorder->VPSave();
}

}  // namespace

void SPGraphInstruction() {
  if (OptionInteger(kSpgraphOptDon) != 0) {
    ClosePage();
  } else {
    OpenPage();
  }
}

}  // namespace zota
