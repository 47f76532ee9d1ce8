// SPGRAPH: multi-graph pages. A page is a record on the recorder's page stack; the graph
// instructions take its next pane (GraphRecorder::ChooseViewport) and leave the graph
// unfinished while a page is open.
#include "instructions/graphs/spgraph_instruction.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/file_folders.h"
#include "base/fmt.h"
#include "base/messages.h"
#include "graphics/graph_decoder.h"
#include "graphics/graph_files.h"
#include "graphics/zgf_source.h"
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

// A graph file named by ZGF=: its path in the default folder, and its form from its first
// bytes (the binary stream's signature, else the zipped JSON form).
std::unique_ptr<GraphSource> OpenSavedGraph(const char* name) {
  std::string path = name;
  const char* folder = Folders().DefaultPath;
  if (!path.empty() && path[0] != '/' && folder[0] != '\0') {
    path = std::string(folder) + (folder[std::strlen(folder) - 1] == '/' ? "" : "/") + path;
  }
  int32_t signature = 0;
  FILE* f = std::fopen(path.c_str(), "rb");
  // A file that is not there (or cannot be read) is said to be so, not called damaged.
  if (f == nullptr) error(msg::kCannotOpenFile, path.c_str());
  if (std::fread(&signature, sizeof signature, 1, f) != 1) signature = 0;
  std::fclose(f);
  const int type = signature == kZGFSignature ? kFileTypeGraphLegacy : kFileTypeGraph;
  return OpenGraphFile(path.c_str(), type);
}

// SPGRAPH(ZGF=file): the saved graph played into the pane (or as a graph of its own outside
// a page), through the decoder that reads graph files; a file that is no graph file is an
// error, and no page entry is pushed.
void DrawSavedGraph(const GraphCommonOptions& options, bool nested) {
  const char* name = OptionText(kSpgraphOptZgf);
  if (name == nullptr || name[0] == '\0') ArgumentMissing("SPGRAPH", "ZGF file name");
  const std::unique_ptr<GraphSource> source = OpenSavedGraph(name);
  auto* decoder = dynamic_cast<GraphDecoder*>(source.get());
  if (decoder == nullptr) error(msg::kDamagedFile, "graph", name);
  if (!nested) {
    decoder->CopyIntoViewport(BeginGraph(options));
    EndGraph();
    return;
  }
  // The pane as a graph takes it, without the margins: the saved graph brings its own.
  GraphRecorder& recorder = *EGraphDoc::Current()->recorder;
  recorder.VPRestore();
  recorder.ChooseViewport(options.row, options.column);
  decoder->CopyIntoViewport(recorder);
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
    DrawSavedGraph(options, nested);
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
