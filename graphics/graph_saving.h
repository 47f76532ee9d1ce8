// Saving finished graphs: as native graph files, EPS, PDF, SVG, metafiles or bitmaps, on
// request and automatically when GSAVE or ENVIRONMENT asked for it. Batch runs have no
// window: the finished graph is kept as the run's last graph. Every file is written through
// the safe write, so a failed save leaves what was at the path.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "graphics/graph_document.h"
#include "graphics/graph_parameters.h"

namespace zota {

// Display and automatic saving (TheGraphSettings().autoSettings, and exportNumber, the number
// the next automatic save puts in place of "*") are in graph_parameters.h.

// Bitmaps saved without a screen: 96 pixels an inch, 8 x 6 inches when the graph gave no
// size.
constexpr double kBatchPixelsPerInch = 96;
constexpr double kDefaultGraphWidth = 8, kDefaultGraphHeight = 6;

enum class GraphSaveResult { kSaved, kFailed, kNoWriter, kNoLibrary };

// Writes the graph as a file of the type (a graph file type code). Bitmaps are the size in
// inches at the batch density. kNoWriter for a type nothing writes, kNoLibrary when a library
// the type is drawn or written with is not installed (the path untouched in both); with
// kFailed the reason, when asked for, says why.
GraphSaveResult SaveGraphToFile(GraphSource& source, const char* path, int type,
                                double widthInches, double heightInches,
                                std::string* reason = nullptr);

// Saves a finished graph as a file of the type. A file that cannot be written stops the run
// with error 1807 naming the path and the reason, as any file a program writes does; 1843
// warns of a type nothing writes. True when saved.
bool ExportGraph(EGraphDoc& doc, const char* path, int type);

// The template with every "*" replaced by the number.
std::string ExpandSaveTitle(const std::string& title, int number);

// One automatic save of a finished graph: the template with the next save number, in the
// default folder, in the automatic save type.
void DoAutoSave(EGraphDoc& doc);

// FinishGraph, LastFinishedGraph: graph_document.h.

}  // namespace zota
